// Placeholder pictures: a valid PNG of a given size, so that "file exists" and picture-size
// checks behave as with the real artwork, and a snapshot of a screen shows its pieces: each
// picture is a flat colour derived from its name inside a thin darker outline. Drawn and
// encoded with cairo, the library the engine's renderer uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace resbuild {

// The opacity of the inside of a guide hole picture ("novice/dot*.png"): the guide
// overlay's veil is made of it, so it is a see-through black inside the name's outline.
constexpr std::uint32_t kVeilAlpha = 150;

// A 32-bit PNG of width x height; the same name always gives the same bytes.
std::string placeholderPng(const std::string& name, std::uint32_t width, std::uint32_t height);

// The flat colour of a name's placeholder, 0xRRGGBB: a hash of the name, kept mid-bright so
// the outline and text drawn over it stay visible.
std::uint32_t placeholderColour(const std::string& name);

// One line of a picture list: "name WIDTHxHEIGHT". Nothing for a line that does not
// have that form or names a size outside 1..16384.
struct PictureEntry {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<PictureEntry> parsePictureLine(const std::string& line);

}  // namespace resbuild
