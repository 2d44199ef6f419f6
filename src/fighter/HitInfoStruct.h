// The result of one hit test, stored as the defender's lastHitInfo; the battle scene reads
// it when it applies the hit. Copied by value.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "gm/GameTypes.h"

class BoneInfo;
class VavareraraRodida;

struct HitInfoStruct {
    GM::HitPart hitPart = GM::HitPartNone;  // none: nothing touched, or the hit was dodged
    BoneInfo* hitBone = nullptr;            // the defender's struck circle; not owned
    float damage = 0;                       // shown multiplied by 10
    eng::Vec2 hitPos;                       // midpoint of the two circle centres
    std::string hitEffect;
    std::string bonusEffect;
    float bonusEffectValue = 0;
    VavareraraRodida* atkRole = nullptr;  // none for a game item; not owned
    VavareraraRodida* defRole = nullptr;  // not owned
    BoneInfo* atkBone = nullptr;          // none for a game item; not owned
    eng::Vec2 atkVec;
    float atkAngle = 0;  // seen from the defender's facing, -180..180
    bool canBeFinalHit = false;
    bool isBlocked = false;
    bool isCounterAtk = false;
    bool isAtkVecSet = false;  // given by a game item, not measured
    bool isGuardBroken = false;
    bool isHeadHit = false;
};
