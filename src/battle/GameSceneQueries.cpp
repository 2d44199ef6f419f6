// What fighters ask the battle scene about the stage beyond the fighters themselves: the
// thrown weapons flying at them and the passages between grounds.
#include <cmath>

#include "battle/GameScene.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/interim/GameItem.h"

namespace {

// The seconds within which an approaching weapon counts as a threat.
constexpr float kThreatHorizon = 1.5f;

// The item's part in a fight, as far as the scene reads it: a throwing weapon is loose
// while it is neither held in a bone nor stuck in another item.
bool isThrowingWeapon(const GameItem* item) {
    return item->type == "throwingWeapon";
}

bool isLoose(const GameItem* item) {
    return !item->holderBone && !item->stuckTo;
}

}  // namespace

float GameScene::checkIfThereIsThrowingWeaponThreat(VavareraraRodida* fighter, float range) {
    if (!fighter) return 0;
    const eng::Vec2 at = fighter->getPosition();
    for (GameItem* item : knownItems()) {
        if (!isThrowingWeapon(item)) continue;
        const eng::Vec2 p = item->getPosition();
        if (std::hypot(p.x - at.x, p.y - at.y) >= range) continue;
        if (!isLoose(item) || item->teamId == fighter->teamId) continue;
        const float d = p.x - at.x;
        const float v = item->speed.x;
        const bool approaching = (d > 0 && v < 0) || (d < 0 && v > 0);
        if (!approaching) continue;
        const float t = std::fabs(d / v);
        if (t <= kThreatHorizon) return t;
    }
    return 0;
}

PassageInfo* GameScene::getOneNearestPassageInfoForRole(VavareraraRodida* fighter,
                                                        const std::string& fromGroundId,
                                                        const std::string& toGroundId) {
    if (!fighter) return nullptr;
    const eng::Vec2 at = fighter->getPosition();
    PassageInfo* nearest = nullptr;
    float best = 0;
    for (PassageInfo* passage : passageInfoArray) {
        if (!passage || passage->fromGroundId != fromGroundId || passage->toGroundId != toGroundId) continue;
        const float d = std::hypot(passage->fromAnchor[0] - at.x, passage->fromAnchor[1] - at.y);
        if (!nearest || d < best) {
            nearest = passage;
            best = d;
        }
    }
    return nearest;
}
