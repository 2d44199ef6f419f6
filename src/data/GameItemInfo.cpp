/*
 * Fills an item from the configuration record found by its id, then lays the saved flags over it.
 * A configuration update overwrites only what the record supplies, so running it on a used object
 * keeps older values for absent members.
 */
#include "data/GameItemInfo.h"

#include <cstdlib>

#include "data/JsonRead.h"
#include "gm/GameManager.h"

using GM::GameManager;

GameItemInfo::GameItemInfo(const std::string& itemId) {
    initWithConstId(itemId);
}

void GameItemInfo::initWithConstId(const std::string& itemId) {
    moneyAmount = 0;
    id = itemId;
    // The record is copied once, as the configuration document, by the update itself.
    updateWithConstJsonData(GameManager::sharedManager()->getGameItemConstInfo(itemId));
}

void GameItemInfo::updateWithConstJsonData(Json::Value& record) {
    jsonData = record;
    // Texts count only when present and not empty, like the numbers.
    auto text = [&record](std::string& dest, const char* key) {
        // Reading into a temporary keeps an empty text in the record from wiping the value already
        // held.
        std::string value;
        if (GameManager::mySetStringValueWithJsonData(value, record, key) && !value.empty()) dest = value;
    };
    auto list = [&record](std::vector<std::string>& dest, const char* key) {
        std::vector<std::string> value;
        if (GameManager::mySetStringArrayWithJsonData(value, record, key) && !value.empty()) dest = value;
    };
    // The record's own id replaces the one used for the lookup; a record without an id leaves that
    // one in place.
    text(id, "id");
    text(name, "name");
    text(category, "category");
    text(type, "type");
    text(iconFileName, "iconFileName");
    // A name without a dot gets the extension, so "sword" becomes "sword.png" and "sword.jpg"
    // stays. A second load doesn't append it again.
    if (iconFileName.find('.') == std::string::npos) iconFileName += ".png";
    text(equipRequiredSkillBookConstId, "equipRequiredSkillBookConstId");
    text(bgFileName, "bgFileName");
    text(equipTexFileName, "equipTexFileName");
    list(includedItemIdArray, "includedItemIdArray");
    text(realGameItemId, "realGameItemId");
    std::vector<std::string> rgb;
    // The colour changes only when there are exactly three entries; strtof turns a text that is no
    // number into 0.
    if (GameManager::mySetStringArrayWithJsonData(rgb, record, "colorRGBValueArray") && rgb.size() == 3) {
        colorValue.r = std::strtof(rgb[0].c_str(), nullptr);
        colorValue.g = std::strtof(rgb[1].c_str(), nullptr);
        colorValue.b = std::strtof(rgb[2].c_str(), nullptr);
    }
    std::vector<float> range;
    if (GameManager::mySetFloatArrayWithJsonData(range, record, "valueRangeArray") && !range.empty())
        valueRangeArray = range;
    GameManager::mySetBoolValueWithJsonData(ignoreDamage, record, "ignoreDamage");
    GameManager::mySetFloatValueWithJsonData(maxHp, record, "maxHp");
    GameManager::mySetFloatValueWithJsonData(curHp, record, "curHp");
    GameManager::mySetFloatValueWithJsonData(bonusAtkFactor, record, "bonusAtkFactor");
    GameManager::mySetFloatValueWithJsonData(basicAtkFactor, record, "basicAtkFactor");
    GameManager::mySetIntValueWithJsonData(requiredStarNum, record, "requiredStarNum");
}

Json::Value GameItemInfo::getJsonData() {
    // Only the player's own state is written, with the id as the key to everything else; a rolled
    // moneyAmount is not kept.
    Json::Value data(Json::objectValue);
    data["isNew"] = isNew;
    data["id"] = id;
    data["isBeingUsed"] = isBeingUsed;
    data["itemStatus"] = itemStatus;
    return data;
}

void GameItemInfo::updateWithJsonData(Json::Value& saved) {
    const std::string savedId = jsonread::getString(saved, "id");
    // The configuration must be loaded by id before the flags are applied. This also resets
    // moneyAmount to 0.
    initWithConstId(savedId);
    GameManager::mySetBoolValueWithJsonData(isBeingUsed, saved, "isBeingUsed");
    GameManager::mySetBoolValueWithJsonData(isNew, saved, "isNew");
    GameManager::mySetIntValueWithJsonData(itemStatus, saved, "itemStatus");
}

float GameItemInfo::getWeaponAtkForDisplay() const {
    // Shown as a percentage: factors 0.2 and 0.1 give 130, and an item with neither shows 100.
    return (1 + basicAtkFactor + bonusAtkFactor) * 100;
}
float GameItemInfo::getWeaponHpForDisplay() const {
    return maxHp * 10;
}
