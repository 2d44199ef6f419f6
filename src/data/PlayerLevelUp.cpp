// The level rise that experience brings, and the battle power of a fighter built for data.
#include "data/PlayerInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "screens/LevelUpView.h"

using GM::GameManager;

void PlayerInfo::setExp(std::int64_t exp) {
    const int oldLevel = levelForExp(curExp);
    curExp = exp;
    const int newLevel = levelForExp(exp);
    if (newLevel <= oldLevel) return;
    updateFeatureUnlockedMapForLevel(newLevel);
    if (mainRole) {
        mainRole->setLevel(newLevel);
        mainRole->updateDataForLevel();
    }
    if (LevelUpView* view = LevelUpView::create(newLevel)) view->show();
}

float PlayerInfo::getBattlePowerWithArgs(const std::string& roleId, int roleLevel, int bookLevel,
                                         const std::string& weaponItemId) {
    eng::RefPtr<VavareraraRodida> fighter = VavareraraRodida::createPlayerForData(roleId, roleLevel);
    if (!fighter) return 0;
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
    return fighter->getMaxHP() *
           ((damage - 1) + fighter->roleAtkFactor +
            fighter->roleAtkFactorGrowth * static_cast<float>(roleLevel - 1)) *
           weapon;
}
