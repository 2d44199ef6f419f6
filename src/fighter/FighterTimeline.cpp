// The skill event timeline: each event key of a skill's animation performs the skill
// record's next timed event, dispatched by the record's own name (the key's name is not
// read). Events open and close the attack, defend and dodge windows, throw and pick up
// items, play sounds and set the flags other steps read; the end of a skill, the weapon
// pick-up and the choice of a get-ready skill live here too.
#include <algorithm>
#include <cstdlib>

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
// Shared by the two throw paths: throwItemInHand sets this order at the moment the item leaves the
// hand.
constexpr int kThrownItemZ = 111;
// A thrown item draws its group as a random number modulo 5, so the result lies between 0 and 4.
constexpr int kCollisionGroups = 5;

// Turns part names into parts in the order given. Names the manager answers with HitPartNone are
// dropped, so the result can be shorter than the input; repeated names stay repeated.
std::vector<GM::HitPart> partsOf(const std::vector<std::string>& names) {
    std::vector<GM::HitPart> parts;
    GameManager* manager = GameManager::sharedManager();
    for (const std::string& name : names) {
        const GM::HitPart part = manager->getHitPartWithString(name);
        if (part != GM::HitPartNone) parts.push_back(part);
    }
    return parts;
}

// Exact, case-sensitive match against the tutorial steps that curSkillFinished closes when an
// attack skill ends.
bool isAttackTutorialStep(const std::string& id) {
    static const char* const steps[] = {"hitLeg",         "hitHead",         "hitBody",
                                        "comboAttack",    "slideToAttack",   "clickToAttack",
                                        "longDistAttack", "shortDistAttack", "useItemForAttack"};
    return std::any_of(std::begin(steps), std::end(steps), [&](const char* step) { return id == step; });
}

// "customData" read as a decimal number; 0 for text that is no number.
int decimalOrZero(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol leaves end at the start when it reads no digits. Trailing text is ignored: "12abc"
    // gives 12, "abc" gives 0.
    return end == text.c_str() ? 0 : static_cast<int>(value);
}
}  // namespace

// Works as a cursor over curEventArray: each call moves curEventIndex on by one and performs the
// event found there. With three events and the index at -1, three calls perform events 0, 1 and 2,
// the fourth moves the index to 3 and does nothing, and later calls stop at the first check.
void VavareraraRodida::respondCallback(const eng::AnimationEvent*, const std::string& skillId) {
    // Signed on purpose: compared with an unsigned size, an index of -1 would turn into a huge
    // value and the first event would never run.
    const auto count = static_cast<std::int32_t>(curEventArray.size());
    if (curEventArray.empty() || curEventIndex >= count) return;
    // The miss rule belongs to the event before the one about to run, so it is read before the
    // index moves. It is used only if the new event is an atkEnd.
    const EventInfo* previous = curEventIndex >= 0 ? curEventArray[curEventIndex].get() : nullptr;
    const bool mustHitForContinue = previous && previous->mustHitForContinue;
    const std::string skillWhenNotHit = previous ? previous->skillToDoWhenNotHit : std::string();

    lastEventSkillId = skillId;
    ++curEventIndex;
    if (curEventIndex == count) return;
    // This copy of the pointer keeps the event, and the name reference into it, alive even if a
    // handler below replaces curEventArray.
    std::shared_ptr<EventInfo> event = curEventArray[curEventIndex];
    if (!event) return;
    const std::string& name = event->name;

    if (name == "atkStart") {
        isAttacking = true;
        ++curAtkIndex;
        // Each attack window starts with no recorded hits, so the miss test at its atkEnd does not
        // see hits from an earlier window.
        hitRoleMap.clear();
        hitItemMap.clear();
        curEventInfo = event;
        attackingBones.clear();
        for (const std::string& boneName : event->atkSkels) {
            if (BoneInfo* circle = getOneBoneInfoWithName(boneName)) {
                circle->hasLastPos = false;
                attackingBones.push_back(circle);
            }
        }
        // Adds the circles of whole parts after the bones named one by one. Nothing removes
        // duplicates, so a bone listed both ways is in attackingBones twice.
        for (GM::HitPart part : partsOf(event->usedParts))
            startAttackingOfPart(part, event.get());
        if (curTarget) {
            targetBones.clear();
            for (const std::string& boneName : event->targetSkels) {
                if (BoneInfo* circle = curTarget->getOneBoneForCheckWithName(boneName))
                    targetBones.push_back(circle);
            }
            for (GM::HitPart part : partsOf(event->targetParts))
                setTargetBoneOfPart(part, event.get());
        }
        needCheckHit = true;
        isSilentAtk = event->isSilentAtk;
    } else if (name == "atkEnd") {
        // Only the last attack window of the skill ends the attacking state. With atkEventCount at
        // 2, that is the atkEnd reached while curAtkIndex is 1.
        if (curAtkIndex == atkEventCount - 1) {
            PlayerInfo* p = current::player();
            BattleLevelInfo* battleLevel = p ? p->curBattleLevelInfo : nullptr;
            if (battleLevel && roleInstanceName == battleLevel->skillTrainAttackerRoleId)
                endSkillTrainLoggingIfNeeded(true);
            isAttacking = false;
            lastAtkEnded = true;
            needCheckOpForCombo = false;
        }
        curEventInfo = event;
        // Only hits on fighters count here; hitItemMap is not consulted. On a miss the fighter
        // goes to the named follow-up skill or, without one, back to the ready state, and the
        // delegate is told the round is over.
        if (mustHitForContinue && hitRoleMap.empty()) {
            ignoreCollision = false;
            if (!skillWhenNotHit.empty()) {
                prepareToUseSkill(skillWhenNotHit, nullptr, true);
            } else {
                setReadyState();
                if (delegate) delegate->currentRoundCompleted(this, 2);
            }
        }
        needCheckHit = false;
    } else if (name == "defStart") {
        curEventInfo = event;
        inDefendWindow = true;
        for (GM::HitPart part : partsOf(event->defParts))
            startDefendingOfPart(part, event.get());
    } else if (name == "defEnd") {
        // Lets isBusyDoingCurSkill report the fighter as free once the defending part is over,
        // even while the skill is still marked running.
        if (curSkillInfo->type == SkillTypeDefensiveMove) defensiveMoveEnded = true;
        curEventInfo = event;
        // Closes every part, so a defEnd record needs no part list. dodgeEnd differs: it closes
        // just the parts in its own defParts, which therefore have to match those of dodgeStart.
        endDefendingOfAllParts();
    } else if (name == "dodgeStart") {
        inDodgeWindow = true;
        curEventInfo = event;
        // Slow motion needs both a skill of this subtype and a threat reported by the delegate; an
        // ordinary dodge runs at normal speed.
        if (curSkillInfo->isOfSubType("dodgeThrowingWeapon") && delegate &&
            delegate->checkIfThereIsThrowingWeaponThreat(this, 400) != 0)
            delegate->beginSlowMotion(true, 1, 0.05f, 0.2f, 1, 1, nullptr);
        for (GM::HitPart part : partsOf(event->defParts))
            startDodgingOfPart(part, event.get());
    } else if (name == "dodgeEnd") {
        inDodgeWindow = false;
        if (curSkillInfo->type == SkillTypeDefensiveMove) defensiveMoveEnded = true;
        curEventInfo = event;
        for (GM::HitPart part : partsOf(event->defParts))
            endDodgingOfPart(part);
    } else if (name == "throwStart") {
        curEventInfo = event;
    } else if (name == "throwEnd") {
        curEventInfo = event;
        // throwItemInHand empties the hand, so a second throwEnd without a new item makes neither
        // a sound nor a throw.
        if (itemInHand) {
            SoundManager::sharedManager()->playEventEffectWithFileName("throwItem.wav");
            throwItemInHand();
        }
    } else if (name == "pickUpItem") {
        curEventInfo = event;
        // The skill is finished before the pick-up because the pick-up may start a new skill, and
        // finishing afterwards could clear the running mark of that new one.
        curSkillFinished();
        pickUpAndUseOneWeaponIfPossible(itemToPickUp);
    } else if (name == "playSound") {
        if (isShowActor) return;
        // This one sound is left out once a fighter has been recorded in hitRoleMap; other sounds
        // play whether or not the attack hit.
        if (event->soundName == "sound_0023" && !hitRoleMap.empty()) return;
        lastEventSoundId = SoundManager::sharedManager()->playEventEffect(event->soundName);
    } else if (name == "opEnd") {
        // Applies only to a hero under manual control. Otherwise the event has no effect and the
        // skill plays on.
        if (!isHero() || GM::AtkMode != GM::HandleModeManual || ignoreOpEnd) return;
        needCheckOpForCombo = false;
        hitState = 3;
        if (SkillInfo* getReady = getCandidateSkillInfoForGetReady()) {
            prepareToUseSkill(getReady->skillId, nullptr, true);
            setActState(MotionTypeSpecialSkill);
            executeAction(false);
        } else {
            setReadyState();
        }
    } else if (name == "canSkipAnim") {
        canSkipAnim = true;
    } else if (name == "changePoseState") {
        const int pose = GameManager::sharedManager()->getPoseStateWithString(event->customData);
        // A known pose name wins; otherwise the text is read as a number. If "2" is not a pose
        // name, poseState becomes 2.
        poseState = pose == GM::RolePoseNone ? decimalOrZero(event->customData) : pose;
    } else if (name == "keepDirectionStart") {
        keepDirection = true;
    } else if (name == "keepDirectionEnd") {
        keepDirection = false;
    } else if (name == "ignoreCollisionStart") {
        // Besides ignoreCollisionEnd, a missed atkEnd with a must-hit rule and curSkillFinished
        // also switch this off, so it does not outlast the skill.
        ignoreCollision = true;
    } else if (name == "ignoreCollisionEnd") {
        ignoreCollision = false;
    } else if (name == "showWeaponTrackStart") {
        setTrackVisible(true);
    } else if (name == "showWeaponTrackEnd") {
        setTrackVisible(false);
    }
}

void VavareraraRodida::startAttackingOfPart(GM::HitPart part, EventInfo*) {
    auto it = partBoneMap.find(part);
    if (it == partBoneMap.end()) return;
    for (BoneInfo* circle : it->second) {
        circle->hasLastPos = false;
        attackingBones.push_back(circle);
    }
}

// Looks the part up in the target's own bone map, not this fighter's, and adds to targetBones
// without clearing it; the caller clears it first.
void VavareraraRodida::setTargetBoneOfPart(GM::HitPart part, EventInfo*) {
    if (!curTarget) return;
    auto it = curTarget->partBoneMap.find(part);
    if (it == curTarget->partBoneMap.end()) return;
    targetBones.insert(targetBones.end(), it->second.begin(), it->second.end());
}

void VavareraraRodida::startDefendingOfPart(GM::HitPart part, EventInfo* event) {
    auto it = partBoneMap.find(part);
    if (it == partBoneMap.end() || !event) return;
    defendingPartMap[part] = 1;
    for (BoneInfo* circle : it->second) {
        circle->blockPercent = event->defense;
        circle->blocking = true;
        // A circle that normally cannot be struck must be strikable while it blocks.
        // endDefendingOfPart puts canBeStruckDefault back.
        circle->canBeStruck = true;
    }
}

void VavareraraRodida::endDefendingOfPart(GM::HitPart part) {
    auto it = partBoneMap.find(part);
    if (it == partBoneMap.end()) return;
    defendingPartMap[part] = 0;
    for (BoneInfo* circle : it->second) {
        circle->blockPercent = 0;
        circle->blocking = false;
        circle->canBeStruck = circle->canBeStruckDefault;
    }
}

// Unlike defending, dodging leaves canBeStruck alone. The marks set here stay until
// endDodgingOfPart is called for the same part.
void VavareraraRodida::startDodgingOfPart(GM::HitPart part, EventInfo* event) {
    auto it = partBoneMap.find(part);
    if (it == partBoneMap.end() || !event) return;
    dodgingPartMap[part] = 1;
    for (BoneInfo* circle : it->second) {
        circle->dodgeValue = event->dodge;
        circle->dodging = true;
    }
}

void VavareraraRodida::endDodgingOfPart(GM::HitPart part) {
    auto it = partBoneMap.find(part);
    if (it == partBoneMap.end()) return;
    dodgingPartMap[part] = 0;
    for (BoneInfo* circle : it->second) {
        circle->dodgeValue = 0;
        circle->dodging = false;
    }
}

// Plays the sound unconditionally, without the show-actor and hit checks that the playSound event
// makes.
void VavareraraRodida::playEventSound(const std::string& soundId) {
    lastEventSoundId = SoundManager::sharedManager()->playEventEffect(soundId);
}

void VavareraraRodida::throwItemInHand() {
    GameItemBase* item = itemInHand;
    if (!item) return;
    item->setLocalZOrder(kThrownItemZ);
    item->hitFighters.clear();
    item->hitItems.clear();
    item->group = static_cast<int>(eng::random() % kCollisionGroups);
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    eng::Vec2 pos(0, 0);
    // The position has to be read before detach, while the item still has its bone. An item
    // without a bone starts from (0, 0).
    if (item->getAttachedBone()) pos = item->getAttachedBonePosition();
    item->setPosition(pos);
    item->detach();
    item->velocity.x = item->lineSpeed;
    item->setTrigger(this);
    itemInHand = nullptr;
    // equipOneWeapon already lowered the count when the weapon was taken. A fighter with one
    // weapon left goes to 0 on taking it, so throwing it starts the flight if fleeAfterThrowWeapon
    // is set.
    if (theRoleInfo && theRoleInfo->throwingWeaponNum <= 0 && theRoleInfo->fleeAfterThrowWeapon)
        fleeFromBattle();
}

void VavareraraRodida::curSkillFinished() {
    ignoreCollision = false;
    overpowerMark = false;
    SkillInfo* finished = curSkillInfo;
    finished->finishedFlag = true;
    finished->isRunning = false;
    finished->isCounterUse = false;
    finished->isStarted = false;
    if (finished->finishCallback) {
        // The callback is moved out and its slot emptied before the call, so it runs once and may
        // itself store a new finishCallback. hitRoleMap is cleared only afterwards, so the
        // callback can still read the hits.
        std::function<void()> callback = std::move(finished->finishCallback);
        finished->finishCallback = nullptr;
        callback();
    }
    hitRoleMap.clear();
    setTrackVisible(false);
    weaponTrailPoints.clear();
    trailPoints.clear();
    fanPoints.clear();

    PlayerInfo* p = current::player();
    if (!p || p->battleTutorialIsFinished() || !isHero()) return;
    const std::string& step = p->curTutorialId;
    // The record may have been refilled by the callback; the finished skill is what counts.
    const SkillInfo* skill = curSkillInfo;
    // An attack skill can close only the attack steps. The dodge and counter steps each need their
    // own subtype or type, so any other skill leaves the tutorial where it is.
    bool done = false;
    if (skill->type == SkillTypeAttack)
        done = isAttackTutorialStep(step);
    else
        done = (step == "dodgeThrowingWeapon" && skill->isOfSubType("dodgeThrowingWeapon")) ||
               (step == "useCounterSkill" && skill->type == SkillTypeCounter);
    if (done) p->curTutorialFinished();
}

// Returns true only when a hero has learned the skill book of the item's style. In every other
// case with an item, the item is just hidden and the result is false.
bool VavareraraRodida::pickUpAndUseOneWeaponIfPossible(GameItemBase* item) {
    if (!item) return false;
    bool taken = false;
    PlayerInfo* p = current::player();
    if (!item->styleId.empty() && isHero() && p && delegate) {
        SkillBookInfo* book = p->getOneSkillBookWithConstId(item->styleId);
        if (book && book->learningStatus == LearningStatusLearned) {
            // The book change may hand back another fighter object, so the weapon, colour and
            // pick-up skill go to taker rather than to this.
            VavareraraRodida* taker = delegate->changeRoleSkillBook(this, item->styleId, true);
            if (!taker) taker = this;
            // The comparison keeps the item from being removed when it is already the equipped
            // weapon.
            if (taker->equippedWeapon && taker->equippedWeapon != item) taker->equippedWeapon->removeSelf();
            taker->equippedWeapon = item;
            taker->setColorAccordingToTeamId();
            if (!item->pickUpSkillSubType.empty()) {
                if (SkillInfo* skill =
                        taker->getOneRandomSkillInfoWithSubType(item->pickUpSkillSubType, false, -1)) {
                    taker->addOneDoSkillTask(skill->skillId);
                    taker->doTaskIfNeeded(0);
                }
            }
            taken = true;
        }
    }
    item->setVisible(false);
    return taken;
}

SkillInfo* VavareraraRodida::getCandidateSkillInfoForGetReady() {
    if (getReadySkillArray.empty()) return nullptr;
    // Sorting a copy leaves getReadySkillArray in its own order, though the scores are written
    // into the shared skill records. The stable sort lets the earlier skill win a tie.
    std::vector<SkillInfo*> candidates = getReadySkillArray;
    for (SkillInfo* skill : candidates)
        skill->selectScore = 0 + getSkelAnimDiffScore(skill, 10);
    std::stable_sort(candidates.begin(), candidates.end(), skillSelectScoreComp);
    return candidates.front();
}

void VavareraraRodida::setReadyState() {
    // A repeated call returns here, so it neither restarts the ready animation nor touches
    // nextSkillInfo.
    if (getActState() == MotionTypeReady) return;
    stopAllActions();
    showReadySkillAnim();
    setActState(MotionTypeReady);
    nextSkillInfo->isRunning = false;
}

bool VavareraraRodida::isBusyDoingCurSkill() const {
    if (curSkillInfo->type != SkillTypeOther && curSkillInfo->isRunning)
        return !(curSkillInfo->type == SkillTypeDefensiveMove && defensiveMoveEnded);
    return hitState == 2;
}

bool VavareraraRodida::isShowGetHitAnim() const {
    // Tests only the type, not isRunning, so it stays true after the reaction finishes until
    // curSkillInfo describes another skill.
    return curSkillInfo->type == SkillTypeHitReaction;
}
