/*
 * Checks how plist sprite sheets become named frames in the shared SpriteFrameCache. A test writes
 * a sheet, and where the load should succeed a header-only PNG too, into the sandbox, loads the
 * sheet and looks its frames up by name. The fixture resets the cache around every test, so the
 * frame counts start from zero.
 */
#include "engine/render/SpriteFrameCache.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class SpriteFrameCacheTest : public UiTest {
  protected:
    // The metadata lands beside the frames dict in the root dict, so it must be a complete key and
    // value pair, or empty.
    static std::string plist(const std::string& frames, const std::string& metadata) {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
               frames + "</dict>" + metadata + "</dict></plist>";
    }
};

TEST_F(SpriteFrameCacheTest, FramesTakeTheSheetsRectanglesInEitherKeyStyle) {
    writePng("skin/skinPackage.png", 256, 256);
    // The first two entries carry the same four facts under different key names. The third has a
    // rectangle with two numbers instead of four, so it cannot be parsed.
    writeFile(
        "skin/skinPackage.plist",
        plist(R"(<key>body_1.png</key><dict>
                         <key>frame</key><string>{{2,4},{30,40}}</string>
                         <key>offset</key><string>{1,-2}</string>
                         <key>rotated</key><true/>
                         <key>sourceSize</key><string>{34,44}</string></dict>
                       <key>leg_1.png</key><dict>
                         <key>textureRect</key><string>{{40,0},{20,10}}</string>
                         <key>spriteOffset</key><string>{0,0}</string>
                         <key>textureRotated</key><false/>
                         <key>spriteSourceSize</key><string>{20,10}</string></dict>
                       <key>broken.png</key><dict><key>frame</key><string>{{1,2}}</string></dict>)",
              "<key>metadata</key><dict><key>textureFileName</key><string>skinPackage.png</string></dict>"));

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("skin/skinPackage.plist"));

    SpriteFrame* body = cache->getSpriteFrameByName("body_1.png");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getRect(), Rect(2, 4, 30, 40));
    EXPECT_EQ(body->getOffset(), Vec2(1, -2));
    EXPECT_TRUE(body->isRotated());
    EXPECT_EQ(body->getOriginalSize(), Size(34, 44));
    // The metadata names the picture relative to the sheet's own folder, so skinPackage.png gains
    // the skin/ prefix.
    EXPECT_EQ(body->getTextureFilename(), "skin/skinPackage.png");

    SpriteFrame* leg = cache->getSpriteFrameByName("leg_1.png");
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->getRect(), Rect(40, 0, 20, 10));
    EXPECT_FALSE(leg->isRotated());

    // A malformed entry is logged and skipped without failing the sheet, which leaves two of the
    // three frames.
    EXPECT_EQ(cache->getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_TRUE(logged("broken.png"));
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToTheSheetNameWithPng) {
    writePng("ui/sheet.png", 64, 64);
    writeFile("ui/sheet.plist",
              plist("<key>a</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>", ""));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/sheet.plist"));
    // Without metadata the picture's path is the sheet's path with its extension swapped.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("a")->getTextureFilename(),
              "ui/sheet.png");
}

TEST_F(SpriteFrameCacheTest, SheetOrPictureMissingFailsAndAddsNothing) {
    writeFile("nopicture.plist",
              plist("<key>a</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>", ""));
    // 17 is the length of the frames key with its tags; cutting it out leaves a dict that no key
    // introduces.
    writeFile("noframes.plist", plist("", "").replace(plist("", "").find("<key>frames</key>"), 17, ""));

    for (const char* sheet : {"missing.plist", "nopicture.plist", "noframes.plist"}) {
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    // The sheet without a picture holds a well-formed frame "a", so a zero count shows that a
    // failed load leaves no frames behind.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
}

}  // namespace
}  // namespace eng::testing
