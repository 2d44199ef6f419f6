// Entrances before a fight: the hero's and bosses' held preparation pose, the random
// start pose, walk-up or entrance pose of the others (always the start pose during the
// tutorial), the held pose itself, the greeting, performing fighters and the hit hint.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "fighter/RoleTask.h"

namespace {

// Each test makes fighters on a small world of nine skills, calls one entrance method and reads
// the result from the skeleton player's track, the time scales, the active flag or the task list.
// The random branches are steered by seeding the shared generator just before the call.
class FighterEntranceTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // The subtype tags decide which skill a pose resolves to, so each tagged pose here has
        // exactly one candidate. Only skill_hit and skill_kick have type 1, which the performing
        // test relies on.
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1},
            "skill_kick": {"type": 1},
            "skill_prepare": {"type": 0, "subTypeArray": ["prepareSkill"]},
            "skill_start": {"type": 0, "subTypeArray": ["startPose"]},
            "skill_enter": {"type": 0, "subTypeArray": ["entrancePose"]},
            "skill_stop": {"type": 0, "subTypeArray": ["runStop"]},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_0069": {"type": 0},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_hit", {0.3f, {}}},
                    {"skill_kick", {0.3f, {}}},
                    {"skill_prepare", {0.5f, {}}},
                    {"skill_start", {0.5f, {}}},
                    {"skill_enter", {0.5f, {}}},
                    {"skill_stop", {0.5f, {}}},
                    {"skill_run", {1, {}}},
                    {"skill_0069", {0.5f, {}}},
                    {"skill_ready", {1, {}}}});
    }
    // The seed whose first draw mod 100 satisfies the test.
    template <class Want>
    static std::uint32_t seedFor(Want want) {
        // The loop has no upper bound, so it ends only if some value from 0 to 99 satisfies the
        // test. It leaves the generator one draw past the seed, so the caller must seed again with
        // the result.
        for (std::uint32_t seed = 1;; ++seed) {
            eng::seedRandom(seed);
            if (want(static_cast<int>(eng::random() % 100))) return seed;
        }
    }
};

TEST_F(FighterEntranceTest, TheHeroAndSpecialBattlesHoldAPreparationPose) {
    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    main->showEnterBattleAnim();
    EXPECT_EQ(playing(main), "skill_prepare");
    EXPECT_FALSE(main->getActive());
    EXPECT_FLOAT_EQ(main->getTimeScale(), 0) << "held on its first frame";

    level.battleMode = "dodgeThrowingWeapon";
    VavareraraRodida* soldierInThatBattle = soldier();
    soldierInThatBattle->showEnterBattleAnim();
    EXPECT_EQ(playing(soldierInThatBattle), "skill_prepare");
}

TEST_F(FighterEntranceTest, OthersDrawAStartPoseAWalkUpOrAnEntrancePose) {
    struct Case {
        int r;
        const char* expected;  // "walk" for the walk-up
    };
    VavareraraRodida* opponent = soldier(TeamIdPlayer);
    opponent->setPositionX(2000);
    // The four draws sit on the borders of the ranges: 9 still gives the start pose, 10 and 39 the
    // walk-up, and 40 the entrance pose.
    for (const Case& c :
         {Case{9, "skill_start"}, Case{10, "walk"}, Case{39, "walk"}, Case{40, "skill_enter"}}) {
        SCOPED_TRACE(c.r);
        VavareraraRodida* fighter = soldier();
        fighter->curTarget = opponent;
        // Seeding comes after the fighter is made, so that the first draw inside the entrance call
        // is c.r.
        eng::seedRandom(seedFor([&](int r) { return r == c.r; }));
        fighter->showEnterBattleAnim();
        if (std::string(c.expected) == "walk") {
            ASSERT_EQ(fighter->roleTasks.size(), 1u);
            auto* follow = dynamic_cast<RoleTaskFollow*>(fighter->roleTasks.at(0));
            ASSERT_NE(follow, nullptr);
            EXPECT_EQ(follow->target, opponent);
            EXPECT_GE(follow->distance, 800);
            EXPECT_LE(follow->distance, 999);
            EXPECT_FLOAT_EQ(follow->tolerance, 55);
            EXPECT_TRUE(follow->holdInsteadOfBackOff);
            EXPECT_FALSE(follow->keepFollowing);
            // Calling the callback by hand stands for the arrival, so no frames need stepping
            // before the stop pose is checked.
            follow->doneCallback();
            EXPECT_EQ(playing(fighter), "skill_stop");
        } else {
            EXPECT_EQ(playing(fighter), c.expected);
            EXPECT_TRUE(fighter->roleTasks.empty());
        }
    }

    // During the battle tutorial every such fighter takes its start pose.
    player()->curTutorialId = "hitLeg";
    // Without the tutorial only the lowest draws give a start pose, so ten different seeds all
    // giving it shows that the draw is bypassed.
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        eng::seedRandom(seed);
        VavareraraRodida* fighter = soldier();
        fighter->showEnterBattleAnim();
        EXPECT_EQ(playing(fighter), "skill_start");
    }
    player()->curTutorialId.clear();
}

TEST_F(FighterEntranceTest, AHeldPoseFreezesThenPlaysAndReactivatesAtItsEnd) {
    VavareraraRodida* fighter = soldier();
    fighter->onEnter();
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    fighter->keepState("skill_start", 1);
    EXPECT_FALSE(fighter->getActive());
    EXPECT_FLOAT_EQ(fighter->getSkeletonPlayer()->getTimeScale(), 0);
    // The hold of 1 must outlast 59 frames and be over after two more, which pins its end without
    // depending on exact rounding.
    for (int i = 0; i < 59; ++i)
        actions->update(kFrame);
    EXPECT_FLOAT_EQ(fighter->getTimeScale(), 0);
    actions->update(2 * kFrame);
    EXPECT_FLOAT_EQ(fighter->getTimeScale(), 1);
    // The fighter returns to speed 1, but its skeleton returns to its own skeletonSpeed, so the
    // two scales must not be restored with one value.
    EXPECT_FLOAT_EQ(fighter->getSkeletonPlayer()->getTimeScale(), fighter->skeletonSpeed);
    ASSERT_TRUE(stepUntil(fighter, [&] { return fighter->getActive(); }));

    fighter->keepState("skill_start", 0);
    EXPECT_FLOAT_EQ(fighter->getTimeScale(), 1) << "no hold, no freeze";
    EXPECT_FALSE(fighter->getActive());
    // The ids skill_none, skill_0030 and skill_gone are all absent from the table, so even the
    // replacement leads nowhere. No animation end would come to reactivate the fighter, so
    // keepState has to do it itself.
    fighter->skillReplaceMap["skill_0030"] = "skill_gone";
    fighter->keepState("skill_none", 0);
    EXPECT_TRUE(fighter->getActive()) << "nothing to play: active at once";
    fighter->onExit();
}

TEST_F(FighterEntranceTest, GreetingAndPerformingFighters) {
    VavareraraRodida* fighter = soldier();
    fighter->showGreetingPose();
    EXPECT_EQ(fighter->hitState, 3);
    eng::TrackEntry* current = fighter->getSkeletonPlayer()->getCurrent(0);
    ASSERT_NE(current, nullptr);
    // Only the end of the queue is checked, because the greeting may place other animations before
    // its final pose.
    eng::TrackEntry* last = current;
    while (last->getNext())
        last = last->getNext();
    EXPECT_EQ(last->getAnimationName(), "skill_0069");

    VavareraraRodida* actor = soldier();
    actor->TakePerformShows(3);
    EXPECT_TRUE(actor->isShowActor);
    EXPECT_TRUE(actor->getShowMode());
    EXPECT_FLOAT_EQ(actor->getSkeletonPlayer()->getDefaultMix(), 0);
    int queued = 0;
    // The walk starts at the entry now playing, so a count of 3 means one playing and two waiting
    // behind it.
    for (eng::TrackEntry* e = actor->getSkeletonPlayer()->getCurrent(0); e; e = e->getNext()) {
        const std::string name = e->getAnimationName();
        EXPECT_TRUE(name == "skill_hit" || name == "skill_kick") << name;
        ++queued;
    }
    EXPECT_EQ(queued, 3);

    VavareraraRodida* poser = soldier();
    // A fighter with pose skills performs those in place of its attacks, and a count of 1 leaves
    // nothing queued after the pose.
    poser->poseSkillIds = {"skill_0069"};
    poser->TakePerformShows(1);
    EXPECT_EQ(playing(poser), "skill_0069");
    EXPECT_EQ(poser->getSkeletonPlayer()->getCurrent(0)->getNext(), nullptr);
}

TEST_F(FighterEntranceTest, TheHitHintPulsesUntilHidden) {
    writePicture("hitPosHint.png");
    VavareraraRodida* fighter = soldier();
    ASSERT_NE(fighter->hitPosHint, nullptr);
    fighter->onEnter();
    fighter->showHitPosHint(eng::Vec2(10, 20));
    // The second call comes while the first pulse is running: the hint must move to the new place,
    // and hiding it later must stop whatever both calls started.
    fighter->showHitPosHint(eng::Vec2(30, 40));
    EXPECT_TRUE(fighter->hitPosHint->isVisible());
    EXPECT_FLOAT_EQ(fighter->hitPosHint->getPositionX(), 30);
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    for (int i = 0; i < 15; ++i)
        actions->update(kFrame);
    EXPECT_GT(fighter->hitPosHint->getScale(), 1);
    fighter->hideHitPosHint();
    EXPECT_FALSE(fighter->hitPosHint->isVisible());
    // The scale is read after hiding, so the later comparison holds whatever value hiding leaves
    // and fails only if something still animates it.
    const float scale = fighter->hitPosHint->getScale();
    actions->update(0.25f);
    EXPECT_FLOAT_EQ(fighter->hitPosHint->getScale(), scale) << "every pulse stopped";
    fighter->onExit();
}

}  // namespace
