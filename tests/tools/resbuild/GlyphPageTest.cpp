// Bitmap fonts rendered from the build's font files: the ".fnt" text is read back by the
// engine's own parser and every glyph's rectangle is checked against the page picture, so a
// font whose metrics point at empty or clipped cells fails.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "GlyphPage.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Canvas.h"
#include "engine/render/FontFaces.h"

namespace {

using eng::fonts::Face;

// Picks the Latin face by weight and always passes the CJK face as the second one. A failure is
// recorded with EXPECT because ASSERT macros only work in functions returning void, so callers
// must still check has_value() before they dereference the result.
std::optional<resbuild::BitmapFont> render(int size, bool bold, const std::u32string& characters) {
    resbuild::BitmapFontRequest request{"digitFont", "digitFont.png", size, bold, characters};
    std::string error;
    auto font = resbuild::renderBitmapFont(request, eng::fonts::face(bold ? Face::LatinBold : Face::Latin),
                                           eng::fonts::face(Face::Cjk), error);
    EXPECT_TRUE(font.has_value()) << error;
    return font;
}

// The alpha of the page inside a glyph's rectangle: some ink, and none on the cell's edge
// rows and columns (the padding), so no stroke was cut by the cell.
struct Ink {
    int inside = 0;
    int onEdge = 0;
};
// Counts pixels of any alpha above zero, so faint antialiased ones count too. The rectangle is cut
// to whole pixels and must lie on the page, since nothing here checks bounds before getPixel;
// callers establish that first. A rectangle with no width or height gives zero for both counts.
Ink inkOf(const eng::Canvas& page, const eng::Rect& rect) {
    Ink ink;
    const int x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
    const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (page.getPixel(x, y).a == 0) continue;
            ++ink.inside;
            // The last column is x0 + w - 1 because the range is half-open: a cell at x 10 with
            // width 5 covers 10 to 14. The conditions are joined by "or", so a corner pixel adds
            // one to onEdge, not two.
            if (x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1) ++ink.onEdge;
        }
    return ink;
}

TEST(GlyphPageTest, EveryGlyphLiesOnThePageWithItsInkInsideItsCell) {
    struct Case {
        int size;
        bool bold;
        std::u32string characters;
    };
    // The empty strings ask for nothing beyond printable ASCII. The third case adds ten characters
    // that are all outside ASCII and all different, which the glyph count below relies on.
    const Case cases[] = {{32, true, U""}, {28, false, U""}, {40, true, U"第回合广告加载中：，"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto font = render(c.size, c.bold, c.characters);
        ASSERT_TRUE(font.has_value());
        const auto parsed = eng::BMFontConfiguration::parse(font->fnt);
        ASSERT_TRUE(parsed.has_value());
        const auto page = eng::Canvas::fromPng(std::vector<std::uint8_t>(font->png.begin(), font->png.end()));
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->getWidth(), font->pageWidth);
        EXPECT_EQ(page->getHeight(), font->pageHeight);
        // Printable ASCII runs from 32 to 126, which is 95 codes with the space. The third case
        // therefore expects 95 + 10 = 105 glyphs; a repeated or ASCII character in a case would
        // make this sum too high.
        EXPECT_EQ(parsed->getGlyphCount(), 95 + c.characters.size()) << "printable ASCII and the texts' characters";
        EXPECT_GE(parsed->getLineHeight(), c.size) << "a line holds the font's ascent and descent";
        // The two bounds leave a band: size 32 allows a line height from 32 up to, but not
        // including, 48.
        EXPECT_LT(parsed->getLineHeight(), c.size * 1.5);
        std::u32string all = c.characters;
        // Starts at 33, not 32, because the space has no ink and would fail the ink check; it is
        // looked up separately after the loop.
        for (char32_t code = 33; code < 127; ++code) all += code;
        for (char32_t code : all) {
            const eng::BMFontGlyph* glyph = parsed->getGlyph(code);
            ASSERT_NE(glyph, nullptr) << static_cast<std::uint32_t>(code);
            const eng::Rect& r = glyph->rect;
            // These bounds are ASSERTs because inkOf reads every pixel of the rectangle next, and
            // a cell reaching past the page must end the test before that.
            ASSERT_LE(r.origin.x + r.size.width, page->getWidth());
            ASSERT_LE(r.origin.y + r.size.height, page->getHeight());
            const Ink ink = inkOf(*page, r);
            EXPECT_GT(ink.inside, 0) << static_cast<std::uint32_t>(code) << " draws something";
            EXPECT_EQ(ink.onEdge, 0) << static_cast<std::uint32_t>(code) << " is not cut by its cell";
            EXPECT_GT(glyph->xAdvance, 0);
            // yOffset plus the cell's height gives the cell's bottom edge, in the same downward
            // measure as the base. The cell includes padding, so the bottom may pass the base by
            // an eighth of the size plus 3 pixels: 7 for size 32, 8 for size 40, and 6.5 for size
            // 28, where the float divisor keeps the half.
            if ((code >= U'0' && code <= U'9') || (code >= U'A' && code <= U'Z' && code != U'J' && code != U'Q')) {
                // Digits and capitals but the two that descend stand on the baseline.
                const float bottom = glyph->yOffset + r.size.height;
                EXPECT_GE(bottom, parsed->getBase()) << static_cast<char>(code);
                EXPECT_LE(bottom, parsed->getBase() + c.size / 8.0f + 3) << static_cast<char>(code);
            }
        }
        const eng::BMFontGlyph* space = parsed->getGlyph(U' ');
        ASSERT_NE(space, nullptr);
        EXPECT_GT(space->xAdvance, 0) << "a space takes room";
        EXPECT_LE(font->pageWidth, 1024) << "the page stays a reasonable size";
    }
}

TEST(GlyphPageTest, DigitsReadAsDifferentShapesAndTheSameRequestGivesTheSameBytes) {
    const auto font = render(32, true, U"");
    ASSERT_TRUE(font.has_value());
    const auto parsed = eng::BMFontConfiguration::parse(font->fnt);
    const auto page = eng::Canvas::fromPng(std::vector<std::uint8_t>(font->png.begin(), font->png.end()));
    ASSERT_TRUE(parsed && page);
    // "1" is narrow, "0" and "8" wide; "8" has more ink than "0", which has a hole.
    const int one = inkOf(*page, parsed->getGlyph(U'1')->rect).inside;
    const int eight = inkOf(*page, parsed->getGlyph(U'8')->rect).inside;
    EXPECT_LT(one, eight);
    EXPECT_LT(parsed->getGlyph(U'1')->rect.size.width, parsed->getGlyph(U'0')->rect.size.width);
    // A second render of an equal request must match byte for byte in both the text and the
    // picture, so nothing that varies between runs, such as a time or an unordered walk, may reach
    // the output.
    const auto again = render(32, true, U"");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(font->fnt, again->fnt);
    EXPECT_EQ(font->png, again->png);
}

TEST(GlyphPageTest, ACharacterNoFontHasIsLeftOutAndBadSizesOrFacesAreRefused) {
    // U+10FFFD is a private-use code point, so no standard character sits there. The request still
    // succeeds: the character is dropped, its lookup gives null and the count stays at the 95
    // ASCII glyphs.
    const auto font = render(24, false, U"\U0010FFFD");
    ASSERT_TRUE(font.has_value());
    const auto parsed = eng::BMFontConfiguration::parse(font->fnt);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->getGlyph(U'\U0010FFFD'), nullptr);
    EXPECT_EQ(parsed->getGlyphCount(), 95u);
    std::string error;
    // The CJK face is null here too, so the word "outside" in the message is what ties the refusal
    // to the size and not to the missing face.
    for (int size : {0, 5, 201}) {
        resbuild::BitmapFontRequest request{"f", "f.png", size, false, U""};
        EXPECT_FALSE(resbuild::renderBitmapFont(request, eng::fonts::face(Face::Latin), nullptr, error));
        EXPECT_NE(error.find("outside"), std::string::npos) << size;
    }
    // A request with a Chinese character needs both faces: the first call lacks the CJK one and
    // the second lacks the Latin one, and each is refused although the size is acceptable.
    resbuild::BitmapFontRequest chinese{"f", "f.png", 32, false, U"第"};
    EXPECT_FALSE(resbuild::renderBitmapFont(chinese, eng::fonts::face(Face::Latin), nullptr, error));
    EXPECT_FALSE(resbuild::renderBitmapFont(chinese, nullptr, eng::fonts::face(Face::Cjk), error));
}

TEST(GlyphPageTest, FontListLinesAndTheTextsCharacters) {
    const auto good = resbuild::parseFontLine("ui/font/gameFontHand_0.fnt 40 bold latin+cn");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->fntPath, "ui/font/gameFontHand_0.fnt");
    EXPECT_EQ(good->pixelSize, 40);
    EXPECT_TRUE(good->bold);
    EXPECT_TRUE(good->chinese);
    const auto plain = resbuild::parseFontLine("font/hpfont.fnt 28 regular latin");
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->bold);
    EXPECT_FALSE(plain->chinese);
    // Each line breaks one rule: a missing field, a wrong extension, a size that is no number, an
    // unknown weight, an unknown script, an extra word, a negative size, and an empty line.
    for (const char* bad : {"font/a.fnt 32 bold", "font/a.png 32 bold latin", "font/a.fnt x bold latin",
                            "font/a.fnt 32 heavy latin", "font/a.fnt 32 bold greek", "font/a.fnt 32 bold latin more",
                            "font/a.fnt -3 bold latin", ""}) {
        EXPECT_FALSE(resbuild::parseFontLine(bad).has_value()) << bad;
    }
    // Both calls add to the same string, which must stay sorted and free of repeats across calls.
    // The first gives 第, 回 and 合, found only in a key, so keys are collected as well as values.
    // The second adds just ！. By code the order is 合 (5408), 回 (56DE), 第 (7B2C), ！ (FF01).
    std::u32string characters;
    resbuild::collectCharacters("{\"第%d回合\": \"Round %d\"}", characters);
    resbuild::collectCharacters("{\"合\": \"回合！\"}", characters);
    EXPECT_EQ(characters, U"合回第！") << "each once, in code order, ASCII left to the font itself";
}

TEST(CharMapTest, EachCharacterIsDrawnInsideItsOwnCell) {
    std::string error;
    // Ten cells of 48 pixels stand side by side in one row, hence the page of 480 by 64. Cell n
    // starts at x = 48n, so the 8 fills columns 384 to 431.
    const auto png = resbuild::renderCharMap(eng::fonts::face(Face::LatinBold), 48, 64, U'0', 10, error);
    ASSERT_TRUE(png.has_value()) << error;
    const auto page = eng::Canvas::fromPng(std::vector<std::uint8_t>(png->begin(), png->end()));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->getWidth(), 480);
    EXPECT_EQ(page->getHeight(), 64);
    std::vector<int> inks;
    for (int cell = 0; cell < 10; ++cell) {
        const Ink ink = inkOf(*page, eng::Rect(cell * 48.0f, 0, 48, 64));
        EXPECT_GT(ink.inside, 100) << cell;
        EXPECT_EQ(ink.onEdge, 0) << cell << " stays off its neighbours";
        inks.push_back(ink.inside);
    }
    // The map starts at '0', so an index into inks is also the digit drawn in that cell.
    EXPECT_LT(inks[1], inks[8]) << "a 1 is not an 8";
    // A cell two pixels wide consists of edge columns only, so no stroke could stay off its
    // neighbours.
    EXPECT_FALSE(resbuild::renderCharMap(eng::fonts::face(Face::LatinBold), 2, 64, U'0', 10, error));
    EXPECT_FALSE(resbuild::renderCharMap(nullptr, 48, 64, U'0', 10, error));

    // The line gives the cell size, the first character and the count. Fifteen codes from '+' (43)
    // end at '9' (57).
    const auto line = resbuild::parseCharMapLine("res/comboNumberFont.png 97x148 + 15");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->cellWidth, 97);
    EXPECT_EQ(line->cellHeight, 148);
    EXPECT_EQ(line->first, U'+');
    EXPECT_EQ(line->count, 15);
    for (const char* bad : {"a.png 97x148 +", "a.fnt 97x148 + 15", "a.png 97 + 15", "a.png 97x148 ++ 15",
                            "a.png 97x148 + 15 more"})
        EXPECT_FALSE(resbuild::parseCharMapLine(bad).has_value()) << bad;
}

TEST(FontFacesTest, ChineseTextNeedsTheCjkFaceAndLatinTextDoesNot) {
    // The full-width colon in "Score：9" is enough to need the CJK face, even though the rest is
    // ASCII. Empty text needs none.
    const std::pair<const char*, bool> cases[] = {
        {"Round 12", false}, {"100%", false}, {"第1回合", true}, {"Score：9", true}, {"", false}};
    for (auto [text, cjk] : cases) EXPECT_EQ(eng::fonts::needsCjkFace(std::string_view(text)), cjk) << text;
    for (Face face : {Face::Latin, Face::LatinBold, Face::Cjk})
        EXPECT_NE(eng::fonts::face(face), nullptr) << "the build found its font files (scripts/setup.sh)";
    std::string error;
    EXPECT_EQ(eng::fonts::loadFace("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
