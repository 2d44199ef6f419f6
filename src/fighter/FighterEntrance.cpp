// Before a fight: the entrance each placed fighter shows (a held preparation or start
// pose, a walk up to its opponent, or an entrance pose, then the ready stance), the
// greeting, the show sequence of a performing fighter and the pulsing hit hint.
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/RoleTask.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
// Picks how a fighter presents itself before the fight and plays the animations for it.
// showEnterBattleAnim tries the held preparation for a main role, a boss or a special level, then
// lets one random number choose among a held start pose, a walk and an entrance pose. keepState
// does the holding: it makes the fighter inactive, freezes time, then lets the animation run out
// and makes the fighter active again. The greeting, perform and hint methods stand apart from this
// path.
constexpr float kPoseHold = 1.0f;

PlayerInfo* playerRecord() {
    return GameManager::sharedManager()->m_pPlayerInfo;
}
}  // namespace

void VavareraraRodida::showEnterBattleAnim() {
    PlayerInfo* p = playerRecord();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    const bool special =
        level && (level->disableMainRoleAttack || level->battleMode == "dodgeThrowingWeapon");
    if (isMainRole || getisBoss() || special) {
        // A fighter without a preparation skill falls through to the random choice below.
        if (SkillInfo* prepare = getOneRandomSkillInfoWithSubType("prepareSkill", true, -1)) {
            keepState(prepare->skillId, kPoseHold);
            return;
        }
    }
    const int r = static_cast<int>(eng::random() % 100);
    // With the tutorial finished, draws 0 to 9 give a start pose, 10 to 39 a walk and 40 to 99 the
    // entrance pose. Otherwise, or without a player record, each draw is below 100 and gives the
    // start pose.
    const int t = p && p->battleTutorialIsFinished() ? 10 : 100;
    if (r < t) {
        if (SkillInfo* pose = getOneRandomSkillInfoWithSubType("startPose", true, -1))
            keepState(pose->skillId, kPoseHold);
        // Returns even when the fighter has no start pose; it then shows nothing new.
        return;
    }
    if (r < t + 30) {
        PlayerDelegate* battle = runningBattle();
        if (!curTarget && battle) curTarget = battle->getBestFTGPlayer(this);
        // With nobody to walk up to, the fighter shows its entrance pose in place.
        if (curTarget) {
            // The distance falls between 800 and 999, so fighters do not all stop at the same
            // spot.
            const float distance = 800 + static_cast<float>(eng::random() % 200);
            RoleTask* walk =
                addOneRoleTask(RoleTaskFollow::create(this, curTarget, distance, false, 55, true));
            if (walk) {
                // The ready stance is queued behind the stopping animation, and both wait for the
                // walk to be done.
                walk->doneCallback = [this]() {
                    showSkillAnimOfSubType("runStop", false, -1);
                    addSkillAnimOfSubType("readySkill", true, false);
                };
            }
            return;
        }
    }
    showSkillAnimOfSubType("entrancePose", false, -1);
    addSkillAnimOfSubType("readySkill", true, false);
}

// Leaves the fighter inactive until the animation's end event. With a hold above 0 the pose is
// frozen first and plays on only afterwards.
void VavareraraRodida::keepState(const std::string& skillId, float hold) {
    setActive(false);
    eng::TrackEntry* entry = setAnimation(0, skillId, false, 0, nullptr);
    if (entry) {
        setTrackEndListener(entry, [this](int) {
            curSkillFinished();
            setActive(true);
        });
    } else {
        // With no track entry no end event would ever come, so the fighter is made active again at
        // once.
        setActive(true);
    }
    if (hold > 0) {
        timeScale = 0;
        if (SkeletonPlayer) SkeletonPlayer->setTimeScale(skeletonSpeed * 0);
        // This delayed action is what restores the speed. Stopping the fighter's actions during
        // the hold would leave the pose frozen, and the end event that makes it active would not
        // come.
        runAction(eng::Sequence::create(eng::DelayTime::create(hold), eng::CallFunc::create([this]() {
                                            timeScale = 1;
                                            if (SkeletonPlayer) SkeletonPlayer->setTimeScale(skeletonSpeed);
                                        })));
    }
}

void VavareraraRodida::showGreetingPose() {
    recoverFromHit();
    hitState = 3;
    addAnimation(0, "skill_0069", false, 0, "");
}

void VavareraraRodida::TakePerformShows(int count) {
    isShowActor = true;
    setShowMode(true);
    // Without a mix time one skill cuts straight to the next instead of blending.
    if (SkeletonPlayer) SkeletonPlayer->setDefaultMix(0);
    if (count >= 2) {
        if (attackSkillIds.empty()) return;
        // The first skill replaces what is playing and the rest queue behind it. Each is drawn
        // independently, so the same skill may come up twice.
        for (int i = 0; i < count; ++i) {
            const std::string& id = attackSkillIds[eng::random() % attackSkillIds.size()];
            if (i == 0)
                setAnimation(0, id, false, 0, nullptr);
            else
                addAnimation(0, id, false, 0, "");
        }
        return;
    }
    // For a count below 2 a single pose is shown, or an attack skill when the fighter has no
    // poses.
    const std::vector<std::string>& from = poseSkillIds.empty() ? attackSkillIds : poseSkillIds;
    if (from.empty()) return;
    setAnimation(0, from[eng::random() % from.size()], false, 0, nullptr);
}

void VavareraraRodida::showHitPosHint(eng::Vec2 pos) {
    if (!hitPosHint) return;
    hitPosHint->setPosition(pos);
    hitPosHint->setVisible(true);
    // One pulse lasts a second and repeats until hideHitPosHint stops it. Pair each call with that
    // method, since another show would start a further endless pulse.
    hitPosHint->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.5f), eng::ScaleTo::create(0.5f, 1.0f))));
}

void VavareraraRodida::hideHitPosHint() {
    if (!hitPosHint) return;
    hitPosHint->setVisible(false);
    hitPosHint->stopAllActions();
}
