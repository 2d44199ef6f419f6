/*
 * Checks the short-lived nodes the battle scene puts on its base layer: impact flash, blood splash
 * and damage number. The fixture swaps in an empty layer of its own, so each child a test finds
 * there comes from the show method it has just called. The tests read the new nodes' scale, order
 * and place, and apart from the flipped flash they then run frames until the layer is empty again.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using hudtest::HudTest;

class HudEffectsTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        layer = eng::Node::create();
        scene->addChild(layer);  // the scene is running, so the layer's actions run too
        scene->setbaseLayer(layer);
    }
    // A wrong child count records a failure and yields null, so the caller's cast is null too and
    // its ASSERT ends the test there.
    eng::Node* only() {
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        return layer->getChildrenCount() == 1 ? layer->getChildren().at(0) : nullptr;
    }
    eng::Node* layer = nullptr;
};

TEST_F(HudEffectsTest, ABlockedArmHitShowsTheStillGuardPictureGoneAfterAFewFrames) {
    HitInfoStruct hit;
    hit.isBlocked = true;
    hit.hitPart = GM::HitPartArm;
    hit.atkAngle = 30;
    scene->showNormalHitEffect(hit, eng::Vec2(10, 20), false);
    auto* flash = dynamic_cast<eng::Sprite*>(only());
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->getScale(), 1);
    EXPECT_EQ(flash->getLocalZOrder(), 119);
    EXPECT_FLOAT_EQ(flash->getRotation(), 30);
    EXPECT_FALSE(flash->isFlippedX());
    EXPECT_EQ(flash->getPosition(), eng::Vec2(10, 20));
    // Six frames are 0.1 s at 60 a second, so the fade has at most just begun and the node must
    // still exist.
    runFrames(6);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    runFrames(4);  // 0.1 s wait and 0.05 s fade
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(HudEffectsTest, ALeftFacingAttackersFlashIsFlippedAndTurnedTheOtherWay) {
    HitInfoStruct hit;
    hit.atkAngle = 30;
    scene->showNormalHitEffect(hit, eng::Vec2(0, 0), true);
    auto* flash = dynamic_cast<eng::Sprite*>(only());
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isFlippedX());
    EXPECT_FLOAT_EQ(flash->getRotation(), -30);
    EXPECT_FLOAT_EQ(flash->getScale(), 1.25f);
}

TEST_F(HudEffectsTest, BloodIsMirroredOnlyForARightFacingAttacker) {
    scene->showBloodSplash(eng::Vec2(5, 5), true);
    scene->showBloodSplash(eng::Vec2(5, 5), false);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_FLOAT_EQ(layer->getChildren().at(0)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(layer->getChildren().at(1)->getScaleX(), -1);
    EXPECT_EQ(layer->getChildren().at(0)->getLocalZOrder(), 3);
    runFrames(120);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(HudEffectsTest, DamageNumbersShowTenTimesTheDamageAndRiseOutOfSight) {
    VavareraraRodida* hurt = spawn(TeamIdEnemy, 300);
    struct Case {
        float damage;
        const char* text;
    };
    // The text has no decimals: 0.04 becomes 0.4 and prints as -0, and 12.34 becomes 123.4 and
    // prints as -123.
    for (const Case& c : {Case{0.04f, "-0"}, Case{7.5f, "-75"}, Case{12.34f, "-123"}}) {
        hurt->lastHitInfo.damage = c.damage;
        scene->showDamageLabel(hurt);
        auto* label = dynamic_cast<eng::Label*>(layer->getChildren().back());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
    }
    eng::Node* label = layer->getChildren().back();
    const eng::Vec2 start(300, 200 + 2 * hurt->footOffsetY);
    EXPECT_EQ(label->getPosition(), start);
    EXPECT_EQ(label->getLocalZOrder(), 120);
    runFrames(30);
    EXPECT_GT(label->getPositionY(), start.y);
    EXPECT_LT(label->getOpacity(), 255);
    // All three labels must be gone after 62 frames in total, just over a second.
    runFrames(32);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

}  // namespace
