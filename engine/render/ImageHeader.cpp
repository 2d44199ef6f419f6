/*
 * Checks the leading bytes of an encoded picture before stb_image reads its size from the header,
 * and makes plain black pictures by filling a Canvas and having it encode them.
 */
#include "engine/render/ImageHeader.h"

#include <stb_image.h>

#include <algorithm>
#include <array>

#include "engine/render/Canvas.h"

namespace eng {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPngOrJpeg(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 8 && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
        return true;
    return bytes.size() >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8;
}

}  // namespace

// The length reaches stb_image as an int, so more than 0x7fffffff bytes are refused before the
// cast.
std::optional<PixelSize> readImageSize(const std::vector<std::uint8_t>& bytes) {
    // stb_image reads other formats too; the game's pictures are PNG or JPEG only.
    if (!isPngOrJpeg(bytes) || bytes.size() > 0x7fffffff) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
        return std::nullopt;
    if (width <= 0 || height <= 0) return std::nullopt;
    return PixelSize{width, height};
}

std::vector<std::uint8_t> makePlaceholderPng(int width, int height) {
    // Each side is clamped to 1 through Canvas::kMaxSide, so 0 becomes 1; when no canvas comes
    // back the result is empty.
    auto canvas =
        Canvas::create(std::clamp(width, 1, Canvas::kMaxSide), std::clamp(height, 1, Canvas::kMaxSide));
    if (!canvas) return {};
    canvas->fill(Color4B(0, 0, 0, 255));
    return canvas->encodePng();
}

}  // namespace eng
