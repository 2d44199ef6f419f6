/*
 * Checks what the engine's test base gives a test: time passes only when frames are run, and files
 * and settings go to a sandbox directory that starts empty and keeps its contents when the engine
 * restarts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/EngineTest.h"

namespace {

class EngineTestHarness : public eng::testing::EngineTest {};

TEST_F(EngineTestHarness, ClocksMoveOnlyWithTheFrames) {
    EXPECT_EQ(eng::currentMilliseconds(), 0);
    EXPECT_EQ(eng::wallClockSeconds(), kStartWallClockSeconds);
    runFrames(60);
    EXPECT_EQ(eng::currentMilliseconds(), 1000);
    EXPECT_EQ(eng::wallClockSeconds(), kStartWallClockSeconds + 1);
    // Half a second in steps of 0.1 makes 5 longer frames, so the clock gains 500 ms and the frame
    // count goes from 60 to 65.
    runSeconds(0.5f, 0.1f);
    EXPECT_EQ(eng::currentMilliseconds(), 1500);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), 65u);
}

TEST_F(EngineTestHarness, FilesAndSettingsLiveInAFreshSandbox) {
    ASSERT_TRUE(std::filesystem::is_directory(sandbox()));
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), sandbox().string() + "/");
    EXPECT_TRUE(std::filesystem::is_empty(sandbox()));
    eng::UserDefault::getInstance()->setIntegerForKey("_Launched_", 3);
    EXPECT_TRUE(eng::UserDefault::getInstance()->flush());
    EXPECT_FALSE(std::filesystem::is_empty(sandbox()));

    // The leak check starts the engine afresh, still on the sandbox.
    expectNoLeakedRefs();
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), sandbox().string() + "/");
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("_Launched_"), 3);
}

}  // namespace
