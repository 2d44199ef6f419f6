// One skeleton bone used as a hit circle, of a fighter or of a game item: its bone, the
// body part it stands for and every part it was registered under, its radius, its strike,
// defend and dodge state, the sounds and sharpness of its strikes and its velocity.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "gm/GameTypes.h"

namespace eng {
class Bone;
}
class GameItemBase;
class VavareraraRodida;

class BoneInfo {
  public:
    // The circle's centre in the battle: through its fighter or its item; (0, 0) without
    // an owner or a bone.
    eng::Vec2 getWorldPosition() const;
    // The circle's centre relative to its fighter or item, scaled like it; (0, 0)
    // without an owner or a bone.
    eng::Vec2 getLocalPosition() const;
    // Degrees: the bone's own rotation twice plus its ancestors'; negated on a fighter
    // facing right. 0 without a bone.
    float getWorldRotation() const;

    eng::Bone* bone = nullptr;  // owned by the skeleton
    GM::HitPart part = GM::HitPartNone;
    std::map<GM::HitPart, std::int32_t> parts;
    bool canBeStruck = true;
    bool canBeStruckDefault = true;
    std::string name;
    float blockPercent = 0;
    bool blocking = false;
    bool isSharp = false;
    std::string hitSound;
    std::string hitSoundWhenDefended;
    float radius = 20;
    float dodgeValue = 0;
    bool dodging = false;
    eng::Vec2 lastWorldPos;
    bool hasLastPos = false;
    eng::Vec2 velocity;
    VavareraraRodida* ownerRole = nullptr;  // not owned
    GameItemBase* ownerItem = nullptr;          // not owned
};
