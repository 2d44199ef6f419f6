// The older tutorial scene, built directly (nothing in the game creates it): each of its
// step ids moves the opponent into place, is shown with the operation it expects, and
// completes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TutorialBattleSupport.h"
#include "battle/tutorial/TutorialScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/scene/Scene.h"
#include "fighter/RoleTask.h"
#include "gm/GameManager.h"

namespace {

using tutorialtest::TutorialBattleTest;

// Builds the scene and its hero by hand and leaves them running. The tests then drive the steps
// through the player's tutorial calls and the hero's position, not through touches.
class TutorialSceneTest : public TutorialBattleTest {
  protected:
    void SetUp() override {
        TutorialBattleTest::SetUp();
        player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001", "");
        auto found = player()->levelInfoMap.find("level_0001");
        ASSERT_NE(found, player()->levelInfoMap.end());
        player()->curLevelInfo = found->second;
        Json::Value config;
        tutorial = TutorialScene::create(config);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_TRUE(player()->battleTutorialIsFinished()) << "the scene builds no pack";
        // The hero is made here, so it also has to be registered by hand: in the layer that draws
        // it, in the fighters' array, and as both the main role and the player.
        hero = VavareraraRodida::createMainRole(tutorial, "whole_book_0001", "role_main_0001");
        ASSERT_NE(hero, nullptr);
        hero->setPosition(GM::MainRoleStartPosX, GM::RolesPosY);
        tutorial->getbaseLayer()->addChild(hero, 112);
        tutorial->PlayersArray.pushBack(hero);
        tutorial->mainRolePlayer = tutorial->Player = hero;
        eng::Scene* holder = eng::Scene::create();
        holder->addChild(tutorial);
        eng::Director::getInstance()->replaceScene(holder);
        // The walking steps complete through the scene's frame step, so no test starts before that
        // is scheduled.
        ASSERT_TRUE(runUntil([this] { return tutorial->frameStepScheduled; }, 10));
    }
    void TearDown() override {
        // Plain pointers into the scene; they are only forgotten here, not released.
        tutorial = nullptr;
        hero = nullptr;
        TutorialBattleTest::TearDown();
    }
    // A pack of the one step, made current and prepared.
    void startStep(const std::string& id, const std::string& skill) {
        // The order matters: empty the list, add the step, make it current, then let the scene
        // prepare it. With a single step in the pack, completing it also ends the tutorial.
        player()->initTutorialInfoArray("", "whole_book_0001");
        player()->addOneTutorialInfoWithId(id, skill, "", false);
        player()->resetTutorialData();
        tutorial->prepareForNextTutorialIfNeeded();
    }
    // Puts the hero at a spot at once, without walking, and keeps it at the fighters' height.
    void place(float x) { hero->mySetRolePos(eng::Vec2(x, GM::RolesPosY), 0); }
    // Horizontal distance only, whichever side the opponent is on. The opponent must exist, so
    // call it after startStep.
    float apart() const {
        return std::fabs(tutorial->tutorialOpponent->getPositionX() - hero->getPositionX());
    }

    TutorialScene* tutorial = nullptr;
    VavareraraRodida* hero = nullptr;
};

TEST_F(TutorialSceneTest, EveryStepMovesTheOpponentShowsItsOperationAndCompletes) {
    // Operation type 1 is a swipe, 0 a tap and 3 the guard's hold. Direction 1 is right and 2 is
    // left; -1 means the direction is not checked. For example, useBlock expects 3 and 2: a hold
    // to the left.
    struct Case {
        const char* id;
        const char* skill;
        int opType;
        int direction;
        bool pauses;
    };
    const Case cases[] = {
        {"hitLeg", "skill_0297", 1, 1, false},
        {"hitBody", "skill_0300", 1, 1, false},
        {"hitHead", "skill_0287", 1, 1, false},
        {"longDistAttack", "skill_0287", 1, 1, false},
        {"shortDistAttack", "skill_0287", 0, -1, false},
        {"useCounterSkill", "", 0, -1, true},
        {"dodgeThrowingWeapon", "", 1, 2, true},
        {"useBackflip", "", 1, 2, true},
        {"useBlock", "", 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // One scene serves all cases, and several of them stop it. It has to run again before the
        // next opponent can walk into place.
        tutorial->resumeScene(true);
        // The previous case was completed by hand, before its opponent's casts ran.
        if (tutorial->tutorialOpponent) tutorial->tutorialOpponent->cancelAllUndoneTasks();
        startStep(c.id, c.skill);
        ASSERT_NE(tutorial->tutorialOpponent, nullptr);
        // The opponent may not strike on its own while the step is being prepared.
        EXPECT_FALSE(tutorial->tutorialOpponent->canAttack);
        const std::string id = c.id;
        if (id == "dodgeThrowingWeapon" || id == "useCounterSkill") {
            // Shown by the frame step or the counter prompt in a battle; here by hand once
            // the opponent stands.
            ASSERT_TRUE(runUntil(
                [this] { return tutorial->tutorialOpponent->getOneRoleTaskOfType("Follow") == nullptr; },
                15));
            tutorial->showTutorialIfNeeded();
        }
        // The other steps show themselves once the opponent has arrived; the two above are already
        // shown by now, so this returns at once.
        ASSERT_TRUE(runUntil([this] { return player()->hasShownCurTutorial; }, 15)) << "the opponent arrived";
        EXPECT_TRUE(player()->isWaitingForTutorialOp);
        EXPECT_FALSE(player()->isBattleInputBlocked);
        EXPECT_EQ(player()->tutorialOpType, c.opType);
        if (c.direction > 0) {
            EXPECT_EQ(player()->tutorialOpDirection, c.direction);
        }
        EXPECT_EQ(tutorial->isPaused, c.pauses);
        EXPECT_LE(apart(), 700);
        // Completing takes two calls. The first accepts the player's operation and only ends the
        // waiting; the second ends the step, and with it this pack of one.
        player()->curTutorialOpFinished();
        EXPECT_FALSE(player()->isWaitingForTutorialOp);
        player()->curTutorialFinished();
        EXPECT_TRUE(player()->battleTutorialIsFinished()) << "a pack's end ends the tutorial at once here";
    }
}

TEST_F(TutorialSceneTest, TheWalkingStepsCompleteByTheHerosPlace) {
    // No frame runs between starting the step and the check, which proves that it waits for no
    // opponent to arrive.
    startStep("moveLeft", "");
    EXPECT_TRUE(player()->hasShownCurTutorial) << "shown at once";
    EXPECT_EQ(player()->tutorialOpDirection, 2);
    EXPECT_TRUE(gm()->m_bRoleAIPaused);
    // A hero that stays at its start must not complete the step, however many frame steps look at
    // it.
    runFrames(5);
    EXPECT_FALSE(player()->battleTutorialIsFinished());
    // Now 301 left of the start, which the frame step accepts as walked far enough.
    place(GM::MainRoleStartPosX - 301);
    runFrames(2);
    EXPECT_TRUE(player()->battleTutorialIsFinished());

    // Back to the start, so the second step does not begin from where the first one ended.
    place(GM::MainRoleStartPosX);
    startStep("moveRight", "");
    EXPECT_EQ(player()->tutorialOpDirection, 1);
    // This step is measured against the opponent, not the start. The target is set by hand, and
    // the hero is then put 290 to its left, near enough to complete.
    hero->curTarget = tutorial->tutorialOpponent;
    place(tutorial->tutorialOpponent->getPositionX() - 290);
    runFrames(2);
    EXPECT_TRUE(player()->battleTutorialIsFinished());
}

TEST_F(TutorialSceneTest, TheGuardStepEndsWithTheOpponentsAttack) {
    startStep("useBlock", "");
    ASSERT_TRUE(runUntil([this] { return player()->hasShownCurTutorial; }, 15));
    EXPECT_TRUE(tutorial->isPaused);
    // The scene is resumed without any guard gesture, and the test makes no completing call. What
    // ends the step is the opponent's attack running its course.
    tutorial->resumeScene(true);
    ASSERT_TRUE(runUntil([this] { return player()->battleTutorialIsFinished(); }, 15));
}

TEST_F(TutorialSceneTest, SpawnsOnlyWhenAsked) {
    const std::size_t fighters = tutorial->PlayersArray.size();
    // Half a second of frames with the flag down must add nobody.
    runFrames(30);
    EXPECT_EQ(tutorial->PlayersArray.size(), fighters) << "nothing sets the spawn flag in the game";
    // One request gives exactly one fighter: the flag is cleared as it is served, so the second
    // frame adds no other.
    tutorial->spawnPending = true;
    runFrames(2);
    EXPECT_EQ(tutorial->PlayersArray.size(), fighters + 1);
    EXPECT_FALSE(tutorial->spawnPending);
}

}  // namespace
