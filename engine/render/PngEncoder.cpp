/*
 * Turns premultiplied pixels into a complete PNG in memory. A pass over the alphas picks RGB or
 * RGBA; then each row is filtered into one reused buffer and fed to a single zlib stream, which
 * packs straight into the result vector. That vector can move when it grows, so the stream's
 * output pointer must be set again each time. The IDAT length and checksum come last, once the
 * packed size is known.
 */
#include "engine/render/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace eng {

namespace {

// channel * 255 / alpha, rounded as Canvas::getPixel rounds, for every alpha and channel.
const std::array<std::uint8_t, 256 * 256>& unpremultiplyTable() {
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        // A premultiplied channel does not exceed its alpha, so only c up to a is filled and the
        // other entries stay 0. Starting at 1 avoids dividing by zero. For a = 128 and c = 64 the
        // entry is (16320 + 64) / 128 = 128.
        for (std::uint32_t a = 1; a < 256; ++a)
            for (std::uint32_t c = 0; c <= a; ++c)
                t[a * 256 + c] = static_cast<std::uint8_t>((c * 255 + a / 2) / a);
        return t;
    }();
    return table;
}

std::uint32_t pixelAt(const std::uint8_t* row, int x) {
    // Copying the bytes reads the word without requiring the row to be aligned for 32-bit access.
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return pixel;
}

bool allOpaque(const PremultipliedPixels& p) {
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = p.data + static_cast<std::ptrdiff_t>(y) * p.stride;
        // ANDing the row's words together keeps the top byte at 0xff only if each alpha is 255, so
        // one test settles the whole row.
        std::uint32_t all = 0xff000000u;
        for (int x = 0; x < p.width; ++x)
            all &= pixelAt(row, x);
        if ((all & 0xff000000u) != 0xff000000u) return false;
    }
    return true;
}

// An opaque row as RGB, filtered by its left neighbour ("Sub") on the way: flat runs become
// zeros, which the run-length strategy packs at memory speed.
void rgbSubRow(const std::uint8_t* row, int width, std::uint8_t* out) {
    *out++ = 1;
    std::uint32_t left = 0;
    for (int x = 0; x < width; ++x, out += 3) {
        const std::uint32_t pixel = pixelAt(row, x);
        // The cast keeps the low byte of each difference, so the channels above it do not matter
        // and the result wraps modulo 256 as PNG filters do: 10 after 250 is stored as 16.
        out[0] = static_cast<std::uint8_t>((pixel >> 16) - (left >> 16));
        out[1] = static_cast<std::uint8_t>((pixel >> 8) - (left >> 8));
        out[2] = static_cast<std::uint8_t>(pixel - left);
        left = pixel;
    }
}

// A row as un-premultiplied RGBA, Sub-filtered likewise.
void rgbaSubRow(const std::uint8_t* row, int width, std::uint8_t* out) {
    const auto& table = unpremultiplyTable();
    *out++ = 1;
    // The neighbour is kept un-premultiplied, because a PNG reader adds each difference to the
    // sample it has just restored. The first pixel is stored as it is, against zeros.
    std::uint8_t left[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x, out += 4) {
        const std::uint32_t pixel = pixelAt(row, x);
        const std::uint32_t a = pixel >> 24;
        std::uint8_t rgba[4] = {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(a)};
        // At alpha 255 the table would give each channel back unchanged, so opaque pixels skip it.
        if (a != 255) {
            const std::uint8_t* t = table.data() + a * 256;
            rgba[0] = t[rgba[0]], rgba[1] = t[rgba[1]], rgba[2] = t[rgba[2]];
        }
        for (int c = 0; c < 4; ++c) {
            out[c] = static_cast<std::uint8_t>(rgba[c] - left[c]);
            left[c] = rgba[c];
        }
    }
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Highest byte first, as PNG wants its integers: 300 becomes 0, 0, 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::uint32_t length) {
    putBigEndian(out, length);
    // The checksum covers the type and the data but not the length, so its start is taken after
    // the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (length) out.insert(out.end(), data, data + length);
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<std::uint8_t> encodePng(const PremultipliedPixels& pixels) {
    if (!pixels.data || pixels.width < 1 || pixels.height < 1 ||
        pixels.stride < static_cast<long long>(pixels.width) * 4)
        return {};
    const bool opaque = allOpaque(pixels);
    const int bytesPerPixel = opaque ? 3 : 4;
    const std::size_t rowLength = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(bytesPerPixel);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(pixels.width));
    putBigEndian(header, static_cast<std::uint32_t>(pixels.height));
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    chunk(out, "IHDR", header.data(), static_cast<std::uint32_t>(header.size()));

    z_stream stream{};
    // Window bits of 15, being positive, give the zlib header and trailer that IDAT data must
    // have.
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    const std::size_t filteredLength = rowLength + 1;
    std::vector<std::uint8_t> filtered(filteredLength);
    // The IDAT chunk is packed in place after its length and type, its length set after.
    const std::size_t idat = out.size();
    out.insert(out.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    const std::size_t packedStart = out.size();
    // Leaves room behind the bytes packed so far: sixteen filtered rows, or 64 KiB if that is
    // more. The resize may move the storage, so next_out is worked out again from total_out.
    auto roomAhead = [&] {
        const std::size_t used = packedStart + stream.total_out;
        out.resize(used + std::max<std::size_t>(filteredLength * 16, 1u << 16));
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(out.size() - used);
    };
    roomAhead();
    bool ok = true;
    for (int y = 0; y < pixels.height && ok; ++y) {
        const std::uint8_t* row = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        if (opaque)
            rgbSubRow(row, pixels.width, filtered.data());
        else
            rgbaSubRow(row, pixels.width, filtered.data());
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(filteredLength);
        const int flush = y + 1 == pixels.height ? Z_FINISH : Z_NO_FLUSH;
        // A row is done when zlib has taken all its input, so the buffer can be reused for the
        // next one; the last row goes on until Z_STREAM_END. Z_BUF_ERROR only says that no
        // progress was possible, so it does not count as a failure.
        for (;;) {
            const int status = deflate(&stream, flush);
            if (status == Z_STREAM_END) break;
            if (status != Z_OK && status != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            if (stream.avail_out == 0) {
                roomAhead();
                continue;
            }
            if (flush == Z_NO_FLUSH && stream.avail_in == 0) break;
        }
    }
    const auto packed = static_cast<std::uint32_t>(stream.total_out);
    deflateEnd(&stream);
    if (!ok) return {};
    // Cuts off the unused room, so that the checksum appended below directly follows the packed
    // data.
    out.resize(packedStart + packed);
    for (int i = 0; i < 4; ++i)
        out[idat + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(packed >> (24 - 8 * i));
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + idat + 4, packed + 4)));
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace eng
