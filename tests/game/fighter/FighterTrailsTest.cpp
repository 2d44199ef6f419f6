// The weapon trail's pieces fade out over 20 frames, triangle pieces need a real triangle,
// and the afterimage ghosts fade away.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/render/GLProgramState.h"
#include "fighter/ShadowTrackSprite.h"

namespace {

// The stage node plays the layer that holds the fighter. Trail pieces and streaks are added to the
// fighter's parent, so the tests look for them there.
class FighterTrailsTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        setUpWorld(parseJson(R"({
            "skill_cut": {"type": 1, "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_cut", {1, {}}}, {"skill_ready", {1, {}}}});
        // The picture and the shaders must exist before a test makes its first piece. Empty shader
        // bodies will do, as nothing here looks at drawn pixels.
        writePicture("daofb.png", 8, 8);
        for (const char* shader : {"shader/trg.fsh", "shader/trg2.fsh", "shader/weapon.fsh"})
            writeResource(shader, "void main() {}\n");
        stage = eng::Node::create();
    }
    // Counts direct children of the stage only; the fighter itself is one of them and is left out
    // by the cast.
    int pieces() const {
        int count = 0;
        for (eng::Node* child : stage->getChildren())
            count += dynamic_cast<ShadowTrackSprite*>(child) ? 1 : 0;
        return count;
    }
    eng::RefPtr<eng::Node> stage;
};

TEST_F(FighterTrailsTest, APieceFadesOverTwentyFrames) {
    ShadowTrackSprite* piece = ShadowTrackSprite::create();
    ASSERT_NE(piece, nullptr);
    stage->addChild(piece);
    piece->setVertexes({0, 0}, {100, 0}, {0, 100}, 0, 0.1f, {0, 0}, {100, 0}, false);
    ASSERT_NE(piece->getGLProgramState(), nullptr);
    EXPECT_EQ(piece->getGLProgramState()->getUniformVec2("p2").value_or(eng::Vec2()), eng::Vec2(200, 1000));
    EXPECT_FLOAT_EQ(piece->getGLProgramState()->getUniformFloat("ms").value_or(0), 200) << "p3 from the line";
    // Each update takes away a twentieth: after 19 of them the opacity is 1 - 19/20 = 0.05.
    for (int frame = 1; frame <= 19; ++frame)
        piece->update(kFrame);
    EXPECT_NEAR(piece->getGLProgramState()->getUniformFloat("opacity").value_or(0), 0.05f, 1e-4);
    EXPECT_EQ(piece->getParent(), stage.get());
    // This update takes the piece off the stage, which may have held its last reference, so only
    // the stage is looked at afterwards.
    piece->update(kFrame);
    EXPECT_EQ(pieces(), 0) << "gone on the 20th";
}

TEST_F(FighterTrailsTest, TrianglePiecesNeedARealTriangle) {
    VavareraraRodida* fighter = soldier();
    stage->addChild(fighter);
    // Four points give two triangles with an area, hence two pieces.
    fighter->trailPoints = {{0, 0}, {0, 10}, {50, 0}, {50, 10}};
    fighter->makeTriangle();
    EXPECT_EQ(pieces(), 2);
    EXPECT_EQ(fighter->trailPoints.size(), 2u) << "back to two points";
    EXPECT_FLOAT_EQ(fighter->trailLength, 100);

    // No three of these points span an area, so nothing is drawn, but the list is still cut back
    // to two points for the trail to go on from.
    fighter->trailPoints = {{0, 0}, {10, 0}, {50, 0}, {60, 0}};  // all on one line
    fighter->makeTriangle();
    EXPECT_EQ(pieces(), 2) << "no new piece";
    EXPECT_EQ(fighter->trailPoints.size(), 2u);
    // A single point is too few for a triangle and stays in the list untouched.
    fighter->trailPoints = {{0, 0}};
    fighter->makeTriangle();
    EXPECT_EQ(fighter->trailPoints.size(), 1u);
}

TEST_F(FighterTrailsTest, AfterimagesShowOnlyWithTheTrackAndFadeAway) {
    VavareraraRodida* fighter = soldier();
    fighter->onEnter();
    start(fighter, "skill_cut");
    // Counts visible skeletons among the fighter's children other than the one that plays his own
    // animation. Hidden ghosts may remain as children.
    auto ghosts = [&] {
        int count = 0;
        for (eng::Node* child : fighter->getChildren())
            count += child != fighter->getSkeletonPlayer() && dynamic_cast<eng::SkeletonAnimation*>(child) &&
                             child->isVisible()
                         ? 1
                         : 0;
        return count;
    };
    // The comparisons are made against this number, so the test does not depend on what the
    // fighter already shows.
    const int before = ghosts();
    fighter->showMoveTrack(kFrame);
    EXPECT_EQ(ghosts(), before) << "no track, no ghosts";
    fighter->setTrackVisible(true);
    fighter->showMoveTrack(kFrame);
    EXPECT_EQ(ghosts(), before + 3);
    // The fading runs as engine actions, so the action manager is driven directly; 30 frames are
    // enough for all three ghosts to vanish.
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    for (int i = 0; i < 30; ++i)
        actions->update(kFrame);
    EXPECT_EQ(ghosts(), before);
    fighter->removeMoveTrack("righthand");  // none there: nothing
}

TEST_F(FighterTrailsTest, AMoveTrackFollowsItsBoneWhileAnAttackRuns) {
    writePicture("moveTrackPic.png", 8, 8);
    VavareraraRodida* fighter = soldier();
    // The fighter has no parent yet, and the streak would have nowhere to go.
    EXPECT_EQ(fighter->addMoveTrack("righthand", eng::Color3B(255, 0, 0)), nullptr) << "no layer yet";
    stage->addChild(fighter);
    eng::Node* streak = fighter->addMoveTrack("righthand", eng::Color3B(255, 0, 0));
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getParent(), stage.get());
    EXPECT_EQ(streak->getLocalZOrder(), 114);
    // A bone has one streak: the second call returns it despite the other colour.
    EXPECT_EQ(fighter->addMoveTrack("righthand", eng::Color3B(0, 0, 255)), streak) << "the stored one";
    start(fighter, "skill_cut");
    step(fighter);
    EXPECT_TRUE(streak->isVisible());
    // A local and a world position can be compared here because the stage was never moved from the
    // origin.
    EXPECT_EQ(streak->getPosition(), fighter->getOneBoneInfoWithName("righthand")->getWorldPosition());
    fighter->removeMoveTrack("righthand");
    EXPECT_EQ(streak->getParent(), nullptr);
    EXPECT_TRUE(fighter->moveTracks.empty());
}

}  // namespace
