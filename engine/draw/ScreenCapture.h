// Saves what the screen shows to a picture file: the running scene drawn by the software
// renderer at the frame size (the design size when there is no frame), as PNG.
#pragma once

#include <functional>
#include <string>

namespace eng::utils {

// `filename` relative to the writable directory (or absolute). The picture is drawn at
// once, on the game loop. With `done`, it is also encoded and written at once, and `done`
// receives whether it was written and the full path, on the game loop at the start of the
// next frame. Without `done` nobody waits for it, so the encoding (a hundred milliseconds
// and more at the frame size) and the write go to the file-write queue, off the loop in
// the running game; whoever reads the file through FileUtils first waits for that write,
// so it always gets the new picture. Without a running scene, or with a design or frame
// size the renderer refuses, nothing is written (and `done` hears a failure).
void captureScreen(std::function<void(bool succeed, const std::string& outputFile)> done,
                   const std::string& filename);

}  // namespace eng::utils
