// The result of one hit test, stored as the defender's lastHitInfo; the battle scene reads
// it when it applies the hit.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "gm/GameTypes.h"

class BoneInfo;
class VavareraraRodida;

struct HitInfoStruct {
    GM::HitPart part = GM::HitPartNone;
    std::string boneName;
    float damage = 0;
    eng::Vec2 hitPoint;
    std::string hitReaction;
    std::string bonusEffect;
    float bonusEffectValue = 0;
    VavareraraRodida* attacker = nullptr;  // not owned
    VavareraraRodida* defender = nullptr;  // not owned
    BoneInfo* attackingBone = nullptr;     // not owned
    eng::Vec2 attackVector;
    float attackAngle = 0;
    bool isFinalHit = false;
    bool isBlocked = false;
    bool isCounter = false;
    bool isGuardBroken = false;
    bool isHeadHit = false;
};
