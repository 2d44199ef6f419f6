#include "PlaceholderPicture.h"

#include <array>
#include <cstdlib>
#include <sstream>

namespace resbuild {

namespace {

void putBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    putBig32(out, crc32(out, start));
}

// Deflate packs bit fields from the least significant bit of each byte; Huffman codes go
// in most significant bit first, so they are reversed before packing.
class BitWriter {
  public:
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ == 0) out_ += '\0';
            if ((value >> i) & 1u)
                out_.back() = static_cast<char>(static_cast<unsigned char>(out_.back()) | (1u << used_));
            used_ = (used_ + 1) % 8;
        }
    }
    void code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        bits(reversed, length);
    }
    const std::string& bytes() const { return out_; }

  private:
    std::string out_;
    int used_ = 0;
};

// The fixed Huffman code of the literal byte 0 (codes 0-143 are 0x30 + value, 8 bits).
constexpr std::uint32_t kLiteralZero = 0x30;
// Length 258 is symbol 285 (8-bit codes 0xc0 + symbol - 280, no extra bits); distance 1 is
// distance symbol 0 (5 bits, no extra bits); end of block is symbol 256 (7 zero bits).
constexpr std::uint32_t kLength258 = 0xc0 + 5;
constexpr std::uint64_t kLongestMatch = 258;

// A zlib stream of `count` zero bytes: one literal, then copies of the byte before.
std::string zeroStream(std::uint64_t count) {
    BitWriter writer;
    writer.bits(1, 1);  // last block
    writer.bits(1, 2);  // fixed Huffman codes
    std::uint64_t left = count;
    if (left > 0) {
        writer.code(kLiteralZero, 8);
        --left;
    }
    for (; left >= kLongestMatch; left -= kLongestMatch) {
        writer.code(kLength258, 8);
        writer.code(0, 5);
    }
    for (; left > 0; --left)
        writer.code(kLiteralZero, 8);
    writer.code(0, 7);  // end of block

    std::string stream = "\x78\x01";  // deflate, 32 KiB window, no dictionary, check bits
    stream += writer.bytes();
    putBig32(stream, adler32Zeros(count));
    return stream;
}

}  // namespace

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::uint32_t adler32Zeros(std::uint64_t count) {
    // Each zero byte leaves the low sum at 1 and adds 1 to the high sum.
    return static_cast<std::uint32_t>((count % 65521u) << 16) | 1u;
}

std::string placeholderPng(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale, no interlace
    putChunk(png, "IHDR", header);
    // Every row is its filter byte (0, none) and `width` black pixels: all zero bytes.
    putChunk(png, "IDAT", zeroStream((static_cast<std::uint64_t>(width) + 1) * height));
    putChunk(png, "IEND", std::string());
    return png;
}

std::optional<PictureEntry> parsePictureLine(const std::string& line) {
    std::istringstream fields(line);
    PictureEntry entry;
    std::string size, rest;
    if (!(fields >> entry.name >> size) || (fields >> rest)) return std::nullopt;
    const auto cross = size.find('x');
    if (cross == std::string::npos || cross == 0 || cross + 1 == size.size()) return std::nullopt;
    auto number = [](const std::string& text, std::uint32_t& out) {
        if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) return false;
        const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
        if (value < 1 || value > 16384) return false;
        out = static_cast<std::uint32_t>(value);
        return true;
    };
    if (!number(size.substr(0, cross), entry.width) || !number(size.substr(cross + 1), entry.height))
        return std::nullopt;
    return entry;
}

}  // namespace resbuild
