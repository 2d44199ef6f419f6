/*
 * Checks the table of battle levels that a player builds from the sample configuration: the harder
 * variants derived from a base level, the power figures, and the progress laid over them from a
 * save. The configuration has to be in place before the player is made, so a test that edits it
 * makes the player again. Levels are looked up by id and changed in place, and later calls on the
 * player or the level see those changes. The remaining tests prepare a level for battle and
 * compare its counters, difficulty factor and reward lists with worked values.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"

using datatest::parse;

namespace {

class BattleLevelTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
    }
    // A missing level is reported as a failure but still returned as null, so the test goes on.
    // Tests that expect a level to be absent ask the player directly instead.
    BattleLevelInfo* level(const std::string& id) {
        BattleLevelInfo* found = player()->getOneBattleLevelInfo(id);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
};

TEST_F(BattleLevelTest, BaseLevelsGetTheirVariantsChainedByTheirUnlocks) {
    BattleLevelInfo* base = level("mapLevel_0001");
    BattleLevelInfo* hard = level("mapLevel_0001_2");
    BattleLevelInfo* hardest = level("mapLevel_0001_3");
    ASSERT_TRUE(base && hard && hardest);
    // A variant's id is added at the end of the list, behind the levels the base unlocks itself.
    // The chain runs from base to _2 to _3, and the last one keeps only the onward link to
    // mapLevel_0002.
    EXPECT_EQ(base->unlockBattleLevelIdArray.back(), "mapLevel_0001_2");
    EXPECT_EQ(hard->unlockBattleLevelIdArray.back(), "mapLevel_0001_3");
    EXPECT_EQ(hardest->unlockBattleLevelIdArray, std::vector<std::string>{"mapLevel_0002"})
        << "nothing harder";
    EXPECT_EQ(hard->diffLevel, 2);
    // Order and coin reward are copied from the base unchanged; only the power climbs with each
    // variant.
    EXPECT_FLOAT_EQ(hard->battleOrder, base->battleOrder);
    EXPECT_EQ(hard->coinReward, base->coinReward);
    EXPECT_GT(hardest->battlePower, hard->battlePower);
    EXPECT_GT(hard->battlePower, base->battlePower);

    BattleLevelInfo* tutorialBase = level("mapLevel_tutorial_0001");
    EXPECT_EQ(tutorialBase->tutorialPackId, "tutorialPack1");
    EXPECT_EQ(player()->getOneBattleLevelInfo("mapLevel_tutorial_0001_2"), nullptr)
        << "difficulty 0 gets no variants";
    EXPECT_EQ(player()->getOneBattleLevelInfo("mapLevel_0006_2"), nullptr);
    EXPECT_FLOAT_EQ(level("pkLevel_0001")->battlePower, 0);
}

TEST_F(BattleLevelTest, VariantsKeepRewardsAndEnemiesButNotTheTutorialAndAnAuthoredVariantWins) {
    // This is a copy of the level table. The edits reach the game only through setConfig and a
    // newly made player, whose level table is built from them.
    Json::Value levels = datatest::sampleConfig(5);
    levels["mapLevel_0003"]["tutorialPackId"] = "tutorialPack2";
    levels["mapLevel_0003"]["spawnEnemyMode"] = "";
    levels["mapLevel_0003"]["spawnEnemyPos"] = "";
    setConfig(5, levels);
    makePlayer();
    EXPECT_EQ(level("mapLevel_0003")->tutorialPackId, "tutorialPack2");
    EXPECT_EQ(level("mapLevel_0003_2")->tutorialPackId, "");
    // The boss is carried over to a generated variant, whereas the tutorial pack above stays with
    // the base level.
    EXPECT_EQ(level("mapLevel_0003_3")->bossId, level("mapLevel_0003")->bossId);
    EXPECT_EQ(level("mapLevel_0003")->spawnEnemyMode, "normal");
    EXPECT_EQ(level("mapLevel_0003")->spawnEnemyPos, "random");
    // The hand-made variant has its own difficulty factor; the made one copies the base's.
    const float authored = levels["mapLevel_0002_2"]["diffFac"].asFloat();
    // If the two factors were equal, the checks below could not tell the authored variant from a
    // generated one.
    ASSERT_NE(authored, level("mapLevel_0002")->diffFac);
    EXPECT_FLOAT_EQ(level("mapLevel_0002_2")->diffFac, authored) << "authored by hand, not generated";
    EXPECT_FLOAT_EQ(level("mapLevel_0002_3")->diffFac, level("mapLevel_0002")->diffFac);
    // Enemy power is the level's own power times its own factor, so an authored factor carries
    // through to the enemies.
    EXPECT_FLOAT_EQ(level("mapLevel_0002_2")->enemyBattlePower, level("mapLevel_0002_2")->battlePower * authored);
}

TEST_F(BattleLevelTest, AReloadedConfigurationKeepsTheMadeVariantsAndTheirProgress) {
    BattleLevelInfo* hard = level("mapLevel_0001_2");
    BattleLevelInfo* hardest = level("mapLevel_0001_3");
    ASSERT_TRUE(hard && hardest);
    // These values live only in the level objects. Building the table a second time must leave
    // them alone, or a reload would wipe the player's progress.
    hard->winTimes = 3;
    hard->hasEarnedUnlockReward = true;
    hardest->hasFinishedTutorial = true;
    player()->initBattleLevelInfoData();
    // Addresses are compared, not contents: the reload keeps the same object, so pointers taken
    // before it still refer to the level in the table.
    EXPECT_EQ(level("mapLevel_0001_2"), hard) << "the table held it already";
    EXPECT_EQ(level("mapLevel_0001_3"), hardest);
    EXPECT_EQ(hard->winTimes, 3);
    EXPECT_TRUE(hard->hasEarnedUnlockReward);
    EXPECT_TRUE(hardest->hasFinishedTutorial);
    EXPECT_FLOAT_EQ(level("mapLevel_0002_2")->diffFac, datatest::sampleConfig(5)["mapLevel_0002_2"]["diffFac"].asFloat())
        << "the authored variant stays too";
}

TEST_F(BattleLevelTest, BattlePowerTablesAndTheLevelsPlaceInTheCampaign) {
    PlayerInfo* p = player();
    const float base1 = p->getBattlePowerWithArgs("role_main_0001", 1, 1, "");
    const float top1 = p->getBattlePowerWithArgs("role_main_0001", 40, 8, "");
    EXPECT_FLOAT_EQ(p->battlePowerBase[0], base1);
    // Power is laid out on a straight line from the weakest to the strongest state of the role,
    // divided into 49 equal steps.
    EXPECT_FLOAT_EQ(p->battlePowerStep[0], (top1 - base1) / 49);
    BattleLevelInfo* four = level("mapLevel_0004");
    // The level sits four steps above the base. With a base of 100 and a step of 10, for example,
    // that would be 140.
    EXPECT_FLOAT_EQ(four->battlePower, p->battlePowerBase[0] + p->battlePowerStep[0] * 4);
    // role_main_0001: hp 100 + 10 per level, attack 1 + 0.05 per level; a weapon multiplies.
    EXPECT_FLOAT_EQ(base1, 100.0f);
    const Json::Value& staff = gm()->getGameItemConstInfo("item_staff_0005");
    const float withStaff = p->getBattlePowerWithArgs("role_main_0001", 1, 1, "item_staff_0005");
    // The staff's two factors are added to 1 before multiplying, not applied one after the other:
    // 0.2 and 0.1 would give 130, not 132.
    EXPECT_FLOAT_EQ(withStaff,
                    100.0f * (1 + staff["basicAtkFactor"].asFloat() + staff["bonusAtkFactor"].asFloat()));
}

TEST_F(BattleLevelTest, SavedHalfRestoresOnlyItsFiveValues) {
    BattleLevelInfo* one = level("mapLevel_0001");
    one->name = "changed";
    Json::Value saved =
        parse(R"({"id": "mapLevel_0001", "winTimes": 4, "mainRoleUseSkillBookId": "whole_book_0003",
        "hasFinishedTutorial": true, "hasEarnedUnlockReward": true})");
    one->updateWithJsonData(saved);
    EXPECT_EQ(one->name, "changed") << "the configuration half is not read again";
    // Writing the level out gives back exactly the keys of the save, so no configuration value
    // leaks into it.
    EXPECT_EQ(one->getJsonData(), saved);
    // The level's stored record is updated along with its fields.
    EXPECT_EQ(one->jsonData["winTimes"].asInt(), 4);

    // This level belongs to no table, so the test deletes it itself. Keys absent from the save
    // leave the defaults of a new level in place.
    auto* unknown = new BattleLevelInfo();
    Json::Value other = parse(R"({"id": "mapLevel_9999", "winTimes": 1})");
    unknown->updateWithJsonData(other);
    EXPECT_EQ(unknown->spawnEnemyMode, "normal");
    EXPECT_EQ(unknown->winTimes, 1);
    delete unknown;
}

TEST_F(BattleLevelTest, DuelPreparationAndCounts) {
    BattleLevelInfo* duel = level("mapLevel_0006");
    duel->enemyRoleNum = 4;  // more than its three candidates
    duel->generateNewLevelInfoForSpecialMode("");
    // Four enemies are asked for but only three candidates exist, so the draw stops at three
    // instead of repeating one.
    EXPECT_EQ(duel->enemyRoleIdArray.size(), duel->enemyRoleCandidateArray.size());
    duel->setSelfRolesSkillBookIdArrayForDuelMode({"whole_book_0001", "whole_book_0002", "whole_book_0003"});
    duel->usedSelfRoleNum = 1;
    // Argument 1 asks for the player's side, three books less one used; argument 2 asks for the
    // enemy's, three roles less one used.
    EXPECT_EQ(duel->getAvailableRoleNumForDuel(1), 2);
    duel->usedEnemyRoleNum = 1;
    EXPECT_EQ(duel->getAvailableRoleNumForDuel(2), 2);
    const auto books = duel->getEnemyRolesSkillBookIdArrayForDuelMode();
    ASSERT_EQ(books.size(), 3u);
    // A search that may match only at position 0 is a prefix test; which book each enemy gets is
    // left open.
    for (const std::string& book : books)
        EXPECT_EQ(book.rfind("whole_book_", 0), 0u) << book;

    BattleLevelInfo* trial = level("mapLevel_0010");
    trial->generateNewLevelInfoForSpecialMode("");
    EXPECT_EQ(trial->mainRoleUseSkillBookId.rfind("whole_book_", 0), 0u);
    // The book drawn for a trial is also noted with the player, so preparing the level changes the
    // player's state too.
    EXPECT_EQ(player()->trialUsedBookIdMap.count(trial->mainRoleUseSkillBookId), 1u);
}

TEST_F(BattleLevelTest, DifficultyFactorFollowsTheGapToThePlayerLevel) {
    BattleLevelInfo* one = level("mapLevel_0001");
    PlayerInfo* p = player();
    struct Case {
        int playerLevel, enemyLevel;
        float factor;
    };
    // The cases fit 1 + 0.05 * (enemy level - player level), held between 0 and 2. A gap of -10
    // gives 0.5 and +20 gives 2; +39 would give 2.95 and is cut to 2, and -25 would give -0.25 and
    // is raised to 0.
    const Case cases[] = {{11, 1, 0.5f}, {1, 21, 2.0f}, {1, 40, 2.0f}, {30, 5, 0.0f}, {5, 5, 1.0f}};
    for (const Case& c : cases) {
        // The player's level is derived from experience, so it is set through the total that level
        // needs.
        p->curExp = PlayerInfo::totalExpForLevel(c.playerLevel);
        // Boss and soldiers stay at level 1, which leaves enemyRoleLevel as the one enemy level
        // that varies.
        one->bossLevel = one->soldierLevel = 1;
        one->enemyRoleLevel = c.enemyLevel;
        EXPECT_FLOAT_EQ(one->getDifficultyLevel(), c.factor);
    }
}

TEST_F(BattleLevelTest, ResetPreparesTheNextBattle) {
    PlayerInfo* p = player();
    // These are the player's own limits. A reset copies them into the counters for the coming
    // battle, unless the level brings its own number, as mapLevel_0012 does with 3 throwing
    // weapons instead of 5.
    p->maxFellowNum = 2;
    p->maxThrowingWeaponNum = 5;
    BattleLevelInfo* twelve = level("mapLevel_0012");
    twelve->battleResult = 2;
    twelve->bossAdded = true;
    twelve->resetData();
    EXPECT_EQ(twelve->battleResult, 0);
    EXPECT_FALSE(twelve->bossAdded);
    EXPECT_EQ(twelve->continueTimesLeft, 2);
    EXPECT_EQ(p->curBattleFellowNum, 2);
    EXPECT_EQ(p->curBattleThrowingWeaponNum, 3) << "the level's own throwing weapons";
    level("mapLevel_0001")->resetData();
    EXPECT_EQ(p->curBattleThrowingWeaponNum, 5);
}

TEST_F(BattleLevelTest, RewardListsAndHintsNarrowToWhatCanStillBeGiven) {
    PlayerInfo* p = player();
    BattleLevelInfo* one = level("mapLevel_0001");
    ASSERT_EQ(one->normalWinRewardItems.size(), 2u);
    EXPECT_FLOAT_EQ(one->normalWinRewardItems[0]->prob, 20.5f);
    p->updateAllBattleLevelsRewardItemHintInfo();
    ASSERT_TRUE(one->rewardHintItem);
    EXPECT_EQ(one->rewardHintItem->id, "item_dao_0005");
    // Owning both items takes the list from two entries to the coins alone. Lists and hints are
    // read again after the update, as it may have replaced their entries.
    p->addOneRealGameItemWithItemId("item_color_0005");
    p->addOneRealGameItemWithItemId("item_dao_0005");
    p->updateAllBattleLevelsRewardItemHintInfo();
    ASSERT_EQ(one->normalWinRewardItems.size(), 1u);
    EXPECT_EQ(one->normalWinRewardItems[0]->id, "item_coin_0001") << "money stays for ever";
    ASSERT_TRUE(one->rewardHintItem);
    EXPECT_EQ(one->rewardHintItem->id, "item_coin_0001") << "the hint falls back on a reward of the level";
    ASSERT_TRUE(level("mapLevel_0004")->unlockRewardItem);
    EXPECT_EQ(level("mapLevel_0004")->unlockRewardItem->id, "item_skill_book_boxing");
}

}  // namespace
