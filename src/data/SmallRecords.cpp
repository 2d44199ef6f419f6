/*
 * Moves the small progress records between their fields and JSON. Each getJsonData builds the
 * value to be saved and its updateWithJsonData reads the same keys back. SkinInfo and LevelInfo
 * return a fresh object, while GameFeatureInfo returns its kept jsonData.
 */
#include "data/GameFeatureInfo.h"
#include "data/JsonRead.h"
#include "data/LevelInfo.h"
#include "data/SkinInfo.h"
#include "gm/GameManager.h"

using GM::GameManager;

SkinInfo::SkinInfo(int body, int leg, int arm)
    : bodyId(std::to_string(body)), legId(std::to_string(leg)), armId(std::to_string(arm)) {}

Json::Value SkinInfo::getJsonData() {
    Json::Value data(Json::objectValue);
    data["body"] = bodyId;
    data["leg"] = legId;
    data["arm"] = armId;
    data["startColorX"] = startColor.x;
    data["startColorY"] = startColor.y;
    data["startColorZ"] = startColor.z;
    return data;
}

void SkinInfo::updateWithJsonData(Json::Value& data) {
    // Absent, null and empty text all keep the current part id.
    std::string part;
    // One buffer serves all three reads: a failed read stops at &&, so a body text left in it
    // cannot reach legId. With body "7" and leg "", bodyId becomes "7" and legId stays.
    if (GameManager::mySetStringValueWithJsonData(part, data, "body") && !part.empty()) bodyId = part;
    if (GameManager::mySetStringValueWithJsonData(part, data, "leg") && !part.empty()) legId = part;
    if (GameManager::mySetStringValueWithJsonData(part, data, "arm") && !part.empty()) armId = part;
    GameManager::mySetFloatValueWithJsonData(startColor.x, data, "startColorX");
    GameManager::mySetFloatValueWithJsonData(startColor.y, data, "startColorY");
    GameManager::mySetFloatValueWithJsonData(startColor.z, data, "startColorZ");
}

Json::Value LevelInfo::getJsonData() {
    // The values go into the kept jsonData as well as the returned object, which carries these two
    // keys only.
    jsonread::writable(jsonData, "unLocked") = unLocked;
    jsonData["constId"] = constId;
    Json::Value data(Json::objectValue);
    data["unLocked"] = unLocked;
    data["constId"] = constId;
    return data;
}

void LevelInfo::updateWithJsonData(Json::Value& data) {
    // Both fields are assigned unconditionally, so they take whatever the readers return for an
    // absent key.
    unLocked = jsonread::getBool(data, "unLocked");
    constId = jsonread::getString(data, "constId");
}

Json::Value GameFeatureInfo::getJsonData() {
    // Other keys already in jsonData are returned too; id is read on load but not written here.
    jsonread::writable(jsonData, "isUnlocked") = isUnlocked;
    jsonData["hasShownTutorial"] = hasShownTutorial;
    jsonData["amountValue"] = amountValue;
    return jsonData;
}

void GameFeatureInfo::updateWithJsonData(Json::Value& data) {
    GameManager::mySetStringValueWithJsonData(id, data, "id");
    GameManager::mySetBoolValueWithJsonData(isUnlocked, data, "isUnlocked");
    GameManager::mySetBoolValueWithJsonData(hasShownTutorial, data, "hasShownTutorial");
    GameManager::mySetIntValueWithJsonData(amountValue, data, "amountValue");
}
