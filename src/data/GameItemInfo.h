// One item the player can own: weapon, skin part, colour, money, skill book or item group
// (chests included), joined from its configuration record and a small saved state.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/InfoWithJsonData.h"
#include "engine/base/Ref.h"

struct ItemColor {
    float r = 0;
    float g = 0;
    float b = 0;
};

class GameItemInfo : public eng::Ref, public InfoWithJsonData {
  public:
    GameItemInfo() = default;
    explicit GameItemInfo(const std::string& id);

    void initWithConstId(const std::string& id);
    void updateWithConstJsonData(Json::Value& record);
    Json::Value getJsonData() override;
    void updateWithJsonData(Json::Value& saved) override;

    float getWeaponAtkForDisplay() const;
    float getWeaponHpForDisplay() const;

    std::string id;
    std::string realGameItemId;  // skin-part id of a skin, book id of a skill book
    std::string name;
    std::string category;  // "weapon", "skin", "color", "money", "skillbook", "itemGroup"
    std::string type;      // weapon type; "gold" for gold money; "chest" for chests
    std::string equipRequiredSkillBookConstId;
    std::vector<float> valueRangeArray;
    float moneyAmount = 0;  // what the last grant of this money item rolled
    std::string iconFileName;
    std::string bgFileName;
    std::string equipTexFileName;
    bool isNew = false;
    bool isBeingUsed = false;
    bool grantAsLearned = false;
    std::vector<std::string> includedItemIdArray;
    ItemColor colorValue;
    bool ignoreDamage = false;
    float maxHp = 0;
    float curHp = 0;
    float bonusAtkFactor = 0;
    float basicAtkFactor = 0;
    std::int32_t requiredStarNum = 0;
    std::int32_t itemStatus = 0;  // chests: 0 locked, 1 available, 2 opened
    float prob = 0;               // drop chance in percent, set by reward lists only

  protected:
    ~GameItemInfo() override = default;
};
