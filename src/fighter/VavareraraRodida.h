// One stick-figure fighter. This first piece holds the role data: the role configuration
// read and scaled by level, health, attack cool-down, the choice factors and the stamina
// record, as the data-only fighter the player record and the level-up view read; and the
// skeleton loading through the cache that the start-up preloading of styles uses.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/BattleRoleInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {
class SkeletonAnimation;
}

class VavareraraRodida : public eng::Node {
  public:
    // A fighter of the given role at the given level with its role data and stamina only:
    // no skeleton, skill book, skills or delegate. Autoreleased.
    static VavareraraRodida* createPlayerForData(const std::string& roleId, int level);

    explicit VavareraraRodida(bool isCPU);

    // A skeleton node from the skeleton cache (files deciphered as data files), at scale 1;
    // owned by the engine and not yet a child of anything. None when it cannot be built.
    eng::SkeletonAnimation* createPlayer(const std::string& skeletonFile, const std::string& atlasFile);

    // Reads the role record's keys and scales them by the fighter's level.
    void initRoleDataWithRoleConstId(const std::string& roleId);
    // Health after a level rise: the growth is added to the current base health.
    void updateDataForLevel();
    float getMaxStaminaForLevel(int forLevel) const;

    // Health at or below zero plays the death sound once.
    virtual void setCurHP(float hp);
    virtual float getCurHP() const { return curHP; }
    virtual void setMaxHP(float hp) { MaxHP = hp; }
    virtual float getMaxHP() const { return MaxHP; }
    virtual void setCDTime(float seconds) { CDTime = seconds; }
    virtual float getCDTime() const { return CDTime; }
    virtual void setisBoss(bool boss) { isBoss = boss; }
    virtual bool getisBoss() const { return isBoss; }
    // Sets the level; the role data is not rescaled.
    void setLevel(int newLevel) { level = newLevel; }
    int getLevel() const { return level; }
    void setTheRoleInfo(BattleRoleInfo* info) { theRoleInfo = info; }

    // ---- identity and role ----
    std::string roleInstanceName;
    std::string roleConstId;
    Json::Value roleConfig;
    std::string roleName;
    std::string roleAvatar;
    std::string roleSkillBookConstId;
    eng::RefPtr<BattleRoleInfo> theRoleInfo;
    std::int32_t level = 1;
    bool isMainRole = false;
    std::int32_t teamId = 0;
    bool isCPU = false;

    // ---- health, attack and choice numbers ----
    float baseHP = 5;
    float hpGrowth = 0;
    float curHP = 0;
    bool deathSoundPending = true;
    bool killNotCounted = true;
    float attackFactor = 1;
    float roleAtkFactor = 1;
    float roleAtkFactorGrowth = 0;
    float attackCD = 0;
    float attackCDGrowth = 0;
    float skillPrecision = 1;
    float skillPrecisionGrowth = 0;
    float useCounterSkillProb = 1;
    float useCounterSkillProbGrowth = 0;
    float useDefensiveSkillProb = 1;
    float useDefensiveSkillProbGrowth = 0;
    float reactionTime = 0;
    float battlePower = 0;
    std::vector<std::string> roleAttachments;

    // ---- scale ----
    float scale = 1;
    float roleScale = 1;

  protected:
    ~VavareraraRodida() override = default;

    float MaxHP = 2;
    float CDTime = 0;
    bool isBoss = false;
};
