// Placeholder pictures: a valid PNG of a given size, so that "file exists" and picture-size
// checks behave as with the real artwork. No image library: the stream is written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace resbuild {

// An 8-bit greyscale PNG of width x height, every pixel black. The pixel rows compress to
// a few bytes per row (one fixed-Huffman deflate block of back-references), so a
// screen-sized placeholder stays small.
std::string placeholderPng(std::uint32_t width, std::uint32_t height);

// crc32 as PNG chunks use it (ISO 3309), and adler32 as zlib streams use it.
std::uint32_t crc32(const std::string& bytes, std::size_t from = 0);
std::uint32_t adler32Zeros(std::uint64_t count);

// One line of a picture list: "name WIDTHxHEIGHT". Nothing for a line that does not
// have that form or names a size outside 1..16384.
struct PictureEntry {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<PictureEntry> parsePictureLine(const std::string& line);

}  // namespace resbuild
