// Saves what the screen shows to a picture file: the running scene drawn by the software
// renderer at the frame size (the design size when there is no frame), as PNG.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

namespace eng::utils {

// Starts decoding, off the game loop, the pictures the sprites under `root` draw and those
// of every texture and bitmap font loaded (a screen loads its textures and fonts before it
// shows them), so that a
// capture later finds them decoded (a capture waits for a picture still being decoded; it
// never draws a different one).
void prefetchCapturePictures(Node* root);

// `filename` relative to the writable directory (or absolute). With `done`, the picture
// is drawn, encoded and written at once, and `done` receives whether it was written and
// the full path, on the game loop at the start of the next frame. Without `done` nobody
// waits for it: the scene is read at once (recorded as drawing operations), and drawing
// its pixels, the encoding (together a hundred milliseconds and more at the frame size)
// and the write go to the file-write queue, off the loop in the running game; whoever
// reads the file through FileUtils first waits for that write, so it always gets the new
// picture, the same one as drawn at once. Without a running scene, or with a design or frame
// size the renderer refuses, nothing is written (and `done` hears a failure).
void captureScreen(std::function<void(bool succeed, const std::string& outputFile)> done,
                   const std::string& filename);

}  // namespace eng::utils
