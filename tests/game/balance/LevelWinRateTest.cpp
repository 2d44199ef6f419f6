// How the sample campaign plays for a new player who keeps on: each level with a difficulty
// entered the hub's way at the hero level it expects, the hero under automatic control,
// seeds 1-20, 1/60 s frames. The first level is won in at least half of the seeds, every
// level is won sometimes and lost sometimes, and the later levels are harder than the first
// ones. The levels that must end by themselves (bosses, the trial, the dodge level, the
// group fight with its fellows) end within ten minutes of play in every seed and are won in
// some, and the touch tests' reacting script wins the first level in at least half of the
// seeds too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "../battle/ReactingTouchSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "gm/GameTypes.h"

namespace {

constexpr int kSeeds = 20;
constexpr float kTenMinutes = 600;

// The levels with a difficulty, in the order a player meets them.
const std::vector<std::string> kOrdinaryLevels = {"mapLevel_0001", "mapLevel_0002", "mapLevel_0002_2",
                                                  "mapLevel_0003", "mapLevel_0004", "mapLevel_0008",
                                                  "mapLevel_0011", "mapLevel_0012"};

struct Outcome {
    int result = 0;  // 0 still going, 1 won, 2 lost
    float seconds = 0;
    int weaponsToThrow = 0;  // the throwing weapons the level's soldiers came with
    int weaponsThrown = 0;
};

struct LevelRow {
    std::string levelId;
    int wins = 0;
    int losses = 0;
    int unfinished = 0;
    float medianSeconds = 0;
    float longestSeconds = 0;
};

LevelRow rowOf(const std::string& levelId, const std::vector<Outcome>& outcomes) {
    LevelRow row{levelId};
    std::vector<float> times;
    for (const Outcome& o : outcomes) {
        row.wins += o.result == 1;
        row.losses += o.result == 2;
        row.unfinished += o.result == 0;
        times.push_back(o.seconds);
        row.longestSeconds = std::max(row.longestSeconds, o.seconds);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        row.medianSeconds = times.size() % 2 ? times[times.size() / 2]
                                             : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    return row;
}

std::string describe(const LevelRow& row) {
    char line[160];
    std::snprintf(line, sizeof line, "%-16s %2d of %d won, %2d lost, %d unfinished, median %6.1f s, longest %6.1f s",
                  row.levelId.c_str(), row.wins, kSeeds, row.losses, row.unfinished, row.medianSeconds,
                  row.longestSeconds);
    return line;
}

// The per-level tables go to a folder the campaign summary reads them from.
std::string tablePath(const std::string& levelId) {
    const char* dir = std::getenv("INKFIST_WIN_TABLE_DIR");
    if (!dir || !*dir) return "";
    return std::string(dir) + "/" + levelId + ".txt";
}

void saveRow(const LevelRow& row) {
    const std::string path = tablePath(row.levelId);
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path);
    out << row.wins << ' ' << row.losses << ' ' << row.unfinished << ' ' << row.medianSeconds << ' '
        << row.longestSeconds << '\n';
}

bool loadRow(LevelRow& row) {
    const std::string path = tablePath(row.levelId);
    if (path.empty()) return false;
    std::ifstream in(path);
    return static_cast<bool>(in >> row.wins >> row.losses >> row.unfinished >> row.medianSeconds >>
                             row.longestSeconds);
}

class SampleCampaignTest : public touchstage::ReactingTouchTest {
  protected:
    // A new player at the hero level the battle level expects: the experience of that level.
    void becomeNewPlayerAtLevelOf(const std::string& levelId) {
        BattleLevelInfo* level = player()->getOneBattleLevelInfo(levelId);
        ASSERT_NE(level, nullptr) << levelId;
        player()->curExp = PlayerInfo::totalExpForLevel(std::max(level->expectedMainRoleLevel, 1));
    }

    // One battle in a fresh game, played by the hero's automatic control (or by `play`),
    // until it is over or `seconds` of battle have passed.
    Outcome playOnce(const std::string& levelId, std::uint32_t seed, float seconds,
                     const std::function<bool(float)>& play = {}) {
        if (!firstBattle_) {
            TearDown();
            SetUp();
        }
        firstBattle_ = false;
        GM::AtkMode = play ? GM::HandleModeManual : GM::HandleModeAuto;
        becomeNewPlayerAtLevelOf(levelId);
        startLevel(levelId, seed);
        Outcome outcome;
        if (!battle) return outcome;
        BattleLevelInfo* level = player()->curBattleLevelInfo;
        // The soldiers' records stay with the level, so what they have left shows what they threw.
        auto weaponsLeft = [level] {
            int left = 0;
            for (const auto& role : level->rolesToAdd)
                left += role->throwingWeaponNum;
            return left;
        };
        outcome.weaponsToThrow = level ? weaponsLeft() : 0;
        if (play) {
            play(seconds);
        } else {
            runUntil([this] { return battle->battleOver; }, seconds);
        }
        outcome.result = battle->battleOver && level ? level->battleResult : 0;
        outcome.seconds = battle->battleTime;
        outcome.weaponsThrown = level ? outcome.weaponsToThrow - weaponsLeft() : 0;
        return outcome;
    }

    std::vector<Outcome> playEverySeed(const std::string& levelId, float seconds) {
        std::vector<Outcome> outcomes;
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            outcomes.push_back(playOnce(levelId, seed, seconds));
            if (::testing::Test::HasFatalFailure()) break;
        }
        return outcomes;
    }

  private:
    bool firstBattle_ = true;
};

class LevelWinRateTest : public SampleCampaignTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelWinRateTest, IsWonInSomeSeedsAndLostInOthers) {
    const LevelRow row = rowOf(GetParam(), playEverySeed(GetParam(), kTenMinutes));
    saveRow(row);
    std::printf("%s\n", describe(row).c_str());
    EXPECT_GE(row.wins * 4, kSeeds) << describe(row);
    EXPECT_GE(row.losses + row.unfinished, 1) << describe(row);
    if (GetParam() == kOrdinaryLevels.front()) {
        EXPECT_GE(row.wins * 2, kSeeds) << describe(row);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWinRateTest, ::testing::ValuesIn(kOrdinaryLevels),
                         [](const auto& info) { return info.param; });

using CampaignWinRateTest = SampleCampaignTest;

TEST_F(CampaignWinRateTest, GetsHarderAsItGoes) {
    std::vector<LevelRow> rows;
    for (const std::string& levelId : kOrdinaryLevels) {
        LevelRow row{levelId};
        if (!loadRow(row)) row = rowOf(levelId, playEverySeed(levelId, kTenMinutes));
        rows.push_back(row);
    }
    std::printf("level            wins of %d  median battle time\n", kSeeds);
    for (const LevelRow& row : rows)
        std::printf("%-16s %5d       %6.1f s\n", row.levelId.c_str(), row.wins, row.medianSeconds);
    auto meanWins = [](auto first, auto last) {
        return std::accumulate(first, last, 0.0, [](double sum, const LevelRow& r) { return sum + r.wins; }) /
               static_cast<double>(last - first);
    };
    const double early = meanWins(rows.begin(), rows.begin() + 4);
    const double late = meanWins(rows.end() - 4, rows.end());
    EXPECT_LT(late, early) << "the last four levels are won as often as the first four";
}

// Levels that only end by a fight to the finish or a count reached.
class LevelEndsTest : public SampleCampaignTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelEndsTest, EndsWithinTenMinutesInEverySeed) {
    const std::vector<Outcome> outcomes = playEverySeed(GetParam(), kTenMinutes);
    const LevelRow row = rowOf(GetParam(), outcomes);
    std::printf("%s\n", describe(row).c_str());
    EXPECT_EQ(row.unfinished, 0) << describe(row);
    EXPECT_GE(row.wins, 1) << "a level nobody wins by fighting on is no level: " << describe(row);

    // A dodge level's soldiers bring enough throwing weapons to reach its count, and throw them.
    const BattleLevelInfo* level = player()->getOneBattleLevelInfo(GetParam());
    ASSERT_NE(level, nullptr);
    if (level->battleMode != "dodgeThrowingWeapon") return;
    int thrown = 0;
    for (std::size_t seed = 0; seed < outcomes.size(); ++seed) {
        EXPECT_GE(outcomes[seed].weaponsToThrow, level->needDodgeNum) << "seed " << seed + 1;
        thrown += outcomes[seed].weaponsThrown;
    }
    EXPECT_GE(thrown, level->needDodgeNum * static_cast<int>(outcomes.size()) / 2)
        << "the soldiers throw what they carry";
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelEndsTest,
                         ::testing::Values("mapLevel_0004", "mapLevel_0005", "mapLevel_0007", "mapLevel_0010",
                                           "mapLevel_0011", "mapLevel_0012"),
                         [](const auto& info) { return info.param; });

using TouchScriptWinRateTest = SampleCampaignTest;

TEST_F(TouchScriptWinRateTest, TheReactingScriptWinsTheFirstLevelInHalfTheSeeds) {
    std::vector<Outcome> outcomes;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        outcomes.push_back(playOnce("mapLevel_0001", seed, kTenMinutes, [this](float seconds) {
            TouchCounts counts;
            return playByReactingTouches(seconds, counts);
        }));
        if (HasFatalFailure()) break;
    }
    const LevelRow row = rowOf("mapLevel_0001", outcomes);
    std::printf("by touch: %s\n", describe(row).c_str());
    EXPECT_GE(row.wins * 2, kSeeds) << describe(row);
}

}  // namespace
