// What one fighter is built from for one battle: the role configuration, its skill book,
// skin, level and team, its stamina rules, throw timing and the overrides a battle level
// or the PvP opponent set.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "data/SkillBookInfo.h"
#include "data/SkinInfo.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class BattleRoleInfo : public eng::Ref {
  public:
    BattleRoleInfo() = default;
    explicit BattleRoleInfo(const std::string& roleId);

    // Numbers and flags back to their initial values; texts, documents and the skin stay.
    void myInit();
    void setUsingSkillBookInfo(SkillBookInfo* book);
    float getMaxStaminaForLevel(int level) const;
    void setStaminaData();
    // -1 draws a new cool-down between the two intervals; any other value is stored.
    void setNewThrowWeaponCD(float seconds);
    // Health x attack = power, health / attack = ratio.
    void setRolePropertyWithBattlePower(float power, float ratio);

    float staminaGrowth = 2.0f;
    float spareFactor = 0.1f;  // held at its initial value; nothing reads it
    float stamina = 100;
    float maxStamina = 100;
    float staminaRegen = 20;
    float staminaRecoverLevel = 50;
    float staminaTiredLevel = 20;
    float staminaAlertLevel = 20;
    float hpOverride = -1;
    float atkOverride = -1;
    float cdTimeOverride = -1;
    float precisionOverride = -1;
    float hpAtkScale = 0;
    std::string roleName;
    std::string playerId;
    std::string roleAvatar;
    std::string skillBookConstId;
    eng::RefPtr<SkillBookInfo> usingSkillBookInfo;
    bool isMainRole = false;
    bool isBoss = false;
    std::int32_t level = 1;
    std::int32_t teamId = 0;
    std::int32_t groupIndex = 0;
    std::string roleId;
    std::int32_t throwingWeaponNum = 0;
    bool fleeAfterThrowWeapon = false;
    float throwWeaponMinInterval = 0;
    float throwWeaponMaxInterval = 0;
    float throwWeaponCD = 0;
    Json::Value roleConfig;
    Json::Value* skillTrainingDoc = nullptr;  // not owned
    Json::Value opponentTrainingDoc;
    Json::Value possibleDropItemsJsonData;
    SkinInfo skin;
    bool hasCustomSkin = false;
    std::string equippedWeaponId;
    bool bookHasDefaultWeapon = false;
    bool isCPU = true;

  protected:
    ~BattleRoleInfo() override = default;
};
