// The one process-wide manager of game data: the configuration documents, the player
// record, the data-file reader and writer, the JSON member helpers every record reads
// through, the game clock and the small text helpers screens and fighters share.
#pragma once

#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "gm/GameTypes.h"
#include "gm/SafeNumbers.h"

class PlayerInfo;
class SkillInfo;
struct OpInfoStruct;

namespace eng {
class SpriteFrame;
}

namespace GM {

// The configuration types given to loadConstData; 9, 10 and anything outside 0-12 name no file.
enum ConstDataType {
    ConstDataTypeSkill = 0,
    ConstDataTypeLevel = 1,
    ConstDataTypeRole = 2,
    ConstDataTypeSkillBook = 3,
    ConstDataTypeItem = 4,
    ConstDataTypeBattleLevel = 5,
    ConstDataTypeLevelUp = 6,
    ConstDataTypeGameFeature = 7,
    ConstDataTypeExp = 8,
    ConstDataTypeGameObject = 11,
    ConstDataTypeSkin = 12,
};

// A configuration document and the data file it is read from.
struct ConstDataFile {
    int type;
    const char* fileName;
};

class GameManager {
  public:
    // ---- creation and life ----
    static GameManager* sharedManager();
    // Deletes the instance with its player record; the next sharedManager makes a new one.
    static void destroyManager();
    bool init();

    // Installs the given record (deleting the current one); with nullptr makes a new
    // PlayerInfo and has it load its debug statistics.
    void initPlayerInfo(PlayerInfo* info);
    void loadConstData(int type);
    // Every configuration document loadConstData reads, in the order of their types.
    static const std::vector<ConstDataFile>& constDataFiles();
    void loadGameRecord();
    bool saveGameRecord();

    // ---- configuration accessors ----
    // Entry accessors return the entry inside the document; an id the document lacks is
    // added as a null member (a null document becomes an object first).
    Json::Value& getLevelInfo(const std::string& id);
    Json::Value& getConstRoleInfo(const std::string& id);
    Json::Value& getSkillBookConstInfo(const std::string& id);
    Json::Value& getSkillBookConfigDoc();
    Json::Value& getGameItemConstInfo(const std::string& id);
    Json::Value& getGameItemConfigDoc();
    Json::Value& getBattleLevelConstData();
    Json::Value getOneBattleLevelInfo(const std::string& id);
    Json::Value& getLevelUpConstData();
    Json::Value getOneLevelUpInfo(const std::string& level);
    std::vector<std::string> getNewFeatureIdArrayForRoleLevel(int level);
    std::vector<std::string> getNewBattleLevelIdArrayForRoleLevel(int level);
    std::string getIconFileNameForFeatureId(const std::string& featureId);
    std::string getTitleStringForFeatureId(const std::string& featureId);
    Json::Value& getGameObjectCongfig();
    Json::Value& getSkinDataCongfig();

    // ---- name maps ----
    HitPart getHitPartWithString(const std::string& name) const;          // none for an unknown name
    RolePoseState getPoseStateWithString(const std::string& name) const;  // -1 for an unknown name

    // ---- data files ----
    // Reads the writable directory's copy first, then the search paths. False when no
    // file exists (the target is untouched), or it can't be read (the target is null, with a
    // log line): it is over eng::kMaxWholeFileBytes (never read past it), or not a regular
    // file; or its deciphered text does not parse (the target is null).
    bool loadJsonDataFromFile(const std::string& fileName, Json::Value* target);
    // The same, also handing back the deciphered text it parsed (left as it was on failure).
    bool loadJsonDataFromFile(const std::string& fileName, Json::Value* target, std::string* plainText);
    // Enciphers the value's text into the writable directory, replacing the file whole;
    // false when the file was not written.
    bool saveJsonDataToFile(const std::string& fileName, Json::Value& value);
    std::string getStringWithJsonData(Json::Value& value);
    // ---- data files off the game loop ----
    // Enciphers and writes a data file's plain text through the file-write queue (in its
    // background mode the loop does not wait for the cipher, the write or the flush).
    // False when the write failed (immediate mode) or the unreadable file it would replace
    // is held back; a failure on the worker is logged and retried at the next write.
    bool saveJsonTextToFile(const std::string& fileName, std::string plainText);
    // A data file's plain text parsed as the data-file reader parses it (JsonCpp's rules,
    // refusals included); false leaves the target null.
    bool parseJsonText(const std::string& text, Json::Value* target);

    // ---- JSON member helpers ----
    // Each returns true when it set the destination. A member of the wrong type reads as
    // absent (false, destination unchanged); numbers and truth values also skip null and
    // empty text. A list member that is present but not an array empties the list.
    static bool mySetStringValueWithJsonData(std::string& dest, const Json::Value& json,
                                             const std::string& key);
    static bool mySetIntValueWithJsonData(int& dest, const Json::Value& json, const std::string& key);
    static bool mySetInt64ValueWithJsonData(std::int64_t& dest, const Json::Value& json,
                                            const std::string& key);
    // A count of the save: any number is taken, held to the count's range (a value outside
    // it is logged once, naming the key).
    static bool mySetIntValueWithJsonData(SavedCount& dest, const Json::Value& json, const std::string& key);
    static bool mySetFloatValueWithJsonData(float& dest, const Json::Value& json, const std::string& key);
    static bool mySetBoolValueWithJsonData(bool& dest, const Json::Value& json, const std::string& key);
    static bool mySetStringArrayWithJsonData(std::vector<std::string>& dest, const Json::Value& json,
                                             const std::string& key);
    static bool mySetFloatArrayWithJsonData(std::vector<float>& dest, const Json::Value& json,
                                            const std::string& key);
    // Adds the object's members the map lacks; names already held keep their values.
    static void updateIntValueMapWithJsonData(std::map<std::string, int>& map, const Json::Value& object);

    // ---- record collections ----
    template <class P>
    static Json::Value getJsonDataWithArray(std::vector<P> list);
    template <class P>
    static Json::Value getJsonDataWithMap(std::map<std::string, P> map);
    template <class V>
    static Json::Value getJsonDataWithSimpleValueMap(const std::map<std::string, V>& map);
    template <class V>
    static Json::Value getJsonDataWithSimpleValueArray(const std::vector<V>& list);
    template <class T>
    static void updateMapWithJsonData(std::map<std::string, T*>& map, const Json::Value& object);
    // ---- records restored in place ----
    // As updateMapWithJsonData, each member handed to its record in place rather than as a
    // copy: for documents whose records only read what they are given.
    template <class T>
    static void updateMapWithJsonDataInPlace(std::map<std::string, T*>& map, Json::Value& object);
    template <class T>
    static void updateArrayWithJsonData(std::vector<T*>& list, const Json::Value& array);
    template <class T>
    static void releaseStdMap(std::map<std::string, T*>& map);
    template <class T>
    static void cleanUpStdMap(std::map<std::string, T*>& map);
    template <class T>
    static void cleanUpStdVector(std::vector<T*>& list);

    // ---- game clock ----
    std::int64_t getCurrentTime();
    std::int64_t getAppRunDuration();
    void resetCurrentTime(std::int64_t ignored);
    void setLaunchTime(std::int64_t ignored);
    float getLevelUpExpNeededForRoleLevel(int level);

    // ---- texts and utilities ----
    int continuousLoginDays(std::int64_t time);
    std::string getTimeString(std::int64_t seconds, bool withSeconds);
    std::string localStringForTime(std::int64_t timestamp);
    std::string getStringForBookName(const std::string& name);
    std::string getStringForBookLevel(int level);
    std::string getStringForBattleControlMode(int mode);
    std::string getRandomBookId();
    void testMsg(bool flag, const std::string& text);
    float getDeltaZFromDeltaY(float dy) { return dy; }
    float getDeltaYFromDeltaZ(float dz) { return dz; }
    eng::Vector<eng::SpriteFrame*> addAndGetSpriteFrameVecForAnim(const std::string& sheet,
                                                                  const std::string& prefix,
                                                                  const std::string& suffix);
    float compareAndGetTheScoreForManualOpInfoAndSkillInfo(const OpInfoStruct& op, SkillInfo* skill);
    int getDirectoryContentSize(const std::string& folder);
    std::string getStorageLength();
    void clearLocalRecord();
    void resetNewGame();
    void reportAppError();
    void feedbackAdvice();
    void contactUS();

    // ---- skill shortcuts (over the skill dictionary) ----
    Json::Value* getAllSkillConfig();
    Json::Value getOneSkillInfo(const std::string& id);
    bool hasExclusiveHurt(const std::string& id);
    std::string getExclusiveHurt(const std::string& id);
    bool hasExclusiveFanji(const std::string& id);
    std::string getExclusiveFanji(const std::string& id);
    std::vector<std::string> getExclusiveFanjiHurt(const std::string& id);
    std::string getDefense(const std::string& id);
    int stateAtEnd(const std::string& id);
    bool isNeedShowHandle(const std::string& id);
    bool isDownDefense(const std::string& id);
    bool isUpDefense(const std::string& id);
    float getMaxAttackRange(const std::string& id);
    float getMaxAttackRangeY(const std::string& id);
    int getSkillType(const std::string& id);
    int getCastCounterSKillOperationType(const std::string& id);
    bool isRunUPSkill(const std::string& id);
    bool isCanRunup(const std::string& id, float distance);
    bool isMutexSkill(const std::string& id);
    float getAttackDuration(const std::string& id);
    float getAttackStartTime(const std::string& id);
    float getShotRange(const std::string& id);
    float getMoveRange(const std::string& id);
    float getMoveRangeY(const std::string& id);
    std::string getDesForResult(const std::string& id);
    bool canHitFlyEnemy(const std::string& id);
    std::vector<std::string> getAllComboVectors();

    // ---- members (several subsystems read them directly) ----
    Json::CharReaderBuilder m_reader;
    std::map<std::string, HitPart> m_hitPartMap;
    std::map<std::string, RolePoseState> m_poseStateMap;
    bool m_bGameEntered = false;
    bool m_bTestMode = false;
    bool m_bRoleAIPaused = false;
    eng::ValueMap m_gameRecord;
    PlayerInfo* m_pPlayerInfo = nullptr;
    // Set by the data layer with every record it installs: the manager below it cannot
    // delete a type it only knows by name.
    void (*m_deletePlayerInfo)(PlayerInfo* record) = nullptr;
    Json::Value m_levelConfigDoc;
    Json::Value m_roleConfigDoc;
    Json::Value m_itemConfigDoc;
    Json::Value m_skillBookConfigDoc;
    Json::Value m_skinConfigDoc;
    Json::Value m_battleLevelConfigDoc;
    Json::Value m_levelUpConfigDoc;
    Json::Value m_gameFeatureConfigDoc;
    Json::Value m_expConfigDoc;
    Json::Value m_gameObjectConfigDoc;
    Json::Value m_skillConfigDoc;

    static GameManager* __m_pMan__;
    static std::int64_t m_dLaunchTime;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

  private:
    GameManager() = default;
    ~GameManager();

    Json::Value* documentForType(int type);
    // The entry `id` of the document; an id a loaded document lacks is said once in the log
    // (the entry added for it answers the next lookup), naming the document as `what`.
    static Json::Value& entryOf(Json::Value& document, const std::string& id, const char* what);

    bool m_nextBookIdIsSecond = false;
};

// ---- template definitions ----

template <class P>
Json::Value GameManager::getJsonDataWithArray(std::vector<P> list) {
    Json::Value result(Json::arrayValue);
    for (P record : list)
        result.append(record->getJsonData());
    return result;
}

template <class P>
Json::Value GameManager::getJsonDataWithMap(std::map<std::string, P> map) {
    Json::Value result;
    for (auto& [id, record] : map) {
        if (record) result[id] = record->getJsonData();
    }
    return result;
}

template <class V>
Json::Value GameManager::getJsonDataWithSimpleValueMap(const std::map<std::string, V>& map) {
    Json::Value result;
    for (const auto& [id, value] : map)
        result[id] = value;
    return result;
}

template <class V>
Json::Value GameManager::getJsonDataWithSimpleValueArray(const std::vector<V>& list) {
    Json::Value result(Json::arrayValue);
    for (const V& value : list)
        result.append(value);
    return result;
}

template <class T>
void GameManager::updateMapWithJsonData(std::map<std::string, T*>& map, const Json::Value& object) {
    if (!object.isObject()) return;
    std::vector<std::string> names = object.getMemberNames();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        T*& record = map[name];
        if (!record) record = new T();
        Json::Value member = object[name];
        record->updateWithJsonData(member);
    }
}

template <class T>
void GameManager::updateMapWithJsonDataInPlace(std::map<std::string, T*>& map, Json::Value& object) {
    if (!object.isObject()) return;
    // The document keeps its members in ascending byte order of their names already.
    for (auto it = object.begin(), end = object.end(); it != end; ++it) {
        T*& record = map[it.name()];
        if (!record) record = new T();
        record->updateWithJsonData(*it);
    }
}

template <class T>
void GameManager::updateArrayWithJsonData(std::vector<T*>& list, const Json::Value& array) {
    if (!array.isArray()) return;
    while (list.size() < array.size())
        list.push_back(new T());
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
        Json::Value entry = array[i];
        list[i]->updateWithJsonData(entry);
    }
}

template <class T>
void GameManager::releaseStdMap(std::map<std::string, T*>& map) {
    for (auto& entry : map) {
        if (entry.second) entry.second->release();
    }
    map.clear();
}

template <class T>
void GameManager::cleanUpStdMap(std::map<std::string, T*>& map) {
    for (auto& entry : map)
        delete entry.second;
    map.clear();
}

template <class T>
void GameManager::cleanUpStdVector(std::vector<T*>& list) {
    for (T* record : list)
        delete record;
    list.clear();
}

}  // namespace GM
