/*
 * Checks how a Sprite takes its size, name and shown region from a picture or frame, what a
 * missing picture gives, and how FlipX and Animate change a sprite over frames. The action tests
 * put the sprite in a running scene, step it by hand and read the texture rectangle to tell which
 * frame is shown. Steps of 0.0625 and 0.125 are exact binary fractions, so elapsed times add up
 * without rounding and frame changes fall on the expected steps.
 */
#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class SpriteTest : public UiTest {};

TEST_F(SpriteTest, PictureSizeNameAndMirroringAreKept) {
    writePng("comboBg.png", 120, 60);
    writePng("comboBg2.png", 80, 40);
    Sprite* sprite = Sprite::create("comboBg.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(120, 60));
    EXPECT_EQ(sprite->getTextureName(), "comboBg.png");
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    EXPECT_TRUE(sprite->setTexture("comboBg2.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(80, 40));
    EXPECT_FALSE(sprite->setTexture("missing.png"));
    EXPECT_EQ(sprite->getTextureName(), "comboBg2.png") << "a failed swap keeps the picture";

    // Calling through the base pointer makes sure that the sprite's own flag changes when the
    // caller knows only a Node.
    Node* asNode = sprite;
    asNode->setFlippedX(true);  // the hook FlipX and the game's mirroring use
    EXPECT_TRUE(sprite->isFlippedX());
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedY());
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesNoSprite) {
    EXPECT_EQ(Sprite::create("logo.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_TRUE(logged("logo.png"));
    // A failed creation must not leave a half-built object behind.
    expectNothingLeaked();
}

TEST_F(SpriteTest, FlipXActionMirrorsTheSprite) {
    writePng("p.png", 4, 4);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create("p.png");
    scene->addChild(sprite);
    sprite->runAction(FlipX::create(true));
    runFrames(1);
    EXPECT_TRUE(sprite->isFlippedX());
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    writePng("pg.png", 40, 10);
    writePng("start.png", 5, 5);
    Scene* scene = runScene();
    Texture2D* sheet = TextureCache::getInstance()->addImage("pg.png");
    Vector<SpriteFrame*> frames;
    // Cuts the sheet into frames at x = 0, 10, 20 and 30, so the rectangle's x identifies the
    // frame.
    for (int i = 0; i < 4; ++i)
        frames.pushBack(SpriteFrame::createWithTexture(sheet, Rect(10.0f * i, 0, 10, 10)));
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.125f);
    animation->setRestoreOriginalFrame(true);
    Sprite* sprite = Sprite::create("start.png");
    scene->addChild(sprite);
    sprite->runAction(Animate::create(animation));

    // The first step shows the first frame; each later step moves half a frame.
    std::vector<float> shownX;
    for (int i = 0; i < 8; ++i) {
        runFrames(1, 0.0625f);
        // The -1 keeps start.png from passing for the first frame, whose x is also 0.
        shownX.push_back(sprite->getTextureName() == "pg.png" ? sprite->getTextureRect().origin.x : -1);
    }
    EXPECT_EQ(shownX, (std::vector<float>{0, 0, 10, 10, 20, 20, 30, 30}));
    // The eighth step stood at 7 * 0.0625 = 0.4375 s, so the next one reaches the full 0.5 s.
    runFrames(2, 0.0625f);
    EXPECT_EQ(sprite->getTextureName(), "start.png") << "restored once the animation ended";
    EXPECT_EQ(sprite->getContentSize(), Size(5, 5));
}

TEST_F(SpriteTest, AnimateLoopsStartEachPassFromTheFirstFrame) {
    writePng("pg.png", 20, 10);
    Scene* scene = runScene();
    Texture2D* sheet = TextureCache::getInstance()->addImage("pg.png");
    Vector<SpriteFrame*> frames{SpriteFrame::createWithTexture(sheet, Rect(0, 0, 10, 10)),
                                SpriteFrame::createWithTexture(sheet, Rect(10, 0, 10, 10))};
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.125f, 2);
    Animate* animate = Animate::create(animation);
    // Two frames of 0.125 s played twice last 0.5 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.5f);
    // Starting on the second frame makes the first expected 0 prove that the action set the frame
    // itself.
    Sprite* sprite = Sprite::createWithSpriteFrame(frames.at(1));
    scene->addChild(sprite);
    sprite->runAction(animate);
    std::vector<float> shownX;
    for (int i = 0; i < 5; ++i) {
        runFrames(1, 0.125f);
        shownX.push_back(sprite->getTextureRect().origin.x);
    }
    // The steps fall at 0, 0.125, 0.25, 0.375 and 0.5 s. The last is the end of the action, which
    // stays on the final frame instead of wrapping round to x = 0.
    EXPECT_EQ(shownX, (std::vector<float>{0, 10, 0, 10, 10}));
}

}  // namespace
}  // namespace eng::testing
