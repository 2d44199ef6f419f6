// PNG writing for captures and snapshots, straight through zlib at its fastest level: a
// full 2048 x 1152 frame has to be written inside a game frame's budget, and a flat-coloured
// frame compresses well enough with run-length matches alone.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Pixels as cairo keeps them: premultiplied 32-bit words, alpha in the top byte, rows
// `stride` bytes apart.
struct PremultipliedPixels {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A PNG of the pixels, un-premultiplied: RGB when every pixel is opaque, else RGBA. Empty
// for a picture without area, a stride shorter than a row, or when zlib fails.
std::vector<std::uint8_t> encodePng(const PremultipliedPixels& pixels);

}  // namespace eng
