// The strength of the enemies on levels without a difficulty: a trial, a duel and a group
// fight take the first difficulty's power at their place in the campaign, so their soldiers
// hurt the hero; practice, the tutorial and PvP get none; no enemy's level falls below 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataTestSupport.h"
#include "data/BattleRoleInfo.h"
#include "engine/base/Log.h"

using datatest::parse;

namespace {

// Builds levels from short JSON texts over the sample configuration, with the player's place in
// the campaign pinned, so that the expected powers can be worked out from the player's own power
// tables.
class SpecialLevelStrengthTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
        player()->curGameRound = 1;
        player()->curBattleLevelIndex = 0;
        player()->levelsPerGameRound = 10;
    }
    std::unique_ptr<BattleLevelInfo> levelOf(const std::string& text) {
        auto level = std::make_unique<BattleLevelInfo>();
        Json::Value record = parse(text);
        level->updateWithConstJsonData(record);
        return level;
    }
    // Row 0 of both tables is the first difficulty. The power rises by one step per place, so at
    // place 6 it is the base plus six steps.
    float firstDifficultyPower(int order) {
        return player()->battlePowerBase[0] + player()->battlePowerStep[0] * static_cast<float>(order);
    }
};

TEST_F(SpecialLevelStrengthTest, LevelsWithoutADifficultyFightWithTheFirstDifficultysPower) {
    struct Case {
        const char* what;
        const char* extra;  // keys added to a level at place 6
        int heroLevel;      // the hero level the level expects
        bool powered;
        int enemyLevel;
    };
    const Case cases[] = {
        {"trial", R"("isTrial": true)", 4, true, 4},
        {"duel", R"("battleMode": "duel", "spawnEnemyMode": "duel")", 4, true, 4},
        {"group fight", R"("battleMode": "groupFight", "spawnEnemyMode": "duelFightTeam")", 4, true, 4},
        {"practice", R"("battleMode": "practice")", 4, false, 4},
        {"tutorial", R"("tutorialPackId": "tutorialPack1")", 1, false, 1},
        {"pvp", R"("battleMode": "pk")", 4, false, 4},
    };
    // With a power of zero the powered and unpowered cases would expect the same number, and the
    // comparison below could not tell them apart.
    ASSERT_GT(firstDifficultyPower(6), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = levelOf(eng::formatString(
            R"({"id": "t", "diffLevel": 0, "isSpecial": true, "battleOrder": 6, "expectedMainRoleLevel": %d,
                "soldierConfigJson": [{"roleId": "role_soldier_0001", "number": 2, "hpAtkScale": 20}], %s})",
            c.heroLevel, c.extra));
        EXPECT_FLOAT_EQ(level->battlePower, c.powered ? firstDifficultyPower(6) : 0.0f);
        EXPECT_FLOAT_EQ(level->enemyBattlePower, level->battlePower);
        if (level->battleMode == "pk") continue;  // the opponent comes with its own record
        level->startBattle();
        ASSERT_EQ(level->rolesToAdd.size(), 2u);
        for (auto& role : level->rolesToAdd) {
            EXPECT_EQ(role->level, c.enemyLevel);
            if (c.powered) {
                // The level's power is shared between its two soldiers, and a soldier's share is
                // health times attack, hence the half. The tolerance covers the rounding of two
                // floats multiplied.
                EXPECT_NEAR(role->hpOverride * role->atkOverride, firstDifficultyPower(6) / 2, 1e-2f);
            } else {
                EXPECT_FLOAT_EQ(role->atkOverride, 0) << "the least blow there is";
            }
        }
    }
}

// Here the enemy level climbs by 10 for each difficulty above the first: 4, 14 and 24 for an
// expected hero level of 4. Carried down to difficulty 0, the same rule would give -6, so the
// levels of the previous test can't simply follow it.
TEST_F(SpecialLevelStrengthTest, LevelsWithADifficultyKeepTheirOwnRowAndLevel) {
    struct Case {
        int difficulty;
        int enemyLevel;
    };
    for (const Case& c : {Case{1, 4}, Case{2, 14}, Case{3, 24}}) {
        auto level = levelOf(eng::formatString(
            R"({"id": "t", "diffLevel": %d, "isSpecial": true, "battleOrder": 6, "expectedMainRoleLevel": 4,
                "soldierConfigJson": [{"roleId": "role_soldier_0001", "number": 1}]})",
            c.difficulty));
        // Difficulties count from 1 and table rows from 0, so difficulty 3 reads row 2. A case
        // with difficulty 0 must not be added here: the cast would turn -1 into a huge index.
        const auto row = static_cast<std::size_t>(c.difficulty - 1);
        EXPECT_FLOAT_EQ(level->battlePower, player()->battlePowerBase[row] + player()->battlePowerStep[row] * 6);
        level->startBattle();
        ASSERT_EQ(level->rolesToAdd.size(), 1u);
        EXPECT_EQ(level->rolesToAdd[0]->level, c.enemyLevel) << c.difficulty;
    }
}

}  // namespace
