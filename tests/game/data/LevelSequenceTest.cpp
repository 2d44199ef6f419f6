/*
 * Checks how the player record picks battles: it loads a level as the current one, lays out a
 * round's sequence, steps through that sequence on wins and losses, opens chests by stars, and
 * continues a lost fight. The sample configuration is set before the player is made, and tests
 * then change fields of the level records directly to set up a situation. Tests that need a fight
 * go through startScene, which loads the level, builds a scene around a hero and links that scene
 * to the player. The continue checks read the level, the scene and the hero together, so they
 * depend on that link.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "data/TutorialInfo.h"
#include "fighter/VavareraraRodida.h"
#include "battle/GameScene.h"

namespace {

class LevelSequenceTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
    }
    void TearDown() override {
        // The player's link goes first, then the fixture's reference, so that the player is not
        // left pointing at a scene that has been given up while the base fixture tears down.
        player()->curGameScene = nullptr;
        scene = nullptr;
        DataTest::TearDown();
    }
    BattleLevelInfo* level(const std::string& id) { return player()->getOneBattleLevelInfo(id); }
    // A running battle with a hero, as far as a continue needs one.
    VavareraraRodida* startScene(const std::string& levelId) {
        player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, "");
        scene = eng::RefPtr<GameScene>(new GameScene());
        // The RefPtr holds its own reference, so this drops the one left by new and makes the
        // fixture the scene's owner.
        scene->release();
        hero = VavareraraRodida::createPlayerForData("role_main_0001", 1);
        // The scene receives a plain pointer while the fixture's member keeps the hero referenced.
        // A second startScene replaces that member, so a pointer returned by an earlier call must
        // not be used after it.
        scene->hero = hero.get();
        player()->curGameScene = scene.get();
        return hero.get();
    }
    eng::RefPtr<GameScene> scene;
    eng::RefPtr<VavareraraRodida> hero;
};

TEST_F(LevelSequenceTest, ChoosingALevelResetsItAndPreparesOnlySpecialOnes) {
    PlayerInfo* p = player();
    EXPECT_EQ(p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_9999", ""), nullptr);
    EXPECT_EQ(p->curBattleLevelInfo, nullptr);

    BattleLevelInfo* normal = level("mapLevel_0001");
    // Both fields get the values of a used-up, decided battle, so the checks below can tell a real
    // reset from defaults: the load has to bring 0 continues back to 2 and result 2 back to 0.
    normal->continueTimesLeft = 0;
    normal->battleResult = 2;
    EXPECT_EQ(p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "data"), normal);
    EXPECT_EQ(p->curBattleLevelInfo, normal);
    EXPECT_EQ(normal->continueTimesLeft, 2);
    EXPECT_EQ(normal->battleResult, 0);
    EXPECT_EQ(normal->specialModeData, "") << "not special: no special-mode data";

    BattleLevelInfo* tutorial =
        p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001", "x");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->specialModeData, "x");
    EXPECT_EQ(p->curTutorialPackId, "tutorialPack1");
    // Emptied by hand so that a rebuild by restartBattle would show as a non-empty id. With the
    // tutorial marked finished the id has to stay empty.
    p->curTutorialPackId.clear();
    tutorial->hasFinishedTutorial = true;
    p->restartBattle();
    EXPECT_EQ(p->curTutorialPackId, "") << "a finished tutorial is not built again";
    // The mode data was "x" from the load above; nextBattle prepares the same record with empty
    // data, which is how the fresh preparation becomes visible.
    p->nextBattle();
    EXPECT_EQ(tutorial->specialModeData, "") << "the next battle prepares it afresh";
}

TEST_F(LevelSequenceTest, RoundOneSequenceIsOrderedLevelsThenTheUnorderedOnes) {
    PlayerInfo* p = player();
    // An order of 0 marks a level as unordered. Two levels are given it here, so the last two
    // places of the sequence are known to be theirs.
    level("mapLevel_0005")->battleOrder = 0;
    level("mapLevel_0008")->battleOrder = 0;
    // The arguments are the round and the place to start from, as the next two checks show: round
    // 1, place 4.
    p->generateNewBattleLevelInfoArrayWithArg(1, 4);
    EXPECT_EQ(p->curGameRound, 1);
    EXPECT_EQ(p->curBattleLevelIndex, 4);
    int nonSpecial = 0;
    for (const auto& [id, info] : p->totalBattleLevelInfoMap)
        nonSpecial += !info->isSpecial;
    EXPECT_EQ(p->levelsPerGameRound, nonSpecial);
    ASSERT_EQ(p->battleLevelSequence.size(), static_cast<std::size_t>(nonSpecial));
    // The last two places belong to the unordered levels. The loop stops one short of them,
    // because comparing the last ordered level with an order of 0 would fail.
    const std::size_t orderedCount = p->battleLevelSequence.size() - 2;
    for (std::size_t i = 0; i + 1 < orderedCount; ++i)
        EXPECT_LE(p->battleLevelSequence[i]->battleOrder, p->battleLevelSequence[i + 1]->battleOrder) << i;
    // The unordered levels may come in either order, so they are compared as a set. The same level
    // placed twice would also fail, as the set would then hold one id.
    std::set<std::string> tail = {p->battleLevelSequence[orderedCount]->id,
                                  p->battleLevelSequence.back()->id};
    EXPECT_EQ(tail, (std::set<std::string>{"mapLevel_0005", "mapLevel_0008"}));
    for (const BattleLevelInfo* info : p->battleLevelSequence)
        EXPECT_EQ(info, level(info->id)) << "round 1 plays the table's own records";

    // Makes the current level differ from the one at place 4. The restart then has to go by
    // curBattleLevelIndex and not by the level last loaded.
    p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
    p->restartBattle();
    EXPECT_EQ(p->curBattleLevelInfo, p->battleLevelSequence[4]) << "a retry plays the sequence's place";
    // Place 500 is past the end of the sequence, so restartBattle has nothing to look up there and
    // replays the current level, which is still the one from place 4.
    p->curBattleLevelIndex = 500;
    p->restartBattle();
    EXPECT_EQ(p->curBattleLevelInfo, p->battleLevelSequence[4]) << "outside the sequence: stays";
}

TEST_F(LevelSequenceTest, LaterRoundsRepeatTheLastOrderedLevelWithShuffledBosses) {
    PlayerInfo* p = player();
    level("mapLevel_0012")->battleOrder = 999;  // a base level comes last
    // Round 1 is built first because it supplies what round 2 is measured against: the bosses, the
    // id of the last level and the length.
    p->generateNewBattleLevelInfoArrayWithArg(1, 0);
    // A multiset ignores the order, which the shuffle changes, but keeps how often a boss occurs,
    // which the shuffle must not change.
    std::multiset<std::string> bosses;
    for (const BattleLevelInfo* info : p->battleLevelSequence)
        bosses.insert(info->bossId);
    const std::string lastId = p->battleLevelSequence.back()->id;
    const std::size_t count = p->battleLevelSequence.size();

    p->curBattleLevelInfo = p->battleLevelSequence[0];
    p->generateNewBattleLevelInfoArrayWithArg(2, 1);
    ASSERT_EQ(p->battleLevelSequence.size(), count);
    std::multiset<std::string> newBosses;
    for (const BattleLevelInfo* info : p->battleLevelSequence) {
        EXPECT_EQ(info->id, lastId);
        // Later rounds repeat one level with different bosses, so the places need separate
        // records; sharing the table's record would let one boss overwrite another.
        EXPECT_NE(info, level(lastId)) << "records of the sequence's own";
        newBosses.insert(info->bossId);
    }
    EXPECT_EQ(newBosses, bosses);
    EXPECT_EQ(p->battleLevelSequence[0]->coinReward, level(lastId)->coinReward)
        << "read from its configuration";

    // Rebuilding again while one of those records is played keeps it alive.
    BattleLevelInfo* playing = p->battleLevelSequence[1];
    p->curBattleLevelInfo = playing;
    p->generateNewBattleLevelInfoArrayWithArg(3, 0);
    // Reading and resetting the record after the rebuild touches memory that would be gone if the
    // old sequence had held the last reference to the level being played.
    EXPECT_EQ(playing->id, lastId);
    playing->resetData();

    // A difficulty variant names no configuration entry: its copies keep their defaults.
    level("mapLevel_0012")->battleOrder = 1;
    // Swaps the orders so that the variant now closes round 1 and is the level round 2 repeats.
    // The copies are filled from the configuration by id, and with no entry under this id they
    // keep an empty one.
    level("mapLevel_0012_3")->battleOrder = 999;
    p->generateNewBattleLevelInfoArrayWithArg(2, 0);
    EXPECT_EQ(p->battleLevelSequence[0]->id, "");
}

TEST_F(LevelSequenceTest, ThreeLossesStepBackInTheSequence) {
    // A third loss goes back two places: 5 becomes 3. Below zero it borrows from the round before:
    // place 1 of round 2 with 20 levels gives 1 - 2 + 20 = 19 in round 1. In rounds 0 and 1 there
    // is nothing to borrow, so the place stops at 0. With one level per round, 0 - 2 + 1 = -1 is
    // also raised to 0.
    struct Case {
        int place, round, perRound, expectPlace, expectRound;
    } cases[] = {{5, 2, 10, 3, 2},
                 {1, 1, 10, 0, 1},
                 {1, 2, 20, 19, 1},
                 {0, 0, 10, 0, 0},  // a new player's round has nothing before it
                 {0, 2, 1, 0, 1}};  // a short round never gives a negative place
    PlayerInfo* p = player();
    for (const Case& c : cases) {
        // Losses count on non-special levels, so an ordinary one has to be current before
        // battleLose is called.
        p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
        p->curBattleLevelIndex = c.place;
        p->curGameRound = c.round;
        p->levelsPerGameRound = c.perRound;
        p->battleLoseTime = 0;
        p->battleLose();
        p->battleLose();
        EXPECT_EQ(p->battleLoseTime, 2);
        EXPECT_EQ(p->curBattleLevelIndex, c.place) << "two losses change nothing yet";
        p->battleLose();
        EXPECT_EQ(p->battleLoseTime, 0);
        EXPECT_EQ(p->curBattleLevelIndex, c.expectPlace) << c.place << " " << c.round;
        EXPECT_EQ(p->curGameRound, c.expectRound) << c.place << " " << c.round;
        // The test does not save here itself: the step back has to be written by battleLose.
        EXPECT_EQ(savedDocument()["curBattleLevelIndex"].asInt(), c.expectPlace) << "saved";
    }
    p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0006", "");
    // Four losses and not three: if they counted, the third would reset the counter to 0 and the
    // fourth would leave it at 1, whereas three would end at 0 either way.
    for (int i = 0; i < 4; ++i)
        p->battleLose();
    EXPECT_EQ(p->battleLoseTime, 0) << "special levels never count";
}

TEST_F(LevelSequenceTest, WinsOpenTheNamedLevelsAndMoveOn) {
    PlayerInfo* p = player();
    p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
    p->battleWin();
    EXPECT_TRUE(p->getBattleMapUnlockValue("mapLevel_0001_2"));
    // The win records the harder variant among the custom unlocks, which are kept apart from those
    // the player's level brings.
    EXPECT_EQ(p->featureUnlockedCustomDataMap["mapLevel_0001_2"], 1);

    // With a round length of 0 there is no next place, so the index stays at 0, yet the call still
    // has to recount the stars.
    p->levelsPerGameRound = 0;  // no sequence yet
    p->curBattleLevelIndex = 0;
    level("mapLevel_0001")->winTimes = 1;
    p->loadNextBattleLevel();
    EXPECT_EQ(p->curBattleLevelIndex, 0);
    EXPECT_EQ(p->curTotalStarNum, 1) << "the chests and stars were refreshed";

    // Three places are 0, 1 and 2. Two calls reach the last one, and a third must not run past the
    // end.
    p->levelsPerGameRound = 3;
    p->loadNextBattleLevel();
    p->loadNextBattleLevel();
    EXPECT_EQ(p->curBattleLevelIndex, 2);
    p->loadNextBattleLevel();
    EXPECT_EQ(p->curBattleLevelIndex, 2) << "the last place stays";
}

TEST_F(LevelSequenceTest, StarsOpenChestsAndOpenedChestsStayOpened) {
    PlayerInfo* p = player();
    p->generateNewBattleLevelInfoArray();
    ASSERT_FALSE(p->chestInfoArray.empty());
    // The comparison is asked with the later chest first: it may not sort before its predecessor.
    // Equal chests pass too, as a strict ordering answers false for them.
    for (std::size_t i = 0; i + 1 < p->chestInfoArray.size(); ++i)
        EXPECT_FALSE(PlayerInfo::chestInfoComp(p->chestInfoArray[i + 1], p->chestInfoArray[i]));
    // Two of these four wins give a star: mapLevel_0001 and its second difficulty. The trial level
    // and the tutorial with difficulty 0 add none.
    level("mapLevel_0001")->winTimes = 1;
    level("mapLevel_0001_2")->winTimes = 1;
    level("mapLevel_0002")->isTrial = true;
    level("mapLevel_0002")->winTimes = 1;
    level("mapLevel_tutorial_0001")->winTimes = 1;  // difficulty 0
    EXPECT_EQ(p->getCurTotalStarNum(), 2);

    GameItemInfo* three = nullptr;
    for (GameItemInfo* chest : p->chestInfoArray)
        if (chest->requiredStarNum == 3) three = chest;
    ASSERT_NE(three, nullptr);
    // Status 0 is closed, 1 can be opened and 2 has been opened. Two stars leave the three-star
    // chest at 0, and the win at the third difficulty raises it to 1.
    p->updateAllChestStatus();
    EXPECT_EQ(three->itemStatus, 0);
    level("mapLevel_0001_3")->winTimes = 1;
    p->updateAllChestStatus();
    EXPECT_EQ(three->itemStatus, 1);
    EXPECT_FALSE(p->earnChestReward(three).empty());
    EXPECT_EQ(three->itemStatus, 2);
    // The stars still suffice, so a plain recount would set the chest back to 1 and let its reward
    // be taken again; status 2 has to survive the update.
    p->updateAllChestStatus();
    EXPECT_EQ(three->itemStatus, 2);
}

TEST_F(LevelSequenceTest, TimedOutBattleContinuesTwiceWithExtraTime) {
    startScene("mapLevel_0003");
    BattleLevelInfo* timed = player()->curBattleLevelInfo;
    timed->timeLimit = 60;
    timed->winIfTimeOver = false;
    // One second short of the limit with a living hero: there is no loss to continue from, and the
    // refused attempt must not use up one of the two continues.
    timed->elapsedBattleTime = 59;
    EXPECT_FALSE(player()->checkIfCanContinueGame()) << "alive and not yet out of time";
    EXPECT_FALSE(player()->continueGameIfPossible());
    EXPECT_EQ(timed->continueTimesLeft, 2);
    for (int i = 0; i < 2; ++i) {
        // Puts the battle back at its limit, because the continue before moved it away from there.
        // A continue takes 0.333 of the limit off the elapsed time: 60 - 19.98 = 40.02 seconds.
        timed->elapsedBattleTime = 60;
        ASSERT_TRUE(player()->checkIfCanContinueGame()) << i;
        ASSERT_TRUE(player()->continueGameIfPossible()) << i;
        EXPECT_NEAR(timed->elapsedBattleTime, 60 - 60 * 0.333, 1e-4);
    }
    timed->elapsedBattleTime = 60;
    EXPECT_FALSE(player()->checkIfCanContinueGame());
    EXPECT_FALSE(player()->continueGameIfPossible());
    EXPECT_FLOAT_EQ(player()->getExtraBattleTimeValue(), static_cast<float>(60 * 0.333));

    // Gives the continues back, so that the refusal below can come from winIfTimeOver and not from
    // a spent counter.
    timed->continueTimesLeft = 2;
    timed->winIfTimeOver = true;
    EXPECT_FALSE(player()->checkIfCanContinueGame()) << "a time-out that wins is no loss";
}

TEST_F(LevelSequenceTest, DeadHeroIsRevivedAtHalfHealthButNeverInPk) {
    VavareraraRodida* fighter = startScene("mapLevel_0001");
    // Death is both zero health and a flag; a revive has to undo the two together, or the hero
    // would be alive without health or healthy but dead.
    fighter->setCurHP(0);
    fighter->setDead(true);
    ASSERT_TRUE(player()->checkIfCanContinueGame());
    ASSERT_TRUE(player()->continueGameIfPossible());
    EXPECT_FALSE(fighter->getDead());
    EXPECT_FLOAT_EQ(fighter->getCurHP(), fighter->getMaxHP() / 2);
    EXPECT_EQ(player()->curBattleLevelInfo->continueTimesLeft, 1);

    startScene("pkLevel_0001");
    // The hero is dead and the level freshly loaded, the same state that allowed a continue above,
    // so the PvP level is what makes the difference.
    hero->setDead(true);
    EXPECT_FALSE(player()->checkIfCanContinueGame());

    player()->curGameScene = nullptr;
    // Loading gives the level its two continues again, which leaves the absent scene as the reason
    // for the refusal.
    player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
    EXPECT_FALSE(player()->checkIfCanContinueGame()) << "no battle running";
    EXPECT_FALSE(player()->continueGameIfPossible());
}

TEST_F(LevelSequenceTest, LookupsByDifficultyAndCosts) {
    PlayerInfo* p = player();
    // Difficulty 1 is the plain id; higher ones append an underscore and the number.
    EXPECT_EQ(PlayerInfo::getOneBattleLevelIdWithDiffLevel("mapLevel_0004", 1), "mapLevel_0004");
    EXPECT_EQ(PlayerInfo::getOneBattleLevelIdWithDiffLevel("mapLevel_0004", 3), "mapLevel_0004_3");
    EXPECT_EQ(p->getOneBattleLevelInfoWithDiffLevel("mapLevel_0004", 2), level("mapLevel_0004_2"));
    // This level has no second difficulty in the table, so the built id finds nothing and the
    // lookup gives null.
    EXPECT_EQ(p->getOneBattleLevelInfoWithDiffLevel("mapLevel_0006", 2), nullptr);
    BattleLevelInfo* first =
        p->getOneBattleLevelInfoForMainRoleLevel(level("mapLevel_0002")->expectedMainRoleLevel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->diffLevel, 1);
    EXPECT_EQ(p->getOneBattleLevelInfoForMainRoleLevel(-7), nullptr);

    p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
    // The price is one gold plus one for each full ten of the order: 35 gives 3 + 1 = 4, 9.9 gives
    // 0 + 1 = 1, and 10 is the first to cost 2.
    for (auto [order, cost] : {std::pair{35.0f, 4}, {0.0f, 1}, {9.9f, 1}, {10.0f, 2}}) {
        p->curBattleLevelInfo->battleOrder = order;
        EXPECT_EQ(p->getContinueGameGoldCost(), cost) << order;
    }
}

}  // namespace
