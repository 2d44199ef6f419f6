// Queued enemies that no fighter can be made for, on the street stage entered the hub's way:
// each leaves the enemies to come with a log line naming its role, and the battle ends once
// the enemies that could be made are beaten, in every spawning mode that draws on the
// level's soldier queue. A field limit that lets no soldier onto an empty field ends too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "TouchStageSupport.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "gm/GameTypes.h"

namespace {

class UnmadeEnemyBattleTest : public touchstage::TouchStageTest {
  protected:
    void SetUp() override {
        TouchStageTest::SetUp();
        GM::AtkMode = GM::HandleModeAuto;  // the hero fights by itself
    }

    // Lines saying that the role's enemy could not be made and left the count.
    int dropsLoggedFor(const std::string& roleId) const {
        const std::string line = "no fighter could be made for the queued role \"" + roleId + "\"";
        return static_cast<int>(std::count_if(logLines().begin(), logLines().end(), [&](const std::string& l) {
            return l.find(line) != std::string::npos;
        }));
    }

    // The hero takes no damage and gives its target a finishing blow, through the scene's
    // hit queue, every two seconds of battle; true once the battle has ended.
    bool playToTheEnd(float seconds) {
        float next = 2;
        return runUntil(
            [&] {
                if (battle->battleOver) return true;
                hero->hpLocked = true;
                VavareraraRodida* target = battle->getBestFTGPlayer(hero.get());
                if (battle->battleTime >= next && !battle->BossAppearInterval && target && target->curHP > 0) {
                    next = battle->battleTime + 2;
                    target->lastHitInfo.damage = target->curHP + 1;
                    target->lastHitInfo.hitPart = GM::HitPartBody;
                    hero->curAtkIndex = hero->atkEventCount;
                    battle->playerAttackDidReachBody(hero.get(), target, hero->curSkillInfo, target->getPosition());
                }
                return false;
            },
            seconds);
    }
};

struct UnmadeCase {
    const char* name;
    const char* soldiers;  // the level's "soldierConfigJson"
    std::function<void(BattleLevelInfo&, GM::GameManager&)> change;
    const char* unmadeRole;  // the role id the drops name
    int unmade;
    int beaten;  // the enemies made and beaten, a boss included
    bool bossComes = false;
    const char* levelId = "mapLevel_0001";
};

void PrintTo(const UnmadeCase& c, std::ostream* out) {
    *out << c.name;
}

const auto kNoChange = [](BattleLevelInfo&, GM::GameManager&) {};

const UnmadeCase kCases[] = {
    {"UnknownRoleAmongTheSoldiers",
     R"([{"roleId":"role_soldier_0001","number":2},{"roleId":"role_nope","number":1},
         {"roleId":"role_soldier_0002","number":1}])",
     kNoChange, "role_nope", 1, 3},
    {"OnlyUnknownRoles", R"([{"roleId":"role_nope","number":3}])", kNoChange, "role_nope", 3, 0},
    {"SoldierWhoseStyleTheTableLacks",
     R"([{"roleId":"role_soldier_0001","number":2},{"roleId":"role_soldier_0002","number":1}])",
     [](BattleLevelInfo&, GM::GameManager& gm) {
         gm.getConstRoleInfo("role_soldier_0002")["skillBookConstId"] = "whole_book_nope";
     },
     "role_soldier_0002", 1, 2},
    {"PlaceholderWhosePoolIsEmpty",
     R"([{"roleId":"role_soldier_boss_fellow","number":1},{"roleId":"role_soldier_0001","number":2}])",
     kNoChange, "", 1, 2},
    {"UnknownRoleInAGroupWave",
     R"([{"number":2,"groupRolesConfig":[{"roleId":"role_nope","number":1},
                                         {"roleId":"role_soldier_0001","number":1}]}])",
     kNoChange, "role_nope", 2, 2},
    {"TimedWaves",
     R"([{"roleId":"role_soldier_0001","number":2},{"roleId":"role_nope","number":2}])",
     [](BattleLevelInfo& level, GM::GameManager&) {
         level.spawnEnemyMode = "byTime";
         level.spawnEnemyInterval = 3;
     },
     "role_nope", 2, 2},
    {"BossWhoseFellowsAreUnknown", R"([{"roleId":"role_soldier_boss_fellow","number":2}])",
     [](BattleLevelInfo& level, GM::GameManager& gm) {
         level.bossId = "role_boss_0001";
         gm.getConstRoleInfo("role_boss_0001")["fellowsIdArray"] = gametest::GameTest::parseJson(R"(["role_nope"])");
     },
     "role_nope", 2, 1, true},
    {"DodgeLevelWhoseThrowersAreUnknown",
     R"([{"roleId":"role_nope","number":3,"throwingWeaponNum":5,"throwWeaponMinInterval":3,
          "throwWeaponMaxInterval":5}])",
     [](BattleLevelInfo& level, GM::GameManager&) {
         level.battleMode = "dodgeThrowingWeapon";
         level.needDodgeNum = 3;
         level.maxEnemyNum = 2;
     },
     "role_nope", 3, 0},
    // The tutorial's opponent is the level's one queued soldier.
    {"TutorialWhoseOpponentIsUnknown", R"([{"roleId":"role_nope","number":1,"level":1}])", kNoChange,
     "role_nope", 1, 0, false, "mapLevel_tutorial_0001"},
};

class UnmadeEnemyCaseTest : public UnmadeEnemyBattleTest, public testing::WithParamInterface<UnmadeCase> {};

TEST_P(UnmadeEnemyCaseTest, TheEnemyLeavesTheCountAndTheBattleEndsOnceTheOthersAreBeaten) {
    const UnmadeCase& c = GetParam();
    level = player()->getOneBattleLevelInfo(c.levelId);
    ASSERT_NE(level, nullptr);
    level->jsonData["soldierConfigJson"] = parseJson(c.soldiers);
    c.change(*level, *gm());
    startLevel(c.levelId, 7);
    ASSERT_TRUE(playToTheEnd(240)) << "killed " << battle->killedEnemyCount << "; counted "
                                   << level->enemiesOnFieldNum << " on the field, " << level->enemiesToAddNum
                                   << " to come";
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_EQ(battle->killedEnemyCount, c.beaten);
    EXPECT_EQ(level->bossAdded, c.bossComes);
    EXPECT_EQ(dropsLoggedFor(c.unmadeRole), c.unmade) << "one line for each enemy that could not be made";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnmadeEnemyCaseTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A group fight sends its enemies in waves as a normal level does.
TEST_F(UnmadeEnemyBattleTest, AGroupFightEndsOnceItsEnemiesThatCouldBeMadeAreBeaten) {
    level->jsonData["soldierConfigJson"] =
        parseJson(R"([{"roleId":"role_nope","number":1},{"roleId":"role_soldier_0001","number":1}])");
    level->spawnEnemyMode = "duelFightTeam";
    level->battleMode = "groupFight";
    level->setSelfRolesSkillBookIdArrayForDuelMode({"whole_book_0001"});
    startLevel("mapLevel_0001", 7);
    ASSERT_TRUE(playToTheEnd(240));
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_EQ(battle->killedEnemyCount, 1);
    EXPECT_EQ(dropsLoggedFor("role_nope"), 1);
}

// A damaged record's field limit below 1 would let only the extra spawns come, and the battle
// would wait on the rest for good: whenever the field is empty one soldier comes.
class FieldLimitBattleTest : public UnmadeEnemyBattleTest, public testing::WithParamInterface<int> {};

TEST_P(FieldLimitBattleTest, AFieldLimitBelowOneStillSendsEverySoldierToAnEmptyField) {
    level->jsonData["soldierConfigJson"] = parseJson(R"([{"roleId":"role_soldier_0001","number":3}])");
    level->maxEnemyNum = GetParam();
    level->maxEnemyNumVariance = 0;
    level->spawnMultiSoldierTimes = 1;
    startLevel("mapLevel_0001", 7);
    ASSERT_TRUE(playToTheEnd(240)) << "killed " << battle->killedEnemyCount << "; " << level->enemiesToAddNum
                                   << " to come";
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_EQ(battle->killedEnemyCount, 3);
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) {
                                return l.find("lets no soldier onto an empty field") != std::string::npos;
                            }),
              1)
        << "said once a battle";
}

INSTANTIATE_TEST_SUITE_P(Limits, FieldLimitBattleTest, testing::Values(0, -5),
                         [](const auto& info) { return info.param < 0 ? std::string("Negative") : "Zero"; });

}  // namespace
