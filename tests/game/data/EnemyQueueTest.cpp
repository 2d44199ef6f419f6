/*
 * Builds battle levels from short JSON records and checks how startBattle turns soldier entries,
 * boss and power into a queue of roles, and how the spawning calls then empty it. A level is read
 * first, then started, and only then has a queue to look at. Each spawn moves roles from the queue
 * to the field, lowering enemiesToAddNum and raising enemiesOnFieldNum. The tests play the
 * battle's part by lowering the field count when enemies fall and setting bossAdded when the boss
 * enters. The player's round and place influence the counts, so they are set before a level
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/BattleRoleInfo.h"
#include "engine/base/Log.h"

using datatest::parse;

namespace {

// Fixes the parts of the player record that a level reads when it starts, so that the expected
// numbers follow from the level's JSON alone. A test wanting another round or place changes it
// before calling startBattle.
class EnemyQueueTest : public datatest::DataTest {
  protected:
    // The order is needed: makePlayer builds its tables from the loaded configuration and creates
    // the record whose fields are set afterwards. Round 1 is chosen because round 0 counts as a
    // new player's and lowers some numbers.
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
        player()->curGameRound = 1;
        player()->curBattleLevelIndex = 0;
        player()->levelsPerGameRound = 10;
    }
    // A level built from the given record, with a fixed power.
    std::unique_ptr<BattleLevelInfo> levelOf(const std::string& text, float power = 1000) {
        // The power is assigned after the record has been read, so nothing read from the JSON can
        // replace it. The battle is not started here, which lets a caller change the level first.
        auto level = std::make_unique<BattleLevelInfo>();
        Json::Value record = parse(text);
        level->updateWithConstJsonData(record);
        level->enemyBattlePower = power;
        return level;
    }
    // A role's share of the power is its health times its attack, and a separate ratio fixes
    // health over attack. A share of 60 with ratio 2 gives about 10.95 health and 5.48 attack, so
    // product and ratio together check both values.
    static float product(const BattleRoleInfo* role) { return role->hpOverride * role->atkOverride; }
};

TEST_F(EnemyQueueTest, SoldierEntriesCountByNumberAndByAmount) {
    auto level = levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"expectedMainRoleLevel":5,
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":4},
                             {"roleId":"role_soldier_0002","amount":0.5}]})");
    level->startBattle();
    EXPECT_EQ(level->rolesToAdd.size(), 6u);
    EXPECT_EQ(level->enemiesToAddNum, 6);
    EXPECT_EQ(level->totalSoldierNum, 6);
    EXPECT_EQ(level->getEnemiesToAddNum(), 6);
    int second = 0;
    for (auto& role : level->rolesToAdd) {
        second += role->roleId == "role_soldier_0002";
        EXPECT_EQ(role->level, 5) << "level = expected + 10 x diff - 10 replaces the entry's";
        EXPECT_EQ(role->groupIndex, 0);
    }
    EXPECT_EQ(second, 2);
}

// The sequence bonus and the entries' numbers are counted, but only the entries' soldiers
// are queued: the count ends at the queue's length, so the last fall empties it.
TEST_F(EnemyQueueTest, NonSpecialLevelsCountNoMoreEnemiesThanTheyQueue) {
    // The cases vary the place in the sequence and the round, since both feed the count but not
    // the queue. A count above the queue's length would leave enemies that never come, and one
    // below 0 would end the battle too early.
    struct Case {
        int place, round, total;
    } cases[] = {{0, 1, 4}, {3, 1, 4}, {2, 2, 4}, {0, 0, 4}};  // round 0 would count 4 - 20
    for (const Case& c : cases) {
        player()->curBattleLevelIndex = c.place;
        player()->curGameRound = c.round;
        auto level = levelOf(eng::formatString(R"({"id":"t","diffLevel":1,"totalSoldierNum":%d,
            "soldierConfigJson":[{"roleId":"role_soldier_0001","number":1},
                                 {"roleId":"role_soldier_0002","amount":0.5}]})",
                                               c.total));
        level->startBattle();
        const int queued = static_cast<int>(level->rolesToAdd.size());
        // Needed so that the equalities below are not met by an empty queue and a count of 0.
        EXPECT_GE(queued, 1);
        EXPECT_EQ(level->enemiesToAddNum, queued) << c.place << " " << c.round;
        EXPECT_EQ(level->totalSoldierNum, queued) << "the queue's length";
        // Clearing the field after each wave keeps the limit on enemies from stopping the flow.
        // Otherwise an empty answer could mean a full field and not the end of the queue.
        while (!level->getNewSoldiersRoleInfo().empty())
            level->enemiesOnFieldNum = 0;  // each wave falls
        EXPECT_EQ(level->enemiesToAddNum, 0) << "every queued enemy has come";
        EXPECT_EQ(level->getCurSoldierRoleInfoToAdd(), nullptr);
    }
}

// A placeholder id stands for a draw from a list: the ordinary soldiers, the elite ones, or the
// fellows named for the level's boss. The draws are random, so the test checks what holds for any
// outcome and not which soldier came.
TEST_F(EnemyQueueTest, PlaceholdersDrawFromTheirListsAndTheBossesFellows) {
    auto level = levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"bossId":"role_boss_0001",
        "soldierConfigJson":[{"roleId":"role_soldier_random","number":6},
                             {"roleId":"role_soldier_elite_random","number":6},
                             {"roleId":"role_soldier_boss_fellow","number":6},
                             {"roleId":"role_soldier_boss_elite_fellow","number":2}]})");
    level->startBattle();
    EXPECT_EQ(level->fellowsIdArray, (std::vector<std::string>{"role_soldier_0001", "role_soldier_0002"}));
    EXPECT_EQ(level->eliteFellowsIdArray, std::vector<std::string>{"role_soldier_elite_0001"});
    std::set<std::string> ids;
    for (auto& role : level->rolesToAdd)
        ids.insert(role->roleId);
    for (const std::string& id : ids) {
        // The placeholders begin with the same prefix, so this alone would accept one left
        // unreplaced. The lookup in the role table is what shows that a queued id names a real
        // role.
        EXPECT_EQ(id.rfind("role_soldier_", 0), 0u) << id;
        EXPECT_EQ(gm()->getConstRoleInfo(id).isObject(), true) << id;
    }
    // Certain despite the random draws: the two elite fellows can only come from a list with this
    // single entry.
    EXPECT_TRUE(ids.count("role_soldier_elite_0001"));

    // A level that was never given a record has no boss, and its elite list is emptied here.
    // Drawing from an empty list must give an empty id and not index into it, while an id that is
    // no placeholder passes through as it is.
    BattleLevelInfo empty;
    empty.eliteSoldierRoleIdArray.clear();
    EXPECT_EQ(empty.getActualRoleId("role_soldier_elite_random"), "");
    EXPECT_EQ(empty.getActualRoleId("role_soldier_boss_fellow"), "") << "no boss, no fellows";
    EXPECT_EQ(empty.getActualRoleId("role_soldier_0003"), "role_soldier_0003");
}

// The quota is counted down while the queue is built, but its effect covers a whole entry. With a
// quota of 1, all three soldiers of the first entry carry a weapon, and the two of the second get
// none.
TEST_F(EnemyQueueTest, ThrowingWeaponQuotaGoesToTheFirstSoldiersAndSticksForTheirEntry) {
    const char* text = R"({"id":"t","isSpecial":true,"diffLevel":1,"totalSoldierWithThrowingWeaponNum":%d,
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":3,"throwWeaponMinInterval":2,
                              "throwWeaponMaxInterval":4,"fleeAfterThrowWeapon":true},
                             {"roleId":"role_soldier_0002","number":2}]})";
    auto level = levelOf(eng::formatString(text, 1));
    level->startBattle();
    EXPECT_EQ(level->throwingWeaponSoldiersLeft, 0);
    for (auto& role : level->rolesToAdd) {
        const bool first = role->roleId == "role_soldier_0001";
        EXPECT_EQ(role->throwingWeaponNum, first ? 1 : 0);
        EXPECT_EQ(role->fleeAfterThrowWeapon, first);
        if (first) {
            // The first wait is drawn from the entry's interval, with 2 included and 4 excluded,
            // so the bounds are checked and not one value.
            EXPECT_GE(role->throwWeaponCD, 2.0f);
            EXPECT_LT(role->throwWeaponCD, 4.0f);
        }
    }

    player()->curGameRound = 0;  // a new player's round
    // In round 0 the quota is lowered by 2, so a quota of 2 becomes 0. The round has to be set
    // before startBattle, where the reduction is made.
    auto early = levelOf(eng::formatString(text, 2));
    early->startBattle();
    EXPECT_EQ(early->throwingWeaponSoldiersLeft, 0);
    for (auto& role : early->rolesToAdd)
        EXPECT_EQ(role->throwingWeaponNum, 0) << "a quota of 2 - 2 hands out nothing";
}

// With a boss, each soldier gets 3 % of the power and the boss the rest. Ten soldiers at 2000 x
// 0.03 = 60 take 600, leaving 1400, or 70 %. An entry's hpAtkScale changes how a share is split
// between health and attack, not its size.
TEST_F(EnemyQueueTest, PowerIsSharedBetweenSoldiersAndTheBoss) {
    auto level = levelOf(R"({"id":"t","isSpecial":true,"diffLevel":2,"expectedMainRoleLevel":3,
        "battleOrder":5,"bossId":"role_boss_0001",
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":8},
                             {"roleId":"role_soldier_0002","number":2,"hpAtkScale":10}]})",
                         2000);
    level->startBattle();
    ASSERT_EQ(level->rolesToAdd.size(), 10u);
    for (auto& role : level->rolesToAdd) {
        EXPECT_NEAR(product(role.get()), 2000 * 0.03f, 0.01f);
        EXPECT_NEAR(role->hpOverride / role->atkOverride, role->roleId == "role_soldier_0002" ? 10.0f : 2.0f,
                    1e-3f);
        // 3 expected + 10 x 2 - 10 = 13. Soldiers beside a boss then get a precision of 0.01 x 13
        // + 0.05 = 0.18, while the boss's steeper factor gives 0.015 x 13 + 0.05 = 0.245.
        EXPECT_EQ(role->level, 13);
        EXPECT_FLOAT_EQ(role->precisionOverride, 0.01f * 13 + 0.05f);
        EXPECT_FLOAT_EQ(role->cdTimeOverride, -1) << "left alone with a boss";
    }
    BattleRoleInfo* boss = level->bossRoleInfo.get();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(boss->teamId, 2);
    EXPECT_EQ(boss->level, 13);
    EXPECT_NEAR(product(boss), 2000 * 0.7f, 0.1f);
    // A product of 1400 with ratio 54.8 means about 277 health and 5.05 attack, so the boss is
    // mostly hard to bring down, not hard-hitting.
    EXPECT_NEAR(boss->hpOverride / boss->atkOverride, 54.8f, 1e-2f);
    EXPECT_FLOAT_EQ(boss->maxStamina, 100);
    EXPECT_FLOAT_EQ(boss->staminaRegen, 20);
    EXPECT_FLOAT_EQ(boss->staminaRecoverLevel, 100);
    EXPECT_FLOAT_EQ(boss->staminaTiredLevel, 80);
    EXPECT_FLOAT_EQ(boss->cdTimeOverride, 0) << "not the first difficulty";
    EXPECT_FLOAT_EQ(boss->precisionOverride, 0.015f * 13 + 0.05f);
    EXPECT_EQ(level->getEnemiesToAddNum(), 11) << "the boss counts until it enters";
    // The boss is not part of the queue. It is counted through this flag, so setting it lowers the
    // total from 11 to 10 without touching the ten soldiers.
    level->bossAdded = true;
    EXPECT_EQ(level->getEnemiesToAddNum(), 10);
}

// Orders 6 and 7 lie on either side of a change in the first difficulty: the boss waits 3 up to
// the one and 0 from the other. The tired level falls from 80 through 40 to 20 as the order rises.
// A trial level is set apart, with its wait left at -1 and the tired level at 20 despite its low
// order.
TEST_F(EnemyQueueTest, BossPacingAndTiredLevelFollowTheLevelsOrder) {
    struct Case {
        float order;
        int diff;
        bool trial;
        float cd, tired, regen;
    } cases[] = {{6, 1, false, 3.0f, 80, 20},
                 {7, 1, false, 0, 80, 20},
                 {45, 1, false, 0, 40, 20},
                 {100, 1, false, 0, 20, 20},
                 {3, 1, true, -1, 20, 20 * 0 + 20}};
    for (const Case& c : cases) {
        auto level = levelOf(eng::formatString(R"({"id":"t","isSpecial":true,"diffLevel":%d,"battleOrder":%g,
            "isTrial":%s,"bossId":"role_boss_0002","soldierConfigJson":[]})",
                                               c.diff, c.order, c.trial ? "true" : "false"));
        level->startBattle();
        BattleRoleInfo* boss = level->bossRoleInfo.get();
        ASSERT_NE(boss, nullptr);
        EXPECT_FLOAT_EQ(boss->cdTimeOverride, c.cd) << c.order;
        EXPECT_FLOAT_EQ(boss->staminaTiredLevel, c.tired) << c.order;
        EXPECT_NEAR(product(boss), 1000, 0.1f) << "no soldiers: the boss has all the power";
        EXPECT_EQ(level->getEnemiesToAddNum(), 1) << "nothing left but the boss";
    }
}

// Without a boss the soldiers share the whole power equally, for example 1000 / 4 = 250 each. Up
// to four of them get the ratio 54.8 and five get 5. The slow pace of 3.5 needs an early level of
// the first difficulty in ordinary mode: order 11, the timed mode or difficulty 2 each bring it to
// 1.
TEST_F(EnemyQueueTest, SoldiersWithoutABossGetTheirRatioAndPace) {
    struct Case {
        int number, diff;
        float order;
        const char* mode;
        float ratio, cd;
    } cases[] = {{4, 1, 10, "", 54.8f, 3.5f},
                 {5, 1, 11, "", 5.0f, 1.0f},
                 {2, 1, 3, "timeLimited", 54.8f, 1.0f},
                 {2, 2, 3, "", 54.8f, 1.0f}};
    for (const Case& c : cases) {
        auto level = levelOf(eng::formatString(R"({"id":"t","isSpecial":true,"diffLevel":%d,"battleOrder":%g,
            "expectedMainRoleLevel":1,"battleMode":"%s",
            "soldierConfigJson":[{"roleId":"role_soldier_0001","number":%d}]})",
                                               c.diff, c.order, c.mode, c.number));
        level->startBattle();
        for (auto& role : level->rolesToAdd) {
            EXPECT_NEAR(role->hpOverride / role->atkOverride, c.ratio, 1e-2f) << c.number;
            EXPECT_NEAR(product(role.get()), 1000.0f / static_cast<float>(c.number), 0.05f);
            EXPECT_FLOAT_EQ(role->cdTimeOverride, c.cd) << c.order << c.mode;
            // The soldiers' level, with 1 expected: 1 in the first difficulty and 11 in the
            // second. Without a boss they use the factor 0.015, so their precision is 0.065 or
            // 0.215.
            const int m = 1 + 10 * c.diff - 10;
            EXPECT_FLOAT_EQ(role->precisionOverride, 0.015f * static_cast<float>(m) + 0.05f);
        }
    }
}

// The entry's number repeats the group: two groups of 1 + 2 members and two single soldiers make
// eight roles. The field limit of 1 is passed by whole groups but stops the single soldiers.
TEST_F(EnemyQueueTest, GroupsKeepOrderAndComeWholeWhileSingleSoldiersWaitForRoom) {
    auto level = levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"maxEnemyNum":1,
        "soldierConfigJson":[{"number":2,"groupRolesConfig":[{"roleId":"role_soldier_0004","number":1},
                                                             {"roleId":"role_soldier_0005","number":2}]},
                             {"roleId":"role_soldier_0001","number":2}]})");
    level->startBattle();
    ASSERT_EQ(level->rolesToAdd.size(), 8u);
    // Groups are numbered from 1 in the order they are queued, and 0 marks a soldier without a
    // group. Members of one group must stay next to each other, because a wave takes neighbours
    // with the same number.
    const int groups[] = {1, 1, 1, 2, 2, 2, 0, 0};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(level->rolesToAdd[i]->groupIndex, groups[i]) << i;
    EXPECT_EQ(level->rolesToAdd[0]->roleId, "role_soldier_0004") << "no shuffle with groups";

    // The two group waves put 3 + 3 on a field meant for 1. Single soldiers then wait until the
    // field is cleared and come one at a time, so after seven of eight roles one is left to come.
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 3u);
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 3u) << "a group comes even on a full field";
    EXPECT_EQ(level->enemiesOnFieldNum, 6);
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 0u) << "single soldiers wait";
    level->enemiesOnFieldNum = 0;
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 1u);
    EXPECT_EQ(level->enemiesToAddNum, 1);
}

// A malformed entry costs only itself: the good ones around it are still queued, and the log gives
// the entry's place in the list as written, counted from 0. The count of enemies must follow what
// was really queued.
TEST_F(EnemyQueueTest, SoldierEntriesThatAreNotObjectsAreLeftOutAndNamedByTheirPlace) {
    struct Case {
        const char* soldiers;
        std::size_t queued;
        std::vector<std::string> lines;
    } cases[] = {
        {R"({"roleId":"role_soldier_0001","number":2})", 0,
         {"battle level \"t\": \"soldierConfigJson\" is not a list; no soldier is queued"}},
        {R"([5,{"roleId":"role_soldier_0001","number":2},"x",null])", 2,
         {"battle level \"t\": soldier entry 0 is not an object; it is left out",
          "battle level \"t\": soldier entry 2 is not an object; it is left out",
          "battle level \"t\": soldier entry 3 is not an object; it is left out"}},
        {R"([{"number":2,"groupRolesConfig":[1,{"roleId":"role_soldier_0001","number":1},[2]]}])", 2,
         {"battle level \"t\": member 0 of the group of soldier entry 0 is not an object; it is left out",
          "battle level \"t\": member 2 of the group of soldier entry 0 is not an object; it is left out"}},
        {R"([{"roleId":"role_soldier_0001","number":1},{"number":3,"groupRolesConfig":{"roleId":"x"}}])", 1,
         {"battle level \"t\": the group of soldier entry 1 lists no members; it queues nobody"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        // Marks where this case's log lines begin. It is taken before the level is read as well as
        // started, so a complaint from either step is counted, and repeats from earlier cases are
        // not.
        const std::size_t before = logLines().size();
        auto level = levelOf(std::string(R"({"id":"t","isSpecial":true,"diffLevel":1,"soldierConfigJson":)") +
                             c.soldiers + "}");
        level->startBattle();
        EXPECT_EQ(level->rolesToAdd.size(), c.queued);
        EXPECT_EQ(level->enemiesToAddNum, static_cast<int>(c.queued));
        const std::vector<std::string> logged(logLines().begin() + static_cast<std::ptrdiff_t>(before),
                                              logLines().end());
        for (const std::string& line : c.lines)
            EXPECT_EQ(std::count(logged.begin(), logged.end(), line), 1) << line;
    }
}

// Follows a queue of three through a field for two: two come, none while the field is full, one
// after a death, and then none because the queue has ended. The last two reasons look alike to the
// caller, which only gets an empty list.
TEST_F(EnemyQueueTest, NormalSpawningFillsTheFieldUpToItsLimit) {
    auto level = levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"maxEnemyNum":2,
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":3}]})");
    level->startBattle();
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 2u);
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 0u);
    EXPECT_EQ(level->enemiesToAddNum, 1);
    --level->enemiesOnFieldNum;  // one died
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 1u);
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 0u) << "end of the queue";
    EXPECT_EQ(level->enemiesToAddNum, 0);
    EXPECT_EQ(level->getOneNewSoldierRoleInfo(), nullptr);
}

// A field limit of 0 rules out ordinary spawns, so the roles that come are the extra ones. The
// many calls give both time to be drawn and show that no third follows, although 18 soldiers are
// still queued.
TEST_F(EnemyQueueTest, ExtraSpawnsAreDrawnOnlyWhileTheyLast) {
    auto level =
        levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"maxEnemyNum":0,"spawnMultiSoldierTimes":2,
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":20}]})");
    level->startBattle();
    int spawned = 0;
    for (int i = 0; i < 200; ++i)
        spawned += static_cast<int>(level->getNewSoldiersRoleInfo().size());
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(level->multiSpawnTimesLeft, 0);
    // With the extra spawns used up, the answer depends on the arguments alone. The next role is a
    // single soldier of group 0, so it is refused for a first argument of 0 or another group, and
    // accepted with 5 and its own group.
    BattleRoleInfo* next = level->getCurSoldierRoleInfoToAdd();
    EXPECT_FALSE(level->checkIfCanSpawnNewSoldierForNormalMode(0, next, 0));
    EXPECT_FALSE(level->checkIfCanSpawnNewSoldierForNormalMode(5, next, 1)) << "other group";
    EXPECT_FALSE(level->checkIfCanSpawnNewSoldierForNormalMode(5, nullptr, 0));
    EXPECT_TRUE(level->checkIfCanSpawnNewSoldierForNormalMode(5, next, 0));
}

// In this mode the field limit is not consulted: it is 0, and still one role comes with each call
// until the queue ends.
TEST_F(EnemyQueueTest, ByTimeSpawningSendsOneRoleEachCall) {
    auto level =
        levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"maxEnemyNum":0,"spawnEnemyMode":"byTime",
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":2}]})");
    level->startBattle();
    // Sets the count below the queue's length, 1 against 2. The first spawn lowers it to 0 and the
    // second must leave it there instead of going to -1.
    level->enemiesToAddNum = 1;  // fewer counted than queued: the count stays at 0
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 1u);
    EXPECT_EQ(level->getNewSoldiersRoleInfo().size(), 1u);
    EXPECT_EQ(level->enemiesToAddNum, 0);
    EXPECT_EQ(level->enemiesOnFieldNum, 2);
    EXPECT_TRUE(level->getNewSoldiersRoleInfo().empty());
}

// Starting a level twice must begin afresh: a new queue, the index back at its start and an empty
// field. The spawning call in between moves the index and the field count, so their reset can be
// seen.
TEST_F(EnemyQueueTest, ANewBattleReplacesTheQueue) {
    auto level = levelOf(R"({"id":"t","isSpecial":true,"diffLevel":1,"maxEnemyNum":5,
        "soldierConfigJson":[{"roleId":"role_soldier_0001","number":3}]})");
    level->startBattle();
    // Holding a reference keeps the old role alive after the queue is replaced, so its count can
    // still be read. The count falls by exactly one if the level gives up its own reference and
    // keeps no other.
    eng::RefPtr<BattleRoleInfo> kept = level->rolesToAdd[0];
    const int before = kept->getReferenceCount();
    level->getNewSoldiersRoleInfo();
    level->startBattle();
    EXPECT_EQ(level->rolesToAdd.size(), 3u);
    EXPECT_EQ(level->rolesToAddIndex, 0);
    EXPECT_EQ(level->enemiesOnFieldNum, 0);
    EXPECT_EQ(kept->getReferenceCount(), before - 1) << "the level let go of the old queue";
    level->resetRolesToAddInfoData();
    EXPECT_TRUE(level->rolesToAdd.empty());
}

// In pk mode the enemy is another player, built from that player's record and queued as the only
// role. The test fills each part of the record with values that can be told apart and follows them
// into the role.
TEST_F(EnemyQueueTest, PvpOpponentIsBuiltFromItsRecord) {
    Json::Value record(Json::objectValue);
    // The level is not stored in the record but worked out from experience, so the exact total for
    // level 7 must come back as level 7.
    record["curExp"] = static_cast<Json::Int64>(PlayerInfo::totalExpForLevel(7));
    record["name"] = "Rival";
    record["id"] = "uuid-7";
    record["usingSkillBookConstId"] = "whole_book_0002";
    Json::Value book(Json::objectValue);
    book["constId"] = "whole_book_0002";
    book["curLevel"] = 4;
    record["skillBookInfoMap"]["whole_book_0002"] = book;
    record["skinInfo"] = SkinInfo(3, 2, 1).getJsonData();
    record["usingWeaponConstId"] = "item_staff_0005";
    record["skillTrainingDoc"]["skill_0001"] = 5;
    record["possibleDropItemsJsonData"] = parse(R"({"maxDropNum":1,"itemList":[]})");

    auto level = levelOf(R"({"id":"pk","isSpecial":true,"battleMode":"pk"})");
    // The record travels as text inside the level and is parsed when the battle starts, so it has
    // to be set before startBattle.
    level->specialModeData = Json::writeString(Json::StreamWriterBuilder(), record);
    level->startBattle();
    ASSERT_EQ(level->rolesToAdd.size(), 1u);
    EXPECT_EQ(level->enemiesToAddNum, 1);
    EXPECT_EQ(level->totalSoldierNum, 1);
    BattleRoleInfo* rival = level->pkRoleInfo.get();
    // The queue and pkRoleInfo must share one object. With two, changes to the rival during battle
    // would not be seen through the other.
    ASSERT_EQ(rival, level->rolesToAdd[0].get());
    EXPECT_EQ(rival->roleId, "role_main_0001");
    EXPECT_FALSE(rival->isMainRole);
    EXPECT_FALSE(rival->isBoss);
    EXPECT_EQ(rival->teamId, 2);
    EXPECT_EQ(rival->level, 7);
    EXPECT_FLOAT_EQ(rival->maxStamina, rival->getMaxStaminaForLevel(7));
    EXPECT_EQ(rival->roleName, "Rival");
    EXPECT_EQ(rival->playerId, "uuid-7");
    ASSERT_NE(rival->usingSkillBookInfo.get(), nullptr);
    EXPECT_EQ(rival->usingSkillBookInfo->constId, "whole_book_0002");
    EXPECT_EQ(rival->usingSkillBookInfo->curLevel, 4);
    EXPECT_EQ(rival->skin.bodyId, "3");
    EXPECT_TRUE(rival->hasCustomSkin);
    EXPECT_EQ(rival->equippedWeaponId, "item_staff_0005");
    // The pointer must lead to the document inside the rival itself. Pointing at the player's own
    // training would make the rival fight with the player's skill levels.
    ASSERT_EQ(rival->skillTrainingDoc, &rival->opponentTrainingDoc);
    EXPECT_EQ((*rival->skillTrainingDoc)["skill_0001"].asInt(), 5);
    EXPECT_EQ(rival->possibleDropItemsJsonData["maxDropNum"].asInt(), 1);
    // The training is also written to a data file, and reading it back must give the same document
    // as in the opponent's record.
    Json::Value written;
    ASSERT_TRUE(gm()->loadJsonDataFromFile("PKEnemySkillTrainingData.json", &written));
    EXPECT_EQ(written, record["skillTrainingDoc"]);

    // Uses the level that just held a rival: text that cannot be parsed must leave no opponent,
    // and the one from the battle before must not stay in the queue or in pkRoleInfo.
    level->specialModeData = "{not json";
    level->startBattle();
    EXPECT_EQ(level->pkRoleInfo.get(), nullptr);
    EXPECT_TRUE(level->rolesToAdd.empty());
    EXPECT_EQ(level->enemiesToAddNum, 0);
}

// Every campaign level of the sample configuration can be cleared: once every queued enemy
// has come and fallen nobody is left to come but the boss, and after it nobody at all.
TEST_F(EnemyQueueTest, EverySampleCampaignLevelEmptiesItsCount) {
    const Json::Value levels = datatest::sampleConfig(5);
    // The rounds include 0, where the count is lowered, and later ones, where it is raised, so
    // each level is tried with its count pushed either way.
    for (int round : {0, 1, 3}) {
        player()->curGameRound = round;
        player()->curBattleLevelIndex = 5;
        for (const std::string& id : levels.getMemberNames()) {
            SCOPED_TRACE(id + " round " + std::to_string(round));
            Json::Value record = levels[id];
            BattleLevelInfo level;
            level.updateWithConstJsonData(record);
            // A pk level takes its enemy from specialModeData, which this loop does not set, so it
            // has no queue to check here.
            if (level.battleMode == "pk") continue;
            level.startBattle();
            EXPECT_LE(level.enemiesToAddNum, static_cast<int>(level.rolesToAdd.size()));
            // The limit of 100 waves keeps a level that never stops spawning from hanging the
            // test. If the queue were not finished by then, the count check below would report it.
            for (int wave = 0; wave < 100 && !level.getNewSoldiersRoleInfo().empty(); ++wave)
                level.enemiesOnFieldNum = 0;  // the wave falls
            EXPECT_EQ(level.enemiesToAddNum, 0);
            EXPECT_EQ(level.getEnemiesToAddNum(), level.bossId.empty() ? 0 : 1);
            level.bossAdded = true;
            EXPECT_EQ(level.getEnemiesToAddNum(), 0);
        }
    }
}

}  // namespace
