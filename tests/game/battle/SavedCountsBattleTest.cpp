// Saves whose counts stand at the top of the int range play the first level, or a PvP
// fight, to a win: every count the battle adds to stops at the top instead of wrapping
// (which the sanitizer build reports as an overflow), and the save written after it holds
// no count below 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "SampleBattleSupport.h"

namespace {

using battletest::SampleBattleTest;

constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();

class SavedCountsBattleTest : public SampleBattleTest {
  protected:
    // The game started again on the save; a battle still on stage leaves first, since its
    // scene saves on the way out.
    void relaunchOnSave(const std::string& save) {
        relaunchFromSave();
        writeWritableDataFile("playerInfo.json", parseJson(save));
        relaunchFromSave();
    }
    Json::Value writtenSave() {
        return parseJson(decipher(readFile(writablePath() + PlayerInfo::kSaveFileName)));
    }
    // Every count of the written save that a battle can add to, by its place in the save.
    static std::vector<std::pair<std::string, Json::Value>> countsOf(const Json::Value& save) {
        std::vector<std::pair<std::string, Json::Value>> counts;
        for (const char* key : {"curWinningStreak", "pkWinTimes", "pkLossTimes", "trainSkillTimes",
                                "trainSkillLoopTime", "curTrainSkillIndex", "battleLoseTime", "coin", "gold"})
            counts.emplace_back(key, save[key]);
        for (const std::string& id : save["totalBattleLevelInfoMap"].getMemberNames())
            counts.emplace_back(id + ".winTimes", save["totalBattleLevelInfoMap"][id]["winTimes"]);
        for (const std::string& key : save["record"].getMemberNames())
            if (save["record"][key].isNumeric()) counts.emplace_back("record." + key, save["record"][key]);
        return counts;
    }
};

TEST_F(SavedCountsBattleTest, CountsAtTheTopStayThereThroughAWonBattle) {
    struct Case {
        const char* what;
        const char* save;
        const char* level;
        std::vector<const char*> atTheTop;  // counts the win adds to, by their place in the save
        // running totals the win adds to, which stop at the top of the unsigned 64-bit range
        std::vector<const char*> atTheUnsignedTop = {};
    };
    const std::string opponent = R"({"curExp": 0, "name": "rival", "id": "p2",
        "usingSkillBookConstId": "whole_book_0001", "skillBookInfoMap": {"whole_book_0001": {"curLevel": 1}},
        "skinInfo": {}, "usingWeaponConstId": ""})";
    const Case cases[] = {
        {"a level's wins",
         R"({"totalBattleLevelInfoMap": {"mapLevel_0001": {"id": "mapLevel_0001", "winTimes": 2147483647}}})",
         "mapLevel_0001",
         {"mapLevel_0001.winTimes"}},
        {"the winning streak",
         R"({"curWinningStreak": 2147483647})",
         "mapLevel_0001",
         {"curWinningStreak", "record.RD16"}},
        {"the training counts",
         R"({"trainSkillTimes": 2147483647, "trainSkillLoopTime": 2147483647, "curTrainSkillIndex": 2147483647})",
         "mapLevel_0001",
         {"trainSkillLoopTime"}},
        {"PvP wins and losses",
         R"({"pkWinTimes": 2147483647, "pkLossTimes": 2147483647})",
         "pkLevel_0001",
         {"pkWinTimes", "pkLossTimes"}},
        {"the statistics",
         R"({"record": {"RD01": 18446744073709551615, "RD02": 18446744073709551615, "RD05": 2147483647,
             "RD06": 1e300, "RD09": 18446744073709551615, "RD15": 18446744073709551615, "RD16": 4294967296}})",
         "mapLevel_0001",
         {"record.RD02", "record.RD05", "record.RD06"},
         {"record.RD01", "record.RD09"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relaunchOnSave(c.save);
        const bool pvp = std::string(c.level) == "pkLevel_0001";
        ASSERT_NE(enter(c.level, pvp ? opponent : ""), nullptr);
        if (pvp) {
            player()->pkMaxHp = 150;
            player()->pkHp = 150;
        }
        battletest::SampleStage* s = show();
        ASSERT_NE(s->mainRolePlayer, nullptr);
        ASSERT_TRUE(playUntilHandOver(240, unharmedHero()));
        EXPECT_TRUE(s->winViewShown);

        relaunchFromSave();
        const auto counts = countsOf(writtenSave());
        for (const auto& [where, count] : counts) {
            if (count.isNull()) continue;
            EXPECT_TRUE(count.isIntegral()) << where;
            EXPECT_GE(count.asDouble(), 0) << where;
        }
        for (const char* where : c.atTheTop) {
            const auto found = std::find_if(counts.begin(), counts.end(),
                                            [where](const auto& entry) { return entry.first == where; });
            EXPECT_TRUE(found != counts.end() && found->second.asInt64() == kTop) << where << " at the top";
        }
        for (const char* where : c.atTheUnsignedTop) {
            const auto found = std::find_if(counts.begin(), counts.end(),
                                            [where](const auto& entry) { return entry.first == where; });
            EXPECT_TRUE(found != counts.end() && found->second.isUInt64() &&
                        found->second.asUInt64() == std::numeric_limits<std::uint64_t>::max())
                << where << " at the unsigned top";
        }
    }
}

}  // namespace
