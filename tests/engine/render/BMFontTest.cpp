#include "engine/render/BMFontConfiguration.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class BMFontTest : public UiTest {};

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
    writeFile("font/bad.fnt", "info face=\"x\"\nchar id=49 x=0\n");
    EXPECT_EQ(BMFontConfiguration::load("font/missing.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::load("font/bad.fnt"), nullptr);
    EXPECT_TRUE(logged("font/missing.fnt"));
    EXPECT_TRUE(logged("font/bad.fnt"));
}

TEST_F(BMFontTest, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(utf8ToUtf32("a\xff"
                          "b\xe4\xbd"),
              std::u32string(U"a\uFFFDb\uFFFD\uFFFD"));
}

}  // namespace
}  // namespace eng::testing
