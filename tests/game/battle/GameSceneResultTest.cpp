/*
 * Checks how a battle is decided, written to the records and continued after its end. The fixture
 * puts one hero on an empty scene, and the tests set the clock, the health or the enemy counts by
 * hand before calling the result check or a hand-over directly. The outcome is read back from
 * level.battleResult, where 1 is a win and 2 a loss, from the winning streak and from the record
 * counters. Real frames run only in the ad veil test, which needs the scene on the director.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "battle/GameScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

class GameSceneResultTest : public battletest::BattleWorldTest {
  protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        setUpStrikeWorld();
        // One living enemy with none queued keeps the battle open. A test that wants a victory
        // sets this count to 0, which is enough for the next result check.
        level.enemiesOnFieldNum = 1;
        level.enemiesToAddNum = 0;
        scene = battletest::makeEmptyScene();
        ASSERT_TRUE(scene);
        heroFighter = VavareraraRodida::createRoleWithConfig(scene.get(), false, "book_fist", "role_soldier",
                                                             1, TeamIdPlayer, false, true);
        // The hero is both listed among the fighters and named as the main role, since the scene
        // is filled by hand here.
        scene->PlayersArray.pushBack(heroFighter);
        scene->mainRolePlayer = heroFighter;
    }
    void TearDown() override {
        scene = nullptr;
        BattleWorldTest::TearDown();
    }
    // A counter not written yet is a null value, which is not integral, so it reads as 0 instead
    // of failing the test.
    Json::Int64 counter(const char* key) {
        const Json::Value& value = player()->getRecordData()[key];
        return value.isIntegral() ? value.asInt64() : 0;
    }

    eng::RefPtr<GameScene> scene;
    VavareraraRodida* heroFighter = nullptr;
};

TEST_F(GameSceneResultTest, TheTimeLimitWinsOrLosesWithEnemiesAlive) {
    for (bool winIfTimeOver : {true, false}) {
        SCOPED_TRACE(winIfTimeOver);
        // The first pass ends the battle, so its flags and result are cleared before the second
        // pass can be judged on its own.
        scene->battleOver = scene->BeginReward = false;
        level.battleResult = 0;
        level.timeLimit = 60;
        level.winIfTimeOver = winIfTimeOver;
        scene->battleTime = 59.9f;
        scene->checkBattleResultForNormalMode(0);
        EXPECT_FALSE(scene->battleOver);
        // The limit is inclusive: 59.9 of 60 seconds leaves the battle open, exactly 60 ends it.
        scene->battleTime = 60;
        scene->checkBattleResultForNormalMode(0);
        EXPECT_TRUE(scene->battleOver);
        EXPECT_TRUE(scene->getBeginReward());
        EXPECT_EQ(level.battleResult, winIfTimeOver ? 1 : 2);
    }
}

// The hero emptied by a blow that was not its last is not dead yet (its hurt reaction only
// marks it to die), but the battle is lost at once, before the last enemy's fall counts.
TEST_F(GameSceneResultTest, ADefeatInTheSameStepAsTheLastKillComesFirst) {
    player()->curWinningStreak = 3;
    heroFighter->setCurHP(0);
    ASSERT_FALSE(heroFighter->getDead());
    // Now both endings are due in the same check, an empty hero and an empty field, so the result
    // shows which one is looked at first.
    level.enemiesOnFieldNum = 0;
    scene->checkBattleResultForNormalMode(0);
    EXPECT_EQ(level.battleResult, 2);  // the victory was refused
    EXPECT_EQ(player()->curWinningStreak, 0);
}

TEST_F(GameSceneResultTest, AHeroStillStandingWithHealthLeftIsNotLost) {
    heroFighter->setCurHP(1);
    scene->checkBattleResultForNormalMode(0);
    EXPECT_FALSE(scene->battleOver);
    level.enemiesOnFieldNum = 0;
    scene->checkBattleResultForNormalMode(0);
    EXPECT_EQ(level.battleResult, 1);
}

TEST_F(GameSceneResultTest, AWinRaisesTheStreakAndItsRecordOnlyWhenHigher) {
    // The streak goes from 1 to 2, below the recorded 5, so the record must stay.
    player()->getRecordData()["RD16"] = 5;
    player()->curWinningStreak = 1;
    level.enemiesOnFieldNum = 0;
    scene->checkBattleResultForNormalMode(0);
    EXPECT_EQ(level.battleResult, 1);
    EXPECT_EQ(player()->curWinningStreak, 2);
    EXPECT_EQ(counter("RD16"), 5);

    // The won battle is taken up again so that it can be won a second time. This time the streak
    // goes from 9 to 10 and passes the recorded 5.
    scene->continueGame();
    player()->curWinningStreak = 9;
    scene->battleWin();
    EXPECT_EQ(counter("RD16"), 10);
}

TEST_F(GameSceneResultTest, HandOversAddTheBattleToTheStatistics) {
    // The clock is recorded in whole seconds, cut and not rounded: 12.7 adds 12.
    scene->battleTime = 12.7f;
    scene->killedEnemyCount = 3;
    scene->showBattleLoseView();
    EXPECT_EQ(counter("RD01"), 12);
    EXPECT_EQ(counter("RD03"), 1);
    EXPECT_EQ(counter("RD06"), 3);
    EXPECT_FALSE(scene->m_bLeavingBattle);  // the defeat view may continue the battle

    // A continued battle adds its full clock again at its next end.
    scene->TaskScene = true;
    // The clock and the kill count were not reset in between, so the second hand-over adds 12 and
    // 3 again, giving 24 and 6.
    scene->showBattleWinView();
    EXPECT_EQ(counter("RD01"), 24);
    EXPECT_EQ(counter("RD02"), 1);
    EXPECT_EQ(counter("RD04"), 1);
    EXPECT_EQ(counter("RD05"), 1);
    EXPECT_EQ(counter("RD06"), 6);
    EXPECT_TRUE(scene->m_bLeavingBattle);
}

TEST_F(GameSceneResultTest, ATrialVictoryChangesNoStatistics) {
    level.isTrial = true;
    scene->battleTime = 30;
    scene->showBattleWinView();
    EXPECT_EQ(counter("RD01"), 0);
    EXPECT_EQ(counter("RD02"), 0);
    EXPECT_TRUE(scene->m_bLeavingBattle);
}

TEST_F(GameSceneResultTest, ContinuingRevivesTheHeroOrGivesBackTime) {
    level.timeLimit = 60;
    scene->battleTime = 60;
    level.elapsedBattleTime = 60;
    scene->battleLose();
    scene->pauseScene(false, false);
    scene->addExtraBattleTime();
    EXPECT_FALSE(scene->battleOver);
    EXPECT_FALSE(scene->getBeginReward());
    EXPECT_FALSE(scene->isPaused);
    // The hero was not dead, so time is given back: 60 - 19.98 leaves the clock at 40.02, below
    // the limit of 60.
    EXPECT_NEAR(scene->battleTime, 60 - 60 * 0.333, 1e-3);
    scene->checkBattleResultForNormalMode(0);
    EXPECT_FALSE(scene->battleOver);  // the limit is some seconds away again

    heroFighter->setCurHP(0);
    heroFighter->setDead(true);
    scene->battleLose();
    // This loss came from the hero's death, so continuing raises him with half of his full health
    // instead of turning the clock back.
    scene->reviveTheMainRole();
    EXPECT_FALSE(heroFighter->getDead());
    EXPECT_FLOAT_EQ(heroFighter->curHP, heroFighter->getMaxHP() / 2);
    EXPECT_FALSE(scene->battleOver);
}

TEST_F(GameSceneResultTest, TheAdLoadingVeilPausesTheBattleAndLeavesItPaused) {
    eng::Scene* holder = eng::Scene::create();
    // The veil works by timed steps, which advance only while the battle hangs under the scene the
    // director is running.
    holder->addChild(scene.get());
    eng::Director::getInstance()->replaceScene(holder);
    runFrames(1);
    scene->showAdLoadingBar();
    EXPECT_TRUE(scene->isPaused);
    EXPECT_EQ(heroFighter->getTimeScale(), 0);
    ASSERT_NE(scene->getChildByName("ad"), nullptr);
    // 80 frames are about 1.33 s, past the 1.1 s that both waits take together.
    runFrames(80);  // the ad is asked for after 0.6 s, the veil goes 0.5 s later
    EXPECT_EQ(scene->getChildByName("ad"), nullptr);
    EXPECT_TRUE(scene->isPaused) << "the ad facade never reports back";
    // The holder is swapped out, with one frame to carry it out, before TearDown lets go of the
    // battle.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    runFrames(1);
}

}  // namespace
