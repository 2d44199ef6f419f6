// The item's frame step: life timer, landing, flashing, following a bone, flight with
// gravity and ground friction, breaking on landing, and the hits of a flying item on
// fighters and other items; kicks, smashes and sticking.
#include <cmath>

#include "audio/SoundManager.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/BoneInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/HitPartFactors.h"

namespace {

constexpr float kGravity = 900;
constexpr float kKnockUpSpeed = 600;
constexpr float kItemHitDistance = 600;
constexpr float kThreatRange = 600;
constexpr float kRadians = 3.14f / 180;
const eng::Vec2 kStickAnchor(1.0f, 0.5f);

using current::player;

float boneRotationOf(const BoneInfo* bone) {
    return bone && bone->bone ? bone->bone->getWorldRotation() : 0;
}

// Fighters held for the length of a walk: a hit may kill or remove one.
std::vector<eng::RefPtr<VavareraraRodida>> holdAll(const std::vector<VavareraraRodida*>& fighters) {
    return {fighters.begin(), fighters.end()};
}

}  // namespace

// A missing player record counts as finished, so thrown items stick as usual; while the tutorial
// is unfinished, the two hit steps leave the sticking out.
bool GameItem::tutorialFinished() const {
    PlayerInfo* p = player();
    return !p || p->battleTutorialIsFinished();
}

std::string GameItem::heroId() const {
    VavareraraRodida* hero = battleScene ? battleScene->mainRolePlayer : nullptr;
    return hero ? hero->roleInstanceName : std::string();
}

// Runs where a flight ends: past maxFlightDistance, in a bone or in another item. It adds one
// dodge unless the hero's name is already in hitFighters, so a hit on the hero has to be recorded
// there first.
void GameItem::addDodgedThrowingWeaponNumIfNeeded() {
    if (!isWeapon()) return;
    const std::string hero = heroId();
    if (!hero.empty() && hitFighters.count(hero)) return;
    PlayerInfo* p = player();
    if (p && p->curBattleLevelInfo) ++p->curBattleLevelInfo->dodgedThrowingWeaponNum;
}

// Each stage may end the step: life timer, landing, following a bone, hanging in an item, and only
// then free flight. The keep reference is needed because leaveAndRemove may drop the last other
// one while this method still runs.
void GameItem::update(float dt) {
    if (leftBattle && !isBamboo()) return;
    eng::RefPtr<GameItem> keep(this);
    const eng::Vec2 p = getPosition();
    // Only a positive lifeTime counts down, so zero or less means no timer. When it runs out, a
    // bamboo item merely loses this one step and then goes on without a timer.
    if (lifeTime > 0) {
        lifeTime -= dt;
        if (lifeTime <= 0) {
            if (!isBamboo()) leaveAndRemove();
            return;
        }
    }
    // The gap between the item's lower edge and BaseLine, taking the position as the item's
    // middle: y 175, height 120 and BaseLine 115 give 175 - 60 - 115 = 0, which is landed.
    heightAboveGround = static_cast<float>(static_cast<double>(p.y) - height / 2.0 - BaseLine);
    if (heightAboveGround == 0 && removeOnLanding) {
        if (!isBamboo()) leaveAndRemove();
        return;
    }
    if (flashing) {
        // The level runs to and fro between 0 and 0.1. Clamping it before flashStep turns round
        // keeps a long frame from carrying it out of that range.
        flashLevel += flashStep * dt;
        if (flashLevel >= 0.1f) flashLevel = 0.1f, flashStep = -flashStep;
        if (flashLevel <= 0) flashLevel = 0, flashStep = -flashStep;
        setupShader(false, eng::Vec3(0, 0, flashLevel));
    }
    if (!needCheck && heightAboveGround == 0) return;
    if (attachedBone) {
        eng::Vec2 q = attachedBone->getWorldPosition();
        const float r = boneRotationOf(attachedBone);
        const float d = r - attachBoneRotation;
        const float a = d * kRadians;
        // Mode 2 keeps the item where it struck: the offset stored at attachment is turned with
        // the bone. An offset of (10, 0) becomes about (0, 10) after the bone turns by 90, while
        // the item's own rotation drops by 90, since the two angles count in opposite directions.
        if (attachMode == 2) {
            setRotation(attachItemRotation - d);
            q += eng::Vec2(attachOffset.x * std::cos(a) - attachOffset.y * std::sin(a),
                           attachOffset.x * std::sin(a) + attachOffset.y * std::cos(a));
        } else {
            // The other modes sit on the bone itself and keep the angle between item and bone.
            // Stuck at bone angle 30 with item rotation -20, the offset is 50, so a bone at 40
            // gives -10.
            setRotation(r - attachRotationOffset);
        }
        setPosition(q);
        return;
    }
    // An item stuck in another item stays where attachToAnotherItem put it; neither gravity nor
    // speed acts on it.
    if (attachedItem) return;
    flightStep(dt, p);
}

void GameItem::flightStep(float dt, eng::Vec2 p) {
    if (std::fabs(angularSpeed) > 0.01f) setRotation(getRotation() + angularSpeed * dt);
    // The move uses the speed from before this step's gravity. The height is then clamped at zero
    // and y rebuilt from it, so a fast fall ends on BaseLine and not below it.
    eng::Vec2 n = p + velocity * dt;
    heightAboveGround = std::fmax(0.0f, n.y - height / 2 - BaseLine);
    n.y = height / 2 + heightAboveGround + BaseLine;
    if (heightAboveGround > 0 && !ignoreGravity) velocity.y -= kGravity * dt;
    flownDistance += std::hypot(n.x - getPositionX(), n.y - getPositionY());
    // flownDistance adds up the path really covered, after the ground clamp, over the item's whole
    // life. Past the limit the flight counts as dodged and the new position is not applied.
    if (flownDistance > maxFlightDistance) {
        addDodgedThrowingWeaponNumIfNeeded();
        if (!isBamboo()) leaveAndRemove();
        return;
    }
    setPosition(n);
    // After a hit has cleared needCheck the item still moves and falls, but it no longer brakes,
    // breaks on landing or strikes.
    if (!needCheck) return;
    if (heightAboveGround <= 0) {
        // Friction brakes towards zero from either side and the clamp stops it there: speed 20
        // with friction 300 and dt 0.1 gives 0, not -10, so the item cannot start sliding back.
        if (velocity.x > 0)
            velocity.x = std::fmax(0.0f, velocity.x - groundFriction * dt);
        else if (velocity.x < 0)
            velocity.x = std::fmin(0.0f, velocity.x + groundFriction * dt);
        // Trigger is the fighter who set the item going; without one, an item that merely lies on
        // the ground does not break.
        if (Trigger && SceneObject::canExploded(getItemType())) {
            breakIntoFragments(getLocalZOrder());
            unregisterFromBattle();
            playSoundEffect(getItemType());
            return;
        }
    }
    // An item without sideways speed, or one that no fighter set going, strikes nothing.
    if (velocity.x == 0 || !Trigger) return;
    checkAndUpdatePossibleHitRoles();
    bool hitFighter = false;
    hitFightersStep(n, hitFighter);
    if (leftBattle) return;
    // Other items are struck only once the whole path is longer than kItemHitDistance, and not in
    // a step that has hit a fighter.
    if (Trigger && flownDistance > kItemHitDistance && !hitFighter) hitItemsStep();
}

// Passing no fighter to getNearbyPlayers brings in both teams, so only the thrower and those
// already struck are left out. hitFighter tells flightStep to skip the items in this step.
void GameItem::hitFightersStep(eng::Vec2 at, bool& hitFighter) {
    if (!battleScene) return;
    for (const eng::RefPtr<VavareraraRodida>& fighter :
         holdAll(battleScene->getNearbyPlayers(nullptr, at, hitCheckRange, false))) {
        if (fighter.get() == Trigger.get() || hitFighters.count(fighter->roleInstanceName)) continue;
        HitInfoStruct hit = fighter->checkGetHitByGameItem(this);
        if (hit.hitPart == GM::HitPartNone) continue;
        hitFighter = true;
        // Must come before the item sticks: attachToAnotherBone counts a dodge unless the hero's
        // name is found here.
        hitFighters[fighter->roleInstanceName] = 1;
        // Above 600 the throw knocks up whatever effect the item carries; at exactly 600 or below,
        // its own bonusEffect applies.
        hit.bonusEffect = std::fabs(velocity.x) > kKnockUpSpeed ? "knockUp" : bonusEffect;
        fighter->lastHitInfo = hit;
        battleScene->cacheGameItemAttackAction(this, fighter.get(), hit.hitPos);
        needCheck = false;
        if (!canAttachToOtherItem) {
            runAnim();
        } else if (!attachedBone && tutorialFinished()) {
            attachToAnotherBone(hit.hitBone, kStickAnchor);
            // An item stuck in a boss with no health left does not start to disappear.
            if (!(fighter->getisBoss() && fighter->getCurHP() <= 0)) beginDisappear();
        }
        if (leftBattle) return;
    }
}

void GameItem::hitItemsStep() {
    if (!battleScene) return;
    Json::Value query(Json::objectValue);
    query["canBeAttachedTo"] = true;
    std::vector<eng::RefPtr<GameItem>> targets;
    for (GameItem* t : battleScene->getItemOfAttriDictNearItem(this, width, query))
        targets.emplace_back(t);
    for (const eng::RefPtr<GameItem>& t : targets) {
        if (hitItems.count(t->autoId)) continue;
        // Group 0 goes with every group; otherwise the two must be equal. Groups 0 and 3 can meet,
        // 2 and 3 pass through each other.
        if (t->group != 0 && group != 0 && t->group != group) continue;
        HitInfoStruct hit = t->checkGetHitByGameItem(this);
        if (hit.hitPart == GM::HitPartNone) continue;
        hitItems[t->autoId] = 1;
        SoundManager::sharedManager()->playEventEffectWithFileName("hitOnBamboo.wav");
        if (!t->anim_tex_file.empty()) {
            t->shakeSkeleton();
            battleScene->GameItemReceivedAction(t.get());
        }
        // The item strikes every item it passes in this step, but sticks into the first
        // only: sticking again would move it off that one and count its dodge twice.
        const bool stuck = attachedItem || attachedBone;
        if (!canAttachToOtherItem) {
            runAnim();
        } else if (!stuck && tutorialFinished()) {
            // A target without an animation file has no skeleton to follow, so the item is fixed
            // beside it; otherwise it follows the struck bone, with mode 2 keeping the offset.
            if (t->anim_tex_file.empty()) {
                attachToAnotherItem(t.get(), eng::Vec2());
            } else {
                attachMode = 2;
                attachToAnotherBone(hit.hitBone, kStickAnchor);
            }
        }
        if (leftBattle) return;
    }
}

void GameItem::shakeSkeleton() {
    if (eng::SkeletonAnimation* skeleton = getSpinePlayer()) {
        skeleton->setTimeScale(1);
        skeleton->setAnimation(0, "shake", false);
    }
}

// Marks only fighters on the side the item is flying towards. Weapons give no such warning.
void GameItem::checkAndUpdatePossibleHitRoles() {
    if (isWeapon() || ignoreHitCheck || !battleScene) return;
    const float x = getPositionX();
    for (VavareraraRodida* fighter :
         battleScene->getNearbyPlayers(nullptr, getPosition(), kThreatRange, false)) {
        if (fighter->threatenedByItem) continue;
        if ((velocity.x > 0 && fighter->getPositionX() >= x) ||
            (velocity.x < 0 && fighter->getPositionX() <= x))
            fighter->threatenedByItem = true;
    }
}

// Called on the struck item with the flying one as argument. Every miss returns the untouched hit,
// which callers recognise by HitPartNone.
HitInfoStruct GameItem::checkGetHitByGameItem(GameItem* flying) {
    HitInfoStruct hit;
    if (!flying || !flying->needCheck) return hit;
    const eng::Vec2 f = flying->getPosInSceneBaseLayer();
    const float R = flying->hitCheckRange;
    if (bonesByName.empty()) {
        const eng::Vec2 t = getPosInSceneBaseLayer();
        // Without bones the item is tested as a box around its middle: with height 100 and a check
        // range of 20, the flying item must be within 20.1 sideways and 70 up or down.
        if (R <= 0 || std::fabs(t.x - f.x) - R - 0.1f > 0) return hit;
        const float dy = std::fabs(t.y - f.y);
        if (dy - height / 2 - R > 0) return hit;
        hit.hitPart = GM::HitPartBody;
        hit.hitPos = dy > 99999 ? eng::Vec2(0, 0) : eng::Vec2((f.x + t.x) / 2, (f.y + t.y) / 2);
        hit.damage = flying->damage;
        return hit;
    }
    BoneInfo* best = nullptr;
    float bestDy = 0;
    eng::Vec2 bestAt;
    for (auto& [boneName, bone] : bonesByName) {
        if (!bone->canBeStruck) continue;
        const eng::Vec2 b = bone->getWorldPosition();
        // Dodging thins the bone's own margin, 50 leaving 0.05 of 0.1; at 100 nothing is left and
        // the bone cannot be struck at all.
        const float e = bone->dodging ? 0.1f * (1 - bone->dodgeValue / 100) : 0.1f;
        const eng::Vec2 d = b - f;
        if (std::fabs(d.y) > 200 || e <= 0 || R <= 0 || std::fabs(d.x) - R - e > 0) continue;
        // The bone nearest in height wins, and on a tie the later one in the map's order.
        if (!best || std::fabs(d.y) <= bestDy) best = bone, bestDy = std::fabs(d.y), bestAt = b;
    }
    if (!best) return hit;
    hit.hitPart = best->part;
    hit.hitBone = best;
    hit.hitPos = eng::Vec2((f.x + bestAt.x) / 2, (f.y + bestAt.y) / 2);
    float damageDealt = flying->damage;
    if (best->blocking) {
        // Blocking comes off before the part's factor: damage 50 with blockPercent 40 leaves 30,
        // which is then multiplied.
        damageDealt *= 1 - best->blockPercent / 100;
        hit.isBlocked = true;
    }
    hit.damage = damageDealt * GM::itemHitPartFactor(hit.hitPart);
    return hit;
}

void GameItem::checkHitWithGameItem(GameItem* other) {
    if (!other) return;
    const eng::Vec2 a = getPosition(), b = other->getPosition();
    if (std::hypot(a.x - b.x, a.y - b.y) <= 100) other->receiveSmash(1);
}

void GameItem::breakContentItems() {
    if (!SceneObject::isParentContentsType(getItemType()) || contentItems.empty()) return;
    SoundManager::sharedManager()->play(UISoundFruit);
    // The list is copied and emptied first, so a nested call finds nothing left to break.
    const eng::Vector<GameItem*> contents = contentItems;
    contentItems.clear();
    for (GameItem* content : contents) {
        content->unregisterFromBattle();
        eng::Node* burst = SceneObject::createObject(content, content->getItemType());
        if (burst && getParent()) getParent()->addChild(burst, 115);
    }
}

// Only adds the burst; taking the item out of play is left to the caller. Returns false for a kind
// that has no burst.
bool GameItem::breakIntoFragments(int z) {
    eng::RefPtr<GameItem> keep(this);
    eng::Node* parent = getParent();
    eng::Node* burst = SceneObject::createObject(this, getItemType());
    if (!burst) return false;
    if (parent) parent->addChild(burst, z);
    return true;
}

// A kick. An item still busy with an earlier kick or smash ignores it. Trigger stays set during
// the flight, since the hit steps need it, and bamboo frees itself again after 3 seconds.
void GameItem::forceSpeed(VavareraraRodida* by, eng::Vec2 v) {
    if (Flying || Trigger) return;
    eng::RefPtr<GameItem> keep(this);
    Trigger = by;
    PlayerInfo* p = player();
    if (by && !by->getisCPU() && p) {
        p->addToRecordCount("RD07", 1);
    }
    if (isBamboo()) {
        if (getSpinePlayer()) {
            shakeSkeleton();
            scheduleOnce([this](float) { Trigger = nullptr; }, 3, "trimOften");
            if (battleScene) battleScene->GameItemReceivedAction(this);
        }
        return;
    }
    // Kinds with their own reaction stop here. The others may have changed v, so the speed is
    // taken over only afterwards.
    if (needSpecifyProcess(v.x > 0 ? 1 : -1, v)) return;
    velocity = v;
    if (SceneObject::canExploded(getItemType())) angularSpeed = v.x > 0 ? 500 : -500;
    breakContentItems();
}

void GameItem::receiveSmash(int side) {
    if (Flying || Trigger) return;
    eng::RefPtr<GameItem> keep(this);
    // Set before needSpecifyProcess, which reads Flying to tell a smash from a kick; kinds that
    // withstand a smash clear it again.
    Flying = true;
    if (isBamboo()) {
        if (getSpinePlayer()) {
            shakeSkeleton();
            scheduleOnce([this](float) { Flying = false; }, 3, "trimOften");
            if (battleScene) battleScene->GameItemReceivedAction(this);
        }
        return;
    }
    eng::Vec2 v = velocity;
    if (needSpecifyProcess(side, v)) return;
    velocity = v;
    unregisterFromBattle();
    breakIntoFragments(115);
    playSoundEffect(getItemType());
    breakContentItems();
}

// A rotation inside the allowed range is kept; any other is replaced by a random one. With limits
// -30 and 30, a roll of 25 gives -30 + 0.25 * 60 = -15.
void GameItem::stickRotation() {
    float r = getRotation();
    if (r < minAttachRot || r > maxAttachRot)
        r = minAttachRot + static_cast<float>(eng::random() % 100) / 100 * (maxAttachRot - minAttachRot);
    setRotation(r);
}

void GameItem::getHeldInAnotherBone(BoneInfo* bone, eng::Vec2 anchor) {
    if (!bone) return;
    if (picture) picture->setAnchorPoint(anchor);
    GameItemBase::getHeldInAnotherBone(bone, anchor);
}

void GameItem::attachToAnotherBone(BoneInfo* bone, eng::Vec2 anchor) {
    if (!bone) return;
    setAttachedBone(bone);
    // One layer below the carrier, so the carrier is drawn over the part that has gone in.
    eng::Node* carrier = bone->ownerRole ? static_cast<eng::Node*>(bone->ownerRole) : bone->ownerItem;
    if (carrier) setLocalZOrder(carrier->getLocalZOrder() - 1);
    stickRotation();
    if (picture) picture->setAnchorPoint(anchor);
    const float r = boneRotationOf(bone);
    const eng::Vec2 b = bone->getWorldPosition();
    // The item jumps to the bone's x but keeps its own height, so the offset stored below is
    // purely vertical: item at 320 and bone at 300 give (0, 20).
    setPosition(eng::Vec2(b.x, getPositionY()));
    attachItemRotation = getRotation();
    attachRotationOffset = r - getRotation();
    attachOffset = getPosition() - b;
    attachBoneRotation = r;
    addDodgedThrowingWeaponNumIfNeeded();
}

void GameItem::attachToAnotherItem(GameItem* other, eng::Vec2) {
    if (!other) return;
    setAttachedItem(other);
    setLocalZOrder(other->getLocalZOrder() - 1);
    stickRotation();
    // The slant is capped at 60 so that a steep item still stands off from the middle: width 100
    // at 60 degrees gives about 100 * 0.5 * 0.5 * 0.95 = 23.75, to the left of the target when
    // flying right.
    const float s = std::fmin(std::fabs(getRotation()), 60.0f);
    float k = width * 0.5f * std::fabs(std::cos(s * kRadians)) * 0.95f;
    if (velocity.x > 0) k = -k;
    const float x = other->battleScene ? other->getPosInSceneBaseLayer().x : 0;
    setPosition(eng::Vec2(k + x, getPositionY()));
    addDodgedThrowingWeaponNumIfNeeded();
}
