// The level rise that experience brings, and the battle power of a fighter built for data.
#include "data/PlayerInfo.h"
#include "data/RecordHooks.h"
#include "gm/GameManager.h"

using GM::GameManager;

void PlayerInfo::setExp(std::int64_t exp) {
    const int oldLevel = levelForExp(curExp);
    curExp = exp;
    const int newLevel = levelForExp(exp);
    if (newLevel <= oldLevel) return;
    updateFeatureUnlockedMapForLevel(newLevel);
    const RecordFighterHooks& fighters = recordFighterHooks();
    if (mainRole && recordHookInstalled(fighters.raiseToLevel != nullptr, "fighter level rise"))
        fighters.raiseToLevel(*mainRole, newLevel);
    const RecordViewHooks& views = recordViewHooks();
    if (recordHookInstalled(views.showLevelUpView != nullptr, "level-up view")) views.showLevelUpView(newLevel);
}

float PlayerInfo::getBattlePowerWithArgs(const std::string& roleId, int roleLevel, int bookLevel,
                                         const std::string& weaponItemId) {
    const RecordFighterHooks& fighters = recordFighterHooks();
    if (!recordHookInstalled(fighters.createPlayerForData != nullptr, "data-only fighter maker")) return 0;
    const std::shared_ptr<VavareraraRodida> made = fighters.createPlayerForData(roleId, roleLevel);
    if (!made) return 0;
    const RoleNumbers fighter = roleNumbersOf(made.get());
    // The damage factor is the style formula at the book level (the same for every book).
    const float damage = SkillBookInfo::getDamageFactor(bookLevel);
    float weapon = 1;
    if (!weaponItemId.empty()) {
        // The weapon's two attack factors, as the battle item made from this record reads them.
        const Json::Value& record = GameManager::sharedManager()->getGameItemConstInfo(weaponItemId);
        float basic = 0;
        float bonus = 0;
        GameManager::mySetFloatValueWithJsonData(basic, record, "basicAtkFactor");
        GameManager::mySetFloatValueWithJsonData(bonus, record, "bonusAtkFactor");
        weapon = 1 + basic + bonus;
    }
    return fighter.maxHP *
           ((damage - 1) + fighter.atkFactor + fighter.atkFactorGrowth * static_cast<float>(roleLevel - 1)) *
           weapon;
}
