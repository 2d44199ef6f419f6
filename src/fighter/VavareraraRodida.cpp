#include "fighter/VavareraraRodida.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "gm/AES.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
int nextFighterNumber = 0;
}  // namespace

VavareraraRodida::VavareraraRodida(bool cpu)
    : roleInstanceName(eng::formatString("role_%d", nextFighterNumber++)), isCPU(cpu) {}

VavareraraRodida* VavareraraRodida::createPlayerForData(const std::string& roleId, int forLevel) {
    auto* fighter = new VavareraraRodida(false);
    if (!fighter->init()) {
        fighter->release();
        return nullptr;
    }
    fighter->level = forLevel;
    auto* role = new BattleRoleInfo(roleId);
    role->level = forLevel;
    fighter->theRoleInfo = role;
    role->release();  // the fighter keeps the record
    fighter->initRoleDataWithRoleConstId(roleId);
    role->setStaminaData();
    return eng::autoreleased(fighter);
}

eng::SkeletonAnimation* VavareraraRodida::createPlayer(const std::string& skeletonFile,
                                                       const std::string& atlasFile) {
    return eng::SkeletonAnimation::createWithFile(
        skeletonFile, atlasFile, 1, [](const std::string& path) { return GM::AES::getString(path); });
}

void VavareraraRodida::initRoleDataWithRoleConstId(const std::string& roleId) {
    roleConfig = GameManager::sharedManager()->getConstRoleInfo(roleId);
    roleConstId = roleId;
    const Json::Value& r = roleConfig;
    GameManager::mySetStringValueWithJsonData(roleSkillBookConstId, r, "skillBookConstId");
    GameManager::mySetStringValueWithJsonData(roleName, r, "roleName");
    GameManager::mySetStringValueWithJsonData(roleAvatar, r, "roleAvatar");
    GameManager::mySetFloatValueWithJsonData(roleAtkFactor, r, "roleAtkFactor");
    GameManager::mySetFloatValueWithJsonData(roleAtkFactorGrowth, r, "roleAtkFactorGrowth");
    GameManager::mySetFloatValueWithJsonData(roleScale, r, "roleScale");
    float hp = baseHP;
    GameManager::mySetFloatValueWithJsonData(hp, r, "hp");
    GameManager::mySetFloatValueWithJsonData(attackCD, r, "attackCD");
    GameManager::mySetFloatValueWithJsonData(skillPrecision, r, "skillPrecision");
    GameManager::mySetFloatValueWithJsonData(useDefensiveSkillProb, r, "useDefensiveSkillProb");
    GameManager::mySetFloatValueWithJsonData(useCounterSkillProb, r, "useCounterSkillProb");
    GameManager::mySetFloatValueWithJsonData(reactionTime, r, "reactionTime");
    GameManager::mySetFloatValueWithJsonData(hpGrowth, r, "hpGrowth");
    GameManager::mySetFloatValueWithJsonData(attackCDGrowth, r, "attackCDGrowth");
    GameManager::mySetFloatValueWithJsonData(skillPrecisionGrowth, r, "skillPrecisionGrowth");
    GameManager::mySetFloatValueWithJsonData(useDefensiveSkillProbGrowth, r, "useDefensiveSkillProbGrowth");
    GameManager::mySetFloatValueWithJsonData(useCounterSkillProbGrowth, r, "useCounterSkillProbGrowth");
    GameManager::mySetStringArrayWithJsonData(roleAttachments, r, "roleAttachmentArray");

    const auto n = static_cast<float>(level - 1);
    scale = GM::RoleScaleVar * 0.8f * roleScale;
    baseHP = hp + hpGrowth * n;
    setMaxHP(baseHP);
    setCurHP(baseHP);
    attackFactor = roleAtkFactor + roleAtkFactorGrowth * n;
    setCDTime(std::max(attackCD + attackCDGrowth * n, 0.0f));
    skillPrecision = std::min(skillPrecision + skillPrecisionGrowth * n, 1.0f);
    useCounterSkillProb += useCounterSkillProbGrowth * n;
    useDefensiveSkillProb += useDefensiveSkillProbGrowth * n;
}

void VavareraraRodida::updateDataForLevel() {
    baseHP += hpGrowth * static_cast<float>(level - 1);
    setMaxHP(baseHP);
    setCurHP(baseHP);
}

float VavareraraRodida::getMaxStaminaForLevel(int forLevel) const {
    const float growth = theRoleInfo ? theRoleInfo->staminaGrowth : 2.0f;
    return growth * static_cast<float>(forLevel - 1) + 120;
}

void VavareraraRodida::setCurHP(float hp) {
    curHP = hp;
    if (hp > 0) return;
    if (deathSoundPending) {
        SoundManager::sharedManager()->playEventEffect(isMainRole || isBoss ? "sound_0018" : "sound_0017");
        deathSoundPending = false;
    }
    if (isMainRole || !killNotCounted || teamId == 1) return;
    killNotCounted = false;
    // The battle's enemy count and the kill report go through the delegate; a fighter made
    // for its data has none, takes part in no battle and leaves the current level's count alone.
}
