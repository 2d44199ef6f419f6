/*
 * Builds a player record large enough to make saving it heavy work. The steps depend on each
 * other: the configuration is written and loaded into the game manager, freshPlayer makes a record
 * over it, and fillLargePlayer then walks that record's constant maps to decide what the player
 * owns. The manager is the state they share, so a fill without the loaded configuration has
 * nothing to walk.
 */
#include "support/LargePlayerRecord.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "gm/GameManager.h"

namespace gametest {

Json::Value sampleConfig(const std::string& name) {
    std::ifstream in(std::string(INKFIST_SOURCE_DIR) + "/res/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text.str());
    Json::parseFromStream(builder, stream, &value, &errors);
    return value;
}

// Each sample document is plain JSON, so it is enciphered into the test's resource root before the
// manager loads it. Type 4, the items, is left out of the table because it is extended first.
void LargeRecordTest::loadLargeRecordConfiguration() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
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
    for (auto [type, name] : files) {
        writeConfig(std::string("res/") + name, sampleConfig(name));
        manager->loadConstData(type);
    }
    // Enough items for 500 owned ones: the sample's and more weapons like them.
    Json::Value items = sampleConfig("itemConfig.json");
    // The loop runs on the size of the set, not on n, so an id that already exists adds nothing
    // and costs one more turn. From 300 items, 220 new ids would be added, item_staff_0100 to
    // item_staff_0319. The target is above 500 because the fill passes over money and skill books.
    for (int n = 0; items.size() < 520; ++n) {
        const std::string id = eng::formatString("item_staff_%04d", 100 + n);
        items[id] = items["item_staff_0005"];
        items[id]["id"] = id;
    }
    writeConfig("res/itemConfig.json", items);
    manager->loadConstData(4);
}

// Loads only the constant data; the player's own data waits for fillLargePlayer. The next call
// drops the record returned here.
PlayerInfo* freshPlayer() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    manager->initPlayerInfo(nullptr);
    manager->m_pPlayerInfo->loadConstJsonData();
    return manager->m_pPlayerInfo;
}

void fillLargePlayer(PlayerInfo* p) {
    p->loadPlayerCustomJsonData();  // a new player, saved once
    p->addCoin(123456);
    p->setExp(2000000);
    for (const auto& [id, configured] : p->skillBookConstInfoMap) {
        SkillBookInfo* book = p->addOneSkillBookWithConstId(id, true);
        book->curLevel = 9;
        for (SkillInfo* skill : book->attackSkills)
            book->learnOneSkillInfo(skill, true);
        // Fills the ring to its capacity with varied entries: the attacks repeat in turn,
        // positions start at -150 and rise by 3, and scores cycle from 0 to 6. A book without
        // attacks takes a fixed skill id, which also avoids a remainder by zero.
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
        // The limit counts owned items, so skipped categories do not use up any of the 500.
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
    // The sample book must hold at least twenty skills, or this range runs past its end.
    std::vector<SkillInfo*> defences(sample->allSkills.begin(), sample->allSkills.begin() + 20);
    for (SkillInfo* attack : attacks) {
        // Each attack gets 20 × 5 = 100 entries, with values 0 to 0.4 in steps of 0.1.
        for (SkillInfo* defence : defences)
            for (int i = 0; i < 5; ++i)
                p->addOneSkillTrainingLogWithSkillInfo(attack, defence, 0, 0.1f * i);
        p->addOneSkillTrainingLogWithSkillInfoArray(&p->skillTrainingDoc, attack, {defences[0], defences[1]},
                                                    2, true);
    }
    // Writes RD01 to RD14 with values 0 to 13000.
    for (int i = 0; i < 14; ++i)
        p->getRecordData()[eng::formatString("RD%02d", i + 1)] = i * 1000;
    p->saveJsonData();
}

}  // namespace gametest
