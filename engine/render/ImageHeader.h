// Reads a picture's pixel size from its file header: nothing is decoded, the headless
// renderer only needs to know how big the picture is.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// PNG (IHDR) and JPEG (first start-of-frame marker); nothing for anything else,
// including a truncated header.
std::optional<PixelSize> readImageSize(const std::vector<std::uint8_t>& bytes);

// A complete, valid PNG of the given size, every pixel opaque black: the placeholder
// the headless screen capture writes.
std::vector<std::uint8_t> makePlaceholderPng(int width, int height);

}  // namespace eng
