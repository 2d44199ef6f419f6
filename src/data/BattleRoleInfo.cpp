/*
 * Builds a fighter in two stages: the constructor joins the role's configuration with its skill
 * book and skin, and later calls derive numbers from fields the caller has set. setStaminaData
 * reads level and staminaGrowth, and setNewThrowWeaponCD reads the two interval fields, so these
 * must be filled in first.
 */
#include "data/BattleRoleInfo.h"

#include <cmath>
#include <cstdint>

#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"

using GM::GameManager;

BattleRoleInfo::BattleRoleInfo(const std::string& id) : roleId(id) {
    GameManager* manager = GameManager::sharedManager();
    roleConfig = manager->getConstRoleInfo(id);
    GameManager::mySetStringValueWithJsonData(skillBookConstId, roleConfig, "skillBookConstId");
    if (!skillBookConstId.empty() && manager->m_pPlayerInfo) {
        // Without a player record, or when the lookup finds no book, the fighter keeps a null book
        // and bookHasDefaultWeapon stays false.
        if (SkillBookInfo* book =
                manager->m_pPlayerInfo->getOneSkillBookConstInfoWithConstId(skillBookConstId)) {
            setUsingSkillBookInfo(book);
            bookHasDefaultWeapon = !book->defaultWeaponItemId.empty();
        }
    }
    if (roleConfig.isObject() && roleConfig.isMember("roleSkinJson")) {
        skin.updateWithJsonData(roleConfig["roleSkinJson"]);
        hasCustomSkin = true;
    }
    GameManager::mySetStringValueWithJsonData(roleName, roleConfig, "roleName");
    GameManager::mySetStringValueWithJsonData(roleAvatar, roleConfig, "roleAvatar");
    GameManager::mySetStringValueWithJsonData(equippedWeaponId, roleConfig, "equippedWeaponId");
}

void BattleRoleInfo::myInit() {
    staminaGrowth = 2.0f;
    spareFactor = 0.1f;
    // The level formula gives 120 at level 1, not this 100, so setStaminaData has to run after a
    // reset to match stamina to the level.
    stamina = maxStamina = 100;
    staminaRegen = 20;
    staminaRecoverLevel = 50;
    staminaTiredLevel = staminaAlertLevel = 20;
    hpOverride = atkOverride = cdTimeOverride = precisionOverride = -1;
    hpAtkScale = 0;
    usingSkillBookInfo = nullptr;
    isMainRole = isBoss = false;
    level = 1;
    teamId = groupIndex = 0;
    throwingWeaponNum = 0;
    fleeAfterThrowWeapon = false;
    throwWeaponMinInterval = throwWeaponMaxInterval = throwWeaponCD = 0;
    skillTrainingDoc = nullptr;
    hasCustomSkin = false;
    bookHasDefaultWeapon = false;
    isCPU = true;
}

void BattleRoleInfo::setUsingSkillBookInfo(SkillBookInfo* book) {
    usingSkillBookInfo = book;
}

// With the initial growth of 2, level 11 gives 2 * 10 + 120 = 140.
float BattleRoleInfo::getMaxStaminaForLevel(int forLevel) const {
    // In 64 bits: the level before the lowest int is still a level.
    return staminaGrowth * static_cast<float>(std::int64_t{forLevel} - 1) + 120;
}

void BattleRoleInfo::setStaminaData() {
    const float top = getMaxStaminaForLevel(level);
    maxStamina = stamina = top;
    staminaRegen = top / 5;
}

void BattleRoleInfo::setNewThrowWeaponCD(float seconds) {
    if (seconds != -1) {
        throwWeaponCD = seconds;
        return;
    }
    const std::uint32_t r = eng::random();
    // The random share runs from 0 to 0.99: with intervals 2 and 4, a remainder of 50 gives 3
    // seconds.
    throwWeaponCD = static_cast<float>(r % 100) / 100 * (throwWeaponMaxInterval - throwWeaponMinInterval) +
                    throwWeaponMinInterval;
}

void BattleRoleInfo::setRolePropertyWithBattlePower(float power, float ratio) {
    // A ratio of 0 (or a negative power) has no health/attack split; keep the overrides unset.
    if (ratio <= 0 || power < 0) return;
    // Health is attack * ratio, so power is attack squared * ratio: power 400 at ratio 4 gives
    // attack 10 and health 40.
    const float attack = std::sqrt(power / ratio);
    atkOverride = attack;
    hpOverride = attack * ratio;
}
