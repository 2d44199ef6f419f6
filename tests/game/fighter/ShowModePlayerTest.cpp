// The menu fighter: a demo fighter that fades in and out by fixed steps per frame through
// its shader, performs a style's skills by their root motion on a stage with no battle
// behind it, and the still fighters of the guide and the victory view.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "engine/render/GLProgramState.h"
#include "engine/skeleton/Skeleton.h"
#include "fighter/ShowModePlayer.h"
#include "tools/skelgen/FighterSkeleton.h"

namespace {

// Gives each test a style book, a skeleton built from the same moves, and a bare node as the
// stage, so a fighter can be stepped without a battle scene around it.
class ShowModePlayerTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        const Json::Value moves = parseJson(R"({
            "skill_lunge": {"type": 1, "castTime": 0.6, "atkInfoArray": [{"castTime": 0.32, "bodyMoveDist": 60}],
                            "eventArrayInfo": [{"name": "atkStart"}, {"name": "playSound", "soundName": "sound_0019"},
                                               {"name": "atkEnd"}]},
            "skill_step": {"type": 1, "castTime": 0.5, "atkInfoArray": [{"castTime": 0.3, "bodyMoveDist": 40}],
                           "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })");
        // The skeleton is generated from the move table, so its root motion follows the
        // bodyMoveDist values that the tests measure against.
        const skelgen::FighterSkeleton sample = skelgen::buildFighterSkeleton(moves);
        setUpWorld(moves, {});
        writeConfig("fist.json", parseJson(sample.skeletonJson));
        writeResource("fist.atlas", sample.atlasText);
        writeResource("shader/shower.fsh", "void main() {}\n");
        // Parsed skeletons are cached, so without the purge a skeleton parsed by an earlier test
        // could be used in place of the files written above.
        eng::SkeletonData::purgeCache();
        book = eng::autoreleased(new SkillBookInfo("book_fist"));
        book->showRoleId = "role_main_0001";
        stage = eng::Node::create();
    }

    // The second argument of create asks for the demo fighter that fades and moves. The stage
    // takes it as a child, so tests use the plain pointer as long as the stage lives.
    ShowModePlayer* demo() {
        ShowModePlayer* fighter = ShowModePlayer::create(book, true);
        if (!fighter) return nullptr;
        stage->addChild(fighter);
        fighter->setPosition(500, 156);
        return fighter;
    }
    // Reads the fade as the shader gets it. A missing program state or unset uniform gives -1, so
    // a test expecting 0 also proves that the value was really set.
    static float shown(VavareraraRodida* fighter) {
        eng::GLProgramState* state = fighter->getSkeletonPlayer()->getGLProgramState();
        return state ? state->getUniformFloat("scale").value_or(-1) : -1;
    }

    eng::RefPtr<SkillBookInfo> book;
    eng::RefPtr<eng::Node> stage;
};

// A fade-in step is 0.03: 33 frames reach 0.99, and the 34th would pass 1 and is held there. The
// fade-out is still above 0 after 24 frames and at 0 after 25, so its step is at least 1/25.
TEST_F(ShowModePlayerTest, ADemoFighterFadesInOverThirtyFourFramesAndOutOverTwentyFive) {
    ShowModePlayer* fighter = demo();
    ASSERT_NE(fighter, nullptr);
    EXPECT_TRUE(fighter->getShowMode());
    EXPECT_TRUE(fighter->isShowActor) << "silent";
    EXPECT_EQ(fighter->getDelegate(), nullptr);
    EXPECT_EQ(shown(fighter), 0) << "invisible until it fades in";
    for (int frame = 1; frame <= 33; ++frame)
        step(fighter);
    EXPECT_LT(shown(fighter), 1);
    step(fighter);
    EXPECT_FLOAT_EQ(shown(fighter), 1) << "34 frames, whatever the frame time";

    fighter->beginFadeOut();
    for (int frame = 1; frame <= 24; ++frame)
        step(fighter);
    EXPECT_FALSE(fighter->isFadeFinished);
    EXPECT_GT(shown(fighter), 0);
    step(fighter);
    EXPECT_TRUE(fighter->isFadeFinished);
    EXPECT_EQ(shown(fighter), 0);

    // A reset makes a finished fighter usable again: it clears both fade flags and the fade value,
    // so the next frame starts a new fade-in with its first step of 0.03.
    fighter->resetState();
    EXPECT_FALSE(fighter->isFadeFinished);
    EXPECT_FALSE(fighter->isFadingOut);
    EXPECT_EQ(fighter->showFade, 0);
    step(fighter);
    EXPECT_FLOAT_EQ(shown(fighter), 0.03f);
}

// Each skill must move the fighter on from where the last one left it. The distance is
// bodyMoveDist times the fighter's scale, so a lunge gives 60 * scale and a step 40 * scale, also
// when the lunge is played a second time.
TEST_F(ShowModePlayerTest, ADemoFighterPerformsAStylesSkillsByTheirRootMotion) {
    ShowModePlayer* fighter = demo();
    ASSERT_NE(fighter, nullptr);
    step(fighter);  // the first frame only samples the root
    float x = fighter->getPositionX();
    for (const char* skill : {"skill_lunge", "skill_step", "skill_lunge"}) {
        SCOPED_TRACE(skill);
        fighter->resetState();
        fighter->setAnimation(0, skill, false, 0, nullptr);
        eng::TrackEntry* entry = fighter->getSkeletonPlayer()->getCurrent(0);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(stepUntil(fighter, [&] { return entry->getTrackTime() >= entry->getAnimationEnd(); }));
        // A few frames past the end make sure that the last bit of root motion is in the position,
        // and that the finished animation does not pull the fighter back.
        step(fighter, 5);
        const float moved = fighter->getPositionX() - x;
        EXPECT_NEAR(moved, (std::string(skill) == "skill_step" ? 40 : 60) * fighter->scale, 0.5f);
        x = fighter->getPositionX();
    }
    EXPECT_EQ(fighter->curEventIndex, -1) << "no battle: the skill's events are not handled";
}

TEST_F(ShowModePlayerTest, AFinishedFadeStopsTheRootMotion) {
    ShowModePlayer* fighter = demo();
    ASSERT_NE(fighter, nullptr);
    step(fighter);
    // Starting from a full fade value skips the fade-in, so the 25 steps below are just enough to
    // finish the fade-out.
    fighter->showFade = 1;
    fighter->beginFadeOut();
    fighter->setAnimation(0, "skill_lunge", false, 0, nullptr);
    step(fighter, 25);
    ASSERT_TRUE(fighter->isFadeFinished);
    const eng::Vec2 still = fighter->getPosition();
    step(fighter, 60);
    EXPECT_EQ(fighter->getPosition(), still);
}

// Root motion is the difference between two samples of the root. Moving the stored sample back by
// 250 makes the next difference exceed 200, and the horizontal part of such a jump is dropped.
TEST_F(ShowModePlayerTest, ARootJumpOfMoreThanTwoHundredDoesNotMoveItSideways) {
    ShowModePlayer* fighter = demo();
    ASSERT_NE(fighter, nullptr);
    // The first frame only takes a sample, so the stored one must exist before it is shifted
    // below.
    step(fighter);
    step(fighter);
    const float x = fighter->getPositionX();
    fighter->lastRootSample.x -= 250;  // the next sample lies 250 away
    step(fighter);
    EXPECT_NEAR(fighter->getPositionX(), x, 1e-3);
}

TEST_F(ShowModePlayerTest, StillFightersNeitherMoveNorFade) {
    // The victory view's fighter is finished from the start.
    ShowModePlayer* card = ShowModePlayer::create(book);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isFadeFinished);
    EXPECT_FALSE(card->hasShadow);
    card->setPosition(10, 20);
    // The lunge has root motion, but the fade counts as finished from the start, and a finished
    // fade holds the fighter in place.
    card->setAnimation(0, "skill_lunge", false, 0, nullptr);
    step(card, 40);
    EXPECT_EQ(card->getPosition(), eng::Vec2(10, 20));

    // The guide's fighter: default style and skeleton, no frame step at all.
    writeDefaultSkeleton(fightertest::animatedSkeleton({{"skill_0030", {1, {}}}}));
    Json::Value books = parseJson(R"({"whole_book_0001": {"id": "whole_book_0001", "categoryId": "fist",
        "skillIdArray": ["skill_ready"]}})");
    // The guide's fighter is created from a scale alone, without a book, so its style has to be in
    // the configuration before it is created.
    setConfig(3, "skillBookConfig.json", books);
    makePlayer();
    ShowModePlayer* still = ShowModePlayer::create(1.2f);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(still->getSkeletonPlayer(), nullptr);
    EXPECT_FALSE(still->hasShadow);
    EXPECT_FLOAT_EQ(still->getSkeletonPlayer()->getScale(), 1.2f);
    EXPECT_NE(still->getOneSkillInfoWithSkillId("skill_ready"), nullptr);
    stage->addChild(still);
    EXPECT_EQ(still->getShadowPic(), nullptr);
    still->setPosition(300, 200);
    // The returned track entry proves that the animation was accepted, so the unchanged position
    // below is not due to a missing animation.
    ASSERT_NE(still->setAnimation(0, "skill_0030", false, 0, nullptr), nullptr);
    step(still, 30);
    EXPECT_EQ(still->getPosition(), eng::Vec2(300, 200));
    EXPECT_EQ(still->showFade, 0);

    // A null book gives no fighter in either form. In the second call nullptr can only match the
    // book pointer, not the scale.
    EXPECT_EQ(ShowModePlayer::create(nullptr, true), nullptr);
    EXPECT_EQ(ShowModePlayer::create(nullptr), nullptr);
}

}  // namespace
