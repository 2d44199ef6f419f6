// What the record tests share: configuration documents written as the game's data files,
// the sample configuration of res/config, a fresh player record, and a notification count.
#pragma once

#include <json/json.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/PlayerInfo.h"
#include "engine/services/NotificationCenter.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace datatest {

inline const std::map<int, std::string>& configFiles() {
    static const std::map<int, std::string> files = {{0, "skill.json"},         {1, "levelConfig.json"},
                                                     {2, "roleConfig.json"},    {3, "skillBookConfig.json"},
                                                     {4, "itemConfig.json"},    {5, "battleLevelConfig.json"},
                                                     {6, "levelUpConfig.json"}, {7, "gameFeatureConfig.json"},
                                                     {8, "expConfig.json"},     {11, "gameobjectConfig.json"},
                                                     {12, "skinConfig.json"}};
    return files;
}

inline Json::Value parse(const std::string& text) {
    return gametest::GameTest::parseJson(text);
}

// One document of the sample configuration, as authored.
inline Json::Value sampleConfig(int type) {
    std::ifstream in(std::string(INKFIST_SOURCE_DIR) + "/res/config/" + configFiles().at(type));
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// Counts the posts of one notification while it lives.
class NotificationCount {
  public:
    explicit NotificationCount(const std::string& name) : name_(name) {
        eng::NotificationCenter::getInstance()->addObserver(this, name_, [this](eng::Ref*) { ++count; });
    }
    ~NotificationCount() { eng::NotificationCenter::getInstance()->removeObserver(this, name_); }
    NotificationCount(const NotificationCount&) = delete;
    NotificationCount& operator=(const NotificationCount&) = delete;
    int count = 0;

  private:
    std::string name_;
};

class DataTest : public gametest::GameTest {
  protected:
    GM::GameManager* gm() { return GM::GameManager::sharedManager(); }
    PlayerInfo* player() { return gm()->m_pPlayerInfo; }

    // Writes the document as the data file of its configuration type and loads it.
    void setConfig(int type, const Json::Value& document) {
        writeConfig("res/" + configFiles().at(type), document);
        gm()->loadConstData(type);
    }
    void useSampleConfig() {
        for (const auto& [type, name] : configFiles())
            setConfig(type, sampleConfig(type));
    }
    // A new player record with every configuration table built (no save read yet).
    PlayerInfo* makePlayer() {
        gm()->initPlayerInfo(nullptr);
        player()->loadConstJsonData();
        return player();
    }
    // A player record that has read "playerInfo.json" (or started a new player).
    PlayerInfo* startPlayer() {
        makePlayer();
        player()->loadPlayerCustomJsonData();
        return player();
    }
    // The save as written on disk.
    Json::Value savedDocument() {
        return parse(decipher(readFile(writablePath() + PlayerInfo::kSaveFileName)));
    }
};

}  // namespace datatest
