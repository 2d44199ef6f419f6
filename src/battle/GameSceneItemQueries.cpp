// What the fighters' choices ask the battle scene about its props: props by functional
// type, props usable for an item skill and the walk to them, the incoming throwing-weapon
// threat, and the props a flying item may stick into. Each walks the props the scene knows,
// its own and the borrowed ones, as the scene's other queries do.
#include <algorithm>
#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/KnownEntries.h"
#include "data/SkillInfo.h"
#include "fighter/VavareraraRodida.h"

// Answers what fighters need to know before using or dodging a prop. Registering ties a prop to
// the scene and puts it in gameItems; the queries then filter that list together with the borrowed
// items and hand back plain pointers, or an empty list when an argument they need is null. The
// threat check builds on the type query, and the skill query either collects the props usable from
// where the fighter stands or picks the nearest one to walk to, for which
// getNeedMoveDistToUseItemForSkill gives the distance.
void GameScene::registerGameItem(GameItem* item, int levelOrder) {
    if (!item) return;
    item->battleScene = this;
    item->setLevOrder(levelOrder);
    addGameItem(item);
}

std::vector<GameItem*> GameScene::getItemOfFuncTypeNearRole(VavareraraRodida* fighter,
                                                            ItemFunctionalType kind, float range) {
    std::vector<GameItem*> found;
    if (!fighter) return found;
    const eng::Vec2 at = fighter->getPosition();
    battlescene::walkKnown(gameItems, items, [&](GameItem* item) {
        if (item->functionalType != kind) return false;
        const eng::Vec2 p = item->getPosition();
        // A straight-line distance over both axes; a prop exactly at range is left out.
        if (std::hypot(p.x - at.x, p.y - at.y) < range) found.push_back(item);
        return false;
    });
    return found;
}

// Returns the seconds until a thrown weapon reaches the fighter's x, or 0 for no threat. The first
// match in walk order is returned, which need not be the soonest.
float GameScene::checkIfThereIsThrowingWeaponThreat(VavareraraRodida* fighter, float range) {
    if (!fighter) return 0;
    for (GameItem* item : getItemOfFuncTypeNearRole(fighter, ItemFunctionalTypeThrowingWeapon, range)) {
        // Weapons held by a bone, stuck in another prop or thrown by the fighter's own team are no
        // threat.
        if (item->getAttachedBone() || item->getAttachedItem() || item->team == fighter->teamId) continue;
        const float d = item->getPositionX() - fighter->getPositionX();
        const float v = item->velocity.x;
        // Position and speed must have opposite signs, which also keeps a zero speed out of the
        // division below. With d 300 and v -400 the weapon arrives in 0.75 s and is reported; at v
        // -100 it needs 3 s and is passed over.
        const bool approaching = (d > 0 && v < 0) || (d < 0 && v > 0);
        if (!approaching) continue;
        const float t = std::fabs(d / v);
        if (t <= 1.5f) return t;
    }
    return 0;
}

std::vector<GameItem*> GameScene::getUsableItemForSkillNearRole(SkillInfo* skill, VavareraraRodida* fighter,
                                                                bool checkDistance, float range, int side,
                                                                bool nearestOnly) {
    std::vector<GameItem*> found;
    if (!skill || !fighter) return found;
    if (checkDistance && fighter->checkIfDistIsSuitableToUseSkill(skill) != 1) return found;
    const float a = skill->useItemStartRange;
    // The far end is drawn in by 20 but never below the near one: a range of 50 to 200 becomes 50
    // to 180, and 50 to 60 becomes 50 to 50.
    const float bPrime = std::max(a, skill->useItemEndRange - 20);
    const float fx = fighter->getPositionX();
    const bool facingRight = fighter->getdirection() == DirectionTypeRight;
    float best = 999999;
    GameItem* nearest = nullptr;
    battlescene::walkKnown(gameItems, items, [&](GameItem* item) {
        if (!item->checkIfIsValidForTagRequirement(skill->requiredItemTagArray)) return false;
        const eng::Vec2 c = item->getPosition() - fighter->getPosition();
        // Side 1 keeps props to the right and side 2 those to the left, whichever way the fighter
        // faces; other values keep both. A prop at the same x passes either way.
        if ((side == 1 && c.x < 0) || (side == 2 && c.x > 0)) return false;
        const float length = std::hypot(c.x, c.y);
        if (length >= range) return false;
        if (nearestOnly) {
            // Meant for walking up to a prop, so the usable part is not tested; the prop just has
            // to lie farther off than the near end. On a tie the first one stays.
            if (std::fabs(c.x) > a && length < best) best = length, nearest = item;
            return false;
        }
        // The whole stretch from a to bPrime ahead of the fighter has to fit inside the usable
        // part. At x 100 facing right, with 50 and 180, that stretch is 150 to 280, so a part from
        // 140 to 300 fits and one ending at 270 does not. Facing left mirrors it.
        const float L = item->getPositionX() + item->usablePartStartX;
        const float R = item->getPositionX() + item->usablePartEndX;
        const bool usable =
            facingRight ? (L - a <= fx && fx <= R - bPrime) : (L + bPrime <= fx && fx <= R + a);
        if (usable) found.push_back(item);
        return false;
    });
    if (nearestOnly && nearest) found.push_back(nearest);
    return found;
}

float GameScene::getNeedMoveDistToUseItemForSkill(VavareraraRodida* fighter, SkillInfo* skill,
                                                  GameItem* item) {
    if (!fighter || !item) return 0;
    return item->needMoveDistToUse(fighter->getPositionX(), skill);
}

std::vector<GameItem*> GameScene::getItemOfAttriDictNearItem(GameItem* item, float distance,
                                                             const Json::Value& attributes) {
    std::vector<GameItem*> found;
    if (!item) return found;
    static const char kKey[] = "canBeAttachedTo";
    // The key is given as a begin and end pointer, so the terminating zero is taken off its size.
    const Json::Value* wanted =
        attributes.isObject() ? attributes.find(kKey, kKey + sizeof kKey - 1) : nullptr;
    // Only a true boolean narrows the search; a missing key, false or another type lets every prop
    // through this test.
    const bool needAttachable = wanted && wanted->isBool() && wanted->asBool();
    const float x = item->getPosInSceneBaseLayer().x;
    battlescene::walkKnown(gameItems, items, [&](GameItem* other) {
        if (other == item) return false;
        if (needAttachable && !other->canBeAttachedTo) return false;
        // A negative distance asks for props that touch sideways: widths 60 and 40 allow centres
        // up to 50 apart. Positions are taken in the base layer, so props under different parents
        // compare correctly.
        const float limit = distance < 0 ? (item->width + other->width) / 2 : distance;
        if (std::fabs(other->getPosInSceneBaseLayer().x - x) > limit) return false;
        if (other->getAttachedBone() || other->getAttachedItem()) return false;
        found.push_back(other);
        return false;
    });
    return found;
}
