/*
 * Checks that BMFontConfiguration turns a text font description into glyphs, pages and kerning,
 * and that text is measured from them. Descriptions go straight to parse(), except in the test of
 * load(), which needs files and looks at the log. The sample font is also the base to which the
 * out-of-range test adds one bad line at a time. Text passes through utf8ToUtf32() before it is
 * measured, and that step has its own test for broken input.
 */
#include "engine/render/BMFontConfiguration.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class BMFontTest : public UiTest {};

// The char ids are code points: 49 is '1', 50 is '2' and 20320 is U+4F60, the wide character
// measured below. Each glyph's advance differs from its width, so measuring with the wrong field
// gives a wrong total.
constexpr const char* kFont = R"(info face="digit" size=32 bold=0
common lineHeight=40 base=30 scaleW=256 scaleH=256 pages=1
page id=0 file="digitFont.png"
chars count=3
char id=49   x=0 y=0 width=10 height=30 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15
char id=50   x=10 y=0 width=14 height=30 xoffset=0 yoffset=2 xadvance=16 page=0 chnl=15
char id=20320 x=30 y=0 width=30 height=30 xoffset=0 yoffset=2 xadvance=32 page=0 chnl=15
kerning first=49 second=50 amount=-2
)";

TEST_F(BMFontTest, ParsesGlyphsAndMeasuresText) {
    auto font = BMFontConfiguration::parse(kFont);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->getFace(), "digit");
    EXPECT_EQ(font->getLineHeight(), 40);
    ASSERT_EQ(font->getPages().size(), 1u);
    EXPECT_EQ(font->getPages()[0], "digitFont.png");
    ASSERT_NE(font->getGlyph(U'2'), nullptr);
    EXPECT_EQ(font->getGlyph(U'2')->rect, Rect(10, 0, 14, 30));

    // Width is the sum of advances plus kerning, and height is 40 for each line, but empty text
    // has no height. Kerning depends on order: "12" is 12 + 16 - 2 = 26, while "21" is 16 + 12 =
    // 28.
    struct Case {
        const char* text;
        Size size;
    } cases[] = {
        {"", {0, 0}},
        {"1", {12, 40}},
        {"12", {12 + 16 - 2, 40}},  // kerning
        {"1x2", {12 + 16, 40}},     // an unknown character takes no room and breaks the pair
        {"21\n1", {28, 80}},        // the widest line, two lines high
        {"\xe4\xbd\xa0"
         "1",
         {44, 40}},  // UTF-8 wide character
    };
    for (const Case& c : cases)
        EXPECT_EQ(font->measure(utf8ToUtf32(c.text)), c.size) << c.text;
}

TEST_F(BMFontTest, MissingOrMalformedFontFileLoadsNothing) {
    // This file exists, so its failure comes from the contents: there is no common line, and the
    // char line stops after x.
    writeFile("font/bad.fnt", "info face=\"x\"\nchar id=49 x=0\n");
    EXPECT_EQ(BMFontConfiguration::load("font/missing.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::load("font/bad.fnt"), nullptr);
    EXPECT_TRUE(logged("font/missing.fnt"));
    EXPECT_TRUE(logged("font/bad.fnt"));
}

// How a line's key=value pairs are read, as font tools write them.
TEST_F(BMFontTest, LineFieldsAreReadAsTheToolsWriteThem) {
    struct Case {
        const char* charLine;
        float x, width, xAdvance;
    } cases[] = {
        {"char id=65 x=3 width=7 xadvance=9", 3, 7, 9},
        {"char id=65 x=3 x=5 width=7 xadvance=9", 5, 7, 9},              // the last of a repeated key
        {"char id=65 stray x=3 width=7 xadvance=9", 3, 7, 9},            // a word without "=" is skipped
        {"char id=65\tx=+3\twidth=7.5 xadvance=-1\r", 3, 7.5f, -1},     // tabs, signs, a CRLF end
        {"char id=65 x= width=7 xadvance=1e1", 0, 7, 10},                // an empty value is 0
        {"char id=65 x=0x10 width=12px xadvance=9", 16, 12, 9},          // read as strtof reads them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charLine);
        // The quoted face contains a space, so fields cannot simply be split at blanks. The
        // negative size has to come out as 12, without its sign.
        const std::string text = std::string("info face=\"a b\" size=-12\ncommon lineHeight=20 base=16\n") +
                                 c.charLine + "\n";
        auto font = BMFontConfiguration::parse(text);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->getFace(), "a b");
        EXPECT_EQ(font->getFontSize(), 12);
        const BMFontGlyph* glyph = font->getGlyph(U'A');
        ASSERT_NE(glyph, nullptr);
        // For the last case, 0x10 reads as 16, and 12px stops at the p and gives 12.
        EXPECT_EQ(glyph->rect.origin.x, c.x);
        EXPECT_EQ(glyph->rect.size.width, c.width);
        EXPECT_EQ(glyph->xAdvance, c.xAdvance);
    }
}

TEST_F(BMFontTest, IdsOutOfRangeLeaveTheirLineOutAndTheRestOfTheFontStands) {
    // The values are negative, too large for a 32-bit integer, or, like 1e39, beyond the range of
    // float. Converting an out-of-range float to an integer is undefined in C++, so the range has
    // to be checked before the conversion.
    const char* lines[] = {
        "page id=4000000000 file=\"huge.png\"",  // would make the page list billions long
        "page id=-3 file=\"negative.png\"",
        "page id=1e39 file=\"infinite.png\"",
        "char id=-1 x=0 y=0 width=1 height=1 xadvance=1 page=0",
        "char id=5000000000 x=0 y=0 width=1 height=1 xadvance=1 page=0",
        "char id=51 x=0 y=0 width=1 height=1 xadvance=9 page=99999999999",
        "kerning first=-7 second=1e30 amount=3",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::string text = std::string(kFont) + line + "\n";
        auto font = BMFontConfiguration::parse(text);
        ASSERT_TRUE(font.has_value());
        // A bad page line must neither lengthen the list nor replace page 0.
        ASSERT_EQ(font->getPages().size(), 1u);
        EXPECT_EQ(font->getPages()[0], "digitFont.png");
        ASSERT_NE(font->getGlyph(U'1'), nullptr);
    }
    // Index 5 is the char line with a valid id, '3', but an impossible page, so it depends on the
    // order of the array. Unlike the lines with bad ids, this one keeps its glyph, with page -1.
    auto font = BMFontConfiguration::parse(std::string(kFont) + lines[5] + "\n");
    ASSERT_TRUE(font.has_value());
    ASSERT_NE(font->getGlyph(U'3'), nullptr) << "a glyph on no page still keeps its room";
    EXPECT_EQ(font->getGlyph(U'3')->page, -1);
}

TEST_F(BMFontTest, MalformedUtf8BecomesReplacementCharacters) {
    // The byte ff cannot start a sequence and gives one replacement. The byte e4 announces three
    // bytes but the text ends after two, and each of those two gives its own. The literal is split
    // because the b would otherwise be read as part of the hex escape.
    EXPECT_EQ(utf8ToUtf32("a\xff"
                          "b\xe4\xbd"),
              std::u32string(U"a\uFFFDb\uFFFD\uFFFD"));
}

}  // namespace
}  // namespace eng::testing
