/*
 * Writes layout files and pictures, has LayoutLoader turn them into node trees, and compares the
 * trees with the JSON. A load parses the file once, keeps the parsed layout in a cache and builds
 * a new tree from it on each call, so trees are independent while the file is no longer needed.
 * Pictures, sheets and fonts have to be written before createNode, since elements take their sizes
 * from them. Bad input is handled at two levels: a broken document gives null and a log line,
 * while a bad property, unknown type or absent picture still gives a node.
 */
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

using namespace eng::ui;

// The layout is plain JSON despite its extension. It mixes many element types in one tree and
// includes values that need handling: a percent of 140, a type the loader does not know, and a
// child without a type. The buttons and list images have no size, so theirs come from the
// pictures.
constexpr const char* kMainScene = R"({"root": {"type": "Layout", "name": "root", "size": [2048, 1536],
  "children": [
    {"type": "Sprite", "name": "bg", "image": "bg.png", "position": [1024, 768], "zOrder": -1},
    {"type": "Button", "name": "btn_shop", "tag": 11, "image": "btn.png", "pressedImage": "btnOn.png",
     "position": [100, 200], "anchor": [0, 1], "title": "Shop", "titleFontSize": 30,
     "children": [{"type": "Text", "name": "txt", "text": "shop", "fontSize": 24, "textColor": [255, 0, 0]},
                  {"type": "Sprite", "name": "bubble", "image": "bubble.png", "visible": false}]},
    {"type": "Button", "name": "btn_back", "image": "btn.png", "visible": false, "enabled": false},
    {"type": "Node", "name": "hp", "position": [10, 20], "scale": [2, 0.5], "rotation": 30, "opacity": 128,
     "color": [10, 20, 30],
     "children": [{"type": "LoadingBar", "name": "bar", "image": "bar.png", "percent": 140, "direction": "right"},
                  {"type": "TextBMFont", "name": "time", "text": "12", "font": "font/hpfont.fnt"},
                  {"type": "TextAtlas", "name": "lev", "text": "+3", "image": "num.png", "itemWidth": 10,
                   "itemHeight": 20, "startChar": "+"}]},
    {"type": "ListView", "name": "list", "size": [300, 400], "itemsMargin": 5,
     "children": [{"type": "ImageView", "name": "a", "image": "bubble.png"},
                  {"type": "ImageView", "name": "b", "image": "bubble.png"}]},
    {"type": "ScrollView", "name": "scroll", "size": [300, 300], "innerSize": [300, 900],
     "direction": "vertical", "children": [{"type": "Layout", "name": "stage", "size": [50, 50],
       "children": [{"type": "ImageView", "name": "guide", "image": "bubble.png"}]}]},
    {"type": "Particle", "name": "par", "totalParticles": 25, "posVar": [40, 8], "angle": 90},
    {"type": "Fancy3DModel", "name": "mystery", "position": [5, 5], "children": [{"name": "inside"}]}
  ]}})";

class LayoutLoaderTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The sizes matter to the tests: 180 by 90 becomes the shop button's size, and the 40 high
        // bubble decides where the list items land.
        writePng("bg.png", 2048, 1536);
        writePng("btn.png", 180, 90);
        writePng("btnOn.png", 180, 90);
        writePng("bubble.png", 40, 40);
        writePng("bar.png", 300, 20);
        writePng("num.png", 200, 20);
        // Character ids 49 and 50 are the digits 1 and 2, advancing 10 and 12, so the text "12"
        // measures 22 by the line height of 32.
        writeFile("font/hpfont.fnt",
                  "common lineHeight=32 base=26\nchar id=49 xadvance=10\nchar id=50 xadvance=12\n");
        writeFile("MainScene.csb", kMainScene);
    }
};

TEST_F(LayoutLoaderTest, NamesTagsGeometryAndVisibilityComeFromTheFile) {
    // Everything below reads one tree. Where a pointer is about to be used, an ASSERT on the cast
    // first checks the element's type and stops the test if it is wrong.
    Node* root = LayoutLoader::createNode("MainScene.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(2048, 1536));

    auto* bg = dynamic_cast<Sprite*>(root->getChildByName("bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTextureName(), "bg.png");
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(root->getChildren().at(0), bg) << "z-order -1 draws first";

    auto* shop = dynamic_cast<Button*>(root->getChildByName("btn_shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTag(), 11);
    EXPECT_EQ(shop->getPosition(), Vec2(100, 200));
    EXPECT_EQ(shop->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(shop->getContentSize(), Size(180, 90)) << "the picture's size";
    EXPECT_EQ(shop->getPressedFile(), "btnOn.png");
    EXPECT_EQ(shop->getTitleText(), "Shop");
    EXPECT_EQ(shop->getTitleFontSize(), 30);
    auto* txt = dynamic_cast<Text*>(shop->getChildByName("txt"));
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->getString(), "shop");
    // The file gives three colour components; the missing alpha becomes 255.
    EXPECT_EQ(txt->getTextColor(), Color4B(255, 0, 0, 255));
    EXPECT_FALSE(shop->getChildByName("bubble")->isVisible());

    auto* back = dynamic_cast<Button*>(root->getChildByName("btn_back"));
    EXPECT_FALSE(back->isVisible());
    EXPECT_FALSE(back->isEnabled());

    Node* hp = root->getChildByName("hp");
    EXPECT_EQ(hp->getPosition(), Vec2(10, 20));
    // A pair in the file scales the axes separately, 2 across and 0.5 up.
    EXPECT_EQ(hp->getScaleX(), 2);
    EXPECT_EQ(hp->getScaleY(), 0.5f);
    EXPECT_EQ(hp->getRotation(), 30);
    EXPECT_EQ(hp->getOpacity(), 128);
    EXPECT_EQ(hp->getColor(), Color3B(10, 20, 30));
    auto* bar = dynamic_cast<LoadingBar*>(hp->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    // The file asks for 140.
    EXPECT_EQ(bar->getPercent(), 100) << "clamped";
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    auto* time = dynamic_cast<TextBMFont*>(hp->getChildByName("time"));
    ASSERT_NE(time, nullptr);
    // The width is the sum of the two glyph advances, 10 + 12.
    EXPECT_EQ(time->getContentSize(), Size(22, 32));
    auto* lev = dynamic_cast<TextAtlas*>(hp->getChildByName("lev"));
    ASSERT_NE(lev, nullptr);
    // Every character takes a fixed cell of 10 by 20, so "+3" is 20 wide.
    EXPECT_EQ(lev->getContentSize(), Size(20, 20));

    auto* list = dynamic_cast<ListView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0)->getName(), "a");
    // Items are placed by their centre and hang from the top of the 400 high list: the first 40
    // high picture is centred at 380, the second after a gap of 5 at 335.
    EXPECT_EQ(list->getItem(0)->getPositionY(), 400 - 20);
    EXPECT_EQ(list->getItem(1)->getPositionY(), 400 - 40 - 5 - 20);

    auto* scroll = dynamic_cast<ScrollView*>(root->getChildByName("scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 900));
    EXPECT_NE(scroll->getChildByName("stage"), nullptr) << "the children live in the inner container";
    EXPECT_NE(seekWidgetByName(root, "guide"), nullptr) << "found depth first through the container";
    // The two searches differ in what they return: this one finds widgets only, while
    // seekNodeByName finds any node, such as the sprite inside the shop button.
    EXPECT_EQ(seekWidgetByName(root, "bubble"), nullptr) << "a sprite is not a widget";
    EXPECT_EQ(seekNodeByName(root, "bubble"), shop->getChildByName("bubble"));

    auto* par = dynamic_cast<ParticleSystem*>(root->getChildByName("par"));
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(par->getTotalParticles(), 25);
    EXPECT_EQ(par->getPosVar(), Vec2(40, 8));
    EXPECT_EQ(par->getAngle(), 90);
    expectNothingLeaked();
}

TEST_F(LayoutLoaderTest, EachTypeTakesItsOwnPropertiesAndSheetFrames) {
    writePng("ui/sheet.png", 128, 128);
    // The sheet describes one 60 by 30 frame in a 128 by 128 picture, so a button that showed the
    // whole sheet would have a different rectangle and size.
    writeFile("ui/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>btn_a.png</key><dict><key>frame</key><string>{{0,0},{60,30}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/>
<key>sourceSize</key><string>{60,30}</string></dict></dict></dict></plist>)");
    writePng("fx/star.png", 8, 8);
    // Gives an angle and a particle count but no vertical variance, so the test can tell the
    // emitter's own values from those the layout overrides.
    writeFile("fx/levelup.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>maxParticles</key><integer>10</integer>
<key>angle</key><real>90</real><key>sourcePositionVariancex</key><real>30</real>
<key>particleLifespan</key><real>1</real><key>textureFileName</key><string>star.png</string>
</dict></plist>)");
    // Holds the properties that belong to single types, such as cap insets, clipping type or bar
    // type. The ring's 150 percent is out of range, and the emitter repeats the angle with another
    // value.
    writeFile("kinds.csb", R"({"root": {"type": "Node", "children": [
        {"type": "Button", "name": "frameBtn", "plist": "ui/sheet.plist", "image": "btn_a.png",
         "scale9": true, "capInsets": [5, 5, 50, 20]},
        {"type": "Layout", "name": "card", "size": [80, 90], "clipping": true, "clippingType": "scissor",
         "backgroundColor": [0, 0, 0], "backgroundOpacity": 100},
        {"type": "ProgressTimer", "name": "ring", "image": "bar.png", "barType": "bar",
         "midpoint": [0, 0.5], "barChangeRate": [1, 0], "percentage": 150},
        {"type": "Scale9Sprite", "name": "hintBg", "image": "bubble.png", "capInsets": [4, 4, 32, 32],
         "size": [100, 30]},
        {"type": "Particle", "name": "par", "file": "fx/levelup.plist", "angle": 180},
        {"type": "Text", "name": "desTxt", "text": "a long description", "size": [120, 40]}]}})");
    Node* root = LayoutLoader::createNode("kinds.csb");
    ASSERT_NE(root, nullptr);

    auto* frameBtn = dynamic_cast<Button*>(root->getChildByName("frameBtn"));
    ASSERT_NE(frameBtn, nullptr);
    EXPECT_EQ(frameBtn->getNormalFile(), "btn_a.png");
    EXPECT_EQ(frameBtn->getShownRenderer()->getTextureRect(), Rect(0, 0, 60, 30)) << "the sheet's frame";
    EXPECT_TRUE(frameBtn->isScale9Enabled());
    EXPECT_EQ(frameBtn->getContentSize(), Size(60, 30)) << "nine-sliced without a size: the picture's";
    EXPECT_EQ(frameBtn->getCapInsets(), Rect(5, 5, 50, 20));

    auto* card = dynamic_cast<Layout*>(root->getChildByName("card"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isClippingEnabled());
    EXPECT_EQ(card->getClippingType(), Layout::ClippingType::SCISSOR);
    // The layout gives a background colour but no colour type; the colour alone turns on the solid
    // fill.
    EXPECT_EQ(card->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(card->getBackGroundColorOpacity(), 100);

    auto* ring = dynamic_cast<ProgressTimer*>(root->getChildByName("ring"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(ring->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(ring->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(ring->getPercentage(), 100) << "clamped";
    EXPECT_EQ(ring->getSprite()->getTextureName(), "bar.png");

    auto* hintBg = dynamic_cast<Scale9Sprite*>(root->getChildByName("hintBg"));
    ASSERT_NE(hintBg, nullptr);
    // The size in the layout is the stretched size; the original size stays that of the 40 by 40
    // picture.
    EXPECT_EQ(hintBg->getPreferredSize(), Size(100, 30));
    EXPECT_EQ(hintBg->getOriginalSize(), Size(40, 40));
    EXPECT_EQ(hintBg->getCapInsets(), Rect(4, 4, 32, 32));

    auto* par = dynamic_cast<ParticleSystem*>(root->getChildByName("par"));
    ASSERT_NE(par, nullptr);
    // The emitter's file is applied first and the layout second: the angle 90 becomes 180, while
    // the 10 particles and the variance of 30 remain.
    EXPECT_EQ(par->getAngle(), 180) << "the layout's value over the file's";
    EXPECT_EQ(par->getTotalParticles(), 10) << "the file's values stay where the layout gives none";
    EXPECT_EQ(par->getPosVar(), Vec2(30, 0));
    // The emitter file names only star.png; the path is resolved against the folder of that file,
    // not that of the layout.
    EXPECT_EQ(par->getTextureFile(), "fx/star.png");

    auto* desTxt = dynamic_cast<Text*>(root->getChildByName("desTxt"));
    ASSERT_NE(desTxt, nullptr);
    EXPECT_EQ(desTxt->getContentSize(), Size(120, 40));
    EXPECT_EQ(desTxt->getTextAreaSize(), Size(120, 40)) << "a sized text is laid out in its box";
    // One letter needs far less room, yet the box stays 120 by 40: a text with a given size does
    // not shrink to its string.
    desTxt->setString("x");
    EXPECT_EQ(desTxt->getContentSize(), Size(120, 40));
    expectNothingLeaked();
}

// A type the loader does not know must not lose the subtree: a plain node takes its position and
// children, and the log names the type.
TEST_F(LayoutLoaderTest, UnknownTypeBuildsAPlainNodeThatKeepsItsPlaceAndChildren) {
    Node* root = LayoutLoader::createNode("MainScene.csb");
    Node* mystery = root->getChildByName("mystery");
    ASSERT_NE(mystery, nullptr);
    // Compares the exact type, where a dynamic_cast to Node would accept any subclass. The ASSERT
    // above has to come first, as typeid on a dereferenced null pointer throws.
    EXPECT_EQ(typeid(*mystery), typeid(Node));
    EXPECT_EQ(mystery->getPosition(), Vec2(5, 5));
    EXPECT_NE(mystery->getChildByName("inside"), nullptr);
    EXPECT_TRUE(logged("Fancy3DModel"));
}

TEST_F(LayoutLoaderTest, EveryLoadIsAFreshTreeFromOneParse) {
    Node* first = LayoutLoader::createNode("MainScene.csb");
    // With the file gone, the second tree can come only from the parsed layout in the cache.
    std::filesystem::remove(sandbox() / "MainScene.csb");
    Node* second = LayoutLoader::createNode("MainScene.csb");
    ASSERT_NE(second, nullptr) << "parsed once, then built from the cache";
    EXPECT_NE(first, second);
    // Hiding a button in one tree must not show in the other, so the trees may share the parsed
    // layout but no nodes.
    first->getChildByName("btn_shop")->setVisible(false);
    EXPECT_TRUE(second->getChildByName("btn_shop")->isVisible());
    // Two trees, one cached layout: the cache counts files, not loads.
    EXPECT_EQ(LayoutLoader::getCachedLayoutCount(), 1u);

    // The director's purge clears the layout cache. As the file was deleted above, the next load
    // has nothing to build from and returns null.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(LayoutLoader::getCachedLayoutCount(), 0u);
    EXPECT_EQ(LayoutLoader::createNode("MainScene.csb"), nullptr) << "the purge dropped the parsed layout";
}

TEST_F(LayoutLoaderTest, MissingOrMalformedLayoutGivesNothingAndALogLine) {
    writeFile("notjson.csb", "{\"root\": ");
    writeFile("noroot.csb", R"({"layout": {}})");
    writeFile("rootnotobject.csb", R"({"root": [1, 2]})");
    writeFile("array.csb", "[]");
    // Well-formed but 100000 levels deep. A parser that recursed once per level could exhaust the
    // stack, so the load has to end in null and a log line like the others.
    writeFile("deep.csb", std::string(100000, '[') + std::string(100000, ']'));
    // GameUI.csb is not written in this test and stands for the missing file. The others exist and
    // fail on their content: cut off, without a root, or with an array where an object is needed.
    for (const char* file :
         {"GameUI.csb", "notjson.csb", "noroot.csb", "rootnotobject.csb", "array.csb", "deep.csb"}) {
        // Drops the lines of the previous file, so the check below can be met only by this load,
        // and the line has to name the file.
        logLines_.clear();
        EXPECT_EQ(LayoutLoader::createNode(file), nullptr) << file;
        EXPECT_TRUE(logged(file)) << file;
    }
    expectNothingLeaked();
}

// Each property falls back to its default on its own, and the button is still built.
TEST_F(LayoutLoaderTest, WrongJsonTypesReadAsAbsent) {
    writeFile("odd.csb", R"({"root": {"type": "Button", "name": 12, "tag": "7", "position": [1, "2"],
        "anchor": {"x": 0}, "size": [10], "visible": "no", "scale": "big", "opacity": [1], "zOrder": true,
        "image": 5, "title": ["x"], "children": {"a": 1}}})");
    Node* root = LayoutLoader::createNode("odd.csb");
    ASSERT_NE(root, nullptr);
    auto* button = dynamic_cast<Button*>(root);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "");
    EXPECT_EQ(button->getTag(), Node::INVALID_TAG);
    // One bad component discards the whole pair: [1, "2"] gives (0, 0) and not (1, 0).
    EXPECT_EQ(button->getPosition(), Vec2(0, 0));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isVisible());
    // Neither text nor a list is converted to a number: "big" leaves the scale at 1, [1] leaves
    // the opacity at 255, and the text "7" above gave no tag.
    EXPECT_EQ(button->getScale(), 1);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getNormalFile(), "");
    EXPECT_EQ(button->getTitleText(), "");
    // Children have to be a list; an object in its place adds none.
    EXPECT_EQ(button->getChildrenCount(), 0u);
}

// An absent picture costs only the image. The element keeps its name, place in the tree and any
// size the layout gives, so code that looks it up by name still finds it.
TEST_F(LayoutLoaderTest, MissingPictureStillBuildsTheElement) {
    writeFile("GameUI.csb", R"({"root": {"type": "Node", "children": [
        {"type": "ImageView", "name": "avatar", "image": "nothere.png", "size": [50, 60]},
        {"type": "Sprite", "name": "icon", "image": "nothere.png"}]}})");
    Node* root = LayoutLoader::createNode("GameUI.csb");
    ASSERT_NE(root, nullptr);
    auto* avatar = dynamic_cast<ImageView*>(root->getChildByName("avatar"));
    ASSERT_NE(avatar, nullptr);
    // The size comes from the layout, as there is no picture to take it from.
    EXPECT_EQ(avatar->getContentSize(), Size(50, 60));
    EXPECT_NE(root->getChildByName("icon"), nullptr);
    EXPECT_TRUE(logged("nothere.png"));
}

}  // namespace
}  // namespace eng::testing
