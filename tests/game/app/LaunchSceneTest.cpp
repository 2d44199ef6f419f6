/*
 * Drives the launch screen's loader one tick at a time and checks what each stretch of ticks has
 * loaded, shown or logged. The fixture puts the texts and configuration on disk before it creates
 * the scene, since the loader reads them itself. Ticks 1 to 250 fill the progress bar, and tick
 * 251 swaps it for the start button and ends the schedule. The later tests run those 251 ticks
 * first, then press the button and follow the cross-fade into the hub.
 */
#include <gtest/gtest.h>

#include "app/LaunchScene.h"
#include "data/DataTestSupport.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/MainScene.h"

namespace {

class LaunchSceneTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        Json::Value texts(Json::objectValue);
        // The bound is inclusive because the status text moves on once per ten percent, from
        // loading_0's text at 0% to the eleventh at 100%.
        for (int i = 0; i <= 10; ++i)
            texts["loadingTxt_" + std::to_string(i)] = "loading " + std::to_string(i);
        writeResource("enString.json", Json::writeString(Json::StreamWriterBuilder(), texts));
        // The configuration files on disk; the launch screen loads them itself.
        for (const auto& [type, name] : datatest::configFiles())
            writeConfig("res/" + name, datatest::sampleConfig(type));
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048, 1152));
        director->setDesignResolutionSize(2048, 1152, eng::ResolutionPolicy::SHOW_ALL);
        director->runWithScene(LaunchScene::createScene());
        // A frame of zero seconds enters the scene without using up a tick, so every test starts
        // at load step 0.
        runFrames(1, 0);  // the scene enters
        ASSERT_NE(director->getRunningScene(), nullptr);
        // The layer is expected as the scene's first child. If the cast fails, the assertion in
        // SetUp keeps the test body from running.
        layer = dynamic_cast<LaunchScene*>(director->getRunningScene()->getChildren().at(0));
        ASSERT_NE(layer, nullptr);
    }
    // One loading tick per frame.
    void ticks(int count) { runFrames(count, LaunchScene::kTickInterval); }

    // Borrowed from the launch scene, so it is not to be used once the cross-fade to the hub has
    // ended.
    LaunchScene* layer = nullptr;
};

TEST_F(LaunchSceneTest, ProgressAndStatusFollowTheSteps) {
    EXPECT_EQ(layer->getStatusText()->getString(), "loading 0");
    EXPECT_EQ(layer->getPercentLabel()->getString(), "0%");
    // 25 of 250 steps make 10%, which selects status text 1.
    ticks(25);
    EXPECT_EQ(layer->getLoadStep(), 25);
    EXPECT_EQ(layer->getPercentLabel()->getString(), "10%");
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 10);
    EXPECT_EQ(layer->getStatusText()->getString(), "loading 1");
    ticks(225);
    EXPECT_EQ(layer->getLoadStep(), 250);
    EXPECT_EQ(layer->getPercentLabel()->getString(), "100%");
    EXPECT_EQ(layer->getStatusText()->getString(), "loading 10");
    // Reaching 100% is not yet the end: the button needs one more tick, number 251.
    EXPECT_FALSE(layer->getStartButton()->isVisible());
    ticks(1);
    EXPECT_EQ(layer->getLoadStep(), 251);
    EXPECT_TRUE(layer->getStartButton()->isVisible());
    EXPECT_FALSE(layer->getBarBackground()->isVisible());
    EXPECT_FALSE(layer->isScheduled(LaunchScene::kTickKey));
    ticks(20);
    EXPECT_EQ(layer->getLoadStep(), 251) << "no later tick";
    EXPECT_EQ(layer->getPercentLabel()->getString(), "100%");
}

// The counts add up to absolute tick numbers: 19 + 1 = 20 creates the player, and 130 more reach
// 150. From tick 152 the player-data steps come every second tick, so step 2 falls on 156 and step
// 3 on 158. Moving a step in the loader shifts the later expectations here.
TEST_F(LaunchSceneTest, StepsLoadConfigurationThenThePlayerInTheirTicks) {
    ticks(19);
    EXPECT_EQ(player(), nullptr);
    EXPECT_TRUE(gm()->getSkillBookConfigDoc().isObject());
    ticks(1);
    ASSERT_NE(player(), nullptr);
    ticks(130);  // the skill-book walk
    // The walk is spread over many ticks; its counter equals the number of ids only when the last
    // one has been handled.
    EXPECT_EQ(player()->skillBookConfigWalk, player()->skillBookConfigIds.size());
    EXPECT_FALSE(player()->skillBookConstInfoMap.empty());
    ticks(1);  // 151: nothing
    EXPECT_TRUE(player()->levelInfoMap.empty());
    ticks(1);  // 152: player-data step 0
    EXPECT_EQ(player()->levelInfoMap.size(), 10u);
    ticks(5);  // 153-157: items at 156
    EXPECT_FALSE(player()->totalGameItemInfoMap.empty());
    EXPECT_TRUE(player()->totalBattleLevelInfoMap.empty()) << "step 3 comes at tick 158";
    ticks(23);  // to 180
    EXPECT_TRUE(player()->isNewUser);
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(writablePath() + PlayerInfo::kSaveFileName));
    EXPECT_TRUE(player()->getBattleMapUnlockValue("mapLevel_0001"));
    // Loading and saving a new player doesn't count as entering the game; only the start button
    // sets this flag, which also allows saving in the background.
    EXPECT_FALSE(gm()->m_bGameEntered);
}

TEST_F(LaunchSceneTest, StartButtonEntersTheGameAndFadesToTheHub) {
    ticks(251);
    EXPECT_EQ(MainScene::getCurrent(), nullptr) << "the warm-ups keep no hub";
    layer->startGame();
    EXPECT_TRUE(gm()->m_bGameEntered);
    // The hub is built within startGame itself, before any frame of the transition has run.
    ASSERT_NE(MainScene::getCurrent(), nullptr);
    runFrames(40);  // the 0.5 s cross-fade
    ASSERT_NE(eng::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "MainScene");
    EXPECT_TRUE(loggedLineContaining("MainScene.csb")) << "a missing layout is only logged";
}

TEST_F(LaunchSceneTest, TheStartButtonCrossFadesToTheHubInHalfASecond) {
    ticks(251);
    layer->startGame();
    runFrames(1);  // the switch happens at the end of the frame
    // During the fade the running scene is the transition itself, and the hub's scene is reached
    // through getInScene.
    auto* fade = dynamic_cast<eng::TransitionCrossFade*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr) << "the launch screen and the hub blend, never through black";
    // The first check ties the fade to the constant, the second fixes the constant's value.
    EXPECT_FLOAT_EQ(fade->getDuration(), LaunchScene::kHubFadeSeconds);
    EXPECT_FLOAT_EQ(LaunchScene::kHubFadeSeconds, 0.5f);
    EXPECT_EQ(fade->getInScene(), MainScene::getCurrent()->getScene());
}

TEST_F(LaunchSceneTest, ASecondPressBeforeTheFadeEndsBuildsNoSecondHub) {
    ticks(251);
    layer->startGame();
    MainScene* hub = MainScene::getCurrent();
    ASSERT_NE(hub, nullptr);
    runFrames(5);  // the cross-fade is under way; the button is still under the finger
    layer->startGame();
    EXPECT_EQ(MainScene::getCurrent(), hub);
    // Scene changes take effect at the end of a frame, so a second transition would only show up
    // after this one.
    runFrames(1);
    auto* fade = dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), hub->getScene()) << "the first transition goes on, no second one";
    runFrames(40);
    ASSERT_NE(eng::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), hub->getScene());
}

TEST_F(LaunchSceneTest, MissingPicturesAndLayoutsNeverStopTheLaunch) {
    // The fixture writes no pictures or layouts. Nine ticks beyond the last step show that the
    // loader still reached 251 and stopped there, while the log lines show that the files were
    // asked for.
    ticks(260);
    EXPECT_EQ(layer->getLoadStep(), 251);
    EXPECT_TRUE(loggedLineContaining("loadRes/loading.jpg"));
    EXPECT_TRUE(loggedLineContaining("ver20ui/profile/View.csb"));
    EXPECT_TRUE(loggedLineContaining("ver20ui/kungfu/View.csb"));
}

}  // namespace
