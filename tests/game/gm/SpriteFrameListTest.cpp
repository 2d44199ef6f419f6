/*
 * Checks that the manager loads a sprite sheet, returns its frames in number order and keeps them
 * alive through the returned list. A test writes a plist and a picture as resources, asks the
 * manager for the frames, and compares them with the shared frame cache. The texture and frame
 * caches are singletons, so they are reset around each test to keep one test's frames from
 * answering in another.
 */
#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

class SpriteFrameListTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::TextureCache::resetInstance();
        eng::SpriteFrameCache::resetInstance();
    }
    void TearDown() override {
        eng::SpriteFrameCache::resetInstance();
        eng::TextureCache::resetInstance();
        GameTest::TearDown();
    }

    // A sheet of `count` frames "<prefix><n><suffix>" (n from 1) beside its picture.
    void writeSheet(const std::string& name, const std::string& prefix, int count,
                    const std::string& suffix) {
        std::string frames;
        for (int n = 1; n <= count; ++n) {
            // The x position encodes the frame number, so a test can tell frames apart: frame 11
            // starts at 88.
            frames += "<key>" + prefix + std::to_string(n) + suffix +
                      "</key><dict><key>frame</key><string>{{" + std::to_string(8 * n) +
                      ",0},{8,8}}</string></dict>";
        }
        writeResource(
            name + ".plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                frames + "</dict></dict></plist>");
        std::string png = "\x89PNG\r\n\x1a\n";
        // The explicit length is needed because the literal contains zero bytes; without it the
        // string would end at the first one.
        png += std::string("\0\0\0\x0dIHDR\0\0\0\x80\0\0\0\x08\x08\x06\0\0\0", 21);
        writeResource(name + ".png", png);
    }
};

// More than nine frames, so the sheet's own (text) order differs from the frame numbers.
TEST_F(SpriteFrameListTest, FramesComeInNumberOrderAndAreHeldByTheList) {
    // Sorted as text, hit_10 and hit_11 would come before hit_2.
    writeSheet("effect/hit", "hit_", 11, ".png");
    eng::Vector<eng::SpriteFrame*> frames =
        GM::GameManager::sharedManager()->addAndGetSpriteFrameVecForAnim("effect/hit.plist", "hit_", ".png");

    ASSERT_EQ(frames.size(), 11u);
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        eng::SpriteFrame* frame = frames.at(static_cast<std::size_t>(n - 1));
        // Comparing pointers shows that the list holds the cache's own frames, not copies.
        EXPECT_EQ(frame, eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                             "hit_" + std::to_string(n) + ".png"));
        EXPECT_EQ(frame->getRect().origin.x, 8.0f * static_cast<float>(n));
    }
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_EQ(frames.at(10)->getRect().origin.x, 88.0f);  // still alive: the list holds it
}

TEST_F(SpriteFrameListTest, MissingSheetGivesAnEmptyList) {
    EXPECT_TRUE(GM::GameManager::sharedManager()
                    ->addAndGetSpriteFrameVecForAnim("effect/none.plist", "hit_", ".png")
                    .empty());
}

}  // namespace
