// Placeholder pictures: decoded with cairo's PNG reader, so a picture that only looks
// right in its header fails.
#include <sys/wait.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlaceholderPicture.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using inkfist_test::TempDir;

// The picture as cairo's own PNG reader decodes it, or nothing when it does not decode.
struct Decoded {
    int width = 0, height = 0;
    // Pixels are stored row by row without padding, and the top byte is masked off so that
    // comparisons see colour only. Tests that need the alpha read the pixels vector directly.
    // There is no bounds check: x and y must lie inside the picture.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xffffffu; }
    std::vector<std::uint32_t> pixels;
};

// Cairo calls this repeatedly for the next bytes, and the closure pairs the PNG with the offset
// already consumed. A request must be filled completely or fail, so a truncated file becomes a
// read error. The offset never exceeds the size, so the subtraction cannot wrap.
cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<std::pair<const std::string*, std::size_t>*>(closure);
    if (source->first->size() - source->second < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->first->data() + source->second, length);
    source->second += length;
    return CAIRO_STATUS_SUCCESS;
}

std::optional<Decoded> decode(const std::string& png) {
    std::pair<const std::string*, std::size_t> source{&png, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFrom, &source);
    std::optional<Decoded> out;
    // Cairo reports a failed read through the status of the surface it returns, not through a null
    // pointer. The surface is therefore checked before its data is touched, and destroyed on both
    // paths.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        Decoded d;
        d.width = cairo_image_surface_get_width(surface);
        d.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                std::uint32_t pixel;
                // Rows are stride bytes apart, which may be more than width * 4, so the address is
                // built from the stride. Copying four bytes reads the pixel as one native 32-bit
                // word, with alpha on top, without casting the byte pointer.
                std::memcpy(&pixel, cairo_image_surface_get_data(surface) + y * stride + x * 4, 4);
                d.pixels.push_back(pixel);
            }
        out = d;
    }
    cairo_surface_destroy(surface);
    return out;
}

TEST(PlaceholderPictureTest, AGuideHolePictureIsASeeThroughDarkSoItsVeilShowsTheScreenBeneath) {
    for (const char* name : {"novice/dot.png", "novice/dot4.png"}) {
        SCOPED_TRACE(name);
        const auto picture = decode(resbuild::placeholderPng(name, 30, 30));
        ASSERT_TRUE(picture.has_value());
        // Reads the raw word, since at() would drop the alpha. Pixel (12, 12) in a picture 30 wide
        // is index 12 * 30 + 12 = 372.
        const std::uint32_t veil = picture->pixels[12 * 30 + 12];  // inside the square at (10, 10)
        EXPECT_EQ(veil >> 24, resbuild::kVeilAlpha);
        EXPECT_EQ(veil & 0xffffffu, 0u) << "black";
        EXPECT_EQ(picture->pixels[0] >> 24, 255u) << "the outline stays opaque";
    }
    // The counterpart: a picture of the same folder and size keeps an opaque middle, so the veil
    // does not come from the "novice/" folder alone.
    const auto hand = decode(resbuild::placeholderPng("novice/hand.png", 30, 30));
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(hand->pixels[12 * 30 + 12] >> 24, 255u);
}

TEST(PlaceholderPictureTest, EveryPictureDecodesToItsSizeAsItsNamesColourInsideAnOutline) {
    // The sizes include ones with no room inside an outline (1x1, 3x2), one with a single inner
    // row (258x3) and a full background.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1}, {3, 2}, {258, 3}, {97, 148}, {2048, 1152}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::string png = resbuild::placeholderPng("ui/button.png", width, height);
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
        const auto picture = decode(png);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, static_cast<int>(width));
        EXPECT_EQ(picture->height, static_cast<int>(height));
        // A one-pixel outline leaves an inner pixel only from three pixels a side. For 258x3 the
        // centre is (129, 1), in the only inner row.
        if (width >= 3 && height >= 3) {
            EXPECT_EQ(picture->at(static_cast<int>(width / 2), static_cast<int>(height / 2)),
                      resbuild::placeholderColour("ui/button.png"));
            EXPECT_NE(picture->at(0, 0), picture->at(static_cast<int>(width / 2), static_cast<int>(height / 2)))
                << "the outline is darker";
        }
    }
    // At four bytes a pixel this picture holds 2048 * 1152 * 4 = 9437184 bytes, so the limit can
    // only be met if the flat area is really compressed.
    EXPECT_LT(resbuild::placeholderPng("bg.png", 2048, 1152).size(), 40000u) << "a flat picture stays small";
}

// Pixels of a region that are not the picture's flat colour: the name's ink.
int inkIn(const Decoded& picture, std::uint32_t colour, int x0, int y0, int x1, int y1) {
    // The end coordinates are exclusive. The outline also differs from the flat colour and would
    // count as ink, so a caller that expects none starts at 1 and stops at the width or height
    // minus 1. An empty region gives 0.
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (picture.at(x, y) != colour) ++ink;
    return ink;
}

TEST(PlaceholderPictureTest, APictureCarriesItsBaseNameInItsCornerAndANineSliceOneKeepsItInItsCornerCell) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        bool nine;
    };
    const Case cases[] = {{"mainscene/btn_shop.png", 160, 160, false},
                          {"startbtn.png", 300, 120, false},
                          {"arena/bg_0.png", 2048, 1152, false},
                          {"hintTextBg.png", 400, 100, true},
                          {"res/curOpHintArrowBg.png", 300, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = decode(resbuild::placeholderPng(c.name, c.width, c.height, c.nine));
        ASSERT_TRUE(picture.has_value());
        const std::uint32_t colour = resbuild::placeholderColour(c.name);
        const int w = static_cast<int>(c.width), h = static_cast<int>(c.height);
        // A nine-slice picture is split in thirds, rounded down: 400x100 has a corner cell of
        // 133x33, and 300x60 one of 100x20. Otherwise the whole picture is searched.
        const int cornerW = c.nine ? w / 3 : w, cornerH = c.nine ? h / 3 : h;
        EXPECT_GT(inkIn(*picture, colour, 1, 1, cornerW, cornerH), 20) << "the name is written";
        // Outside the corner cell of a nine-slice picture (or below the name's line) the
        // picture is its plain colour, so stretching it smears nothing.
        const int below = c.nine ? cornerH : std::min(h / 2, 80);
        // In a plain picture the clear part starts at half the height but no lower than row 80:
        // row 60 for 300x120, row 80 for 2048x1152.
        EXPECT_EQ(inkIn(*picture, colour, 1, below, w - 1, h - 1), 0);
        if (c.nine) {
            // Takes the columns right of the corner cell over the full inner height. Together with
            // the check above this covers the other eight cells, so the name can only be in the
            // top left one.
            EXPECT_EQ(inkIn(*picture, colour, cornerW, 1, w - 1, h - 1), 0);
        }
    }
    // The name, not the folder: two pictures of one base name in two folders look alike
    // apart from their colours, and a different base name writes different ink.
    const auto shop = decode(resbuild::placeholderPng("a/btn_shop.png", 160, 160));
    const auto back = decode(resbuild::placeholderPng("a/btn_back.png", 160, 160));
    ASSERT_TRUE(shop && back);
    // Each picture is measured against its own colour, because the colour follows the full name
    // and would otherwise make every pixel differ. What remains to compare is the ink of the two
    // base names.
    EXPECT_NE(inkIn(*shop, resbuild::placeholderColour("a/btn_shop.png"), 1, 1, 159, 60),
              inkIn(*back, resbuild::placeholderColour("a/btn_back.png"), 1, 1, 159, 60));
}

TEST(PlaceholderPictureTest, AListLineMayMarkAPictureNineSliced) {
    const auto nine = resbuild::parsePictureLine("hintTextBg.png 400x100 nine");
    ASSERT_TRUE(nine.has_value());
    EXPECT_TRUE(nine->nineSlice);
    EXPECT_EQ(nine->width, 400u);
    EXPECT_FALSE(resbuild::parsePictureLine("hintTextBg.png 400x100")->nineSlice);
    // The marker is accepted only as the last word, after the size, and only in this spelling.
    for (const char* bad : {"a.png 4x4 nine more", "a.png 4x4 ten", "a.png nine 4x4"})
        EXPECT_FALSE(resbuild::parsePictureLine(bad).has_value()) << bad;
}

TEST(PlaceholderPictureTest, SameNameSameBytesOtherNamesOtherColours) {
    EXPECT_EQ(resbuild::placeholderPng("a.png", 40, 20), resbuild::placeholderPng("a.png", 40, 20));
    EXPECT_NE(resbuild::placeholderColour("ui/hub/bg.png"), resbuild::placeholderColour("ui/hub/btn.png"));
    EXPECT_NE(resbuild::placeholderColour("a.png"), resbuild::placeholderColour("b.png"));
    for (const char* name : {"", "a", "ver20ui/task/pop.png"}) {
        const std::uint32_t c = resbuild::placeholderColour(name);
        // Shifts out one colour byte at a time, so each channel must be at least 64 (0x40) by
        // itself; one bright channel does not make up for a dark one. The empty name must give
        // such a colour too.
        for (int shift : {0, 8, 16})
            EXPECT_GE((c >> shift) & 0xffu, 64u) << name << ": never too dark to see";
    }
}

TEST(PlaceholderPictureTest, ListLinesNeedANameAndAPlainSize) {
    const auto good = resbuild::parsePictureLine("ver20ui/task/pop.png 1200x800");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->name, "ver20ui/task/pop.png");
    EXPECT_EQ(good->width, 1200u);
    EXPECT_EQ(good->height, 800u);
    // The bad sizes cover a missing one, a zero or absent side, a capital X, a sign, a fraction
    // and trailing words. "16385x1" is well formed and refused for its width alone.
    for (const char* bad :
         {"pop.png", "pop.png 0x5", "pop.png 5x0", "pop.png 10x", "pop.png x10", "pop.png 10X20",
          "pop.png -1x5", "pop.png 16385x1", "pop.png 10x20 more", "pop.png 1.5x2", ""}) {
        EXPECT_FALSE(resbuild::parsePictureLine(bad).has_value()) << bad;
    }
}

// The status is the tool's exit code, or -1 when it could not be started or did not exit normally.
// The text holds standard output and standard error together.
struct ToolRun {
    int status;
    std::string out;
};

ToolRun runTool(const std::string& arguments) {
    // The command goes through a shell. Only the tool's own path is quoted here, so callers put
    // single quotes around the paths in their arguments. Joining standard error to the output lets
    // tests search the messages.
    const std::string command = std::string("'") + INKFIST_RESBUILD_TOOL + "' " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads until the pipe ends before closing it, so a tool with much output is neither cut off
    // nor left waiting on a full pipe. Only the n bytes received are appended, as the buffer is
    // not null-terminated.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so the code is extracted; an end by signal
    // becomes -1 and cannot pass for the 1 that failure tests expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a tool run can read it. Binary mode keeps the line endings as written.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlaceholderPictureToolTest, WritesEachListedPictureUnderItsName) {
    TempDir dir;
    // The list also holds a comment, an empty line and a Windows line ending. The carriage return
    // must not become part of the size, or the first entry would be refused.
    writeText(dir.file("pictures.list"), "# comment\n\nlogo.png 600x300\r\nver20ui/task/pop.png 12x8\n");
    const ToolRun run = runTool("pictures '" + dir.file("pictures.list") + "' '" + dir.file("out") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream in(dir.file("out/ver20ui/task/pop.png"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The file must equal what the library makes in this process for the same name and size. If it
    // was not written, the stream stays empty and the comparison fails.
    EXPECT_EQ(bytes.str(), resbuild::placeholderPng("ver20ui/task/pop.png", 12, 8));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/logo.png")));
}

TEST(PlaceholderPictureToolTest, AMalformedOrEscapingLineStopsTheBuildWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.png 4x4\nb.png four\n", ":2:"}, {"../outside.png 4x4\n", ":1:"}, {"/abs.png 4x4\n", ":1:"}};
    for (auto [list, where] : cases) {
        SCOPED_TRACE(list);
        TempDir dir;
        writeText(dir.file("pictures.list"), list);
        const ToolRun run = runTool("pictures '" + dir.file("pictures.list") + "' '" + dir.file("out") + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(where), std::string::npos) << run.out;
        // "../outside.png" under the "out" folder would land directly in the temporary folder, so
        // that is where its absence is checked.
        EXPECT_FALSE(std::filesystem::exists(dir.file("outside.png")));
    }
    const ToolRun missing = runTool("pictures '/nonexistent/pictures.list' out");
    EXPECT_EQ(missing.status, 1);
}

TEST(ResourceToolTest, BadOutputPlacesAndEscapingSoundNamesFailWithAMessage) {
    TempDir dir;
    writeText(dir.file("blocker"), "a file where a folder should be");
    writeText(dir.file("pictures.list"), "a.png 4x4\n");
    writeText(dir.file("fragment.json"), "{\"k\": \"v\"}");
    writeText(dir.file("escaping.list"), "../escaped.wav\n");
    writeText(dir.file("absolute.list"), "/tmp/inkfist-absolute.wav\n");
    // The places that cannot be written are a plain file given as the output folder, a file used
    // as the parent of the language file, and a folder given as the language file itself. The last
    // two cases leave the output folder through a relative and an absolute sound name.
    const std::string cases[] = {
        "pictures '" + dir.file("pictures.list") + "' '" + dir.file("blocker") + "'",
        "sounds '" + dir.file("pictures.list") + "' '" + dir.file("blocker") + "'",
        "merge-lang '" + dir.file("blocker") + "/lang.json' '" + dir.file("fragment.json") + "'",
        "merge-lang '" + dir.path() + "' '" + dir.file("fragment.json") + "'",
        "sounds '" + dir.file("escaping.list") + "' '" + dir.file("out") + "'",
        "sounds '" + dir.file("absolute.list") + "' '" + dir.file("out") + "'",
    };
    for (const std::string& arguments : cases) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 1) << arguments << "\n" << run.out;
        // The tool's own prefix in the output shows that it reported the failure itself, as a
        // shell error or a crash would not print it.
        EXPECT_NE(run.out.find("inkfist_resbuild:"), std::string::npos) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("escaped.wav")));
    EXPECT_FALSE(std::filesystem::exists("/tmp/inkfist-absolute.wav"));
}

}  // namespace
