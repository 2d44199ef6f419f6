#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

class AppDelegateTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The folder named under enRes becomes the last search path. Both languages use the same
        // key, so only the chosen file decides between res/en and res/cn.
        writeResource("enString.json", R"({"enRes": "res/en"})");
        writeResource("cnString.json", R"({"enRes": "res/cn"})");
    }

    // A failed assertion in here ends this helper but not the calling test. The closing frame lets
    // the director make the launch scene the running one.
    void launch() {
        app = std::make_unique<AppDelegate>();
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        runFrames(1);
    }

    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, LaunchSetsTheDesignFrameSearchPathsAndRunsTheLaunchScene) {
    launch();
    eng::Director* director = eng::Director::getInstance();
    EXPECT_EQ(director->getDesignResolutionSize().width, 2048.0f);
    EXPECT_FLOAT_EQ(director->getDesignResolutionSize().height, 1152.0f);
    EXPECT_EQ(director->getResolutionPolicy(), eng::ResolutionPolicy::SHOW_ALL);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getName(), "LaunchScene");
    EXPECT_EQ(eng::getGLContextAttrs().depth, 24);
    EXPECT_EQ(eng::getGLContextAttrs().stencil, 8);

    const std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[0].find("res"), std::string::npos);
    EXPECT_NE(paths[1].find("res/ver20GameScene"), std::string::npos);
    EXPECT_NE(paths[2].find("res/en"), std::string::npos);
}

TEST_F(AppDelegateTest, TallScreenGetsATallerDesignFrameAndChineseGetsItsFolder) {
    desktop::DesktopSettings settings;
    settings.screenRatio = 0.46f;
    settings.isCN = true;
    installStandIns(settings);
    launch();
    // The height follows the screen ratio over the 2048 width: 2048 × 0.46 = 942.08.
    EXPECT_NEAR(eng::Director::getInstance()->getDesignResolutionSize().height, 942.08f, 0.01f);
    EXPECT_NE(eng::FileUtils::getInstance()->getSearchPaths().back().find("res/cn"), std::string::npos);
}

TEST_F(AppDelegateTest, EveryLaunchCountsAndIsFlushed) {
    for (int i = 0; i < 3; ++i) {
        relaunch();
        eng::FileUtils::getInstance()->setSearchPaths({});
        launch();
    }
    // One more relaunch comes before the read, so the count of 3 has to come from what the
    // launches stored.
    relaunch();
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("_Launched_"), 3);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndSavesOnlyOnceTheGameWasEntered) {
    launch();
    GM::GameManager* manager = GM::GameManager::sharedManager();
    // With a record already present, the missing save file below can only come from the game not
    // having been entered.
    manager->initPlayerInfo(new PlayerInfo());
    const std::string save = writablePath() + "playerInfo.json";

    app->applicationDidEnterBackground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimationStopped());
    EXPECT_FALSE(std::filesystem::exists(save));
    app->applicationWillEnterForeground();
    EXPECT_FALSE(eng::Director::getInstance()->isAnimationStopped());

    manager->m_bGameEntered = true;
    app->applicationDidEnterBackground();
    EXPECT_TRUE(std::filesystem::exists(save));
    Json::Value saved;
    // Read back through the game's own loader, because the save is enciphered on disk.
    EXPECT_TRUE(manager->loadJsonDataFromFile("playerInfo.json", &saved));
    EXPECT_TRUE(saved.isObject());
}

}  // namespace
