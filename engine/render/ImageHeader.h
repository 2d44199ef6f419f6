// Reads a picture's pixel size from its file header (stb_image's header reader: nothing
// is decoded), and makes the small placeholder pictures tests and tools stand in for art.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// PNG and JPEG; nothing for anything else, including a truncated header.
std::optional<PixelSize> readImageSize(const std::vector<std::uint8_t>& bytes);

// A complete, valid PNG of the given size (sides below 1 count as 1), every pixel opaque
// black.
std::vector<std::uint8_t> makePlaceholderPng(int width, int height);

}  // namespace eng
