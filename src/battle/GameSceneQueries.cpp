// The passages between grounds that fighters ask the battle scene for.
#include <cmath>

#include "battle/GameScene.h"
#include "fighter/VavareraraRodida.h"

// Picks, among the passages leading from the one ground to the other in exactly that direction,
// the one whose starting anchor is nearest to the fighter, or null when none matches.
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
        // The first match is taken whatever its distance, since best has no meaning until then; on
        // a tie the earlier passage stays.
        if (!nearest || d < best) {
            nearest = passage;
            best = d;
        }
    }
    return nearest;
}
