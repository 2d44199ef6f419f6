/*
 * Turns one JSON item record into a scene node: creation allocates the node, runs its init, then
 * hands the record to the update, which can also be called again on a live item.
 */
#include "fighter/interim/GameItem.h"

#include "gm/GameManager.h"

using GM::GameManager;

GameItem* GameItem::createWithJsonData(Json::Value& itemRecord) {
    auto* item = new GameItem();
    item->init();
    item->updateWithJsonData(itemRecord);
    return item;
}

// Rereads the record's values and leaves the throw state alone: speed, trigger, teamId and the
// struck lists keep what they held. curHp is among the values read, so a record that carries it
// overwrites the wear on a used weapon.
void GameItem::updateWithJsonData(const Json::Value& itemRecord) {
    // jsoncpp copies the whole tree here, so later edits to the caller's record do not reach the
    // item.
    jsonData = itemRecord;
    GameManager::mySetStringValueWithJsonData(id, itemRecord, "id");
    GameManager::mySetStringValueWithJsonData(category, itemRecord, "category");
    GameManager::mySetStringValueWithJsonData(type, itemRecord, "type");
    GameManager::mySetStringValueWithJsonData(name, itemRecord, "name");
    GameManager::mySetStringValueWithJsonData(equipTexFileName, itemRecord, "equipTexFileName");
    GameManager::mySetFloatValueWithJsonData(bonusAtkFactor, itemRecord, "bonusAtkFactor");
    GameManager::mySetFloatValueWithJsonData(basicAtkFactor, itemRecord, "basicAtkFactor");
    GameManager::mySetFloatValueWithJsonData(lineSpeed, itemRecord, "lineSpeed");
    GameManager::mySetFloatValueWithJsonData(damage, itemRecord, "damage");
    GameManager::mySetFloatValueWithJsonData(curHp, itemRecord, "curHp");
    GameManager::mySetBoolValueWithJsonData(canBeMoved, itemRecord, "canBeMoved");
    GameManager::mySetBoolValueWithJsonData(ignoreHitCheck, itemRecord, "ignoreHitCheck");
    GameManager::mySetFloatValueWithJsonData(radius, itemRecord, "radius");
    GameManager::mySetStringValueWithJsonData(styleId, itemRecord, "skillBookId");
    GameManager::mySetStringValueWithJsonData(pickUpSkillSubType, itemRecord, "pickUpSkillSubType");
}
