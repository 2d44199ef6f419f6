// Every battle mode of the sample configuration played from its start to the save: the
// hero fights by itself. In the victories it takes no damage, so the fighters' own blows
// decide the fight; scripted blows, applied as the frame step applies hits, stage the
// defeats and finish a fight that would otherwise run for minutes.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleBattleSupport.h"

namespace {

using battletest::SampleBattleTest;

// A maintainer adding checks should keep expectSaveHoldsTheRecord() last: it relaunches the game,
// which drops the fixture's reference to the stage and replaces its scene, so `s` must not be read
// after it.
TEST_F(SampleBattleTest, AnOrdinaryLevelIsWonOnceEveryQueuedSoldierHasFallen) {
    BattleLevelInfo* level = enter("mapLevel_0001");
    ASSERT_NE(level, nullptr);
    const int coins = player()->getCoin();
    const std::int64_t exp = player()->curExp;
    battletest::SampleStage* s = show();
    // The scripts skip a missing hero without complaint, so without this check the battle would
    // idle through its whole time limit before failing.
    ASSERT_NE(s->mainRolePlayer, nullptr);
    const int queued = static_cast<int>(level->rolesToAdd.size());
    // The sum is compared because some of the queue may already be on the field: show() runs two
    // frames before it returns.
    EXPECT_EQ(level->enemiesToAddNum + level->enemiesOnFieldNum, queued);
    // The scripted blows set in after 150 seconds, which leaves 90 of the 240 for them: at one
    // blow each 1.5 seconds, room for about 60.
    ASSERT_TRUE(playUntilHandOver(240, unharmedHero()));
    EXPECT_TRUE(s->winViewShown);
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_EQ(s->killedEnemyCount, queued);
    // enemiesOf() counts by team and not by health, so the fallen still count here; the check also
    // holds the stage to keeping their bodies in PlayersArray.
    EXPECT_EQ(enemiesOf(s), queued);
    EXPECT_EQ(level->getEnemiesToAddNum(), 0);
    // The reward, with its drops (coins among them) granted on top.
    EXPECT_GE(player()->getCoin(), coins + level->getCoinReward());
    EXPECT_EQ(player()->curExp, exp + level->getExpReward());
    EXPECT_EQ(counter("RD02"), 1);
    EXPECT_EQ(counter("RD06"), queued);
    EXPECT_GT(counter("RD01"), 0);
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, TimedLevelsSendOneSoldierAtATimeUntilTheQueueIsDone) {
    BattleLevelInfo* level = enter("mapLevel_0002");
    ASSERT_NE(level, nullptr);
    battletest::SampleStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr);
    const int queued = static_cast<int>(level->rolesToAdd.size());
    // Kept in a variable so that the frames run by hand below can use it. Called with time 0, it
    // locks the hero's health and strikes no blow, since 0 is below the fallback of 150.
    auto unharmed = unharmedHero();
    unharmed(0);
    runFrames(1);
    EXPECT_EQ(enemiesOf(s), level->maxEnemyNum) << "one each step while fewer than the most are alive";
    // The clock runs slower while a knock-out slow motion lasts.
    for (int i = 0; i < 60 * 60 && s->battleTime < level->spawnEnemyInterval + 0.1f; ++i) {
        unharmed(0);
        runFrames(1);
    }
    // At least, not exactly: a soldier felled by the hero in the meantime makes room for another,
    // and the fallen stay in the count.
    EXPECT_GE(enemiesOf(s), level->maxEnemyNum + 1) << "and one more each interval";
    // A fresh script, because playUntilHandOver() counts its time from 0 again: the fallback comes
    // 150 seconds after this point, not after the start of the battle.
    ASSERT_TRUE(playUntilHandOver(300, unharmedHero()));
    EXPECT_TRUE(s->winViewShown);
    EXPECT_EQ(enemiesOf(s), queued);
    EXPECT_EQ(s->killedEnemyCount, queued);
    EXPECT_EQ(counter("RD02"), 1);
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, ABossLevelSendsItsBossOnceTheSoldiersHaveFallen) {
    BattleLevelInfo* level = enter("mapLevel_0004");
    ASSERT_NE(level, nullptr);
    battletest::SampleStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr);
    EXPECT_FLOAT_EQ(s->mainRolePlayer->getPositionX(), 200);
    // The boss is not part of rolesToAdd, so the kills expected below are this number plus one.
    const int queued = static_cast<int>(level->rolesToAdd.size());
    ASSERT_TRUE(playUntilHandOver(300, unharmedHero()));
    EXPECT_TRUE(s->winViewShown);
    EXPECT_TRUE(level->bossAdded);
    EXPECT_EQ(level->getEnemiesToAddNum(), 0);
    // Counts the bosses that have fallen; one that never came or still stands would leave the sum
    // at 0.
    int bosses = 0;
    for (VavareraraRodida* fighter : s->PlayersArray)
        bosses += fighter->getisBoss() && fighter->curHP <= 0;
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(s->killedEnemyCount, queued + 1);
    EXPECT_EQ(counter("RD06"), queued + 1);
    expectSaveHoldsTheRecord();
}

// Nobody takes damage: only the clock can end these battles.
TEST_F(SampleBattleTest, TheClockEndsATimedBattleWonOrLostByTheLevel) {
    struct Case {
        const char* levelId;
        float limit;
        bool won;
    } cases[] = {{"mapLevel_0003", 90, false}, {"mapLevel_0008", 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelId);
        BattleLevelInfo* level = enter(c.levelId);
        ASSERT_NE(level, nullptr);
        // Read anew for each case, since the record carries over: each pass ends by relaunching
        // from the save, so the second level starts with the first one's loss already counted.
        const Json::Int64 wins = counter("RD02");
        const Json::Int64 losses = counter("RD03");
        battletest::SampleStage* s = show();
        // The limit is generous because the battle's clock can run slower than the frames: 200
        // seconds of play for the 90 second level, 140 for the 60 second one. The health is locked
        // before each frame, so fighters who join later are covered too.
        ASSERT_TRUE(playUntilHandOver(2 * c.limit + 20, [s](float) {
            for (VavareraraRodida* fighter : s->PlayersArray)
                fighter->hpLocked = true;
        }));
        EXPECT_EQ(s->winViewShown, c.won);
        EXPECT_EQ(s->loseViewShown, !c.won);
        EXPECT_EQ(level->battleResult, c.won ? 1 : 2);
        EXPECT_GT(s->mainRolePlayer->curHP, 0) << "the hero still stands";
        // The tolerance of 0.05 is three frames of 1/60 second.
        EXPECT_NEAR(s->battleTime, c.limit, 0.05f);
        EXPECT_EQ(counter("RD02"), wins + (c.won ? 1 : 0));
        EXPECT_EQ(counter("RD03"), losses + (c.won ? 0 : 1));
        // The lost first case leaves 1 in the save, so the 0 expected of the second case shows
        // that a win clears the count.
        EXPECT_EQ(player()->battleLoseTime, c.won ? 0 : 1);
        expectSaveHoldsTheRecord();
    }
}

TEST_F(SampleBattleTest, ADuelBringsEachSideOneAfterAnother) {
    BattleLevelInfo* level = enter("mapLevel_0006");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->enemyRoleIdArray.size(), 2u);
    // Must come before show(), which already brings the first fighter on stage. Two picks make a
    // side of two, hence the halved health checked below.
    level->setSelfRolesSkillBookIdArrayForDuelMode({"whole_book_0001", "whole_book_0001"});
    const int coins = player()->getCoin();
    battletest::SampleStage* s = show();
    VavareraraRodida* first = s->mainRolePlayer;
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getPositionX(), GM::MainRoleStartPosX);
    // A fighter made from the same book and role just to read its undivided health; it is not
    // added to the stage.
    eng::RefPtr<VavareraraRodida> whole =
        VavareraraRodida::createMainRole(s, "whole_book_0001", "role_main_0001");
    ASSERT_NE(whole, nullptr);
    EXPECT_FLOAT_EQ(first->getMaxHP(), whole->getMaxHP() / 2) << "health shared by the side";
    EXPECT_FLOAT_EQ(first->curHP, first->getMaxHP());
    EXPECT_FALSE(first->keepBodyAfterDeath);
    EXPECT_EQ(level->enemiesOnFieldNum, 1);
    // The duel has no difficulty of its own: its enemy comes at the hero's expected level.
    for (VavareraraRodida* fighter : s->PlayersArray)
        if (fighter->teamId == 2) {
            EXPECT_EQ(fighter->getLevel(), level->expectedMainRoleLevel);
        }
    // The level also queues four soldiers, whom a duel never sends: counted, they would
    // keep the duel from ever being won.
    EXPECT_EQ(level->rolesToAdd.size(), 4u);
    EXPECT_EQ(level->enemiesToAddNum, 1) << "the duel enemy still to come";
    // The first enemy fells the first hero; the second hero comes and wins the duel.
    bool felled = false;
    auto unharmed = unharmedHero();
    ASSERT_TRUE(playUntilHandOver(300, [&](float t) {
        if (!felled) {
            first->hpLocked = true;
            if (t > 3 && !s->BossAppearInterval && first->curTarget) {
                // The lock set on the frames before would keep the blow from hurting, so it is
                // lifted first. The blow then deals the hero's current health plus 1.
                first->hpLocked = false;
                finishingBlow(first->curTarget, first);
                felled = true;
            }
            return;
        }
        // Until the second hero has taken over, mainRolePlayer may still be the fallen first one,
        // so the script waits. From the fall on, `first` is only compared and not read through, as
        // its body is not kept. The time passed on still counts from the start of the battle.
        if (s->mainRolePlayer != first) unharmed(t);
    }));
    EXPECT_TRUE(s->winViewShown);
    ASSERT_NE(s->mainRolePlayer, first);
    EXPECT_TRUE(s->mainRolePlayer->keepBodyAfterDeath) << "the side's last fighter";
    EXPECT_EQ(level->usedSelfRoleNum, 2);
    EXPECT_EQ(level->usedEnemyRoleNum, 2);
    EXPECT_EQ(s->killedEnemyCount, 2);
    EXPECT_GE(player()->getCoin(), coins + level->getCoinReward());
    EXPECT_EQ(player()->battleLoseTime, 0);
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, AGroupFightBringsTheHerosSideInTurnAndTheEnemiesInWaves) {
    BattleLevelInfo* level = enter("mapLevel_0007");
    ASSERT_NE(level, nullptr);
    level->spawnEnemyMode = "duelFightTeam";  // the sample's group fight spawns as "normal"
    level->setSelfRolesSkillBookIdArrayForDuelMode({"whole_book_0001", "whole_book_0001", "whole_book_0001"});
    battletest::SampleStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr);
    // Three fighters are picked, yet just one has been used at the start.
    EXPECT_EQ(level->usedSelfRoleNum, 1);
    const int queued = static_cast<int>(level->rolesToAdd.size());
    ASSERT_TRUE(playUntilHandOver(300, unharmedHero()));
    EXPECT_TRUE(s->winViewShown);
    EXPECT_EQ(s->killedEnemyCount, queued);
    EXPECT_EQ(counter("RD02"), 1);
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, TheSampleGroupFightsHeroFightsBesideFellowsOfThePickedStyle) {
    BattleLevelInfo* level = enter("mapLevel_0007");
    ASSERT_NE(level, nullptr);
    level->setSelfFellowsSkillBookIdArray({"whole_book_0002"});
    battletest::SampleStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr) << "the hero comes without a duel pick";
    const std::vector<VavareraraRodida*> fellows = s->getFellowsArrayForMainRole();
    // One pick serves two fellows, so their number does not follow the number of picks. Asserting
    // it also keeps the loop below from passing on an empty list.
    ASSERT_EQ(fellows.size(), 2u);
    for (VavareraraRodida* fellow : fellows) {
        ASSERT_NE(fellow->theSkillBookInfo, nullptr);
        EXPECT_EQ(fellow->theSkillBookInfo->constId, "whole_book_0002");
    }
}

TEST_F(SampleBattleTest, APvpWinPaysThePvpRewardScaledByTheOpponent) {
    const std::string opponent = R"({"curExp": 0, "name": "rival", "id": "p2",
        "usingSkillBookConstId": "whole_book_0001", "skillBookInfoMap": {"whole_book_0001": {"curLevel": 1}},
        "skinInfo": {}, "usingWeaponConstId": ""})";
    BattleLevelInfo* level = enter("pkLevel_0001", opponent);
    ASSERT_NE(level, nullptr);
    // Set before show(), because the hero created there takes its full health from this value and
    // not from its level.
    player()->pkMaxHp = 150;
    player()->pkHp = 150;
    const int coins = player()->getCoin();
    const std::int64_t exp = player()->curExp;
    battletest::SampleStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr);
    EXPECT_FLOAT_EQ(s->mainRolePlayer->getMaxHP(), player()->pkMaxHp);
    ASSERT_NE(level->pkRoleInfo, nullptr);
    ASSERT_TRUE(playUntilHandOver(240, unharmedHero()));
    EXPECT_TRUE(s->winViewShown);
    EXPECT_EQ(s->killedEnemyCount, 1);
    EXPECT_EQ(player()->pkWinTimes, 1);
    // Uses the experience from before the fight, as curExp already holds the reward by now and
    // could give a higher level.
    const int playerLevel = PlayerInfo::levelForExp(exp);
    // Three levels above the opponent gives 1 - 0.15 = 0.85. The factor bottoms out at 0.5 from
    // ten levels above, and tops out at 1.2 from four levels below.
    const float factor =
        std::clamp(1 - 0.05f * static_cast<float>(playerLevel - level->pkRoleInfo->level), 0.5f, 1.2f);
    const int need = static_cast<int>(gm()->getLevelUpExpNeededForRoleLevel(playerLevel + 1));
    // The tenth is an integer division made before the scaling, and the product is cut to an
    // integer: a need of 1509 gives 150, times 0.85 gives 127. A need of 900 gives at most 108
    // even at the highest factor, and the reward never drops below 100.
    EXPECT_EQ(player()->curExp,
              exp + std::max(100, static_cast<int>(factor * static_cast<float>(need / 10))));
    EXPECT_GE(player()->getCoin(), coins + player()->pkCoinReward);
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, ATrialVictoryShowsItsViewAndEarnsNothing) {
    BattleLevelInfo* level = enter("mapLevel_0010");
    ASSERT_NE(level, nullptr);
    const RecordSnapshot before = snapshot();
    battletest::SampleStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr);
    ASSERT_TRUE(playUntilHandOver(300, unharmedHero()));
    EXPECT_TRUE(s->winViewShown);
    EXPECT_TRUE(s->m_bLeavingBattle);
    // The view is looked up on the running scene, not on the stage. The cast gives null both when
    // no child has that name and when it is of another class.
    auto* view = dynamic_cast<BattleWinView*>(
        eng::Director::getInstance()->getRunningScene()->getChildByName("winView"));
    ASSERT_NE(view, nullptr) << "the trial's view leads back to the hub";
    EXPECT_EQ(view->getTrialSkillBookId(), level->mainRoleUseSkillBookId);
    EXPECT_EQ(player()->getCoin(), before.coins);
    EXPECT_EQ(player()->curExp, before.exp);
    for (const char* key : {"RD01", "RD02", "RD05", "RD06"})
        EXPECT_EQ(counter(key), jsonread::getInt64(before.record, key)) << key;
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, APracticeLevelIsWonAgainstAPassiveOpponentAndKeepsThePlace) {
    BattleLevelInfo* level = enter("mapLevel_0009");
    ASSERT_NE(level, nullptr);
    const auto place = std::make_pair(player()->curGameRound, player()->curBattleLevelIndex);
    battletest::SampleStage* s = show();
    EXPECT_TRUE(gm()->m_bRoleAIPaused);
    // A shorter fallback than elsewhere: the scripted blows begin after 30 seconds.
    ASSERT_TRUE(playUntilHandOver(240, unharmedHero(30)));
    // The pause is a flag of gm(), not of the stage, so the test clears it itself before going on
    // to the relaunch.
    gm()->m_bRoleAIPaused = false;
    EXPECT_TRUE(s->winViewShown);
    EXPECT_EQ(s->mainRolePlayer->curHP, s->mainRolePlayer->getMaxHP()) << "the opponent never struck";
    EXPECT_EQ(std::make_pair(player()->curGameRound, player()->curBattleLevelIndex), place);
    expectSaveHoldsTheRecord();
}

TEST_F(SampleBattleTest, TheHeroFallingInTheStepOfTheLastKillLosesTheBattle) {
    BattleLevelInfo* level = enter("mapLevel_0001");
    ASSERT_NE(level, nullptr);
    // Starts above 0 so that the reset by the defeat can be seen.
    player()->curWinningStreak = 2;
    battletest::SampleStage* s = show();
    VavareraraRodida* hero = s->mainRolePlayer;
    ASSERT_NE(hero, nullptr);
    auto unharmed = unharmedHero();
    bool traded = false;
    ASSERT_TRUE(playUntilHandOver(300, [&](float t) {
        const bool lastOne = level->enemiesToAddNum == 0 && level->enemiesOnFieldNum == 1;
        if (!lastOne) {
            unharmed(t);
            return;
        }
        // Waits for a step with no queued hits, so that no other blow mixes with the two struck
        // here, and strikes them just once.
        if (traded || s->BossAppearInterval || s->hitsPending) return;
        hero->hpLocked = false;
        VavareraraRodida* last = nullptr;
        for (VavareraraRodida* fighter : s->PlayersArray)
            if (fighter->teamId != TeamIdPlayer && fighter->curHP > 0 && !fighter->fleeCounted)
                last = fighter;
        // Inside a lambda a failed ASSERT leaves only the lambda, not the test; `traded` then
        // stays false for the check after the battle.
        ASSERT_NE(last, nullptr);
        // Both blows land before the step's result check.
        finishingBlow(hero, last);
        // The last enemy has just been felled, but finishingBlow() checks the health of the target
        // alone, so it can still strike back.
        finishingBlow(last, hero);
        traded = true;
    }));
    EXPECT_TRUE(traded);
    EXPECT_TRUE(s->loseViewShown);
    EXPECT_FALSE(s->winViewShown);
    EXPECT_EQ(level->battleResult, 2);
    EXPECT_EQ(level->enemiesOnFieldNum, 0) << "the last enemy fell too";
    EXPECT_EQ(player()->curWinningStreak, 0);
    EXPECT_EQ(player()->battleLoseTime, 1);
    EXPECT_EQ(counter("RD02"), 0);
    EXPECT_EQ(counter("RD03"), 1);
    expectSaveHoldsTheRecord();
}

}  // namespace
