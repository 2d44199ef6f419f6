// Features, battle levels and skills opened by the player level, plus the custom unlocks
// kept in the save.
#include <algorithm>

#include "data/BattleLevelLimits.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "gm/GameManager.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

// Works out what a player level opens by counting how often each id is listed in the level-up
// configuration, then lays the custom unlocks over those counts. A value other than zero means
// open, and some values serve as amounts, such as the number of fellows. One method rebuilds the
// map from level 1, while another adds just a range of levels. The reverse lookups search the same
// lists for the next level that names an id.
const char* const kUnlockLists[] = {"newFeatureIdArray", "unlockBattleLevelArray", "unlockSkillIdArray"};

// Read without the accessor's insertion of absent levels, which would raise the member
// count that stands for the highest level.
std::vector<std::string> listOfLevel(int level, const char* key) {
    std::vector<std::string> ids;
    const Json::Value& entry =
        jsonread::member(GameManager::sharedManager()->getLevelUpConstData(), std::to_string(level));
    GameManager::mySetStringArrayWithJsonData(ids, entry, key);
    return ids;
}

int highestConfiguredLevel() {
    const Json::Value& doc = GameManager::sharedManager()->getLevelUpConstData();
    // The member count stands for the highest level, which holds as long as the levels are
    // numbered from 1 without gaps.
    return doc.isObject() ? static_cast<int>(doc.size()) : 0;
}

}  // namespace

void PlayerInfo::updateFeatureUnlockedMapForLevel(int level) {
    // The counts below are added to what the map holds, so without clearing it each rebuild would
    // count every listing again.
    featureUnlockedMap.clear();
    updateFeatureUnlockDataForRoleLevelUp(1, level);
    // Custom values replace the counts, so they are applied last: an id counted 3 times with a
    // custom value of 1 ends at 1.
    for (const auto& [id, value] : featureUnlockedCustomDataMap)
        featureUnlockedMap[id] = value;
}

void PlayerInfo::updateFeatureUnlockDataForRoleLevelUp(int firstLevel, int lastLevel) {
    // Both ends are included, so a rise from level 4 to 6 is the range 5 to 6; starting at 4 would
    // count that level twice. An id listed at levels 2 and 5 has the value 2 from level 5 on.
    for (int level = firstLevel; level <= lastLevel; ++level)
        for (const char* key : kUnlockLists)
            for (const std::string& id : listOfLevel(level, key))
                featureUnlockedMap[id] += 1;
    // The unlock counts grow with the level-up table and the save: both outside data.
    maxThrowingWeaponNum = levellimits::atMost(getFeatureUnlockValue("maxThrowingWeaponNum"), levellimits::kMaxThrows,
                                               "the player's unlocks", "maxThrowingWeaponNum");
    maxFellowNum = levellimits::atMost(getFeatureUnlockValue("maxFellowNum"), levellimits::kMaxFellows,
                                       "the player's unlocks", "maxFellowNum");
}

int PlayerInfo::getFeatureUnlockValue(const std::string& id) const {
    auto it = featureUnlockedMap.find(id);
    return it == featureUnlockedMap.end() ? 0 : it->second;
}

void PlayerInfo::setFeatureUnlockValue(const std::string& id, bool unlocked) {
    if (unlocked) {
        featureUnlockedMap[id] = 1;
        // The custom map is what carries the unlock through the next rebuild, which clears the
        // other one.
        featureUnlockedCustomDataMap[id] = 1;
    } else {
        // An id that the level lists also name comes back with the next rebuild, since only the
        // current count is erased.
        featureUnlockedMap.erase(id);
        featureUnlockedCustomDataMap.erase(id);
    }
}

void PlayerInfo::setBattleMapUnlockValue(const std::string& levelId, bool unlocked) {
    setFeatureUnlockValue(levelId, unlocked);
}

bool PlayerInfo::getBattleMapUnlockValue(const std::string& levelId) const {
    return unlockAllBattleMaps || getFeatureUnlockValue(levelId) != 0;
}

int PlayerInfo::getMaxKungfuCount() const {
    auto it = featureUnlockedMap.find("maxUsableSkillBookNum");
    // One slot is there from the start: an unlock count of 2 and a bonus of 1 give 4. The sum is
    // made in 64 bits and narrowed at the end.
    const std::int64_t slots = it == featureUnlockedMap.end() ? 1 : std::int64_t{it->second} + 1;
    return GM::narrowSaturated(slots + bonusUsableSkillBookNum);
}

int PlayerInfo::getLevelForNextKungfu() const {
    return getRoleLevelForNewFeatureId("maxUsableSkillBookNum");
}

namespace {
int firstLevelAboveListing(int playerLevel, const char* key, const std::string& id) {
    const int top = highestConfiguredLevel();
    // The search starts above the player's level, so listings already reached are ignored; 0 means
    // no higher level names the id.
    for (int level = playerLevel + 1; level <= top; ++level) {
        const std::vector<std::string> ids = listOfLevel(level, key);
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return level;
    }
    return 0;
}
}  // namespace

int PlayerInfo::getRoleLevelForNewFeatureId(const std::string& featureId) const {
    return firstLevelAboveListing(getLevel(), "newFeatureIdArray", featureId);
}

int PlayerInfo::getRoleLevelForNewBattleLevelId(const std::string& levelId) const {
    return firstLevelAboveListing(getLevel(), "unlockBattleLevelArray", levelId);
}

std::vector<std::string> PlayerInfo::getTotalBattleLevelIdArray() const {
    std::vector<std::string> ids;
    // Ids come in order of level, and one listed at several levels appears once for each listing.
    for (int level = 1; level <= highestConfiguredLevel(); ++level)
        for (const std::string& id : listOfLevel(level, "unlockBattleLevelArray"))
            ids.push_back(id);
    return ids;
}

std::vector<std::string> PlayerInfo::getTotalNeedUnlockSkillIdArray() const {
    std::vector<std::string> ids;
    for (int level = 1; level <= highestConfiguredLevel(); ++level)
        for (const std::string& id : listOfLevel(level, "unlockSkillIdArray"))
            ids.push_back(id);
    return ids;
}
