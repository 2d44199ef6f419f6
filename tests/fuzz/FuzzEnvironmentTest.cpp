// The shared runner of the fuzz targets reaches the game: with the hooks the app installs,
// a restored record enters the hub and a level's battle starts with its fighters on the
// field. Without them the targets would stop short of the game and find nothing there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "FuzzEnvironment.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"
#include "screens/MainScene.h"

namespace {

struct RunCase {
    const char* name;
    const char* save;     // a file of the save corpus, or none (a new player)
    const char* levelId;  // the level fought, or none (the record's next battle)
    bool battleEntered;
};

const RunCase kCases[] = {
    {"NewPlayerFightsTheFirstLevel", nullptr, "mapLevel_0001", true},
    {"NewPlayerFightsItsNextBattle", nullptr, nullptr, true},
    {"SavedPlayerFightsItsNextBattle", "new-player.json", nullptr, true},
    {"RecordOfExtremeNumbersFightsItsNextBattle", "extreme-numbers.json", nullptr, true},
    {"UnknownLevelIsNotEntered", nullptr, "mapLevel_9999", false},
};

void PrintTo(const RunCase& run, std::ostream* out) {
    *out << run.name;
}

std::string corpusFile(const std::string& name) {
    std::ifstream in(std::string(INKFIST_FUZZ_CORPUS_DIR) + "/player_record/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRunnerTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(FuzzRunnerTest, RestoredRecordReachesTheHubAndTheBattle) {
    const RunCase& run = GetParam();
    fuzz::Environment& env = fuzz::Environment::get();
    env.installGame();
    env.loadSampleConfiguration();
    env.beginInput();
    if (run.save) env.writeWritable(PlayerInfo::kSaveFileName, env.encipher(corpusFile(run.save)));
    env.restorePlayer();
    GM::GameManager::sharedManager()->m_bGameEntered = true;
    env.runScene(MainScene::createScene(false), 30);
    EXPECT_TRUE(env.reached().hubShown);

    const bool entered = run.levelId ? env.playBattle(run.levelId, 360) : env.playCurrentBattle(360);
    EXPECT_EQ(entered, run.battleEntered);
    EXPECT_EQ(env.reached().battleStarted, run.battleEntered);
    if (run.battleEntered) {
        EXPECT_GE(env.reached().mostFighters, 2u);
    }
    env.forgetPlayer();
    env.clearWritable();
}

INSTANTIATE_TEST_SUITE_P(Runs, FuzzRunnerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
