// Placeholder sounds: a short silent WAV, so "file exists" checks behave as in the game.
#pragma once

#include <string>

namespace resbuild {

// 0.05 s of 8-bit mono silence at 8000 Hz.
std::string silentWave();

}  // namespace resbuild
