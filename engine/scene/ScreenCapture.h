// Saves what the screen shows to a picture file. Headless there is no picture to read
// back, so the file is a small valid PNG standing in for it; the game only needs the
// file to exist under its name and the callback to run.
#pragma once

#include <functional>
#include <string>

namespace eng::utils {

// `filename` relative to the writable directory (or absolute). The file is written at
// once; `done` (may be empty) receives whether it was written and the full path, on the
// game loop at the start of the next frame.
void captureScreen(std::function<void(bool succeed, const std::string& outputFile)> done,
                   const std::string& filename);

}  // namespace eng::utils
