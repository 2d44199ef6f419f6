// The upward hooks come from one call, so a game built without the app's start-up (a tool,
// a test) has its battles' result views, pause view and intro.
#include <gtest/gtest.h>

#include "app/SceneHooks.h"
#include "battle/BattleResultScreens.h"
#include "battle/GameScene.h"
#include "battle/PreBattleIntro.h"
#include "support/GameTestSupport.h"

namespace {

class SceneHooksTest : public gametest::GameTest {};

TEST_F(SceneHooksTest, OneCallInstallsEveryHookTheBattleCallsUpward) {
    battleResultScreens() = BattleResultScreens{};
    PreBattleIntro::install(nullptr);
    GameScene::pauseViewMaker = nullptr;
    GameScene::forgetHubScene = nullptr;
    installSceneHooks();
    const BattleResultScreens& screens = battleResultScreens();
    EXPECT_TRUE(screens.prepareWinView) << "the victory view";
    EXPECT_TRUE(screens.showLoseView) << "the defeat view";
    EXPECT_TRUE(screens.showTrialWinView);
    EXPECT_TRUE(PreBattleIntro::isInstalled());
    EXPECT_NE(GameScene::pauseViewMaker, nullptr);
    EXPECT_NE(GameScene::forgetHubScene, nullptr);
}

}  // namespace
