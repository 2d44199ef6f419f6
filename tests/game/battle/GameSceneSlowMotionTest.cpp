/*
 * Checks the curve, the length and the limits of slow motion in battle. The tests drive its two
 * halves by hand: slowMotionUpdate moves the time scale one step, and slowMotionTimeout counts one
 * timer period, after which the scene's update ends the effect. The time scale belongs to the
 * director's shared scheduler, not to the scene, and a static serial ties each timer to the slow
 * motion that started it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/GameScene.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

class GameSceneSlowMotionTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GM::GameManager::sharedManager()->initPlayerInfo(nullptr);
        scene = eng::RefPtr<GameScene>(new GameScene());
        // The RefPtr has taken its own reference, so the one from new is given up and the scene
        // goes when the fixture clears the pointer.
        scene->release();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
        // The scheduler is shared between tests, so each one starts from normal speed whatever ran
        // before it.
        timeScale(1);
    }
    void TearDown() override {
        scene = nullptr;
        GameTest::TearDown();
    }
    static float timeScale() { return eng::Director::getInstance()->getScheduler()->getTimeScale(); }
    static void timeScale(float scale) { eng::Director::getInstance()->getScheduler()->setTimeScale(scale); }
    // Runs the slow motion's timer period by period; the number of periods until it ran out.
    int periodsUntilTimeout() {
        const int serial = GameScene::slowMotionSerial;
        int periods = 0;
        // The call that returns false is the last period and is not counted in the loop, hence the
        // + 1: 59 true answers mean 60 periods. The cap of 10000 keeps a timer that never runs out
        // from hanging the test.
        while (scene->slowMotionTimeout(serial) && periods < 10000)
            ++periods;
        return periods + 1;
    }

    eng::RefPtr<GameScene> scene;
};

TEST_F(GameSceneSlowMotionTest, ADodgePromptEasesDownHoldsAndEasesBack) {
    // The scale starts at 1 and drops 0.5 a step: 0.5 first, then 0 would follow, but it is held
    // at the floor of 0.03.
    scene->beginSlowMotion(false, 1.0f, 0.5f, 0.03f, 1, 1, nullptr);
    scene->slowMotionUpdate();
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    scene->slowMotionUpdate();
    EXPECT_FLOAT_EQ(timeScale(), 0.03f);
    EXPECT_EQ(periodsUntilTimeout(), 60);
    EXPECT_TRUE(scene->slowMotionTimedOut);

    scene->update(1.0f / 60);  // the frame step ends it
    EXPECT_FALSE(scene->getSlowMotion());
    std::vector<float> back;
    for (int i = 0; i < 6; ++i) {
        scene->slowMotionUpdate();
        back.push_back(timeScale());
    }
    // The way back adds 0.2 a step from 0.03. The fifth step would give 1.03 and is capped at 1,
    // where the sixth stays.
    const float expected[] = {0.23f, 0.43f, 0.63f, 0.83f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(back[i], expected[i], 1e-5) << i;
}

TEST_F(GameSceneSlowMotionTest, AKnockOutClimbsFromAlmostStillAndNeverReachesItsRate) {
    int ended = 0;
    scene->showKORoleEffect(2, [&] { ++ended; });
    EXPECT_FLOAT_EQ(timeScale(), 0.05f);
    for (int i = 0; i < 120; ++i)
        scene->slowMotionUpdate();
    // 120 steps lift the scale only from 0.05 to 0.25, so the fight is still far from normal speed
    // when the timer runs out.
    EXPECT_NEAR(timeScale(), 0.25f, 1e-4);
    EXPECT_EQ(periodsUntilTimeout(), 120);
    scene->update(1.0f / 60);
    EXPECT_EQ(ended, 1);
}

TEST_F(GameSceneSlowMotionTest, ANewerSlowMotionReplacesTheOlderTimerAndRunsItsCallback) {
    int first = 0;
    scene->beginSlowMotion(false, 1, 0.1f, 0.2f, 1, 1, [&] { ++first; });
    const int olderSerial = GameScene::slowMotionSerial;
    // Starting anew takes a new serial and runs the replaced effect's callback at once, so whoever
    // waited for it is not left hanging.
    scene->beginSlowMotion(false, 1, 0.1f, 0.2f, 1, 1, nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(scene->slowMotionTimeout(olderSerial));  // the older timer quits
    EXPECT_FALSE(scene->slowMotionTimedOut);

    scene->m_bLeavingBattle = true;
    // Even the current timer quits once the battle is being left, and it does so without marking a
    // timeout.
    EXPECT_FALSE(scene->slowMotionTimeout(GameScene::slowMotionSerial));
    EXPECT_FALSE(scene->slowMotionTimedOut);
}

TEST_F(GameSceneSlowMotionTest, RecordedSlowMotionsAreLimitedToTwoInTenSeconds) {
    scene->beginSlowMotion(true, 1, 0.1f, 0.2f, 1, 1, nullptr);
    scene->stopSlowMotion();
    scene->beginSlowMotion(true, 1, 0.1f, 0.2f, 1, 1, nullptr);
    scene->stopSlowMotion();
    // At exactly 10 seconds the first two still count, so the third is refused; one second later
    // it is let through.
    advanceWallClock(10);
    scene->beginSlowMotion(true, 1, 0.1f, 0.2f, 1, 1, nullptr);
    EXPECT_FALSE(scene->getSlowMotion());  // refused
    advanceWallClock(1);
    scene->beginSlowMotion(true, 1, 0.1f, 0.2f, 1, 1, nullptr);
    EXPECT_TRUE(scene->getSlowMotion());
}

}  // namespace
