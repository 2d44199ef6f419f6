/*
 * Answers fighters' questions about the battle by walking the scene's fighter and item lists: who
 * is near, which item fits, whom to fight. It also freezes and restarts the fighters through their
 * time scale and applies a thrown item's hit. Pausing and resuming share one flag, so repeated
 * calls do not touch the fighters again.
 */
#include "fighter/interim/GameScene.h"

#include <cmath>

#include "fighter/VavareraraRodida.h"
#include "fighter/interim/GameItem.h"

void GameScene::showHintText(const std::string&, eng::Vec2, bool, int) {}

void GameScene::showComboClickHint(eng::Vec2, bool, float, float, float) {}

void GameScene::showUseComboHint() {
    if (hero) hero->showComboLabel(true, true);
}

void GameScene::pauseScene(bool, bool second) {
    // Stored ahead of the early return, so a pause call on a paused scene still updates it.
    pauseSecondFlag = second;
    if (paused) return;
    paused = true;
    for (VavareraraRodida* fighter : fighters)
        fighter->setTimeScale(0);
}

// Puts the time scale at 1, whatever it was before the pause.
void GameScene::resumeScene(bool) {
    if (!paused) return;
    paused = false;
    for (VavareraraRodida* fighter : fighters)
        fighter->setTimeScale(1);
}

// Measures along x alone and strictly: with pos.x 500 and distance 200, a fighter at 699 counts
// and one at 700 does not. A null fighter switches the team filter off.
std::vector<VavareraraRodida*> GameScene::getNearbyPlayers(VavareraraRodida* fighter, eng::Vec2 pos,
                                                           float distance, bool) {
    std::vector<VavareraraRodida*> nearby;
    for (VavareraraRodida* other : fighters) {
        if (other->getDead()) continue;
        if (fighter && other->teamId == fighter->teamId) continue;
        if (std::fabs(other->getPositionX() - pos.x) < distance) nearby.push_back(other);
    }
    return nearby;
}

// The damage comes from the fighter's lastHitInfo, which must be filled in before this call.
// Locked health skips the loss, but the hurt still plays.
void GameScene::cacheGameItemAttackAction(GameItem* item, VavareraraRodida* fighter, eng::Vec2) {
    if (!fighter) return;
    fighter->hitByFinalAttack = true;
    if (!fighter->hpLocked) {
        const float hp = fighter->curHP - fighter->lastHitInfo.damage;
        // Health stops at zero: 30 left and 50 damage gives 0, not -20.
        fighter->setCurHP(hp < 0 ? 0 : hp);
    }
    // The item hits from behind when it lies on the side the fighter faces away from.
    bool fromBehind = false;
    if (item) {
        const bool itemOnLeft = item->getPositionX() < fighter->getPositionX();
        fromBehind = fighter->getdirection() == DirectionTypeRight ? itemOnLeft : !itemOnLeft;
    }
    fighter->playNormalhurt(nullptr, nullptr, fromBehind);
}

// Dead fighters are found too, unlike in the other fighter searches here.
VavareraraRodida* GameScene::getOneRoleOfId(const std::string& id) {
    for (VavareraraRodida* fighter : fighters) {
        if (fighter->roleInstanceName == id) return fighter;
    }
    return nullptr;
}

GameItem* GameScene::getNearestItemWithTags(eng::Vec2 pos, const std::vector<std::string>& tags,
                                            float limit) {
    // The first match in list order wins; an empty tag list lets every item through.
    for (GameItem* item : items) {
        if (!item->checkIfIsValidForTagRequirement(tags)) continue;
        const eng::Vec2 at = item->getPosition();
        if (std::hypot(at.x - pos.x, at.y - pos.y) < limit) return item;
    }
    return nullptr;
}

VavareraraRodida* GameScene::getBestFTGPlayer(VavareraraRodida* fighter) {
    if (!fighter) return nullptr;
    // A living target is kept even when another opponent stands closer.
    if (fighter->curTarget && !fighter->curTarget->getDead()) return fighter->curTarget;
    VavareraraRodida* best = nullptr;
    for (VavareraraRodida* other : fighters) {
        if (other == fighter || other->getDead() || other->teamId == fighter->teamId) continue;
        // Strictly closer, so on a tie the earlier fighter in the list stays.
        if (!best || std::fabs(other->getPositionX() - fighter->getPositionX()) <
                         std::fabs(best->getPositionX() - fighter->getPositionX()))
            best = other;
    }
    return best;
}
