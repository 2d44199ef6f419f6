// Moves that are not the decision code's skills: the move guard, crouch, jump, back bow
// and backflip with their ends and queued ready stance, runs and their side locks,
// stairs, the paced walks, turning and mirroring, and the ready stance.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "data/TutorialInfo.h"
#include "battle/GameItem.h"

namespace {

// Calls a fighter's move methods directly and checks the state, flags and animation name they
// leave behind. Set-up writes one skill table and one animation of the same name for each skill,
// and the tests then take a soldier or hero built from that book. Time advances only through step
// and stepUntil, so a check without a step in between sees what the call itself did. Ends of
// moves, queued stances and callbacks show up only after stepping.
class FighterMovementTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // Skill ids and animation names must match one to one, because the tests recognise a move
        // by the name of the animation that plays. Moves that are expected to end last 0.3 s, well
        // inside stepUntil's default limit of 600 frames, and "skill_hit" has its only event key
        // at 0.1 s of its 1 s.
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1, "eventArrayInfo": [{"name": "canSkipAnim"}]},
            "skill_crouch": {"type": 0, "subTypeArray": ["crouch"]},
            "skill_jump": {"type": 0, "subTypeArray": ["jump"]},
            "skill_0082": {"type": 0},
            "skill_flip": {"type": 0, "subTypeArray": ["backFlip"]},
            "skill_flip2": {"type": 0, "subTypeArray": ["backFlipTwice"]},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_walk": {"type": 0, "subTypeArray": ["walk"]},
            "skill_back": {"type": 0, "subTypeArray": ["moveBack"]},
            "skill_0147": {"type": 0},
            "skill_0148": {"type": 0},
            "skill_0149": {"type": 0},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_hit", {1, {0.1f}}},
                    {"skill_crouch", {0.3f, {}}},
                    {"skill_jump", {0.3f, {}}},
                    {"skill_0082", {0.3f, {}}},
                    {"skill_flip", {0.3f, {}}},
                    {"skill_flip2", {0.3f, {}}},
                    {"skill_run", {1, {}}},
                    {"skill_walk", {1, {}}},
                    {"skill_back", {1, {}}},
                    {"skill_0147", {1, {}}},
                    {"skill_0148", {1, {}}},
                    {"skill_0149", {0.3f, {}}},
                    {"skill_ready", {1, {}}}});
    }
};

TEST_F(FighterMovementTest, GestureMovesPlayEndAndReturnToTheReadyStance) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    struct Case {
        void (VavareraraRodida::*move)();
        VavareraraRodida::MotionType state;
        const char* animation;
    };
    // One fighter runs through all four cases, so each case also shows that the move before it
    // left nothing that blocks the next one.
    for (const Case& c :
         {Case{&VavareraraRodida::playCrouch, VavareraraRodida::MotionTypeCrouch, "skill_crouch"},
          Case{&VavareraraRodida::playJump, VavareraraRodida::MotionTypeJump, "skill_jump"},
          Case{&VavareraraRodida::playBackBow, VavareraraRodida::MotionTypeBackBow, "skill_0082"},
          Case{&VavareraraRodida::playBackflip, VavareraraRodida::MotionTypeBackflip, "skill_flip"}}) {
        SCOPED_TRACE(c.animation);
        // The case before ended in the ready stance. Clearing the busy flag and going back to idle
        // gives each move the same starting point, so the guard cannot refuse it because of an
        // earlier case.
        fighter->setBusying(false);
        fighter->setActState(VavareraraRodida::MotionTypeIdle);
        (fighter->*c.move)();
        EXPECT_EQ(fighter->getActState(), c.state);
        EXPECT_TRUE(fighter->getBusying());
        EXPECT_EQ(playing(fighter), c.animation);
        // Checked before the first step, since the ready stance has to be queued by the move
        // itself and not started later by some other code.
        ASSERT_NE(fighter->getSkeletonPlayer()->getCurrent(0)->getNext(), nullptr)
            << "a ready stance is queued";
        // The queued entry takes over when the 0.3 s move runs out. The checks below then show
        // that the fighter's own records followed the skeleton: not busy, state ready, and the
        // current skill replaced as well.
        ASSERT_TRUE(stepUntil(fighter, [&] { return playing(fighter) == "skill_ready"; }));
        EXPECT_FALSE(fighter->getBusying());
        EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
        EXPECT_TRUE(fighter->curSkillInfo->skillId == "skill_ready");
    }
}

TEST_F(FighterMovementTest, TheMoveGuardLetsOnlyAFreshSkillBeCutShort) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // No frame is stepped after the start, so the event key at 0.1 s is still ahead and the jump
    // may replace the skill although the fighter is busy.
    start(fighter, "skill_hit");
    ASSERT_TRUE(fighter->getBusying());
    fighter->playJump();
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeJump) << "no event handled yet: cut short";

    VavareraraRodida* other = soldier();
    start(other, "skill_hit");
    // The state is set by hand so that the check after the refused jump has a known value to find
    // unchanged.
    other->setActState(VavareraraRodida::MotionTypeAttack);
    // Stepping stops as soon as the index reaches 0, the first event. The 1 s animation is then
    // still near its beginning, so "skill_hit" keeps playing for the checks that follow.
    ASSERT_TRUE(stepUntil(other, [&] { return other->curEventIndex == 0; }));
    other->playJump();
    EXPECT_EQ(other->getActState(), VavareraraRodida::MotionTypeAttack) << "the skill has begun its events";
    EXPECT_EQ(playing(other), "skill_hit");

    // With the busy flag cleared, only the state can hold the crouch back. That separates the rule
    // against repeating a move from the rule about running skills.
    other->setBusying(false);
    other->setActState(VavareraraRodida::MotionTypeCrouch);
    other->playCrouch();
    EXPECT_EQ(playing(other), "skill_hit") << "already crouching";
}

TEST_F(FighterMovementTest, TheBackflipDropsTheBlockAndServesTheTutorial) {
    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    eng::RefPtr<GameScene> scene(new GameScene());
    // The new scene starts with one reference of its own and the smart pointer adds another.
    // Releasing the first leaves the smart pointer as the owner.
    scene->release();
    scene->fighters = {main};
    player()->curGameScene = scene.get();
    // The scene is paused beforehand so that finding it running at the end proves the backflip
    // resumed it.
    scene->pauseScene(true, false);
    TutorialInfo flip, next;
    flip.tutorialId = "useBackflip";
    next.tutorialId = "hitLeg";
    // The player keeps plain pointers to two records on this test's stack, so they have to be
    // taken out again before the test returns.
    player()->tutorialInfoArray = {&flip, &next};
    player()->curTutorialIndex = 0;
    player()->curTutorialInfo = &flip;
    player()->curTutorialId = "useBackflip";
    // The block, the cool-down and the wait flag are all switched on first. Otherwise the zero and
    // false values checked after the flip could simply be the defaults.
    main->playDefenseBegin(2);
    main->setCDInterval(1);
    main->setWaitCD(true);
    // The length of the stored swipe selects the skill: 450 to the left picks the one with the
    // "backFlipTwice" sub type, where the case table above got "skill_flip" without setting a
    // swipe.
    player()->opSwipeVector = eng::Vec2(-450, 0);
    main->playBackflip();
    EXPECT_FALSE(main->getDefending());
    EXPECT_EQ(main->defenseZone, 0);
    EXPECT_FLOAT_EQ(main->getCDInterval(), 0);
    EXPECT_FALSE(main->getWaitCD());
    EXPECT_EQ(playing(main), "skill_flip2") << "a long swipe flips twice";
    EXPECT_EQ(player()->curTutorialId, "useBackflip") << "the operation is done, not the step";
    EXPECT_TRUE(player()->isBattleInputBlocked);
    EXPECT_FALSE(scene->paused);
    player()->tutorialInfoArray.clear();
    player()->curTutorialInfo = nullptr;
    player()->curTutorialId.clear();
}

TEST_F(FighterMovementTest, RunningTurnsAndRespectsTheSideLocks) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    Json::Value record = parseJson(R"({"id": "item_dart"})");
    eng::RefPtr<GameItemBase> dart(GameItem::createWithJsonData(record));
    dart->release();
    fighter->itemInHand = dart.get();
    fighter->skillOpGrid = eng::Node::create();
    fighter->addChild(fighter->skillOpGrid);

    fighter->runLeft(1);
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft);
    EXPECT_TRUE(fighter->getSkeletonPlayer()->isFlippedX());
    EXPECT_EQ(dart->getdirection(), DirectionTypeLeft);
    EXPECT_FLOAT_EQ(fighter->skillOpGrid->getScaleX(), -1);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun);
    EXPECT_EQ(playing(fighter), "skill_run");
    EXPECT_TRUE(fighter->getSkeletonPlayer()->getCurrent(0)->getLoop());
    // A running fighter's body is narrowed to 0.8 of its base half width, so a base of 50 would
    // give 40.
    EXPECT_FLOAT_EQ(fighter->bodyHalfWidth, fighter->baseHalfWidth * 0.8f);
    // The track entry is kept because a restarted run would have the same animation name. Only the
    // identity of the entry tells a run that goes on from one that began again.
    eng::TrackEntry* running = fighter->getSkeletonPlayer()->getCurrent(0);
    fighter->runLeft(1);
    EXPECT_EQ(fighter->getSkeletonPlayer()->getCurrent(0), running) << "already running that way";

    fighter->canRunRight = false;
    fighter->runRight(1);
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft) << "the right side is locked";
    fighter->canRunRight = true;
    // This lock differs from the one above: canRunRight refuses the whole run, while keepDirection
    // stops just the turn and still lets a new run entry start.
    fighter->keepDirection = true;
    fighter->runRight(1);
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft) << "no turn, but the run goes on";
    EXPECT_NE(fighter->getSkeletonPlayer()->getCurrent(0), running);
    fighter->keepDirection = false;
    fighter->fixDirection(true);
    EXPECT_EQ(fighter->getdirection(), DirectionTypeRight);
    EXPECT_FLOAT_EQ(fighter->skillOpGrid->getScaleX(), 1);

    // Mirroring acts on the skeleton alone. The fighter was just turned to the right, so a flipped
    // skeleton with an unchanged direction shows that the two are separate.
    fighter->setRoleFlipX(1, true);
    EXPECT_TRUE(fighter->getSkeletonPlayer()->isFlippedX());
    EXPECT_EQ(fighter->getdirection(), DirectionTypeRight) << "mirroring keeps the direction";
    // The fighter stays in the fixture's list until TearDown, longer than this test's reference to
    // the dart, so the pointer is cleared first.
    fighter->itemInHand = nullptr;
}

TEST_F(FighterMovementTest, AutomaticMovesArePacedAndWalksDrawAMoveCoolDown) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // A timer of 0.2 is refused and 0.5 is accepted, so the pacing limit lies between them. The
    // accepted run sets the timer back to 0, which is why the unforced back walk below is refused
    // at once.
    fighter->moveTimer = 0.2f;
    fighter->moveForward();
    EXPECT_NE(fighter->getActState(), VavareraraRodida::MotionTypeRun) << "paced";
    fighter->moveTimer = 0.5f;
    fighter->playDefenseBegin(1);
    fighter->moveForward();
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun);
    EXPECT_FLOAT_EQ(fighter->moveTimer, 0);
    EXPECT_FALSE(fighter->getDefending());

    fighter->backFTGWalk(false);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun) << "paced";
    fighter->backFTGWalk(true);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeWalkBack);
    EXPECT_EQ(playing(fighter), "skill_back");
    // The cool-down is drawn at random, so the test checks its range and not one value.
    EXPECT_GE(fighter->moveCD, 1);
    EXPECT_LE(fighter->moveCD, 2.98f);
    EXPECT_TRUE(fighter->isMoving());
    fighter->forwardFTGWalk();
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeWalkForward);
    EXPECT_EQ(playing(fighter), "skill_walk");

    // The hero under manual control is never paced.
    VavareraraRodida* main = hero();
    // The mode is a global that SetUp turned to automatic. TearDown puts the saved value back, so
    // the change does not reach other tests.
    GM::AtkMode = GM::HandleModeManual;
    main->moveTimer = 0;
    main->moveForward();
    EXPECT_EQ(main->getActState(), VavareraraRodida::MotionTypeRun);

    fighter->prepareForFTG(true);
    EXPECT_TRUE(fighter->isReadyState());
    EXPECT_TRUE(fighter->getWaitFighting());
    EXPECT_EQ(playing(fighter), "skill_ready");
}

TEST_F(FighterMovementTest, StairsLoopTheClimbAndEndTheJumpThroughTheCaller) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // The fighter needs a place in the battle node first, because climbing changes its drawing
    // order there, here from 112 to 7.
    battle->addChild(fighter, 112);
    fighter->climbStair(false);
    EXPECT_EQ(fighter->getLocalZOrder(), 7);
    EXPECT_TRUE(fighter->stairJumping);
    EXPECT_TRUE(fighter->ignoreCollision);
    EXPECT_EQ(playing(fighter), "skill_0148");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeClimbStair);

    int ended = 0;
    // The callback counts its calls, so the test can tell a jump that ends once from one that
    // reports its end again.
    fighter->jumpStair(true, [&ended](int) { ++ended; });
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeJumpStair);
    EXPECT_EQ(playing(fighter), "skill_0149");
    ASSERT_TRUE(stepUntil(fighter, [&] { return ended > 0; }));
    EXPECT_EQ(ended, 1);
    fighter->removeFromParent();
}

}  // namespace
