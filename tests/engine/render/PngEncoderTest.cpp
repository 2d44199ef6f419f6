// The PNG writer: pictures of odd sizes, with and without transparency, read back pixel for
// pixel by our own decoder and, where it is installed, by ImageMagick; and what it refuses.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/Canvas.h"
#include "engine/render/PngEncoder.h"

namespace eng::testing {
namespace {

// What picture() paints: the first three set one alpha for the drawn shapes (1, 0.45 and 0), while
// Noise skips the shapes and writes the pixels itself.
enum class Fill { Opaque, Translucent, Clear, Noise };

struct Case {
    const char* name;
    int width, height;
    Fill fill;
    int colourType;  // the IHDR's: 2 RGB, 6 RGBA
};

// The expected colour type follows from the fill: 2 only where every pixel is opaque, 6 as soon as
// some alpha is below 255. The last entry has 2048 x 1152 = 2,359,296 pixels, which keeps it out
// of the ImageMagick test.
const Case kCases[] = {
    {"one pixel", 1, 1, Fill::Opaque, 2},
    {"odd opaque", 17, 9, Fill::Opaque, 2},
    {"odd translucent", 33, 7, Fill::Translucent, 6},
    {"all clear", 5, 3, Fill::Clear, 6},
    {"seeded noise with every alpha", 257, 131, Fill::Noise, 6},
    {"a tall column", 1, 300, Fill::Translucent, 6},
    {"a frame", 2048, 1152, Fill::Opaque, 2},
};

// Stripes, a circle and a gradient: flat runs and edges, as a frame has them.
Canvas picture(const Case& c) {
    auto canvas = Canvas::create(c.width, c.height);
    cairo_surface_t* surface = canvas->getSurface();
    if (c.fill == Fill::Noise) {
        std::mt19937 random(7);
        // Cairo must finish its own drawing before the bytes are touched directly, and must be
        // told afterwards through mark_dirty that they changed; otherwise it may use stale
        // contents.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The pixels are premultiplied, so no channel may exceed its alpha: with a = 100
                // the remainder by 101 gives 0 to 100, and with a = 0 the channels are 0. The
                // fixed seed gives the same picture in each run.
                const std::uint32_t a = random() % 256;
                std::uint32_t pixel = a << 24;
                for (int shift = 0; shift < 24; shift += 8)
                    pixel |= (a ? random() % (a + 1) : 0) << shift;
                std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, &pixel, 4);
            }
        cairo_surface_mark_dirty(surface);
        return std::move(*canvas);
    }
    const double alpha = c.fill == Fill::Opaque ? 1 : c.fill == Fill::Translucent ? 0.45 : 0;
    canvas->fill(Color4B(20, 30, 40, static_cast<std::uint8_t>(alpha * 255)));
    if (c.fill == Fill::Clear) return std::move(*canvas);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, c.width, c.height);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 0.2, 0.1, alpha);
    // The far end's alpha differs from the near one's unless the picture is opaque: 0.45 gives
    // 0.36 + 0.2 = 0.56, and 1 gives 0.8 + 0.2 = 1, so opaque cases stay wholly opaque.
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.4, 1, alpha * 0.8 + 0.2 * (alpha > 0));
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, 0, 0, c.width / 2.0, c.height);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.2, alpha);
    cairo_arc(cr, c.width * 0.6, c.height * 0.5, std::min(c.width, c.height) * 0.3, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    return std::move(*canvas);
}

void expectSamePixels(const Canvas& want, const Canvas& got, const std::string& what) {
    // These return from this helper alone, so after a size mismatch the caller goes on with its
    // next case. They also keep the loop below inside both pictures.
    ASSERT_EQ(got.getWidth(), want.getWidth()) << what;
    ASSERT_EQ(got.getHeight(), want.getHeight()) << what;
    int differing = 0;
    for (int y = 0; y < want.getHeight(); ++y)
        for (int x = 0; x < want.getWidth(); ++x)
            if (!(got.getPixel(x, y) == want.getPixel(x, y)) && ++differing < 4)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
    EXPECT_EQ(differing, 0) << what;
}

TEST(PngEncoder, OurDecoderReadsBackEveryPixel) {
    for (const Case& c : kCases) {
        const Canvas original = picture(c);
        const auto png = original.encodePng();
        // The 8 signature bytes and the 25 of the IHDR chunk make 33. The colour type sits at 25:
        // 8 signature, 4 length, 4 type, 4 width, 4 height, 1 bit depth.
        ASSERT_GT(png.size(), 33u) << c.name;
        EXPECT_EQ(png[25], c.colourType) << c.name << ": colour type";
        auto decoded = Canvas::fromPng(png);
        ASSERT_TRUE(decoded) << c.name << ": not a PNG to our decoder";
        expectSamePixels(original, *decoded, c.name);
    }
}

// ImageMagick's reading of the file, as un-premultiplied RGBA bytes.
std::vector<std::uint8_t> readByImageMagick(const std::filesystem::path& png, const std::filesystem::path& raw) {
    // The rgba: prefix asks for bare samples without a header, 4 bytes a pixel at depth 8, which
    // the caller relies on for its size check.
    const std::string command = "convert '" + png.string() + "' -depth 8 'rgba:" + raw.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream file(raw, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(PngEncoder, ImageMagickReadsBackEveryPixel) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("inkfist-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Case& c : kCases) {
        if (c.width * c.height > 100000) continue;  // the small ones say it all, quickly
        const Canvas original = picture(c);
        const auto png = original.encodePng();
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // convert opens it.
        std::ofstream(folder / "p.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        const auto raw = readByImageMagick(folder / "p.png", folder / "p.rgba");
        ASSERT_EQ(raw.size(), static_cast<std::size_t>(c.width * c.height * 4)) << c.name;
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Color4B want = original.getPixel(x, y);
                // The size check above keeps this offset in range; at width 257, pixel (2, 1)
                // starts at (257 + 2) * 4 = 1036.
                const std::uint8_t* got = raw.data() + (static_cast<std::size_t>(y) * c.width + x) * 4;
                // A fully clear pixel has no colour to compare.
                const bool same = want.a == 0 ? got[3] == 0
                                              : got[0] == want.r && got[1] == want.g && got[2] == want.b &&
                                                    got[3] == want.a;
                if (!same && ++differing < 4) ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " differs";
            }
        EXPECT_EQ(differing, 0) << c.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(PngEncoder, RefusesPixelsItCannotRead) {
    // 64 bytes hold four rows of 4 pixels at stride 16, so each case below has just one thing
    // wrong; the last stride of 15 is one byte short of 4 * 4.
    const std::vector<std::uint8_t> row(64, 255);
    struct Bad {
        const char* name;
        PremultipliedPixels pixels;
    };
    const Bad bad[] = {
        {"no data", {nullptr, 4, 4, 16}},
        {"no width", {row.data(), 0, 1, 16}},
        {"no height", {row.data(), 4, 0, 16}},
        {"a stride shorter than a row", {row.data(), 4, 1, 15}},
    };
    for (const Bad& b : bad)
        EXPECT_TRUE(encodePng(b.pixels).empty()) << b.name;
}

}  // namespace
}  // namespace eng::testing
