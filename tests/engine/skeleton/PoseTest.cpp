/*
 * Turns key times, local bone values and attachment names into poses and checks the resulting
 * numbers. The tests change local state, either through an animation entry or directly on a bone,
 * have the world transforms recomputed, and then read world positions, rotations and scales. No
 * frames run here: the track time is set by hand, so a pose depends on the chosen second and not
 * on a clock. Skeleton data is cached between loads, so the test that rewrites its file purges the
 * cache before loading again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/skeleton/SkeletonFixture.h"

namespace skeleton_test {
namespace {

using eng::Bone;
using eng::SkeletonAnimation;

// The pose `seconds` into an animation, applied without listeners.
float armRotationAt(SkeletonAnimation* node, const char* animation, float seconds) {
    node->setAnimation(0, animation, false)->setTrackTime(seconds);
    node->updateWorldTransform();
    return node->findBone("arm")->getRotation();
}

// One node serves all the cases, each replacing the animation on track 0, so a pose left by the
// previous case would show: stepped at 0.5 expects 0 right after linear has left the arm at 90.
TEST_F(SkeletonTest, KeysInterpolateByTheirCurve) {
    SkeletonAnimation* node = makeNode();
    struct Case {
        const char* animation;
        float seconds;
        float rotation;
    };
    // The curved key runs from 0 to 100 degrees. Time 0.125 gives s = 0.5 and a value of 1 - 0.125
    // = 0.875, hence 87.5; time 0.001 gives s = 0.1 and 1 - 0.729, hence 27.1.
    const Case cases[] = {
        {"linear", 0.5f, 45},
        {"linear", 0.25f, 22.5f},
        {"linear", 2, 90},  // held after the last key
        {"stepped", 0.5f, 0},
        {"stepped", 0.999f, 0},
        {"stepped", 1, 90},
        // control points (0, 1), (0, 1): time runs as s^3, the value as 1 - (1 - s)^3
        {"curved", 0.125f, 87.5f},
        {"curved", 0.001f, 100 * (1 - std::pow(0.9f, 3.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.seconds));
        EXPECT_NEAR(armRotationAt(node, c.animation, c.seconds), c.rotation, 0.01f);
    }
    // The same animation also moves the root from (0, 0) to (100, -40), so halfway it stands at
    // (50, -20).
    node->setAnimation(0, "linear", false)->setTrackTime(0.5f);
    node->updateWorldTransform();
    EXPECT_FLOAT_EQ(node->findBone("root")->getX(), 50);
    EXPECT_FLOAT_EQ(node->findBone("root")->getY(), -20);
}

TEST_F(SkeletonTest, ChildWorldTransformFollowsItsParent) {
    SkeletonAnimation* node = makeNode();
    Bone* root = node->findBone("root");
    Bone* arm = node->findBone("arm");
    Bone* hand = node->findBone("hand");
    root->setRotation(90);
    root->setScaleX(2);
    root->setScaleY(2);
    arm->setRotation(30);
    // Carries the root's rotation and scale down the chain; the world values below are read only
    // after this pass.
    node->getSkeleton()->updateWorldTransform();

    // arm sits 10 along the root's x axis, which points up and is scaled by 2
    EXPECT_NEAR(arm->getWorldX(), 0, 1e-4);
    EXPECT_NEAR(arm->getWorldY(), 20, 1e-4);
    // Rotations add along the chain, 90 + 30, while the arm's own scale of 1 is multiplied by the
    // root's 2.
    EXPECT_NEAR(arm->getWorldRotation(), 120, 1e-3);
    EXPECT_NEAR(arm->getWorldScaleX(), 2, 1e-5);
    // hand is 50 along the arm: 100 world units at 120 degrees
    EXPECT_NEAR(hand->getWorldX(), 100 * std::cos(eng::degreesToRadians(120)), 1e-3);
    EXPECT_NEAR(hand->getWorldY(), 20 + 100 * std::sin(eng::degreesToRadians(120)), 1e-3);
    EXPECT_EQ(hand->getParent(), arm);
    ASSERT_EQ(arm->getChildren().size(), 1u);
    EXPECT_EQ(arm->getChildren()[0], hand);
}

TEST_F(SkeletonTest, ChildMayIgnoreItsParentsRotationOrScale) {
    struct Case {
        bool inheritRotation, inheritScale;
        float worldRotation, worldScale;
    };
    const Case cases[] = {{true, false, 120, 1}, {false, true, 30, 2}, {false, false, 30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inheritRotation) + std::to_string(c.inheritScale));
        std::string json = R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2, "scaleY": 2},
            {"name": "arm", "parent": "root", "x": 10, "rotation": 30, "inheritRotation": )" +
                           std::string(c.inheritRotation ? "true" : "false") + R"(, "inheritScale": )" +
                           std::string(c.inheritScale ? "true" : "false") + "}]}";
        writeFile(path("inherit.json"), json);
        // Every case reuses the name inherit.json, so without the purge the second and third would
        // get the skeleton parsed for the first.
        eng::SkeletonData::purgeCache();
        SkeletonAnimation* node = SkeletonAnimation::createWithFile("inherit.json", "tiny.atlas");
        ASSERT_NE(node, nullptr);
        Bone* arm = node->findBone("arm");
        EXPECT_NEAR(arm->getWorldX(), 0, 1e-4);  // the position always follows the parent
        EXPECT_NEAR(arm->getWorldY(), 20, 1e-4);
        // An arm that ignores the root's rotation keeps its own 30 instead of 90 + 30, and one
        // that ignores the scale keeps 1.
        EXPECT_NEAR(arm->getWorldRotation(), c.worldRotation, 1e-3);
        EXPECT_NEAR(arm->getWorldScaleX(), c.worldScale, 1e-5);
    }
}

TEST_F(SkeletonTest, FlipMirrorsWorldXAroundTheOrigin) {
    SkeletonAnimation* node = makeNode();
    node->findBone("arm")->setRotation(40);
    node->updateWorldTransform();
    Bone* hand = node->findBone("hand");
    const float x = hand->getWorldX(), y = hand->getWorldY(), rotation = hand->getWorldRotation();
    // Guards the mirror check: with x near 0, x and -x would be equal within the tolerance and the
    // flip would prove nothing.
    ASSERT_GT(x, 10);

    node->setFlippedX(true);
    EXPECT_TRUE(node->isFlippedX());
    // No update is requested after the flip, so setFlippedX itself has to refresh the world
    // values.
    EXPECT_NEAR(hand->getWorldX(), -x, 1e-4);
    EXPECT_NEAR(hand->getWorldY(), y, 1e-4);
    // The hand inherits the arm's 40 degrees, which mirrored become 140.
    EXPECT_NEAR(hand->getWorldRotation(), 180 - rotation, 1e-3);
    EXPECT_FLOAT_EQ(hand->getRotation(), 0);  // local values are not mirrored

    node->setFlippedX(false);
    EXPECT_NEAR(hand->getWorldX(), x, 1e-4);
}

TEST_F(SkeletonTest, AttachmentsChangeByKeyByNameAndBySetupPose) {
    SkeletonAnimation* node = makeNode();
    eng::Slot* hand = node->findSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getAttachment()->name, "fist");
    // The last two hex digits of the slot colour FF000080 are alpha: 0x80 is 128 of 255.
    EXPECT_FLOAT_EQ(hand->getColor().a, 128.0f / 255);

    // 0.6 lies between the keys at 0.5 and 0.75, so the box is showing; at 0.8 the second key has
    // left the slot bare.
    node->setAnimation(0, "swap", false)->setTrackTime(0.6f);
    node->updateWorldTransform();
    ASSERT_NE(hand->getAttachment(), nullptr);
    EXPECT_EQ(hand->getAttachment()->type, eng::Attachment::Type::BoundingBox);
    node->getCurrent()->setTrackTime(0.8f);
    node->updateWorldTransform();
    EXPECT_EQ(hand->getAttachment(), nullptr);

    EXPECT_TRUE(node->setAttachment("hand", "fist"));
    EXPECT_EQ(hand->getAttachment(), node->getAttachment("hand", "fist"));
    // An attachment the slot does not have and a slot the skeleton does not have are both reported
    // by the return value.
    EXPECT_FALSE(node->setAttachment("hand", "sword"));
    EXPECT_FALSE(node->setAttachment("tail", "fist"));
    EXPECT_TRUE(node->setAttachment("hand", ""));
    EXPECT_EQ(hand->getAttachment(), nullptr);

    node->findBone("arm")->setRotation(12);
    // Restores slots as well as bones: the bare hand gets its fist back and the arm loses the 12
    // degrees.
    node->setToSetupPose();
    EXPECT_EQ(hand->getAttachment()->name, "fist");
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 0);
}

}  // namespace
}  // namespace skeleton_test
