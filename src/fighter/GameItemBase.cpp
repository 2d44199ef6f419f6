/*
 * Ties an item to the bone it follows and the fighter that launched it, and works out whether and
 * from where a fighter can use it. Attaching records the bone with its owner, then the offsets and
 * rotations measured at that moment. A launch claims the item through its trigger, which blocks
 * further launches while it is set.
 */
#include "fighter/GameItemBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/SkillInfo.h"
#include "engine/actions/Actions.h"
#include "engine/skeleton/Skeleton.h"
#include "fighter/BoneInfo.h"
#include "fighter/VavareraraRodida.h"

int GameItemBase::autoIdCounter = 0;

GameItemBase::GameItemBase() {
    char buffer[50];
    std::snprintf(buffer, sizeof buffer, "itemAutoId_%d", autoIdCounter);
    autoId = buffer;
    ++autoIdCounter;
}

GameItemBase::~GameItemBase() = default;

int GameItemBase::nextAutoIdNumber() {
    return autoIdCounter;
}

VavareraraRodida* GameItemBase::getTrigger() const {
    return Trigger.get();
}

void GameItemBase::setTrigger(VavareraraRodida* fighter) {
    Trigger = fighter;
}

// The fighter is taken as owner when the bone names one, otherwise the item; null clears both
// links.
void GameItemBase::setAttachedBone(BoneInfo* bone) {
    attachedBone = bone;
    eng::Node* owner = nullptr;
    if (bone) owner = bone->ownerRole ? static_cast<eng::Node*>(bone->ownerRole) : bone->ownerItem;
    attachedBoneOwner = owner;
}

void GameItemBase::detach() {
    setAttachedBone(nullptr);
    attachedItem = nullptr;
}

eng::Vec2 GameItemBase::getAttachedBonePosition() const {
    return attachedBone ? attachedBone->getWorldPosition() : getPosition();
}

// Flying is not set here, so after a kick it is the trigger alone that turns the next one away.
void GameItemBase::forceSpeed(VavareraraRodida* by, eng::Vec2 v) {
    if (Flying || Trigger) return;
    Trigger = by;
    velocity = v;
}

void GameItemBase::receiveSmash(int) {
    Flying = true;
}

static float boneRotation(const BoneInfo* bone) {
    return bone && bone->bone ? bone->bone->getWorldRotation() : 0;
}

// The item is placed before anything is measured, so the offset comes out as zero and the rotation
// offset as 90: a bone at 30 turns the item to -60.
void GameItemBase::getHeldInAnotherBone(BoneInfo* bone, eng::Vec2) {
    if (!bone) return;
    const float r = boneRotation(bone);
    setPosition(bone->getWorldPosition());
    setRotation(r - 90);
    setAttachedBone(bone);
    attachMode = 1;
    attachRotationOffset = r - getRotation();
    attachOffset = getPosition() - bone->getWorldPosition();
    attachBoneRotation = r;
    attachItemRotation = getRotation();
}

// Only x snaps to the bone; height and rotation stay. An item at y 120 on a bone at y 100 stores
// the offset (0, 20).
void GameItemBase::attachToAnotherBone(BoneInfo* bone, eng::Vec2) {
    if (!bone) return;
    const float r = boneRotation(bone);
    setAttachedBone(bone);
    setPositionX(bone->getWorldPosition().x);
    attachItemRotation = getRotation();
    attachRotationOffset = r - getRotation();
    attachOffset = getPosition() - bone->getWorldPosition();
    attachBoneRotation = r;
}

void GameItemBase::removeSelf() {
    removeFromParent();
}

void GameItemBase::removeSelfWithDelay(float seconds) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds),
                                    eng::CallFunc::create([this] { removeSelf(); }), nullptr));
}

void GameItemBase::beginDisappear() {
    removeSelfWithDelay(1.0f);
}

// Mirroring swaps the ends of the stick range as well as their signs: -90 to -10 becomes 10 to 90.
// An unchanged facing flips nothing, so repeated calls do no harm.
void GameItemBase::setdirection(int facing) {
    if (facing != direction) {
        angularSpeed = -angularSpeed;
        lineSpeed = -lineSpeed;
        const float oldMax = maxAttachRot;
        maxAttachRot = -minAttachRot;
        minAttachRot = -oldMax;
        attachRotationOffset = -attachRotationOffset;
        velocity.x = -velocity.x;
    }
    direction = facing;
}

bool GameItemBase::checkIfIsValidForTagRequirement(const std::vector<std::string>& required) const {
    if (required.empty()) return false;
    for (const std::string& tag : required)
        if (!tags.count(tag)) return false;
    return true;
}

bool GameItemBase::checkIfIsValidForSkillUseRange(const SkillInfo* skill) const {
    if (!skill) return false;
    return usableLength >= skill->useItemEndRange - skill->useItemStartRange;
}

bool GameItemBase::checkIfPosIsWithinItem(eng::Vec2 p) const {
    const eng::Vec2 at = getPosition();
    if (hasTag("pillar")) return std::fabs(p.x - at.x) < 50;
    return std::fabs(p.x - at.x) < width / 2 && std::fabs(p.y - at.y) < height / 2;
}

// Finds the shortest walk that puts the skill's reach, a to b ahead of the fighter, inside the
// usable part L to R. With the item to the right, L 460, R 560, a 40 and b 100, standing places
// run from 420 to 460: a fighter at 300 gets 120, one at 480 gets -20.
float GameItemBase::needMoveDistToUse(float fx, const SkillInfo* skill) const {
    if (!skill) return 0;
    const float a = skill->useItemStartRange;
    const float b = std::max(a, skill->useItemEndRange);
    const float x = getPositionX();
    const float L = x + usablePartStartX;
    const float R = x + usablePartEndX;
    float u, w;
    if (x - fx > 0) {
        u = R - b - fx;
        w = std::max(L - a - fx, 0.0f);
    } else {
        u = R + a - fx;
        w = std::max(L + b - fx, 0.0f);
    }
    return u < 0 ? u : w;
}
