#include "engine/render/ImageHeader.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace eng {

namespace {

std::uint32_t readBigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

unsigned readBigEndian16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (unsigned{b[at]} << 8) | unsigned{b[at + 1]};
}

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::optional<PixelSize> readPngSize(const std::vector<std::uint8_t>& b) {
    // signature, IHDR length, "IHDR", width, height
    if (b.size() < 24) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    std::uint32_t w = readBigEndian32(b, 16), h = readBigEndian32(b, 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(std::uint8_t marker) {
    // C0-CF are frame markers except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PixelSize> readJpegSize(const std::vector<std::uint8_t>& b) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) return std::nullopt;
        std::uint8_t marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        unsigned length = readBigEndian16(b, at + 2);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (at + 9 > b.size()) return std::nullopt;
            unsigned h = readBigEndian16(b, at + 5), w = readBigEndian16(b, at + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return PixelSize{static_cast<int>(w), static_cast<int>(h)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xffffffffu) {
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, crc32(out.data() + start, out.size() - start) ^ 0xffffffffu);
}

}  // namespace

std::optional<PixelSize> readImageSize(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 8 && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return readPngSize(bytes);
    }
    if (bytes.size() >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8) return readJpegSize(bytes);
    return std::nullopt;
}

std::vector<std::uint8_t> makePlaceholderPng(int width, int height) {
    const auto w = static_cast<std::uint32_t>(width < 1 ? 1 : width);
    const auto h = static_cast<std::uint32_t>(height < 1 ? 1 : height);
    std::vector<std::uint8_t> out(kPngSignature.begin(), kPngSignature.end());

    std::vector<std::uint8_t> header;
    putBigEndian32(header, w);
    putBigEndian32(header, h);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit greyscale, no interlace
    putChunk(out, "IHDR", header);

    // Each row: filter byte 0 and w zero pixels, stored uncompressed in deflate blocks.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w + 1) * h, 0);
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::uint32_t adlerA = 1, adlerB = 0;
    for (std::uint8_t byte : raw) {
        adlerA = (adlerA + byte) % 65521;
        adlerB = (adlerB + adlerA) % 65521;
    }
    std::size_t at = 0;
    do {
        std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(n));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n));
        zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    putBigEndian32(zlib, (adlerB << 16) | adlerA);
    putChunk(out, "IDAT", zlib);
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace eng
