// Placeholder pictures: a valid PNG of a given size, so that "file exists" and picture-size
// checks behave as with the real artwork, and a snapshot of a screen shows its pieces: each
// picture is a flat colour derived from its name inside a thin darker outline, with its base
// name written small in its top-left corner, so a button, a card and a background can be told
// apart. Drawn and encoded with cairo, the library the engine's renderer uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace resbuild {

// The opacity of the inside of a guide hole picture ("novice/dot*.png"): the guide
// overlay's veil is made of it, so it is a see-through black inside the name's outline.
constexpr std::uint32_t kVeilAlpha = 150;

// A 32-bit PNG of width x height; the same name always gives the same bytes. A nine-slice
// picture keeps its name inside its top-left corner cell (a third of each side), which the
// renderer never stretches.
std::string placeholderPng(const std::string& name, std::uint32_t width, std::uint32_t height,
                           bool nineSlice = false);

// The flat colour of a name's placeholder, 0xRRGGBB: a hash of the name, kept mid-bright so
// the outline and text drawn over it stay visible.
std::uint32_t placeholderColour(const std::string& name);

// One line of a picture list: "name WIDTHxHEIGHT", then "nine" for a picture drawn
// nine-sliced. Nothing for a line that does not have that form or names a size outside
// 1..16384.
struct PictureEntry {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool nineSlice = false;
};
std::optional<PictureEntry> parsePictureLine(const std::string& line);

}  // namespace resbuild
