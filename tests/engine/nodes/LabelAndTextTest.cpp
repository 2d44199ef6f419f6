/*
 * Tests text nodes by comparing their measured sizes and positions with values worked out from
 * small fonts and pictures that the tests write. It covers labels from a system font, a bitmap
 * font and a character map, what remains when a font or picture is missing, and how rich text lays
 * its pieces out in rows.
 */
#include "engine/scene/Label.h"
#include "engine/scene/RichText.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class LabelTest : public UiTest {
  protected:
    // Only 0 and 1 exist, with advances 11 and 9, so 101 measures 9 + 11 + 9 = 29 wide and one
    // line height of 30.
    void writeFont() {
        writeFile("font/digitFont.fnt",
                  "common lineHeight=30 base=24\npage id=0 file=\"digitFont.png\"\n"
                  "char id=48 x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=11\n"
                  "char id=49 x=10 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=9\n");
    }
};

TEST_F(LabelTest, EachFontKindMeasuresItsText) {
    writeFont();
    writePng("res/comboNumberFont.png", 97 * 16, 148);

    Label* system = Label::createWithSystemFont("Ready", "Helvetica", 30);
    Label* bitmap = Label::createWithBMFont("font/digitFont.fnt", "101");
    Label* atlas = Label::createWithCharMap("res/comboNumberFont.png", 97, 148, '+');
    ASSERT_NE(system, nullptr);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(atlas, nullptr);
    // The map holds 16 cells from + onwards, so x lies past its end, yet it still takes a full
    // cell of 97 in the width.
    atlas->setString("x12");

    EXPECT_EQ(system->getKind(), Label::Kind::SystemFont);
    EXPECT_EQ(system->getSystemFontName(), "Helvetica");
    // The expected width is half the font size per character: 5 * 15 = 75.
    EXPECT_EQ(system->getContentSize(), Size(75, 30));
    EXPECT_EQ(bitmap->getContentSize(), Size(9 + 11 + 9, 30));
    EXPECT_EQ(atlas->getContentSize(), Size(3 * 97, 148));
    EXPECT_EQ(atlas->getStartChar(), '+');

    bitmap->setString("");
    EXPECT_EQ(bitmap->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, MissingFontOrMapFailsCleanly) {
    EXPECT_EQ(Label::createWithBMFont("ui/font/gameFontHand_0.fnt", "x"), nullptr);
    EXPECT_EQ(Label::createWithCharMap("missing.png", 10, 10, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "missing.png", 10, 10, '0'), nullptr);
    writeFont();
    Label* label = Label::createWithBMFont("font/digitFont.fnt", "1");
    EXPECT_FALSE(label->setBMFontFilePath("font/zhSong.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), "font/digitFont.fnt") << "the old font stays";
    expectNothingLeaked();
}

TEST_F(LabelTest, RichTextPlacesItsPiecesInOrderOnRows) {
    writePng("icon.png", 20, 40);
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, Color3B::red(), 255, "ab", "Helvetica", 20));
    rich->pushBackElement(RichElementImage::create(2, Color3B::white(), 255, "icon.png"));
    rich->pushBackElement(RichElementImage::create(3, Color3B::white(), 255, "missing.png"));
    rich->pushBackElement(RichElementNewLine::create(4, Color3B::white(), 255));
    rich->pushBackElement(RichElementText::create(5, Color3B::blue(), 128, "cdef", "Helvetica", 20));

    ASSERT_EQ(rich->getChildrenCount(), 3u) << "a picture that cannot load takes no room";
    Node* first = rich->getChildByTag(1);
    Node* icon = rich->getChildByTag(2);
    Node* second = rich->getChildByTag(5);
    // ab and the icon are 20 wide each and cdef is 40, so both rows are 40 wide. The icon makes
    // the top row 40 high; the 20 below it brings the height to 60 and puts the top row at y 20.
    EXPECT_EQ(rich->getContentSize(), Size(40, 60));
    EXPECT_EQ(first->getPosition(), Vec2(0, 20)) << "top row, on its bottom line";
    EXPECT_EQ(icon->getPosition(), Vec2(20, 20));
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));
    EXPECT_EQ(first->getColor(), Color3B::red());
    EXPECT_EQ(second->getOpacity(), 128);

    // The typed zero is an index; a bare 0 could also be read as a null pointer.
    rich->removeElement(std::size_t{0});
    EXPECT_EQ(rich->getChildByTag(1), nullptr);
    EXPECT_EQ(rich->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace eng::testing
