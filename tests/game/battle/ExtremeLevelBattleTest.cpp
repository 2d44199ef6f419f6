// Battle levels whose counts and levels are the largest and smallest a configuration can
// hold: each one starts and plays hundreds of frames with a bounded number of fighters
// and items, and its record is named in the log.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "SampleBattleSupport.h"
#include "data/BattleLevelLimits.h"

namespace {

using battletest::SampleBattleTest;
namespace limits = levellimits;

// Gives each case a level derived from the sample record mapLevel_0001, so a case states just the
// fields it pushes to a limit and the rest stays playable.
class ExtremeLevelBattleTest : public SampleBattleTest {
  protected:
    // One id serves every case: addLevel replaces the record and the level that the case before it
    // left under this id.
    static constexpr const char* kLevelId = "mapLevel_extreme";

    // The first sample level with the case's changes, under a level id of its own, in the
    // configuration and the player's table of levels, as a launch would read it.
    void addLevel(const std::function<void(Json::Value&)>& change) {
        // This must be a copy, not a reference: the change would otherwise alter the sample record
        // that later cases start from.
        Json::Value record = gm()->m_battleLevelConfigDoc["mapLevel_0001"];
        record["id"] = kLevelId;
        change(record);
        gm()->m_battleLevelConfigDoc[kLevelId] = record;
        auto* level = new BattleLevelInfo();
        level->updateWithConstJsonData(record);
        PlayerInfo* p = player();
        // The current level may be the very one deleted on the next line, so the player lets go of
        // it first. On the first call the map has no level under this id; the lookup then gives a
        // null pointer, which delete ignores.
        p->curBattleLevelInfo = nullptr;
        delete p->totalBattleLevelInfoMap[kLevelId];
        p->totalBattleLevelInfoMap[kLevelId] = level;
    }
    // Builds the smallest soldier entry, a role and its number. Fields such as "amount" or "level"
    // stay absent unless the case adds them.
    static Json::Value entry(const char* roleId, Json::Value number) {
        Json::Value e(Json::objectValue);
        e["roleId"] = roleId;
        e["number"] = number;
        return e;
    }
};

// Each case runs a whole cycle: add the level, enter it, show the stage, check the bounded values,
// play, then leave the scene. The changes aim at arithmetic that would overflow or at totals that
// would grow without end.
TEST_F(ExtremeLevelBattleTest, ABattleOfAnyCountsAndLevelsStartsAndPlaysWithBoundedFighters) {
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> change;
    } cases[] = {
        {"largest soldier numbers",
         [](Json::Value& r) {
             for (Json::Value& e : r["soldierConfigJson"]) e["number"] = INT_MAX;
         }},
        {"largest amount",
         [](Json::Value& r) {
             Json::Value e = entry("role_soldier_random", 0);
             // 1e30 fits a double but no built-in integer type, so it cannot simply be cast to a
             // count.
             e["amount"] = 1e30;
             r["soldierConfigJson"].append(e);
         }},
        {"largest waves of largest groups",
         [](Json::Value& r) {
             // The number of the group and the numbers inside it are all INT_MAX. One product of
             // the two is already about 4.6e18, far past 32 bits.
             Json::Value group(Json::objectValue);
             group["number"] = INT_MAX;
             group["groupRolesConfig"].append(entry("role_soldier_random", INT_MAX));
             group["groupRolesConfig"].append(entry("role_soldier_elite_random", INT_MAX));
             r["soldierConfigJson"] = Json::Value(Json::arrayValue);
             r["soldierConfigJson"].append(group);
         }},
        {"thousands of entries",
         [](Json::Value& r) {
             r["soldierConfigJson"] = Json::Value(Json::arrayValue);
             // No single number is near an integer's limit here, yet 3000 entries of 100 ask for
             // 300000 soldiers, so the total has to be bounded as well as each entry.
             for (int i = 0; i < 3000; ++i) r["soldierConfigJson"].append(entry("role_soldier_random", 100));
         }},
        {"largest field, fellows, throws and extra spawns",
         [](Json::Value& r) {
             // With both values at INT_MAX, adding the variance to the number in 32 bits would
             // overflow.
             r["maxEnemyNum"] = INT_MAX;
             r["maxEnemyNumVariance"] = INT_MAX;
             r["totalFriendSoldierNum"] = INT_MAX;
             r["mainRoleThrowingWeaponNum"] = INT_MAX;
             r["totalSoldierNum"] = INT_MAX;
             r["totalSoldierWithThrowingWeaponNum"] = INT_MAX;
             r["spawnMultiSoldierTimes"] = INT_MAX;
             for (Json::Value& e : r["soldierConfigJson"]) {
                 e["number"] = INT_MAX;
                 e["throwingWeaponNum"] = INT_MAX;
             }
         }},
        {"lowest levels",
         [](Json::Value& r) {
             // INT_MIN cannot be negated in an int, and subtracting anything positive from it
             // overflows.
             r["expectedMainRoleLevel"] = INT_MIN;
             r["soldierLevel"] = INT_MIN;
             r["bossLevel"] = INT_MIN;
             r["enemyRoleLevel"] = INT_MIN;
             for (Json::Value& e : r["soldierConfigJson"]) e["level"] = INT_MIN;
         }},
        {"highest levels with a boss",
         [](Json::Value& r) {
             // An INT_MAX level together with a difference of 3 overflows if the two are added as
             // ints.
             r["expectedMainRoleLevel"] = INT_MAX;
             r["diffLevel"] = 3;
             r["soldierLevel"] = INT_MAX;
             r["bossLevel"] = INT_MAX;
             r["bossId"] = "role_soldier_elite_0001";
             for (Json::Value& e : r["soldierConfigJson"]) {
                 e["level"] = INT_MAX;
                 e["number"] = INT_MAX;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addLevel(c.change);
        BattleLevelInfo* level = enter(kLevelId);
        ASSERT_NE(level, nullptr);
        battletest::SampleStage* s = show();
        ASSERT_NE(s->mainRolePlayer, nullptr);
        // These bounds are read from the level before any frame is played, so a failure here
        // points at how the record was read and not at the battle.
        EXPECT_LE(level->rolesToAdd.size(), static_cast<std::size_t>(limits::kMaxSoldiersPerLevel));
        EXPECT_LE(level->enemiesToAddNum, limits::kMaxSoldiersPerLevel);
        EXPECT_LE(level->totalFriendSoldierNum, limits::kMaxFellows);
        EXPECT_LE(player()->curBattleThrowingWeaponNum, limits::kMaxThrows);
        for (const auto& role : level->rolesToAdd) {
            EXPECT_GE(role->level, limits::kMinRoleLevel);
            EXPECT_LE(role->level, limits::kMaxRoleLevel);
            EXPECT_LE(role->throwingWeaponNum, limits::kMaxThrows);
        }
        // One hero, the fellows, the soldiers of the level, and one more place for a boss.
        const std::size_t mostFighters = 1 + limits::kMaxFellows + limits::kMaxSoldiersPerLevel + 1;
        auto unharmed = unharmedHero();
        // Plays at most 300 frames; a battle that shows its win or lose view ends the loop sooner.
        // The assertions inside stop at the first bad frame instead of repeating the failure for
        // every later one.
        for (int frame = 0; frame < 300 && !s->winViewShown && !s->loseViewShown; ++frame) {
            unharmed(static_cast<float>(frame) * kFrame);
            runFrames(1);
            ASSERT_LE(s->PlayersArray.size(), mostFighters) << "frame " << frame;
            ASSERT_LE(s->gameItems.size(), 4 * mostFighters) << "frame " << frame;
            for (VavareraraRodida* fighter : s->PlayersArray) {
                // Extreme levels can turn a computed value into infinity or NaN, which would then
                // spread through later sums.
                ASSERT_TRUE(std::isfinite(fighter->curHP)) << "frame " << frame;
                ASSERT_TRUE(std::isfinite(fighter->getPositionX())) << "frame " << frame;
            }
        }
        // The fixture's pointer is cleared before the scene is replaced, so it cannot outlive the
        // stage. The two frames let the switch happen before the next addLevel deletes the level
        // this battle was using.
        stage = nullptr;
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
    }
}

// The expected text holds the level id, the field, the configured value (INT_MAX, written
// 2147483647) and the bound, so a designer can find the record from the log alone.
TEST_F(ExtremeLevelBattleTest, ACountOverItsBoundIsLoggedWithTheLevelAndTheBound) {
    struct Case {
        const char* field;
        std::int32_t bound;
    } cases[] = {{"totalFriendSoldierNum", limits::kMaxFellows},
                 {"maxEnemyNum", limits::kMaxEnemiesOnField},
                 {"mainRoleThrowingWeaponNum", limits::kMaxThrows},
                 {"spawnMultiSoldierTimes", limits::kMaxMultiSpawns},
                 {"enemyRoleNum", limits::kMaxDuelRoles}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        addLevel([&](Json::Value& r) { r[c.field] = INT_MAX; });
        ASSERT_NE(enter(kLevelId), nullptr);
        EXPECT_TRUE(loggedLineContaining(std::string("battle level \"") + kLevelId + "\": \"" + c.field +
                                         "\" 2147483647 is above the bound of " + std::to_string(c.bound)));
    }
    // Three entries are enough only while three times kMaxSoldiersPerEntry reaches
    // kMaxSoldiersPerLevel. If the bound per entry is lowered, this needs more entries, or the
    // total checked below is never reached.
    addLevel([](Json::Value& r) {
        r["soldierConfigJson"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < 3; ++i) r["soldierConfigJson"].append(entry("role_soldier_random", INT_MAX));
    });
    BattleLevelInfo* level = enter(kLevelId);
    ASSERT_NE(level, nullptr);
    // No stage is shown in this test, so it starts the battle itself before it reads rolesToAdd.
    level->startBattle();
    EXPECT_EQ(level->rolesToAdd.size(), static_cast<std::size_t>(limits::kMaxSoldiersPerLevel));
    EXPECT_TRUE(loggedLineContaining("\"number\" 2147483647 is above the bound of " +
                                     std::to_string(limits::kMaxSoldiersPerEntry)));
    EXPECT_TRUE(loggedLineContaining("its soldiers stop at the bound of " +
                                     std::to_string(limits::kMaxSoldiersPerLevel)));
}

}  // namespace
