// Saving and restoring a large player record: every style of the sample set at level 9 with
// a full ring of skill exchanges, 500 owned items and a full skill-training log. The save
// runs at every background entry and after every battle.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

Json::Value sampleConfig(const std::string& name) {
    std::ifstream in(std::string(INKFIST_SOURCE_DIR) + "/res/config/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text.str());
    Json::parseFromStream(builder, stream, &value, &errors);
    return value;
}

// The game's test world (temporary folders, stand-ins, fixed clocks) outside a test.
class SaveWorld : public gametest::GameTest {
  public:
    void TestBody() override {}
    void open() {
        SetUp();
        const std::pair<int, const char*> files[] = {{0, "skill.json"},
                                                     {1, "levelConfig.json"},
                                                     {2, "roleConfig.json"},
                                                     {3, "skillBookConfig.json"},
                                                     {5, "battleLevelConfig.json"},
                                                     {6, "levelUpConfig.json"},
                                                     {7, "gameFeatureConfig.json"},
                                                     {8, "expConfig.json"},
                                                     {11, "gameobjectConfig.json"},
                                                     {12, "skinConfig.json"}};
        for (auto [type, name] : files)
            load(type, std::string("res/") + name, sampleConfig(name));
        // Enough items for 500 owned ones: the sample's and more weapons like them.
        Json::Value items = sampleConfig("itemConfig.json");
        for (int n = 0; items.size() < 520; ++n) {
            const std::string id = eng::formatString("item_staff_%04d", 100 + n);
            items[id] = items["item_staff_0005"];
            items[id]["id"] = id;
        }
        load(4, "res/itemConfig.json", items);
    }
    void close() { TearDown(); }
    PlayerInfo* freshPlayer() {
        gm()->initPlayerInfo(nullptr);
        gm()->m_pPlayerInfo->loadConstJsonData();
        return gm()->m_pPlayerInfo;
    }
    GM::GameManager* gm() { return GM::GameManager::sharedManager(); }

  private:
    void load(int type, const std::string& file, const Json::Value& document) {
        writeConfig(file, document);
        gm()->loadConstData(type);
    }
};

void fillLargePlayer(PlayerInfo* p) {
    p->loadPlayerCustomJsonData();  // a new player, saved once
    p->addCoin(123456);
    p->setExp(2000000);
    for (const auto& [id, configured] : p->skillBookConstInfoMap) {
        SkillBookInfo* book = p->addOneSkillBookWithConstId(id, true);
        book->curLevel = 9;
        for (SkillInfo* skill : book->attackSkills)
            book->learnOneSkillInfo(skill, true);
        for (int i = 0; i < book->usageCapacity; ++i) {
            auto* usage = new SkillUsageInfo();
            usage->selfSkillId = book->attackSkills.empty()
                                     ? "skill_0030"
                                     : book->attackSkills[i % book->attackSkills.size()]->skillId;
            usage->enemySkillId = "skill_0287";
            usage->enemyRelativePosX = static_cast<float>(i * 3 - 150);
            usage->resultScore = static_cast<float>(i % 7);
            book->addOneSkillUsageInfo(usage);
        }
    }
    for (const auto& [id, item] : p->totalGameItemInfoMap) {
        if (p->gameItemInfoMap.size() >= 500) break;
        if (item->category != "money" && item->category != "skillbook") p->addOneOwnedGameItemInfoWithId(id);
    }
    // A full training log: every attack against twenty defences, each with five values,
    // and a solution per attack.
    SkillBookInfo* sample = p->getOneSkillBookConstInfoWithConstId("whole_book_0001");
    std::vector<SkillInfo*> attacks;
    for (const auto& [id, book] : p->skillBookConstInfoMap)
        for (SkillInfo* skill : book->attackSkills)
            attacks.push_back(skill);
    std::vector<SkillInfo*> defences(sample->allSkills.begin(), sample->allSkills.begin() + 20);
    for (SkillInfo* attack : attacks) {
        for (SkillInfo* defence : defences)
            for (int i = 0; i < 5; ++i)
                p->addOneSkillTrainingLogWithSkillInfo(attack, defence, 0, 0.1f * i);
        p->addOneSkillTrainingLogWithSkillInfoArray(&p->skillTrainingDoc, attack, {defences[0], defences[1]},
                                                    2, true);
    }
    for (int i = 0; i < 14; ++i)
        p->getRecordData()[eng::formatString("RD%02d", i + 1)] = i * 1000;
    p->saveJsonData();
}

void BM_SaveLargePlayer(benchmark::State& state) {
    SaveWorld world;
    world.open();
    PlayerInfo* p = world.freshPlayer();
    fillLargePlayer(p);
    for (auto _ : state)
        p->saveJsonData();
    state.counters["saveBytes"] = static_cast<double>(p->getJsonDataString().size());
    world.close();
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMillisecond);

void BM_RestoreLargePlayer(benchmark::State& state) {
    SaveWorld world;
    world.open();
    fillLargePlayer(world.freshPlayer());
    for (auto _ : state) {
        state.PauseTiming();
        PlayerInfo* p = world.freshPlayer();
        state.ResumeTiming();
        p->loadPlayerCustomJsonData();
        benchmark::DoNotOptimize(p->coin);
    }
    world.close();
}
BENCHMARK(BM_RestoreLargePlayer)->Unit(benchmark::kMillisecond);

}  // namespace
