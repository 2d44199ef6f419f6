// A new player's first battle: the basic tutorial pack played through on the tutorial
// level's stage by scripted touches, each step waiting for its gesture; the closing show;
// the level saved as done; and what the next launch finds, after a whole pack and after
// leaving in the middle of one.
#include <gtest/gtest.h>

#include <cmath>

#include "TutorialBattleSupport.h"
#include "app/LaunchScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"
#include "screens/MainScene.h"

namespace {

using tutorialtest::TutorialBattleTest;

constexpr const char* kTutorialLevel = "mapLevel_tutorial_0001";

class BasicTutorialBattleTest : public TutorialBattleTest {
  protected:
    BattleLevelInfo* tutorialLevel() { return player()->getOneBattleLevelInfo(kTutorialLevel); }

    // Holds right of the hero until it has walked up to the opponent.
    void walkToTheOpponent() {
        ASSERT_TRUE(waitForShownStep());
        ASSERT_EQ(step(), "moveRight");
        EXPECT_TRUE(holdUntil(
            heroOnScreen() + eng::Vec2(400, 0), [this] { return step() != "moveRight"; }, 20));
    }
    // One swipe step: it waits, a wrong gesture pauses it, the swipe plays it.
    void playSwipeStep() {
        ASSERT_TRUE(waitForShownStep());
        ASSERT_EQ(step(), "slideToAttack");
        const int index = player()->curTutorialIndex;
        GameScene* b = battle();
        EXPECT_FALSE(b->isPaused) << "the swipe steps let the battle run";
        ASSERT_NE(b->slideSkillOpGrid, nullptr);
        EXPECT_TRUE(b->slideSkillOpGrid->isVisible());
        runFrames(90);
        EXPECT_EQ(player()->curTutorialIndex, index) << "nothing happens until the player swipes";
        tap(heroOnScreen() + eng::Vec2(150, 0));
        EXPECT_TRUE(b->isPaused) << "a tap is not the gesture asked for";
        EXPECT_EQ(player()->curTutorialIndex, index);
        swipe(heroOnScreen() + eng::Vec2(100, 0), eng::Vec2(300, 0));
        EXPECT_FALSE(b->isPaused);
        EXPECT_TRUE(player()->isBattleInputBlocked) << "the operation is done; the hero attacks";
        EXPECT_TRUE(runUntil([&] { return player()->curTutorialIndex != index; }, 10));
        EXPECT_FALSE(b->slideSkillOpGrid->isVisible());
    }
    // Leaves the battle and starts the game again from its save.
    void relaunchFromSave() {
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
        player()->curBattleLevelInfo = nullptr;
        relaunch();
        loadSampleGame();
        eng::seedRandom(kSeed);
    }
    // Leaves the battle and starts the game again as the app does: the launch screen's
    // loading steps, then its start button into the hub.
    void relaunchThroughTheLaunchScreen() {
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
        player()->curBattleLevelInfo = nullptr;
        relaunch();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
        eng::Director::getInstance()->replaceScene(LaunchScene::createScene());
        runFrames(1, 0);
        auto* launch = dynamic_cast<LaunchScene*>(running()->getChildren().at(0));
        ASSERT_NE(launch, nullptr);
        runFrames(251, LaunchScene::kTickInterval);
        ASSERT_NE(player(), nullptr);
        launch->startGame();
        runFrames(40);
    }
};

TEST_F(BasicTutorialBattleTest, ANewPlayersFirstBattleRunsThePackAndTheNextLaunchHasNoTutorialLeft) {
    ASSERT_NE(tutorialLevel(), nullptr);
    EXPECT_FALSE(tutorialLevel()->hasFinishedTutorial);
    enterLevel(kTutorialLevel);
    EXPECT_EQ(step(), "moveRight");
    EXPECT_EQ(player()->tutorialInfoArray.size(), 5u);

    ASSERT_TRUE(waitForShownStep());
    GameScene* b = battle();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->tutorialCPUPlayer, nullptr);
    const float startX = b->mainRolePlayer->getPositionX();
    runFrames(120);
    EXPECT_FLOAT_EQ(b->mainRolePlayer->getPositionX(), startX) << "the hero waits for the player's finger";
    walkToTheOpponent();
    EXPECT_LE(std::fabs(b->tutorialCPUPlayer->getPositionX() - b->mainRolePlayer->getPositionX()), 450);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        playSwipeStep();
    }

    ASSERT_TRUE(waitForShownStep());
    ASSERT_EQ(step(), "useBlock");
    EXPECT_TRUE(b->isPaused) << "the guard step stops the battle until the player holds behind the hero";
    EXPECT_FLOAT_EQ(b->tutorialCPUPlayer->getMaxHP(), 10);
    runFrames(120);
    EXPECT_EQ(step(), "useBlock");
    EXPECT_TRUE(b->isPaused);
    holdUntil(
        heroOnScreen() + eng::Vec2(-300, 0), [this] { return player()->isBattleInputBlocked; }, 10);
    EXPECT_FALSE(b->isPaused);

    // The closing show: the last step stays current, input blocked, the battle held.
    ASSERT_TRUE(runUntil([this] { return player()->curTutorialIndex == 5; }, 20));
    ASSERT_TRUE(runUntil([&] { return b->BossAppearInterval; }, 5));
    EXPECT_EQ(step(), "useBlock");
    EXPECT_TRUE(player()->isBattleInputBlocked);
    runFrames(60);
    EXPECT_FALSE(player()->battleTutorialIsFinished()) << "two seconds of show";
    ASSERT_TRUE(runUntil([this] { return player()->battleTutorialIsFinished(); }, 2));
    EXPECT_TRUE(tutorialLevel()->hasFinishedTutorial);
    EXPECT_FALSE(b->BossAppearInterval);
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_FALSE(gm()->m_bRoleAIPaused) << "the battle goes on as an ordinary fight";
    EXPECT_TRUE(b->mainRolePlayer->ignoreOpEnd) << "after the first pack the hero keeps playing whole combos";
    EXPECT_TRUE(b->mainRolePlayer->comboOpCheck);
    EXPECT_TRUE(tutorialLevel()->mainRoleUseSkillBookId.empty());

    relaunchThroughTheLaunchScreen();
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getName(), "MainScene") << "the next launch goes to the hub";
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    ASSERT_NE(tutorialLevel(), nullptr);
    EXPECT_TRUE(tutorialLevel()->hasFinishedTutorial) << "saved";
    player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(kTutorialLevel, "");
    EXPECT_TRUE(player()->battleTutorialIsFinished()) << "the level builds its pack no more";
}

TEST_F(BasicTutorialBattleTest, ARelaunchInTheMiddleOfThePackPlaysItAgainFromItsFirstStep) {
    enterLevel(kTutorialLevel);
    walkToTheOpponent();
    ASSERT_TRUE(waitForShownStep());
    ASSERT_EQ(step(), "slideToAttack");

    relaunchFromSave();
    EXPECT_TRUE(player()->battleTutorialIsFinished()) << "the save keeps no step";
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_FALSE(tutorialLevel()->hasFinishedTutorial);

    enterLevel(kTutorialLevel);
    EXPECT_EQ(step(), "moveRight");
    EXPECT_EQ(player()->curTutorialIndex, 0);
    ASSERT_TRUE(waitForShownStep());
    walkToTheOpponent();
    EXPECT_EQ(step(), "slideToAttack");
}

}  // namespace
