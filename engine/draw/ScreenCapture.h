// Saves what the screen shows to a picture file: the running scene drawn by the software
// renderer at the frame size (the design size when there is no frame), as PNG.
#pragma once

#include <functional>
#include <string>

namespace eng::utils {

// `filename` relative to the writable directory (or absolute). The picture is drawn and
// written at once; `done` (may be empty) receives whether it was written and the full
// path, on the game loop at the start of the next frame. Without a running scene, or
// with a design or frame size the renderer refuses, nothing is written and `done` hears
// a failure.
void captureScreen(std::function<void(bool succeed, const std::string& outputFile)> done,
                   const std::string& filename);

}  // namespace eng::utils
