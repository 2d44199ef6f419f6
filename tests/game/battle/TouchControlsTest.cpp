// Fingers on the battle field, through the engine's touch dispatch at fixed frames: what
// each stroke is taken for, and what the hero does for it (walk, guard, attack with the
// skill of the touched cell, crouch, jump, back-flip, dodge); and strokes that must do
// nothing harmful.
#include <gtest/gtest.h>

#include "TouchTestSupport.h"
#include "engine/director/Transitions.h"

namespace {

using touchtest::TouchBattleTest;

class TouchControlsTest : public TouchBattleTest {
  protected:
    // Moves the finger onto its last point until the smoothed point has caught up with it,
    // then lifts it there: the stroke is then measured from start to end.
    void settleAndLift(int id, eng::Vec2 at) {
        for (int i = 0; i < 12; ++i)
            touches()->dispatchTouchMoved(id, at);
        touches()->dispatchTouchEnded(id, at);
    }
    // The centre of a cell (column, row from 1) of the tap grid, which grows leftward
    // from the right edge.
    eng::Vec2 tapCell(int col, int row) const {
        return eng::Vec2(scene->winSize.width - 25 - (col - 0.5f) * 148, 80 + (row - 0.5f) * 148);
    }
};

TEST_F(TouchControlsTest, StrokesAreTakenForTapsSwipesOrNothingByLengthTimeAndSlope) {
    startBattle();
    const eng::Vec2 at(600, 500);
    struct Case {
        eng::Vec2 by;
        int heldFrames;
        int type;
        int direction;
    };
    // 16 ms a frame: 9 frames are 144 ms, 10 are 160 ms (a tap needs 149 ms or less).
    for (const Case& c : {Case{{40, 0}, 9, OpTypeTap, -1}, Case{{40, 0}, 10, OpTypeNone, -1},
                          Case{{30, 40}, 2, OpTypeTap, -1}, Case{{0, 50.1f}, 2, OpTypeSwipe, OpDirectionUp},
                          Case{{-100, 275}, 2, OpTypeSwipe, OpDirectionUp},
                          Case{{-100, 274}, 2, OpTypeSwipe, OpDirectionLeft},
                          Case{{0, -300}, 2, OpTypeSwipe, OpDirectionDown}}) {
        SCOPED_TRACE(testing::Message() << c.by.x << "," << c.by.y << " held " << c.heldFrames);
        player()->curOpInfo.direction = -1;
        touches()->dispatchTouchBegan(1, at);
        runFrames(c.heldFrames);
        settleAndLift(1, at + c.by);
        EXPECT_EQ(command().opType, c.type);
        if (c.direction != -1) {
            EXPECT_EQ(command().direction, c.direction);
        }
        EXPECT_FALSE(scene->isPressing);
        EXPECT_EQ(scene->getPressType(), GameScene::TouchRangeNone);
        runFrames(40);  // whatever the hero started ends
        hero->setReadyState();
    }
}

TEST_F(TouchControlsTest, HoldingAFingerWalksTheHeroForwardOrGuardsAndWalksBack) {
    startBattle();
    const eng::Vec2 ahead = heroPoint() + eng::Vec2(300, 100);
    runFrames(30);  // the ready pose allows commands
    touches()->dispatchTouchBegan(1, ahead);
    runFrames(3);
    EXPECT_EQ(scene->getPressType(), GameScene::TouchRangeRightPending);
    runFrames(7);
    EXPECT_EQ(scene->getPressType(), GameScene::TouchRangeRight);
    EXPECT_EQ(command().opType, OpTypeLongPress);
    EXPECT_EQ(command().direction, OpDirectionRight);
    EXPECT_EQ(command().relativeDirection, 1);
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeRun);
    touches()->dispatchTouchEnded(1, ahead);
    EXPECT_EQ(command().opType, OpTypeNone) << "held too long for a tap";
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeReady) << "a plain release readies the hero";
    runFrames(30);

    // Behind the hero, high on the screen: a high guard while stepping back.
    const eng::Vec2 behind(heroPoint().x - 300, 400);
    touches()->dispatchTouchBegan(2, behind);
    runFrames(10);
    EXPECT_EQ(command().direction, OpDirectionLeft);
    EXPECT_EQ(command().relativeDirection, 2);
    EXPECT_TRUE(hero->getDefending());
    EXPECT_EQ(hero->defenseZone, 1);
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeWalkBack);
    touches()->dispatchTouchEnded(2, behind);
    runFrames(1);
    EXPECT_FALSE(hero->getDefending()) << "lifting the finger drops the guard";
    EXPECT_EQ(hero->defenseZone, 0);
}

TEST_F(TouchControlsTest, ATapAttacksWithTheSkillOfTheTouchedCellOfTheTapGrid) {
    startBattle();
    struct Case {
        int col;
        int row;
        const char* skill;
    };
    for (const Case& c : {Case{2, 1, "skill_tap_a"}, Case{3, 1, "skill_tap_b"}, Case{2, 2, "skill_tap_c"},
                          Case{1, 1, "skill_tap_a"}}) {
        SCOPED_TRACE(c.skill);
        tap(tapCell(c.col, c.row));
        EXPECT_EQ(command().opType, OpTypeTap);
        EXPECT_EQ(prepared(), c.skill);
        runFrames(1);
        EXPECT_EQ(hero->curSkillInfo->skillId, c.skill) << "the hero strikes at once";
        runFrames(60);
    }
}

TEST_F(TouchControlsTest, SwipesCrouchJumpFlipOrAttackWithTheSlideGridSkill) {
    startBattle();
    const eng::Vec2 from(900, 500);
    swipe(from, eng::Vec2(0, -200));
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeCrouch);
    runFrames(60);
    swipe(from, eng::Vec2(0, 200));
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeJump);
    runFrames(60);
    swipe(from, eng::Vec2(-450, 0));
    EXPECT_EQ(command().relativeDirection, 2);
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeBackflip);
    EXPECT_EQ(playing(hero), "skill_flip2") << "a long swipe flips twice";
    runFrames(60);

    // A forward swipe is a point beside the hero on the slide grid: a short one lands in
    // the near column, a long low one in the third.
    swipe(from, eng::Vec2(120, 0));
    EXPECT_EQ(command().relativeDirection, 1);
    EXPECT_EQ(prepared(), "skill_slide_near");
    runFrames(60);
    swipe(from, eng::Vec2(400, -100));
    EXPECT_EQ(prepared(), "skill_slide_far");
}

TEST_F(TouchControlsTest, FacingLeftTheDirectionsTurnAndTheSwipeReadsTowardTheFacing) {
    startBattle();
    hero->setdirection(DirectionTypeLeft);
    hero->keepDirection = true;  // the enemy stays on the right; the hero keeps facing away
    ASSERT_EQ(hero->getdirection(), DirectionTypeLeft);
    scene->slideSkillOpGrid->setPosition(hero->getPosition() + eng::Vec2(-50, -160));
    scene->slideSkillOpGrid->setScaleX(-1);
    swipe(eng::Vec2(900, 500), eng::Vec2(-400, -100));
    EXPECT_EQ(command().direction, OpDirectionLeft);
    EXPECT_EQ(command().relativeDirection, 1) << "left is forward for a hero facing left";
    EXPECT_EQ(prepared(), "skill_slide_far");
    runFrames(60);
    swipe(eng::Vec2(900, 500), eng::Vec2(300, 0));
    EXPECT_EQ(command().relativeDirection, 2);
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeBackflip);
}

TEST_F(TouchControlsTest, ATouchNeverSteersTheHeroOutsideManualControl) {
    startBattle();
    GM::AtkMode = GM::HandleModeAuto;
    tap(tapCell(2, 1));
    EXPECT_EQ(command().opType, OpTypeTap) << "the command is still kept";
    swipe(eng::Vec2(900, 500), eng::Vec2(0, -200));
    EXPECT_NE(hero->getActState(), VavareraraRodida::MotionTypeCrouch);
}

TEST_F(TouchControlsTest, BadInputDoesNothingHarmful) {
    startBattle();
    const std::size_t children = scene->getChildrenCount();

    // A release that no press began, and one handed straight to the handler.
    touches()->dispatchTouchEnded(9, eng::Vec2(500, 500));
    scene->dealWithTouchEnd(nullptr, nullptr);
    EXPECT_EQ(prepared(), "");
    EXPECT_FALSE(scene->isPressing);

    // Off the screen: not taken.
    for (const eng::Vec2 off : {eng::Vec2(-10, 300), eng::Vec2(300, 99999), eng::Vec2(5000, 300)}) {
        tap(off);
        EXPECT_FALSE(scene->isPressing);
        EXPECT_EQ(prepared(), "");
    }

    // Two fingers: the second restarts the touch; the first lifting changes nothing.
    touches()->dispatchTouchBegan(1, tapCell(2, 1));
    touches()->dispatchTouchBegan(2, tapCell(3, 1));
    touches()->dispatchTouchEnded(1, tapCell(2, 1));
    EXPECT_TRUE(scene->isPressing);
    EXPECT_EQ(prepared(), "");
    touches()->dispatchTouchEnded(2, tapCell(3, 1));
    EXPECT_EQ(prepared(), "skill_tap_b");
    runFrames(60);

    // Blocked input (a come-in show) and a battle that has ended: no command.
    player()->isBattleInputBlocked = true;
    tap(tapCell(2, 1));
    EXPECT_EQ(prepared(), "");
    player()->isBattleInputBlocked = false;
    scene->battleOver = true;
    tap(tapCell(2, 1));
    swipe(eng::Vec2(900, 500), eng::Vec2(0, -200));
    EXPECT_EQ(prepared(), "");
    EXPECT_NE(hero->getActState(), VavareraraRodida::MotionTypeCrouch);
    scene->battleOver = false;

    // Leaving the battle: touches are not taken.
    scene->m_bLeavingBattle = true;
    tap(tapCell(2, 1));
    EXPECT_FALSE(scene->isPressing);
    EXPECT_EQ(prepared(), "");
    scene->m_bLeavingBattle = false;

    // The trails of all those fingers fade and leave the scene.
    runFrames(6 * 60);
    EXPECT_EQ(scene->getChildrenCount(), children);
}

TEST_F(TouchControlsTest, TheBlockCheckAnswersAFlyingPropOrATargetWithinReach) {
    struct Case {
        const char* name;
        bool threatened;
        bool hasTarget;
        float gap;
        int targetSkillType;
        bool running;
        float range;
        bool throwing;
        bool block;
    };
    const Case cases[] = {
        {"a flying prop, no target", true, false, 2000, SkillTypeOther, false, 0, false, true},
        {"a flying prop, target far", true, true, 2000, SkillTypeOther, false, 0, false, true},
        {"no target", false, false, 100, SkillTypeOther, false, 0, false, false},
        {"idle target inside 350", false, true, 349, SkillTypeOther, false, 0, false, true},
        {"idle target at 350", false, true, 350, SkillTypeOther, false, 0, false, false},
        {"long attack, running", false, true, 500, SkillTypeAttack, true, 600, false, true},
        {"long attack, not running", false, true, 500, SkillTypeAttack, false, 600, false, true},
        {"long throw", false, true, 500, SkillTypeAttack, true, 600, true, false},
        {"short attack", false, true, 349, SkillTypeAttack, true, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->threatenedByItem = c.threatened;
        hero->curTarget = c.hasTarget ? enemy : nullptr;
        enemy->setPositionX(hero->getPositionX() + c.gap);
        SkillInfo* skill = enemy->curSkillInfo;
        skill->type = c.targetSkillType;
        skill->isRunning = c.running;
        skill->range = c.range;
        skill->subTypes.clear();
        if (c.throwing) skill->subTypes["throwWeapon"] = 1;
        EXPECT_EQ(scene->checkIfShouldUseBlockSkill(hero), c.block);
    }
    hero->threatenedByItem = false;
}

TEST_F(TouchControlsTest, ATouchDuringATransitionReachesNoOne) {
    startBattle();
    eng::Scene* next = eng::Scene::create();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(1.0f, next));
    runFrames(2);
    tap(eng::Vec2(900, 500));
    swipe(eng::Vec2(900, 500), eng::Vec2(0, -200));
    EXPECT_FALSE(scene->isPressing);
    EXPECT_EQ(prepared(), "");
}

TEST_F(TouchControlsTest, AgainstAnAttackThatCanBeCounteredATapOrSwipeCountersAndALongPressDoesNot) {
    startBattle();
    // The enemy winds up a punch that the hero's parry answers.
    SkillInfo* punch = enemy->curSkillInfo;
    punch->type = SkillTypeAttack;
    punch->tagsArray = {"punch"};
    punch->range = 400;
    punch->atkStartTime = 1;
    punch->elapsedTime = 0;
    hero->useCounterSkillProb = 0;  // the hero's own choice would counter too; the touch must
    runFrames(1);
    EXPECT_TRUE(scene->counterPromptShown);

    press(heroPoint() + eng::Vec2(300, 0), 10);
    EXPECT_NE(hero->preparedSkillId, "skill_parry") << "a long press walks";
    for (const bool swipeDown : {false, true}) {
        hero->setReadyState();
        hero->nextSkillInfo->isRunning = false;
        if (swipeDown)
            swipe(eng::Vec2(900, 500), eng::Vec2(0, -200));
        else
            tap(eng::Vec2(1500, 700));
        EXPECT_EQ(prepared(), "skill_parry") << (swipeDown ? "a down swipe" : "a tap");
        EXPECT_TRUE(hero->nextSkillInfo->isCounterUse);
        EXPECT_NE(hero->getActState(), VavareraraRodida::MotionTypeCrouch);
    }
}

TEST_F(TouchControlsTest, ATutorialStepWaitsPausedForItsOwnLongPress) {
    startBattle();
    player()->curTutorialId = "moveLeft";
    player()->isWaitingForTutorialOp = true;
    player()->tutorialOpType = OpTypeLongPress;
    player()->tutorialOpDirection = OpDirectionLeft;
    press(heroPoint() + eng::Vec2(300, 0), 10);
    EXPECT_TRUE(scene->isPaused) << "a right long press is not the step's operation";
    touches()->dispatchTouchBegan(1, heroPoint() - eng::Vec2(300, 0));
    runFrames(10);
    EXPECT_FALSE(scene->isPaused);
    touches()->dispatchTouchEnded(1, heroPoint() - eng::Vec2(300, 0));
    player()->isWaitingForTutorialOp = false;
    player()->curTutorialId.clear();
}

TEST_F(TouchControlsTest, AThreatGivesTheDodgePromptAndABackSwipeDodges) {
    startBattle();
    scene->threatTime = 0.8f;
    runFrames(1);
    EXPECT_TRUE(scene->dodgePromptShown);
    EXPECT_TRUE(scene->getSlowMotion());
    EXPECT_FLOAT_EQ(scene->slowMotionDuration, 1.0f);

    // The duck is cast by a back swipe only.
    swipe(eng::Vec2(900, 500), eng::Vec2(0, -200));
    EXPECT_NE(hero->preparedSkillId, "skill_duck");
    runFrames(60);
    scene->threatTime = 0.8f;
    swipe(eng::Vec2(900, 500), eng::Vec2(-300, 0));
    EXPECT_EQ(prepared(), "skill_duck");
    EXPECT_FALSE(scene->getSlowMotion()) << "starting the dodge ends the slow motion";

    scene->threatTime = 0;
    runFrames(1);
    EXPECT_FALSE(scene->dodgePromptShown);
}

}  // namespace
