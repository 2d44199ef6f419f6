// The hit test: while an attack window is open, the attacker's striking circles are tested
// against the defender's circles; the closest touching pair makes the hit record with its
// damage (blocks, guard breaks, parts, combos, defence, counters), the weapon wears, and
// the hit goes to the battle scene. Also the hits of flying items and flung bodies, kicks
// and smashes of items, and whether a player command may cut in now.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"
#include "gm/HitPartFactors.h"

using GM::GameManager;

namespace {
// Starting value for both smallest-gap searches below; the first circle pair with a smaller gap
// replaces it.
constexpr float kNoContact = 99999;
// Floor for melee damage, applied after all the reductions in getHitInfo, so a touching strike
// still costs some health however well it is defended.
constexpr float kMinDamage = 0.1001f;
constexpr float kItemCoolDown = 1.5f;

// May return null, so callers test the result before they read from it.
PlayerInfo* playerRecord() {
    return GameManager::sharedManager()->m_pPlayerInfo;
}

// Without a player record the answer is no, which switches off item hits, kicks and smashes
// together.
bool fightersAndItemsInteract() {
    PlayerInfo* p = playerRecord();
    return p && p->canInteractWithGameItems;
}

// dodgeValue is a percentage taken off the radius: 40 with a dodgeValue of 75 leaves 10. At 100
// the radius is 0, and both hit tests skip such a circle.
float dodged(const BoneInfo* circle, float radius) {
    return circle->dodging ? radius * (1 - circle->dodgeValue / 100) : radius;
}

// Where a circle of a fighter stands, relative to the fighter's node.
eng::Vec2 relativePosition(const VavareraraRodida* fighter, const BoneInfo* circle) {
    // A circle with no bone counts as sitting on the fighter's node itself.
    if (!circle->bone) return {0, 0};
    const eng::SkeletonAnimation* skeleton = fighter->getSkeletonPlayer();
    // Bone coordinates are in skeleton space, so they need the skeleton's scale before they can be
    // added to the node's position.
    const float s = skeleton ? skeleton->getScale() : 1;
    return {circle->bone->getWorldX() * s, circle->bone->getWorldY() * s};
}

eng::Vec2 worldPosition(const VavareraraRodida* fighter, const BoneInfo* circle) {
    const eng::Vec2 rel = relativePosition(fighter, circle);
    return {fighter->getPositionX() + rel.x, fighter->getPositionY() + rel.y};
}

// Corrects by one turn at most, so the input must lie between -540 and 540. For example 270
// becomes -90, while 180 and -180 stay as they are.
float wrapAngle(float angle) {
    if (angle > 180) angle -= 360;
    if (angle < -180) angle += 360;
    return angle;
}
}  // namespace

// Finds the deepest overlap between the attacker's striking circles and the defender's circles,
// then turns it into a finished hit record. A miss returns the default record. The call also has
// lasting effects: it updates the striking circles' motion, wears the weapon, marks the defender
// as hit and adds to the training totals, so it must not be used as a mere query.
HitInfoStruct VavareraraRodida::getHitInfo(VavareraraRodida* attacker, VavareraraRodida* defender) {
    HitInfoStruct hit;
    if (!attacker || !defender) return hit;
    // Fighters must share the same posZ and be on different teams, the defender must not be immune
    // on the stairs, and the attacker needs a current event to supply reach and damage.
    if (attacker->posZ != defender->posZ || defender->stairJumpImmune ||
        attacker->teamId == defender->teamId || !attacker->curEventInfo)
        return hit;
    const EventInfo& event = *attacker->curEventInfo;

    std::vector<BoneInfo*> struck;
    // An attack with its own target circles connects only with a defender who stands on the ground
    // and is not in a reaction that ends lying down. Those circles then replace the usual
    // itemCheckBones list.
    if (!attacker->targetBones.empty()) {
        const SkillInfo* defending = defender->curSkillInfo;
        const bool lyingReaction =
            defending->type == SkillTypeHitReaction && defending->poseWhenSkillEnd != 0;
        if (defender->poseState != 0 || !defender->isOnGround || lyingReaction) return hit;
        struck = attacker->targetBones;
    } else {
        for (BoneInfo* circle : defender->itemCheckBones) {
            if (circle->canBeStruck) struck.push_back(circle);
        }
    }

    // The gap is distance minus reach, so a negative value means overlap and the most negative one
    // wins. On a tie the pair found first stays.
    float best = kNoContact;
    BoneInfo* bestAttack = nullptr;
    BoneInfo* bestDefence = nullptr;
    eng::Vec2 midpoint;
    for (BoneInfo* striking : attacker->attackingBones) {
        const eng::Vec2 rel = relativePosition(attacker, striking);
        // The first sample only records where the circle is. With no earlier position there is no
        // velocity to give the blow a direction, so this circle cannot hit until the next call.
        if (!striking->hasLastPos) {
            striking->hasLastPos = true;
            striking->velocity = eng::Vec2(0, 0);
            striking->lastWorldPos = rel;
            continue;
        }
        // Positions are relative to the node and miss the node's own travel, so the root motion is
        // added to get the circle's full movement since its last sample.
        striking->velocity = eng::Vec2(rel.x - striking->lastWorldPos.x + attacker->rootMotionDelta.x,
                                       rel.y - striking->lastWorldPos.y + attacker->rootMotionDelta.y);
        striking->lastWorldPos = rel;
        const eng::Vec2 from(attacker->getPositionX() + rel.x, attacker->getPositionY() + rel.y);
        for (BoneInfo* target : struck) {
            // A defender's weapon can be struck only while it is blocking; otherwise a blow passes
            // it and may reach the body.
            if (target->part == GM::HitPartWeapon && !target->blocking) continue;
            const eng::Vec2 to = worldPosition(defender, target);
            const float attackRadius = dodged(striking, striking->radius * attacker->roleScale);
            const float defenceRadius = dodged(target, target->radius * defender->roleScale);
            if (attackRadius <= 0 || defenceRadius <= 0) continue;
            // A checkRadius of zero or more replaces the sum of the radii; a negative one means
            // the circles decide. With radii 20 and 30 at distance 45 the gap is -5, a hit; with
            // checkRadius 40 it is 5, a miss.
            const float reach = event.checkRadius >= 0 ? event.checkRadius : attackRadius + defenceRadius;
            const float gap = std::hypot(to.x - from.x, to.y - from.y) - reach;
            if (gap < best) {
                best = gap;
                bestAttack = striking;
                bestDefence = target;
                midpoint = eng::Vec2((from.x + to.x) / 2, (from.y + to.y) / 2);
            }
        }
    }
    // A gap of exactly 0 still counts as touching.
    if (!bestDefence || best > 0) return hit;

    hit.hitPart = bestDefence->part;
    hit.hitBone = bestDefence;
    hit.hitPos = midpoint;
    hit.atkRole = attacker;
    hit.defRole = defender;
    hit.atkBone = bestAttack;
    // Must follow the assignments above, because it reads the striking circle's velocity and the
    // positions and facing of both fighters.
    setHitInfoAtkVecAndAngle(hit);

    // The role's atkOverride replaces the fighter's own factor from 0 upwards; a negative value
    // means there is no override.
    float attack = attacker->attackFactor;
    if (attacker->theRoleInfo && attacker->theRoleInfo->atkOverride >= 0)
        attack = attacker->theRoleInfo->atkOverride;
    // The two weapon factors are added before they multiply: 0.2 and 0.1 give 1.3 times the
    // attack.
    if (attacker->equippedWeapon)
        attack *= 1 + attacker->equippedWeapon->basicAtkFactor + attacker->equippedWeapon->bonusAtkFactor;
    float d = attack * event.damage;
    // The defend window comes before the circle's own blockPercent and lets a tenth through. The
    // guard breaks if 0.3 or more still gets through, or if the attacker is at least 6 levels
    // higher. Damage 2 against 80 percent leaves 0.4, which breaks the guard and doubles to 0.8.
    // The hit stays marked as blocked even then, so readers must check both flags.
    if (bestDefence->blocking || defender->inDefendWindow) {
        d *= defender->inDefendWindow ? 0.1f : 1 - bestDefence->blockPercent / 100;
        if (d >= 0.3f || attacker->level - defender->level >= 6) {
            d *= 2;
            hit.isGuardBroken = true;
        }
        hit.isBlocked = true;
    }
    // Applied after the guard test, so the part that was struck has no say in whether the guard
    // breaks.
    d *= GM::fighterHitPartFactor(hit.hitPart);
    if (hit.hitPart == GM::HitPartHead) hit.isHeadHit = true;
    // Each combo hit after the first adds a tenth: the third gives 1.2, and from the eleventh on
    // the factor stays at 2.
    const int n = attacker->comboCount;
    if (n >= 2) d *= std::fmin(1 + 0.1f * static_cast<float>(n - 1), 2.0f);
    // Defence counts in thousandths, so a value of 200 takes a fifth off the damage.
    if (defender->theSkillBookInfo) d *= 1 - defender->theSkillBookInfo->getCurDef() / 1000;
    // A defender whose current skill is a counter aimed at this very attacker takes only a tenth.
    if (defender->curSkillInfo->isCounterUse && defender->curSkillInfo->targetRole == attacker) d *= 0.1f;
    if (d < kMinDamage) d = kMinDamage;

    // Wear comes from the event's raw damage, not from d, so blocks and combos do not change it.
    // Each book level above the first saves 5 percent: at level 5 the weapon loses 0.8 of the
    // event damage.
    if (!attacker->noWeaponWear && bestAttack->part == GM::HitPartWeapon && attacker->equippedWeapon) {
        const int bookLevel = attacker->theSkillBookInfo ? attacker->theSkillBookInfo->curLevel : 1;
        attacker->equippedWeapon->curHp -= event.damage * (1 - 0.05f * static_cast<float>(bookLevel - 1));
        // The damage above was worked out with the weapon's factors, so the blow that breaks it
        // still has its full strength.
        if (attacker->equippedWeapon->curHp <= 0)
            attacker->breakWeaponAndUseHand(worldPosition(attacker, bestAttack));
    }

    hit.damage = d;
    hit.hitEffect = event.getHitEffect;
    hit.bonusEffect = event.bonusEffect;
    hit.bonusEffectValue = event.bonusEffectValue;
    hit.canBeFinalHit = event.canBeFinalHit;
    // A counter skill draws one effect at random from its own list; if the list is empty, the
    // event's normal effect stays.
    if (attacker->curSkillInfo->isCounterUse) {
        hit.isCounterAtk = true;
        const auto& effects = event.getHitEffectForCounterSkill;
        if (!effects.empty()) hit.hitEffect = effects[eng::random() % effects.size()];
    }
    // From now on hasHittedRole answers true for this defender, so attackCheckSuccess will not
    // test him again until the map is cleared, as playNormalhurt does when the attacker is hurt
    // himself.
    attacker->hitRoleMap[defender->roleInstanceName] = 1;

    PlayerInfo* p = playerRecord();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    // The two training totals run downwards by the damage dealt, and only for blows between the
    // two fighters being logged.
    if (level && level->skillTrainLogging && hit.damage != 0) {
        if (attacker->roleInstanceName == level->skillTrainAttackerRoleId &&
            defender->roleInstanceName == level->skillTrainDefenderRoleId)
            level->skillTrainDefenderHpChange -= hit.damage;
        else if (attacker->roleInstanceName == level->skillTrainDefenderRoleId &&
                 defender->roleInstanceName == level->skillTrainAttackerRoleId)
            level->skillTrainAttackerHpChange -= hit.damage;
    }
    // An unblocked hit in the dodge window loses its part, which is what attackCheckSuccess reads
    // as a miss. Since this comes after the mark in hitRoleMap, a dodged attack is used up and
    // does not get a second try at the same fighter.
    if (defender->inDodgeWindow && hit.hitPart != GM::HitPartNone && !hit.isBlocked)
        hit.hitPart = GM::HitPartNone;
    return hit;
}

// Stores the record in the target before telling the delegate, because the hurt code works from
// the target's lastHitInfo and not from an argument. The record is replaced on a miss too.
void VavareraraRodida::attackCheckSuccess(VavareraraRodida* target) {
    if (!target || hasHittedRole(target)) return;
    const HitInfoStruct hit = getHitInfo(this, target);
    target->lastHitInfo = hit;
    if (hit.hitPart != GM::HitPartNone && delegate)
        delegate->playerAttackDidReachBody(this, target, curSkillInfo, hit.hitPos);
}

// Fighters are matched by roleInstanceName, so two with the same name would count as one.
bool VavareraraRodida::hasHittedRole(VavareraraRodida* fighter) const {
    return fighter && hitRoleMap.count(fighter->roleInstanceName) > 0;
}

bool VavareraraRodida::hasAvailableHurt() const {
    return lastHitInfo.damage > 0;
}

// Gives the angle as seen from this fighter's facing, so reactions need no left and right
// versions. A blow from the front comes out near 0, one from behind near 180, and one moving
// straight up near -90, whichever way the fighter faces.
float VavareraraRodida::getAtkAngleWithAtkVec(eng::Vec2 vec) const {
    const float a = std::atan2(vec.y, vec.x) / 3.14f * 180;
    return wrapAngle(getdirection() == DirectionTypeLeft ? -a : a + 180);
}

// Fills in the direction unless the caller has already set one, then always works out the angle.
void VavareraraRodida::setHitInfoAtkVecAndAngle(HitInfoStruct& hit) {
    if (!hit.isAtkVecSet) {
        eng::Vec2 vec = hit.atkBone ? hit.atkBone->velocity : eng::Vec2(0, 0);
        if (hit.atkRole && hit.defRole) {
            const float ax = hit.atkRole->getPositionX();
            const float dx = hit.defRole->getPositionX();
            // The horizontal part must point from attacker to defender, even when the limb is
            // still or swinging back. With the attacker at 100, the defender at 300 and a velocity
            // of (-4, 6), the result is (1, 6). At equal x the velocity is left alone.
            if (vec.x <= 0 && ax < dx)
                vec.x = 1;
            else if (ax > dx && vec.x >= 0)
                vec.x = -1;
        }
        hit.atkVec = vec;
    }
    // The angle is measured from the defender's facing, since it is the defender who picks a
    // reaction by it.
    const VavareraraRodida* facing = hit.defRole ? hit.defRole : this;
    hit.atkAngle = facing->getAtkAngleWithAtkVec(hit.atkVec);
}

// Share of an item's damage that gets through a general defence: 0.4 at level 20, and never below
// 0.1, which is reached at level 50.
float VavareraraRodida::getDefenseDRValue() const {
    return std::fmax(0.6f - 0.01f * static_cast<float>(level), 0.1f);
}

// The weaponBroken flag lets this run once; later blows with the worn-out weapon return here and
// do not scatter more fragments.
void VavareraraRodida::breakWeaponAndUseHand(eng::Vec2 pos) {
    if (weaponBroken) return;
    weaponBroken = true;
    readyPosePending = true;
    const std::string weaponId = equippedWeapon ? equippedWeapon->id : std::string();
    Json::Value record = GameManager::sharedManager()->getGameItemConstInfo(weaponId);
    std::string picture;
    if (record.isObject() && record.isMember("breakTexFileName") && record["breakTexFileName"].isString())
        picture = record["breakTexFileName"].asString();
    // The fallback name is built from the weapon's id: "sword" would give "sword_broken.png". A
    // name from the record also gets the extension if it lacks one.
    if (picture.empty()) picture = weaponId + "_broken";
    if (picture.find(".png") == std::string::npos) picture += ".png";
    setWeaponPicFile(picture);
    if (record.isObject() && record.isMember("breakSoundFileName") && record["breakSoundFileName"].isString())
        SoundManager::sharedManager()->playEventEffectWithFileName(record["breakSoundFileName"].asString());
    for (int n = 1; n <= 3; ++n) {
        char name[100];
        std::snprintf(name, sizeof name, "%s_frag%d.png", weaponId.c_str(), n);
        // The helper returns null when there is no delegate or no item was made, so fewer than
        // three fragments may appear.
        if (GameItemBase* frag = addOneFragItemWithPicFileName(name, pos)) {
            frag->lifeTime = 3;
            frag->removeOnLanding = true;
        }
    }
}

GameItemBase* VavareraraRodida::addOneFragItemWithPicFileName(const std::string& picture, eng::Vec2 pos) {
    if (!delegate) return nullptr;
    Json::Value record = GameManager::sharedManager()->getGameItemConstInfo("item_weapon_frag");
    // A record that is not an object is replaced by an empty one, so that the picture name can be
    // stored in it.
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    record["texFileName"] = picture;
    GameItemBase* item = delegate->addGameItemWithJsonData(record);
    if (!item) return nullptr;
    item->setTrigger(this);
    item->setdirection(getdirection());
    item->team = teamId;
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    item->setPosition(pos);
    // Throws the fragment at 20 to 79 degrees with speed 700, towards the side the fighter faces.
    // At 60 degrees that is about 350 across and 606 along y.
    const float degrees = static_cast<float>(eng::random() % 60 + 20);
    const float radians = degrees * 3.14159265f / 180;
    float vx = 700 * std::cos(radians);
    if (getdirection() == DirectionTypeLeft) vx = -vx;
    item->velocity = eng::Vec2(vx, 700 * std::sin(radians));
    // Turns the fragment's hit checks off, so checkGetHitByGameItem and checkHitWithGameItem both
    // ignore it.
    item->setneedCheck(false);
    return item;
}

// Tests this fighter as the one being hit and only returns the record; the caller must store it in
// lastHitInfo. The deepest overlap wins, as in getHitInfo.
HitInfoStruct VavareraraRodida::checkGetHitByGameItem(GameItemBase* item) {
    HitInfoStruct hit;
    if (!item || !fightersAndItemsInteract() || posZ != 0 || stairJumpImmune || !item->getneedCheck()) return hit;
    // An item of the fighter's own team is ignored while it points the same way as the fighter; if
    // it points the other way it can still hit.
    if (item->getdirection() == getdirection() && item->team == teamId) return hit;
    float best = kNoContact;
    BoneInfo* bestCircle = nullptr;
    eng::Vec2 midpoint;
    const eng::Vec2 itemPos = item->getPosition();
    for (BoneInfo* circle : itemCheckBones) {
        if (!circle->canBeStruck) continue;
        // Unlike in the melee test, a general defence is enough to make the weapon circle count,
        // even if the circle itself is not blocking.
        if (circle->part == GM::HitPartWeapon && !getDefending() && !circle->blocking) continue;
        const eng::Vec2 at = worldPosition(this, circle);
        const float radius = dodged(circle, circle->radius);
        if (radius <= 0 || item->hitCheckRange <= 0) continue;
        const float gap = std::hypot(itemPos.x - at.x, itemPos.y - at.y) - radius - item->hitCheckRange;
        if (gap < best) {
            best = gap;
            bestCircle = circle;
            midpoint = eng::Vec2((itemPos.x + at.x) / 2, (itemPos.y + at.y) / 2);
        }
    }
    if (!bestCircle || best > 0) return hit;
    hit.hitPart = bestCircle->part;
    hit.hitBone = bestCircle;
    hit.hitPos = midpoint;
    hit.defRole = this;
    hit.atkVec = item->velocity;
    // With the item's velocity marked as set, the call below leaves it alone and only works out
    // the angle.
    hit.isAtkVecSet = true;
    setHitInfoAtkVecAndAngle(hit);
    float d = item->damage;
    // A blocking circle takes precedence over the general defence; the two never combine. The 0.1
    // floor belongs to the general defence and comes before the part factor.
    if (bestCircle->blocking) {
        d *= 1 - bestCircle->blockPercent / 100;
        hit.isBlocked = true;
    } else if (getDefending()) {
        d *= getDefenseDRValue();
        if (d < 0.1f) d = 0.1f;
    }
    hit.damage = d * GM::itemHitPartFactor(hit.hitPart);
    return hit;
}

// Treats this fighter's flung body as a flying item, so that the normal item test decides whom it
// strikes.
void VavareraraRodida::checkSmashOtherRoles() {
    PlayerDelegate* battle = runningBattle();
    if (!battle || !bodyItem) return;
    const std::vector<VavareraraRodida*> nearby =
        battle->getNearbyPlayersOfPoint(nullptr, getPosition(), 200);
    // The body item does not follow the fighter by itself, so its place, speed and hit values are
    // set afresh before each round of tests.
    bodyItem->setPosition(getPosition());
    bodyItem->setneedCheck(true);
    bodyItem->team = 0;
    bodyItem->hitCheckRange = 50;
    bodyItem->damage = 2;
    bodyItem->velocity = moveVelocity;
    // Holds a reference for the length of the loop, in case the calls into the battle drop the
    // last other one.
    eng::RefPtr<VavareraraRodida> keep(this);
    for (VavareraraRodida* other : nearby) {
        // The fighter who struck this one is spared by the body that he sent flying.
        if (other == this || other == lastHitInfo.atkRole) continue;
        auto& struck = bodyItem->hitFighters;
        if (struck.count(other->roleInstanceName)) continue;
        HitInfoStruct hit = other->checkGetHitByGameItem(bodyItem);
        if (hit.hitPart == GM::HitPartNone) continue;
        // Marked before the roll below, so each fighter touched gets one roll per fling;
        // recoverFromHit empties the map again.
        struck[other->roleInstanceName] = 1;
        // Values 0 to 29 pass, so three touches in ten count.
        if (eng::random() % 100 > 29) continue;
        hit.bonusEffect = "knockUp";
        // playNormalhurt takes this value from the victim's knock-down gauge in place of its
        // default for a knock-up.
        hit.bonusEffectValue = 300;
        other->lastHitInfo = hit;
        battle->cacheGameItemAttackAction(bodyItem, other, hit.hitPos);
    }
}

// Kicks an item when the centre of a striking circle lies inside its box; the circle's radius
// plays no part. Each item id counts once while it stays in hitItemMap.
void VavareraraRodida::checkHitWithGameItem(GameItemBase* item) {
    if (!item || !fightersAndItemsInteract() || !item->getneedCheck() || hitItemMap.count(item->id)) return;
    const eng::Rect box = item->getBoundingBox();
    for (BoneInfo* striking : attackingBones) {
        const eng::Vec2 at = worldPosition(this, striking);
        if (!box.containsPoint(at)) continue;
        hitItemMap[item->id] = 1;
        if (item->canBeMoved) {
            const float u = static_cast<float>(std::rand()) / 2147483648.0f;
            // The sideways speed runs from 300 up to 900: a u of 0.5 gives 600.
            const float s = (1 + 2 * u) * 300;
            item->forceSpeed(this, eng::Vec2(getdirection() == DirectionTypeRight ? s : -s, 600));
        }
        // An item that cannot be moved still uses up the kick and starts the cool-down.
        setGameItemCD(kItemCoolDown);
        return;
    }
}

// Needs no striking circle, only a movable item within 100 of the fighter. The hurt flag, set in
// playNormalhurt from the fighter's facing, is handed on to the item.
void VavareraraRodida::checkSmashGameItem(GameItemBase* item) {
    if (!item || !fightersAndItemsInteract() || !item->canBeMoved) return;
    const eng::Vec2 a = item->getPosition();
    if (std::hypot(a.x - getPositionX(), a.y - getPositionY()) > 100) return;
    item->receiveSmash(getHurtFlag());
    setGameItemCD(kItemCoolDown);
}

// Decides in stages: some states refuse outright, a fighter with no skill of his own running is
// mostly free, and a running skill may be cut only at the points it allows.
bool VavareraraRodida::canAcceptManualCommand() const {
    if (hasTaskToDo()) return false;
    // A hit reaction refuses commands whether or not it is still marked as running.
    if (curSkillInfo->type == SkillTypeHitReaction) return false;
    if (nextSkillInfo->isRunning && nextSkillInfo->type == SkillTypeCounter) return false;
    bool decide = false;
    if (curSkillInfo->type != SkillTypeOther && curSkillInfo->isRunning) {
        if (curSkillInfo->type == SkillTypeDefensiveMove && defensiveMoveEnded) return true;
        decide = true;
    } else {
        // hitState 2 is what hurtAction sets when a reaction has played out. A fighter in that
        // state is not free at once but must pass the tests below.
        if (hitState != 2) return true;
        decide = true;
    }
    if (!decide) return false;
    if (canSkipAnim) return true;
    if (curSkillInfo->type == SkillTypeBlock) return true;
    // A defensive move can be cut once it has made at least one attack and the last of them is
    // over.
    return curSkillInfo->type == SkillTypeDefensiveMove && atkEventCount >= 1 && lastAtkEnded;
}
