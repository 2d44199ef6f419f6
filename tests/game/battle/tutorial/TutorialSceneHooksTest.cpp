/*
 * Checks how the player's tutorial state and a battle scene affect each other, on a bare stage and
 * without running frames. The fixture sets up a level and a pack of two panel steps before a scene
 * exists. Each test then creates the scene and either completes the steps by hand or destroys the
 * scene, and reads the result from the player, the manager and the level.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/scene/Node.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

// A stage with an empty content node, no props and no spawned fighters, so the tests need no level
// data.
class PlainStage : public GameScene {
  public:
    void loadLevelData() override {
        auto* content = eng::Node::create();
        addChild(content);
        ContentNode = content;
    }
    void loadGameItems() override {}
    void checkAndSpawnRole(float) override {}
};

class TutorialSceneHooksTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gm()->initPlayerInfo(nullptr);
        level = std::make_unique<BattleLevelInfo>();
        player()->curBattleLevelInfo = level.get();
        player()->addOneTutorialInfoWithId(TutorialOpId::slidePanelHint, "", "", false);
        player()->addOneTutorialInfoWithId(TutorialOpId::clickPanelHint, "", "", false);
        player()->resetTutorialData();
        // Set so that the test of leaving can see it cleared.
        gm()->m_bRoleAIPaused = true;
    }
    void TearDown() override {
        // The player holds only a raw pointer to the level, so the scene goes first, then that
        // pointer, and the level last.
        scene = nullptr;
        if (player()) player()->curBattleLevelInfo = nullptr;
        level = nullptr;
        GameTest::TearDown();
    }
    GM::GameManager* gm() { return GM::GameManager::sharedManager(); }
    PlayerInfo* player() { return gm()->m_pPlayerInfo; }
    void makeScene() {
        scene = eng::RefPtr<PlainStage>(new PlainStage());
        // The new object already carries one reference and the pointer adds its own. Dropping the
        // first leaves the fixture as sole owner, so assigning null destroys the scene.
        scene->release();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
    }
    std::unique_ptr<BattleLevelInfo> level;
    eng::RefPtr<PlainStage> scene;
};

TEST_F(TutorialSceneHooksTest, TouchingThroughThePanelStepsEndsThePackOnAScene) {
    makeScene();
    // Raised by hand, since no frames run to show the step.
    player()->isWaitingForTutorialOp = true;
    player()->curTutorialOpFinished();
    EXPECT_FALSE(player()->isWaitingForTutorialOp);
    EXPECT_EQ(player()->curTutorialId, "clickPanelHint");
    player()->curTutorialOpFinished();
    EXPECT_TRUE(player()->battleTutorialIsFinished()) << "with no closing show staged the pack ends at once";
    EXPECT_TRUE(level->hasFinishedTutorial);
    EXPECT_FALSE(player()->isBattleInputBlocked);
}

TEST_F(TutorialSceneHooksTest, LeavingTheBattleMidStepClearsTheStepSoTheNextBattleIsOrdinary) {
    makeScene();
    // Both flags are set against their resting values, so the checks below prove a reset.
    player()->isBattleInputBlocked = true;
    player()->canInteractWithGameItems = false;
    scene = nullptr;
    EXPECT_EQ(player()->curGameScene, nullptr);
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_TRUE(player()->canInteractWithGameItems);
    EXPECT_FALSE(gm()->m_bRoleAIPaused);
    EXPECT_FALSE(level->hasFinishedTutorial) << "the tutorial can be entered again";
    EXPECT_FALSE(player()->tutorialSceneHooks.hideTutorialIfNeeded);
}

}  // namespace
