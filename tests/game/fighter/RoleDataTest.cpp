/*
 * Checks how a fighter built from a role record gets its numbers from its level, and what reaching
 * zero health does to it. The fixture writes a small role table and loads it, and the tests then
 * build fighters by role id and level and read their fields. Levels count from 1, so the growth
 * values of a record are applied level minus one times.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <sstream>

#include "data/PlayerInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

class RoleDataTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeConfig("res/roleConfig.json", parseJson(R"({
            "role_a": {"skillBookConstId": "whole_book_0001", "roleName": "a_name", "hp": 100, "hpGrowth": 10,
                "roleAtkFactor": 1.5, "roleAtkFactorGrowth": 0.1, "attackCD": 1.0, "attackCDGrowth": -0.3,
                "skillPrecision": 0.8, "skillPrecisionGrowth": 0.1, "useCounterSkillProb": 0.3,
                "useCounterSkillProbGrowth": 0.05, "roleScale": 1.25, "roleAttachmentArray": ["hat"]},
            "role_plain": {"roleName": "plain"}})"));
        // The load has to follow the write above, because the fighters of the tests are built from
        // the loaded table.
        GM::GameManager::sharedManager()->loadConstData(2);
        GM::GameManager::sharedManager()->initPlayerInfo(nullptr);
    }
    eng::RefPtr<VavareraraRodida> fighter(const std::string& role, int level) {
        return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createPlayerForData(role, level));
    }
};

TEST_F(RoleDataTest, RoleDataIsScaledByLevel) {
    auto one = fighter("role_a", 1);
    EXPECT_FLOAT_EQ(one->getMaxHP(), 100);
    EXPECT_FLOAT_EQ(one->curHP, 100);
    EXPECT_FLOAT_EQ(one->getCDTime(), 1.0f);
    EXPECT_FLOAT_EQ(one->attackFactor, 1.5f);
    EXPECT_FLOAT_EQ(one->scale, 0.8f * 1.25f);
    EXPECT_EQ(one->roleName, "a_name");
    EXPECT_EQ(one->roleSkillBookConstId, "whole_book_0001");
    EXPECT_EQ(one->roleAttachments, std::vector<std::string>{"hat"});

    // Level 5 applies four growth steps: health 100 + 4 * 10 = 140, attack factor 1.5 + 4 * 0.1 =
    // 1.9. The cooldown would reach 1.0 - 1.2 = -0.2 and the precision 0.8 + 0.4 = 1.2, so these
    // two show the limits.
    auto five = fighter("role_a", 5);
    EXPECT_FLOAT_EQ(five->getMaxHP(), 140);
    EXPECT_FLOAT_EQ(five->getCDTime(), 0) << "negative growth stops at 0";
    EXPECT_FLOAT_EQ(five->attackFactor, 1.9f);
    EXPECT_FLOAT_EQ(five->skillPrecision, 1) << "never above 1";
    EXPECT_FLOAT_EQ(five->useCounterSkillProb, 0.5f);
    EXPECT_EQ(five->getLevel(), 5);
}

TEST_F(RoleDataTest, MissingKeysKeepTheDefaults) {
    auto plain = fighter("role_plain", 7);
    EXPECT_FLOAT_EQ(plain->getMaxHP(), 5);
    EXPECT_FLOAT_EQ(plain->attackFactor, 1);
    EXPECT_FLOAT_EQ(plain->skillPrecision, 1);
    // A role id without a record still yields a usable fighter with the default values, not null.
    auto nobody = fighter("role_nowhere", 3);
    ASSERT_TRUE(nobody);
    EXPECT_FLOAT_EQ(nobody->getMaxHP(), 5);
    EXPECT_FLOAT_EQ(nobody->scale, 0.8f);
}

// The role record of the test has no stamina keys. Level 1 gives 120 and level 10 gives 138, which
// is 2 for each of the nine steps, and a fifth of the maximum comes back as regeneration.
TEST_F(RoleDataTest, StaminaComesFromTheRoleRecordAtTheFightersLevel) {
    auto ten = fighter("role_a", 10);
    ASSERT_TRUE(ten->theRoleInfo);
    EXPECT_EQ(ten->theRoleInfo->level, 10);
    EXPECT_FLOAT_EQ(ten->theRoleInfo->maxStamina, 138);
    EXPECT_FLOAT_EQ(ten->theRoleInfo->stamina, 138);
    EXPECT_FLOAT_EQ(ten->theRoleInfo->staminaRegen, 138.0f / 5);
    EXPECT_FLOAT_EQ(ten->getMaxStaminaForLevel(1), 120);
    EXPECT_FLOAT_EQ(ten->getMaxStaminaForLevel(10), 138);
}

TEST_F(RoleDataTest, HealthAfterALevelRiseAddsTheGrowthToTheCurrentBase) {
    auto hero = fighter("role_a", 3);
    EXPECT_FLOAT_EQ(hero->baseHP, 120);
    hero->setLevel(4);
    EXPECT_FLOAT_EQ(hero->getMaxHP(), 120) << "setting the level does not rescale";
    // The base of 120 already holds two growth steps from level 3. The update adds the three steps
    // of level 4 on top, giving 120 + 30 = 150, where a fighter created at level 4 would get 130.
    hero->updateDataForLevel();
    EXPECT_FLOAT_EQ(hero->getMaxHP(), 150);
    EXPECT_FLOAT_EQ(hero->curHP, 150);
}

TEST_F(RoleDataTest, DeathSoundPlaysOnce) {
    auto soldier = fighter("role_a", 1);
    soldier->setCurHP(0);
    soldier->setCurHP(-5);
    EXPECT_FALSE(soldier->deathSoundPending);
    EXPECT_FLOAT_EQ(soldier->curHP, -5) << "health is stored as given";
    auto other = fighter("role_a", 1);
    EXPECT_NE(other->roleInstanceName, soldier->roleInstanceName);
}

TEST_F(RoleDataTest, ZeroHealthMarksTheKillOnlyForFightersOutsideTheHerosSide) {
    struct Case {
        bool mainRole;
        int team;
        bool stillUncounted;
    };
    for (const Case& c :
         {Case{false, 2, false}, Case{false, 0, false}, Case{true, 2, true}, Case{false, 1, true}}) {
        auto role = fighter("role_a", 1);
        role->isMainRole = c.mainRole;
        role->teamId = c.team;
        role->setCurHP(0);
        // The second call checks that a repeated zero leaves the mark as the first one set it.
        role->setCurHP(0);
        EXPECT_EQ(role->killNotCounted, c.stillUncounted) << "main " << c.mainRole << " team " << c.team;
    }
}

}  // namespace
