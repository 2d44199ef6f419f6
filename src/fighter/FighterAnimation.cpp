// Animation control: every motion of a fighter is the animation a skill names. Names are
// resolved through the fighter's replacements and a fallback, played or queued on the
// skeleton with the listeners that drive the skill's events, and skills are prepared
// into the spare record and started by swapping it in. Also the ready pose and the
// manual control's combo watch.
#include <utility>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/OC.h"

using GM::GameManager;

namespace {
// Played when a skill's own animation is missing.
constexpr const char* kFallbackSkillId = "skill_0030";
// Serves both as a skill subtype and as the tag of a queued animation; addAnimation recognises a
// ready pose by this text.
constexpr const char* kReadySkill = "readySkill";

bool hasAnimation(const eng::SkeletonAnimation* skeleton, const std::string& skillId) {
    return skeleton && skeleton->findAnimation(GM::OC::chName(skillId)) != nullptr;
}
}  // namespace

// Applies one replacement, not a chain: with A to B and B to C, asking for A gives B. If B has no
// animation, the fallback id is taken and replaced in the same way. That last result is not
// checked, so callers still have to look for the animation.
std::string VavareraraRodida::getSkillNameWithConfig(const std::string& name) const {
    std::string result = name;
    auto replaced = skillReplaceMap.find(result);
    if (replaced != skillReplaceMap.end()) result = replaced->second;
    if (!hasAnimation(SkeletonPlayer.get(), result)) {
        result = kFallbackSkillId;
        auto fallback = skillReplaceMap.find(result);
        if (fallback != skillReplaceMap.end()) result = fallback->second;
    }
    return result;
}

// Starts an animation at once and makes its skill current. A given record supplies the prepared
// skill data; a null record has it filled from the resolved id. The result is null when nothing
// could be played, and then the current skill record stays as it was.
eng::TrackEntry* VavareraraRodida::setAnimation(int track, const std::string& name, bool loop,
                                                float startTime, SkillInfo* record) {
    const std::string id = getSkillNameWithConfig(name);
    const std::string anim = GM::OC::chName(id);
    eng::TrackEntry* entry = nullptr;
    if (SkeletonPlayer && SkeletonPlayer->findAnimation(anim)) {
        entry = SkeletonPlayer->setAnimation(track, anim, loop);
        if (entry) entry->setTrackTime(startTime);
    }
    // The names are updated even if no entry was made: the skill name is the resolved animation,
    // showSkillName the name that was asked for.
    setSkillName(anim);
    if (entry) setCurSkillInfoData(entry, id, record);
    showSkillName = name;
    // A start at or near zero leaves the earlier showSkillStartTime in place.
    if (startTime > 0.001f) showSkillStartTime = startTime;
    return entry;
}

// Queues an animation behind the one playing. Its skill data is loaded only when the entry starts,
// since loading it now would overwrite the record of the skill still running.
eng::TrackEntry* VavareraraRodida::addAnimation(int track, const std::string& name, bool loop, float delay,
                                                const std::string& tag) {
    const std::string id = getSkillNameWithConfig(name);
    const std::string anim = GM::OC::chName(id);
    eng::TrackEntry* entry = nullptr;
    if (SkeletonPlayer && SkeletonPlayer->findAnimation(anim))
        entry = SkeletonPlayer->addAnimation(track, anim, loop, delay);
    if (!entry) {
        GM::OC::showAssertAlert("缺少动画", name);
        return nullptr;
    }
    // The callback captures this, and the skeleton may call it late. The weak token lets it do
    // nothing once the fighter's listenersAlive is gone or set to false; the listener wrappers
    // below use the same guard.
    std::weak_ptr<bool> alive = listenersAlive;
    SkeletonPlayer->setTrackStartListener(entry, [this, alive, id, tag](eng::TrackEntry* started) {
        if (alive.expired() || !*alive.lock()) return;
        if (tag == kReadySkill) setActState(MotionTypeReady);
        setCurSkillInfoData(started, id, nullptr);
        // This must follow the loading of the skill data, which marks the record as running again.
        if (tag == kReadySkill) settleIntoReadyPose();
    });
    return entry;
}

// Poses the separate calculation skeleton using the same name resolution. It touches neither the
// current skill nor any listener, so it can be used while a real skill plays.
eng::TrackEntry* VavareraraRodida::setAnimationForCalc(int track, const std::string& name, bool loop,
                                                       float startTime) {
    if (!calcSkeleton) return nullptr;
    const std::string anim = GM::OC::chName(getSkillNameWithConfig(name));
    if (!calcSkeleton->findAnimation(anim)) return nullptr;
    eng::TrackEntry* entry = calcSkeleton->setAnimation(track, anim, loop);
    if (entry) entry->setTrackTime(startTime);
    return entry;
}

// Makes a skill current for an entry: settles which record plays, starts its cooldown, resets the
// progress of its events and attaches the listeners. After a swap, curSkillInfo and nextSkillInfo
// have changed places, so callers must read the playing skill from curSkillInfo.
void VavareraraRodida::setCurSkillInfoData(eng::TrackEntry* entry, const std::string& skillId,
                                           SkillInfo* record) {
    if (record) {
        // The prepared record is swapped in, so the one that played becomes the next
        // preparation buffer and the playing record is never refilled under the skill.
        if (record == nextSkillInfo)
            std::swap(curSkillInfo, nextSkillInfo);
        else if (record != curSkillInfo)
            curSkillInfo->initWithSkillInfo(record);
        curSkillInfo->startPosX = getPositionX();
    } else {
        setSkillInfoWithSkillName(curSkillInfo, skillId);
    }
    // Each start gets a new number, by which the end listener in executeAction tells its own skill
    // from a later one.
    ++curSkillSerial;
    curSkillInfo->coolDownLeft = curSkillInfo->coolDownTime;
    // The choices read the fighter's own records, not the playing copy: the pause must
    // land where they look, or a skill could be chosen again the moment it starts.
    if (SkillInfo* own = getOneSkillInfoWithSkillId(curSkillInfo->skillId); own && own != curSkillInfo)
        own->coolDownLeft = curSkillInfo->coolDownTime;

    // Progress restarts for the new skill; -1 means that no attack or event has been reached yet.
    curAtkIndex = -1;
    lastAtkEnded = false;
    framesAfterLastAtk = 0;
    isAttacking = false;
    defensiveMoveEnded = false;
    curEventIndex = -1;
    canSkipAnim = false;
    curEventInfo = nullptr;
    curEventArray = curSkillInfo->eventArrayInfo;
    atkEventCount = 0;
    // The number of "atkStart" events is the number of attacks in this skill; empty entries are
    // passed over.
    for (const auto& event : curEventArray) {
        if (event && event->name == "atkStart") ++atkEventCount;
    }

    // The skill id is read when the event fires, not when the listener is set. Without a delegate
    // the events are dropped.
    setTrackEventListener(entry, [this](int, const eng::AnimationEvent* event) {
        if (delegate) respondCallback(event, curSkillInfo->skillId);
    });
    setTrackCompleteListener(entry, [this](int, int) {
        curEventIndex = -1;
        canSkipAnim = false;
    });
}

// Does nothing without a skeleton or an entry, so callers can pass on the result of setAnimation
// unchecked.
void VavareraraRodida::setTrackEventListener(eng::TrackEntry* entry, TrackEventFunction listener) {
    if (!SkeletonPlayer || !entry) return;
    std::weak_ptr<bool> alive = listenersAlive;
    SkeletonPlayer->setTrackEventListener(
        entry, [alive, listener = std::move(listener)](eng::TrackEntry* e, const eng::AnimationEvent* event) {
            if (!alive.expired() && *alive.lock() && listener) listener(e->getTrackIndex(), event);
        });
}

void VavareraraRodida::setTrackEndListener(eng::TrackEntry* entry, TrackEndFunction listener) {
    if (!SkeletonPlayer || !entry) return;
    std::weak_ptr<bool> alive = listenersAlive;
    SkeletonPlayer->setTrackEndListener(entry, [alive, listener = std::move(listener)](eng::TrackEntry* e) {
        if (!alive.expired() && *alive.lock() && listener) listener(e->getTrackIndex());
    });
}

void VavareraraRodida::setTrackCompleteListener(eng::TrackEntry* entry, TrackCompleteFunction listener) {
    if (!SkeletonPlayer || !entry) return;
    std::weak_ptr<bool> alive = listenersAlive;
    SkeletonPlayer->setTrackCompleteListener(entry,
                                             [alive, listener = std::move(listener)](eng::TrackEntry* e) {
                                                 if (!alive.expired() && *alive.lock() && listener)
                                                     listener(e->getTrackIndex(), e->getLoopCount());
                                             });
}

// Listens on the whole skeleton and not on one entry, so it needs no entry and hears the events of
// every track.
void VavareraraRodida::setEventListener(TrackEventFunction listener) {
    if (!SkeletonPlayer) return;
    std::weak_ptr<bool> alive = listenersAlive;
    SkeletonPlayer->setEventListener(
        [alive, listener = std::move(listener)](eng::TrackEntry* e, const eng::AnimationEvent* event) {
            if (!alive.expired() && *alive.lock() && listener) listener(e->getTrackIndex(), event);
        });
}

// Filters the skills of a subtype by starting pose and book category, then draws one at random. A
// pose of -1 accepts any pose. Ready poses are always matched against the book's category,
// whatever the caller asked. Null means that nothing fits.
SkillInfo* VavareraraRodida::getOneRandomSkillInfoWithSubType(const std::string& subType, bool needCategory,
                                                              int pose) {
    const std::vector<SkillInfo*> all = getSkillInfoArrayWithSubType(subType);
    if (all.empty()) return nullptr;
    if (subType == kReadySkill) needCategory = true;
    const std::string category = theSkillBookInfo ? theSkillBookInfo->categoryId : std::string();
    std::vector<SkillInfo*> candidates;
    for (SkillInfo* skill : all) {
        if (pose != -1 && skill->poseWhenSkillStart != pose) continue;
        if (needCategory && !skill->satisfySkillBookCategoryRequirement(category)) continue;
        candidates.push_back(skill);
    }
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    return candidates[eng::random() % candidates.size()];
}

eng::TrackEntry* VavareraraRodida::showSkillAnimOfSubType(const std::string& subType, bool loop, int pose) {
    SkillInfo* skill = getOneRandomSkillInfoWithSubType(subType, false, pose);
    if (!skill) return nullptr;
    return setAnimation(0, skill->skillId, loop, 0, nullptr);
}

// With prepare set, the skill only goes into the spare record and the result is null, so null does
// not mean failure in that case.
eng::TrackEntry* VavareraraRodida::addSkillAnimOfSubType(const std::string& subType, bool loop,
                                                         bool prepare) {
    SkillInfo* skill = getOneRandomSkillInfoWithSubType(subType, false, -1);
    if (!skill) return nullptr;
    if (prepare) {
        prepareToUseSkill(skill->skillId, nullptr, false);
        return nullptr;
    }
    return addAnimation(0, skill->skillId, loop, 0, subType);
}

// Fills the spare record without starting anything; executeAction plays it later. The playing
// record is untouched, so a skill can be prepared while another runs.
void VavareraraRodida::prepareToUseSkill(const std::string& skillId, VavareraraRodida* target, bool forced) {
    const std::string id = skillId;  // the caller's text may live in the record refilled here
    preparedSkillId = id;
    setSkillName(id);
    setSkillInfoWithSkillName(nextSkillInfo, id);
    // The details of this particular use are set after the refill, so that it cannot replace them.
    nextSkillInfo->prepareFlag = forced;
    nextSkillInfo->castAtOnce = false;  // only a cast task asks for it, after preparing
    nextSkillInfo->targetRole = target;
    nextSkillInfo->isCounterUse = chosenAsCounter;
}

// Starts the skill waiting in nextSkillInfo: checks that it can play, counts and charges it, swaps
// it in through setAnimation, then arranges what happens at its end. prepareToUseSkill must have
// filled the record first. keepPose stops a ready pose from being queued behind it.
void VavareraraRodida::executeAction(bool keepPose) {
    // A ready pose does not restart over one still marked as running; the prepared record is only
    // released.
    if (nextSkillInfo->isOfSubType(kReadySkill) && curSkillInfo->isOfSubType(kReadySkill) &&
        curSkillInfo->isRunning) {
        nextSkillInfo->isRunning = false;
        return;
    }
    // A skill neither the skeleton nor its fallback can play cannot start: the fighter
    // would stay busy for ever with no end to its animation.
    const std::string skillId = nextSkillInfo->skillId;
    if (!hasAnimation(SkeletonPlayer.get(), getSkillNameWithConfig(skillId))) {
        GameManager::sharedManager()->testMsg(false, "executeAction, track==null name:" + skillId);
        nextSkillInfo->isRunning = false;
        return;
    }
    // Only the hero's manual attacks are counted, both in the book's record and in the one about
    // to play. This comes before the swap because addOneSkillUsageInfo reads nextSkillInfo.
    if (isHero() && GM::AtkMode == GM::HandleModeManual && nextSkillInfo->type == SkillTypeAttack) {
        addOneSkillUsageInfo();
        if (SkillInfo* bookRecord =
                theSkillBookInfo ? theSkillBookInfo->getOneSkillInfoWithId(skillId) : nullptr)
            ++bookRecord->manualCastCount;
        ++nextSkillInfo->manualCastCount;
    }
    if (theRoleInfo) {
        // Stamina stops at zero: 5 left with a cost of 8 gives 0, and the skill still starts.
        theRoleInfo->stamina -= nextSkillInfo->staminaCost;
        if (theRoleInfo->stamina < 0) theRoleInfo->stamina = 0;
    }
    nextSkillInfo->hasExecuted = true;
    setHurting(false);
    setBusying(true);

    // On success this call swaps the records: the skill now playing is curSkillInfo, and
    // nextSkillInfo is the one that played before. The flags cleared next therefore belong to the
    // old skill, now the spare buffer.
    eng::TrackEntry* entry = setAnimation(0, skillId, nextSkillInfo->chainFlag, 0, nextSkillInfo);
    GameManager::sharedManager()->testMsg(entry != nullptr, "executeAction, track==null name:" + skillId);
    nextSkillInfo->isRunning = false;
    nextSkillInfo->isCounterUse = false;
    curSkillInfo->isStarted = true;
    if (!entry) return;

    // These are copied because curSkillInfo may hold another skill by the time the listener runs.
    const int poseWhenEnd = curSkillInfo->poseWhenSkillEnd;
    const bool changesPose = curSkillInfo->changesPose;
    const std::uint32_t serial = curSkillSerial;
    setTrackEndListener(entry, [this, poseWhenEnd, changesPose, serial](int) {
        // A skill that changes the pose itself keeps the pose it reached; otherwise its configured
        // end pose applies. Any pose other than 0 then puts the fighter into hit state 2 with a
        // timer of 0.5.
        if (!changesPose) poseState = poseWhenEnd;
        if (poseState != 0) {
            hitState = 2;
            knockDownTimer = 0.5f;
        }
        // The end of a skill cut short by another comes once the other already plays:
        // finishing "the current skill" then would end the skill that took over.
        if (serial == curSkillSerial) curSkillFinished();
        setActState(MotionTypeIdle);
        setBusying(false);
    });
    // A ready pose is queued only behind a skill that ends in pose 0, so a fighter ending in
    // another pose is not put straight back into it.
    if (poseWhenEnd == 0 && !keepPose && !curSkillInfo->changesPose)
        addSkillAnimOfSubType(kReadySkill, true, false);
}

void VavareraraRodida::attackAction(bool) {
    canChooseDefSkill = true;
    // The hero under manual control gets no waiting interval between attacks; other fighters get
    // their own cooldown time.
    if (isHero() && GM::AtkMode == GM::HandleModeManual)
        setCDInterval(0);
    else
        setCDInterval(getCDTime());
    setWaitCD(true);
    setActState(MotionTypeAttack);
    executeAction(false);
    if (delegate) delegate->onPlayerAttackBegin(this);
    // This reads the attack just started, so it has to come after executeAction. The input count
    // is cleared only when the watch opens, not while one is already open.
    if (curSkillInfo->opEndCount >= 1 && !needCheckOpForCombo) {
        setNeedCheckOpForCombo(true);
        pendingComboOps = 0;
    }
}

// Resets the fighter's defence, dodge and pose before playing a looping ready pose. These resets
// stand even if no ready skill is found and the result is null.
eng::TrackEntry* VavareraraRodida::showReadySkillAnim() {
    idleTimer = 0;
    needCheckOpForCombo = false;
    endDefendingOfAllParts();
    endDodgingOfAllParts();
    poseState = 0;
    setActState(MotionTypeReady);
    eng::TrackEntry* entry = showSkillAnimOfSubType(kReadySkill, true, -1);
    if (entry) settleIntoReadyPose();
    return entry;
}

void VavareraraRodida::settleIntoReadyPose() {
    // Filling the record marks it running, but a looping ready pose never finishes: left
    // running, a get-ready pose (type 7) would keep the fighter busy for good.
    curSkillInfo->isRunning = false;
}

eng::TrackEntry* VavareraraRodida::addReadySkillAnim() {
    return addSkillAnimOfSubType(kReadySkill, true, false);
}

void VavareraraRodida::endDefendingOfAllParts() {
    inDefendWindow = false;
    const auto open = defendingPartMap;  // ending a part writes into the map
    for (const auto& [part, value] : open) {
        if (value != 0) endDefendingOfPart(part);
    }
    defendingPartMap.clear();
}

void VavareraraRodida::endDodgingOfAllParts() {
    inDodgeWindow = false;
    // Copied for the same reason as the defending parts: ending a part may change the map during
    // the loop.
    const auto open = dodgingPartMap;
    for (const auto& [part, value] : open) {
        if (value != 0) endDodgingOfPart(part);
    }
}

// Every fighter stores the flag, but only the manually controlled hero gets the prompts. In the
// combo step of the tutorial the battle is paused with a hint; otherwise, if comboOpCheck is set,
// it slows down. Without a running battle the combo label still appears, and the other battle
// hints are skipped.
void VavareraraRodida::setNeedCheckOpForCombo(bool need) {
    needCheckOpForCombo = need;
    if (!need || !isHero() || GM::AtkMode != GM::HandleModeManual) return;
    PlayerInfo* p = current::player();
    PlayerDelegate* battle = runningBattle();
    if (p && !p->battleTutorialIsFinished() && p->curTutorialInfo &&
        p->curTutorialInfo->tutorialId == "comboAttack") {
        if (battle) battle->hideSlideHint();
        showComboLabel(true, false);
        if (battle) {
            battle->pauseScene(true, false);
            battle->showHintText(GM::Local::localString(p->curTutorialInfo->hintText), eng::Vec2(1050, 445),
                                 false, 1);
            battle->showComboClickHint(eng::Vec2(1500, 300), false, 3, 0.15f, 0.8f);
        }
    } else if (comboOpCheck) {
        if (delegate) delegate->beginSlowMotion(false, 0.3f, 10.5f, 0.03f, 1, 1, nullptr);
        if (battle) battle->showUseComboHint();
    }
}

// Records the prepared skill and where the target stood, then passes the new record to the skill
// book. Without a book nothing is allocated.
void VavareraraRodida::addOneSkillUsageInfo() {
    if (!theSkillBookInfo) return;
    auto* usage = new SkillUsageInfo();
    usage->selfSkillId = nextSkillInfo->skillId;
    if (curTarget) {
        float relative = curTarget->getPositionX() - getPositionX();
        // The sign is turned for a fighter facing left, so a positive distance means in front. At
        // 500 with the target at 300, -200 becomes 200.
        if (getdirection() == DirectionTypeLeft) relative = -relative;
        usage->enemyRelativePosX = relative;
    }
    theSkillBookInfo->addOneSkillUsageInfo(usage);
}
