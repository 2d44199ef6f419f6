// What a fighter does when a hit lands: its skill may carry it through the blow, or the
// blow interrupts it with a hit reaction chosen by part, angle and bonus; the knock-down
// gauge decides whether a knock-up or fall takes effect; then lying, getting up (or
// surrendering), dying, blinking out and removal. Also the held block and the win pose.
#include <algorithm>
#include <cmath>

#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
// Used when no reaction in the fighter's own list can be chosen.
constexpr const char* kDefaultReaction = "skill_0042";
constexpr const char* kDyingAbsorb = "skill_0043";
constexpr const char* kDyingStand = "skill_0196";
constexpr const char* kDefaultWinPose = "skill_0117";

PlayerInfo* playerRecord() {
    return GameManager::sharedManager()->m_pPlayerInfo;
}

BattleLevelInfo* currentLevel() {
    PlayerInfo* p = playerRecord();
    return p ? p->curBattleLevelInfo : nullptr;
}

// The roll is 0 to 99, so chance(20) succeeds for 0 to 19, which is 20 percent.
bool chance(int below) {
    return static_cast<int>(eng::random() % 100) < below;
}
}  // namespace

// Adds 5 per fighter level, except for hit reactions and skills of type Other: priority 100 at
// level 10 gives 150. It leaves out the bonus for unstoppable skills that getSkillWeight has.
float VavareraraRodida::getSkillPriorityValue(SkillInfo* skill) const {
    if (!skill) return 0;
    const bool levelled = skill->type != SkillTypeOther && skill->type != SkillTypeHitReaction;
    return skill->priority + (levelled ? 5 * static_cast<float>(level) : 0);
}

// Takes the level as an argument because playNormalhurt also weighs the attacker's skill, which
// must count with the attacker's level. An unstoppable skill gains 10000 until its finishedFlag is
// set.
float VavareraraRodida::getSkillWeight(SkillInfo* skill, int forLevel) {
    if (!skill) return 0;
    float weight = skill->unstoppable && !skill->finishedFlag ? 10000 : 0;
    weight += skill->priority;
    if (skill->type != SkillTypeOther && skill->type != SkillTypeHitReaction)
        weight += 5 * static_cast<float>(forLevel);
    return weight;
}

bool VavareraraRodida::isUsingSkillOfType(int type) const {
    return curSkillInfo->isRunning && curSkillInfo->type == type;
}

// A fighter in a reaction that will end lying down no longer counts as standing, even though
// poseState changes only when that reaction ends.
bool VavareraraRodida::isStandState() const {
    return poseState == 0 &&
           !(curSkillInfo->type == SkillTypeHitReaction && curSkillInfo->poseWhenSkillEnd != 0);
}

// The attacker's id, the index and the list belong together and must be emptied together, or the
// index could point into the wrong sequence.
void VavareraraRodida::clearChosenSkillInfoArray() {
    chosenSkillAttackerId.clear();
    chosenSkillIndex = 0;
    chosenSkillInfoArray.clear();
}

// Works from lastHitInfo and curHP, which must both be up to date, since no damage is subtracted
// here. First it looks for reasons to carry on through the blow, each ending in playDefendingHurt.
// Only past those does it tear down the current action, charge the knock-down gauge and start a
// reaction. A null skill means the blow came from no skill.
void VavareraraRodida::playNormalhurt(SkillInfo* skill, VavareraraRodida* attacker, bool fromBehind) {
    // The delegate is called further down, so this reference keeps the fighter alive until the
    // method returns.
    eng::RefPtr<VavareraraRodida> keep(this);
    canChooseDefSkill = true;
    const std::string hitter = attacker ? attacker->roleInstanceName : std::string();

    if (BattleLevelInfo* level = currentLevel(); level && level->skillTrainLogging) {
        // A blow from a third party spoils the exercise, so the log closes without being saved,
        // whichever trainee was struck.
        if (level->skillTrainDefenderRoleId == roleInstanceName &&
            hitter != level->skillTrainAttackerRoleId) {
            endSkillTrainLoggingIfNeeded(false);
        } else if (level->skillTrainAttackerRoleId == roleInstanceName &&
                   hitter != level->skillTrainDefenderRoleId) {
            endSkillTrainLoggingIfNeeded(false);
        } else if (!lastHitInfo.isBlocked && level->skillTrainDefenderRoleId == roleInstanceName) {
            // The trained defender let his partner's blow through. The log is saved with a failed
            // result; a blocked blow lets the exercise go on.
            level->skillTrainResultValid = false;
            endSkillTrainLoggingIfNeeded(true);
        }
    }
    // Must come after the training code, which saves this same list. A blocked blow, or one from
    // the attacker the list was made for, keeps it.
    if (hitter != chosenSkillAttackerId && !lastHitInfo.isBlocked) clearChosenSkillInfoArray();

    dyingTimer = 0;
    setActive(true);
    setInterrupt(false);
    ignoreCollision = false;
    keepDirection = false;
    setActState(MotionTypeHurt);

    const bool alive = curHP > 0;
    // Comes before the test for remaining health, so an unstoppable reaction plays on even through
    // a deadly blow; playDefendingHurt then deals with the death.
    if (curSkillInfo->unstoppable && curSkillInfo->type == SkillTypeHitReaction) return playDefendingHurt();
    if (alive) {
        // The blow is absorbed if it was blocked without breaking the guard, if it met the weapon,
        // or if the fighter is countering this very attacker.
        if (skill && lastHitInfo.isBlocked && !lastHitInfo.isGuardBroken) return playDefendingHurt();
        if (lastHitInfo.hitPart == GM::HitPartWeapon) return playDefendingHurt();
        if (curSkillInfo->isCounterUse && attacker && curSkillInfo->targetRole == attacker)
            return playDefendingHurt();
    }

    const float own = getSkillWeight(curSkillInfo, level);
    // A blow without a skill weighs 30000, far above the 10000 that an unstoppable skill adds.
    float against = skill ? getSkillWeight(skill, attacker ? attacker->level : level) : 30000;
    // Outweighs the unstoppable bonus, so a counter can normally break through such a skill.
    if (lastHitInfo.isCounterAtk) against += 20000;
    bool withstood = false;
    // An attacker who carries the mark has been overpowered before, so his blows are withstood
    // with no roll. A fighter who carries it cannot win the roll himself.
    if (attacker && attacker->overpowerMark) {
        withstood = true;
    } else if (own - against > 300 && !overpowerMark) {
        // The lead in weight sets the odds: 400 gives 82 percent, and from 500 on it is certain.
        const float odds = std::fmin(0.18f * (own - against) + 10, 100);
        if (odds > static_cast<float>(eng::random() % 100)) {
            withstood = true;
            if (attacker) attacker->overpowerMark = true;
        }
    }
    if (withstood && alive) {
        // More than 5 frames after its last strike an attack is only winding down, so it is
        // interrupted even though the weighing was won.
        const bool lateInAttack =
            curSkillInfo->isRunning && curSkillInfo->type == SkillTypeAttack && framesAfterLastAtk > 5;
        if (!lateInAttack) return playDefendingHurt();
    }

    // A fighter frozen at time scale 0 would never play the reaction, so fighter and skeleton get
    // their speed back first.
    if (timeScale == 0) {
        timeScale = 1;
        if (SkeletonPlayer) SkeletonPlayer->setTimeScale(skeletonSpeed);
    }

    if (curSkillInfo->type == SkillTypeHitReaction && curSkillInfo->isRunning &&
        curSkillInfo->poseWhenSkillEnd != 0) {
        if (attacker || !alive) {
            // A fall already under way can be restarted twice; once hurtCount is 2, further blows
            // are absorbed while the fighter lives. A deadly blow always restarts it, and a blow
            // without an attacker never does on a living fighter.
            if (hurtCount < 2 || !alive)
                ++hurtCount;
            else
                return playDefendingHurt();
        } else {
            return playDefendingHurt();
        }
    }

    // From here on the blow takes effect. Clearing the map lets the fighter's next attack strike
    // opponents that the interrupted one had already hit.
    hitRoleMap.clear();
    removeAllTasks();
    playDefenseEnd(false);
    // playDefenseEnd does nothing unless the defending flag is set, so circles that block or dodge
    // without it must be released here.
    endDodgingOfAllParts();
    endDefendingOfAllParts();
    needCheckHit = false;
    setBusying(true);
    needCheckOpForCombo = false;
    if (curHP <= 0) {
        // Only a final attack kills at once; otherwise the fighter is marked as about to die and
        // the reaction takes a different course in hurtAction.
        if (hitByFinalAttack)
            setDead(true);
        else
            setToBeDead(true);
    }
    if (delegate) delegate->currentHPDidChanged(this);
    if (!fromBehind) setHurtFlag(getdirection() == DirectionTypeLeft ? 1 : -1);

    std::string bonus = lastHitInfo.bonusEffect;
    const float value = lastHitInfo.bonusEffectValue;
    // The bonus value is the cost; without one a knock-up costs 150 and anything else 100. Ten
    // times the damage comes on top, and 300 more if no skill was used. From a gauge of 200, a
    // plain knock-up with damage 2 takes 170.
    knockDownGauge -= value != 0 ? value : (bonus == "knockUp" ? 150 : 100);
    if (!skill) knockDownGauge -= 300;
    knockDownGauge -= 10 * lastHitInfo.damage;
    if (knockDownGauge <= 0)
        knockDownGauge = 0;
    else if (bonus == "knockUp" || bonus == "falldown")
        bonus.clear();
    // Placed after the gauge, so that a dead fighter is knocked up however much gauge was left.
    if (getDead()) bonus = "knockUp";

    std::string reaction;
    const bool lyingReaction =
        curSkillInfo->type == SkillTypeHitReaction && curSkillInfo->poseWhenSkillEnd != 0;
    // The effect named by the attack fits only a standing fighter struck from the front. In other
    // cases a reaction is picked by score from the fighter's own list.
    if (!fromBehind && !lastHitInfo.hitEffect.empty() && poseState == 0 && !lyingReaction) {
        reaction = lastHitInfo.hitEffect;
    } else {
        SkillInfo* chosen = getCandidateSkillInfoForHitEffect(hitReactionSkillArray, lastHitInfo, bonus);
        reaction = chosen ? chosen->skillId : kDefaultReaction;
    }
    hurtAction(reaction);
}

// Adds up how badly each reaction fits the part, the angle and the bonus, sorts by that score, and
// picks at random among those level with the front one. Returns null if no reaction qualifies.
SkillInfo* VavareraraRodida::getCandidateSkillInfoForHitEffect(const std::vector<SkillInfo*>& reactions,
                                                               HitInfoStruct hit, const std::string& bonus) {
    std::vector<SkillInfo*> candidates;
    for (SkillInfo* reaction : reactions) {
        reaction->selectScore = 0;
        // A dead fighter must end on the ground, so reactions that finish standing are left out.
        if (getDead() && reaction->poseWhenSkillEnd == 0) continue;
        reaction->selectScore += getSkelAnimDiffScore(reaction, 10);
        int distance = 0;
        bool first = true;
        // Part 0 in the list fits every hit. Otherwise the nearest part number counts: a list of 2
        // and 5 against a hit on 6 gives distance 1, which adds 100. An empty list adds nothing.
        for (std::int32_t part : reaction->hitParts) {
            if (part == 0 || part == hit.hitPart) {
                distance = 0;
                break;
            }
            const int d = std::abs(part - static_cast<int>(hit.hitPart));
            distance = first ? d : std::min(distance, d);
            first = false;
        }
        reaction->selectScore += 100 * static_cast<float>(distance);
        reaction->selectScore += 2 * getHitAngleDiffScore(reaction, hit.atkAngle);
        // Without a bonus, or with "stand", a reaction that carries a bonus of its own is the one
        // that gets the 200.
        if (bonus.empty() || bonus == "stand") {
            if (!reaction->getHitBonusEffect.empty()) reaction->selectScore += 200;
        } else if (reaction->getHitBonusEffect != bonus) {
            reaction->selectScore += 200;
        }
        candidates.push_back(reaction);
    }
    if (candidates.empty()) return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(), skillSelectScoreComp);
    std::vector<SkillInfo*> finalists;
    for (SkillInfo* candidate : candidates) {
        if (candidate->selectScore == candidates.front()->selectScore) finalists.push_back(candidate);
    }
    if (finalists.size() == 1) return finalists.front();
    return finalists[eng::random() % finalists.size()];
}

// Plays the reaction on track 0 and leaves the rest to the listener at its end, which frees the
// fighter and moves him on. A fighter already dead takes a shorter path that ends in the farewell
// animation or the blinking.
void VavareraraRodida::hurtAction(const std::string& reaction) {
    setHurting(true);
    setTrackVisible(false);
    eng::TrackEntry* entry = setAnimation(0, reaction, false, 0, nullptr);
    const int poseAtEnd = GameManager::sharedManager()->stateAtEnd(reaction);
    if (getDead()) {
        if (delegate) delegate->playerWillDeaded(this);
        setTrackEndListener(entry, [this, poseAtEnd](int) {
            // The pose must be set first, because showRoleDieAnimIfNeeded picks its skill by the
            // current poseState.
            poseState = poseAtEnd;
            hitState = 2;
            curSkillFinished();
            setHurting(false);
            setActState(MotionTypeIdle);
            setBusying(false);
            showRoleDieAnimIfNeeded();
            if (delegate) delegate->playerDidDeaded(this);
        });
        return;
    }
    hitState = 1;
    // A dying fighter who ends on his feet gets this animation queued behind the reaction, so that
    // he does not stop on its last frame.
    if (poseAtEnd == 0 && getToBeDead()) addAnimation(0, kDyingStand, true, 0, "");
    setTrackEndListener(entry, [this, poseAtEnd](int) {
        curSkillFinished();
        nextSkillInfo->isRunning = false;
        hitState = 2;
        poseState = poseAtEnd;
        // Only a fighter who ends up lying gets this pause.
        if (poseAtEnd != 0) knockDownTimer = 0.5f;
        setHurting(false);
        setActState(MotionTypeIdle);
        setBusying(false);
        setGoding(false);
        // Asked again here, since the fighter may have been marked dead while the reaction was
        // playing.
        if (getDead()) {
            showRoleDieAnimIfNeeded();
            if (delegate) delegate->playerDidDeaded(this);
        } else if (delegate) {
            delegate->currentRoundCompleted(this, 0);
        }
    });
}

// Handles a blow that the current skill carries through: no reaction is played, and a surviving
// fighter's skill goes on. If health is gone, death is started from here instead.
void VavareraraRodida::playDefendingHurt() {
    stopAllActions();
    setToBeDead(curHP <= 0);
    if (delegate) delegate->currentHPDidChanged(this);
    if (!getToBeDead()) return;
    // The dying animation starts only if the current skill ends standing; otherwise that skill's
    // animation is left in place.
    if (GameManager::sharedManager()->stateAtEnd(curSkillInfo->skillId) == 0) {
        eng::TrackEntry* entry = setAnimation(0, kDyingAbsorb, false, 0, nullptr);
        setTrackEndListener(entry, [this](int) {
            curSkillFinished();
            setActState(MotionTypeIdle);
            setBusying(false);
            showRoleDieAnimIfNeeded();
            if (delegate) delegate->playerDidDeaded(this);
        });
    }
    if (delegate) delegate->playerWillDeaded(this);
}

void VavareraraRodida::playHurtWithNoAnim() {
    stopAllActions();
    setToBeDead(curHP <= 0);
    if (delegate) delegate->currentHPDidChanged(this);
}

// Gets the fighter back to his ready pose. A standing one goes straight there; a lying one may
// surrender, or tries several ways of getting up until one yields an animation. showWinPose relies
// on this as well.
void VavareraraRodida::recoverFromHit() {
    // Lets the next fling of this body strike the same fighters again.
    if (bodyItem) bodyItem->hitFighters.clear();
    // The pose and hit state go back to 0 only when the get-up animation has ended, so until then
    // the fighter still counts as lying.
    auto bindGetUpEnd = [this](eng::TrackEntry* entry) {
        setTrackEndListener(entry, [this](int) {
            poseState = 0;
            hitState = 0;
            curSkillFinished();
        });
    };
    if (poseState == 0) {
        if (eng::TrackEntry* entry = showReadySkillAnim()) bindGetUpEnd(entry);
        return;
    }
    if (surrenderAndFleeIfNeeded()) return;

    PlayerInfo* p = playerRecord();
    bool attack = true, defend = true, dodge = true;
    // The feature locks bind only the hero; other fighters may use each way of getting up.
    if (isHero() && p) {
        attack = p->getFeatureUnlockValue("attackWhenStandUp") > 0;
        defend = p->getFeatureUnlockValue("defendWhenStandUp") > 0;
        dodge = p->getFeatureUnlockValue("dodgeWhenStandUp") > 0;
    }
    // During the tutorial the fighter may only rise plainly or with a defence.
    if (p && (!p->battleTutorialIsFinished() || p->curTutorialPackId == "tutorialPack5"))
        attack = dodge = false;
    BattleLevelInfo* level = currentLevel();
    const int hitChance = isHero() && level && level->battleMode == "lastStand" ? 20 : 10;

    eng::TrackEntry* entry = nullptr;
    // Below a quarter of full health, rolls 0 to 14 pass, which is 15 percent.
    if (curHP < 0.25f * getMaxHP() && curSkillInfo->type == SkillTypeHitReaction && eng::random() % 100 <= 14)
        entry = showSkillAnimOfSubType("recoverWithLowHp", false, poseState);
    if (!entry) {
        const float dist = curTarget ? std::fabs(curTarget->getPositionX() - getPositionX()) : 0;
        std::size_t nearby = 0;
        if (PlayerDelegate* battle = runningBattle())
            nearby = battle->getNearbyPlayersOfPoint(this, getPosition(), 300).size();
        if (nearby >= 2 && dodge)
            entry = showSkillAnimOfSubType("recoverAndDodge", false, poseState);
        else if (dist > 600)
            entry = showSkillAnimOfSubType("recover", false, poseState);
        // Each roll happens only if nothing has been chosen yet. With a chance of 10, all three
        // ways open and their skills present, 100 get-ups split into about 10 with a strike, 18
        // with a dodge, 36 with a defence and 36 plain.
        if (!entry && attack && chance(hitChance))
            entry = showSkillAnimOfSubType("recoverAndHit", false, poseState);
        if (!entry && dodge && chance(20))
            entry = showSkillAnimOfSubType("recoverAndDodge", false, poseState);
        if (!entry && defend && chance(50))
            entry = showSkillAnimOfSubType("recoverAndDefend", false, poseState);
        if (!entry) entry = showSkillAnimOfSubType("recover", false, poseState);
    }
    // Queued behind the get-up animation, so the fighter passes into his ready pose without a gap.
    addSkillAnimOfSubType("readySkill", true, false);
    if (entry) bindGetUpEnd(entry);
}

// Returns true only after setting pendingSkillInfo; recoverFromHit then stops and plays no get-up
// of its own. It takes health below a fifth of the maximum, enemies still to come, a finished
// tutorial and a 30 percent roll, and is closed to the main role.
bool VavareraraRodida::surrenderAndFleeIfNeeded() {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesToAddNum == 0 || !mayFlee) return false;
    if (curHP >= 0.2f * getMaxHP() || isMainRole) return false;
    if (eng::random() % 100 > 29) return false;
    if (curSkillInfo->type != SkillTypeHitReaction) return false;
    PlayerInfo* p = playerRecord();
    if (!p || !p->battleTutorialIsFinished()) return false;
    SkillInfo* flee = getOneRandomSkillInfoWithSubType("getUpAndFlee", false, poseState);
    if (!flee) return false;
    pendingSkillInfo = flee;
    return true;
}

void VavareraraRodida::showWinPose() {
    // A lying fighter has to get up first; the pose is then queued behind whatever this starts.
    recoverFromHit();
    hitState = 3;
    std::string id = kDefaultWinPose;
    if (!poseSkillIds.empty()) id = poseSkillIds[eng::random() % poseSkillIds.size()];
    eng::TrackEntry* entry = addAnimation(0, id, false, 0, "");
    if (!entry || getDead()) return;
    // The listener may fire after the fighter is gone, so it holds this token weakly and checks it
    // before touching any member.
    std::weak_ptr<bool> alive = listenersAlive;
    SkeletonPlayer->setTrackStartListener(entry, [this, alive, id](eng::TrackEntry* started) {
        if (alive.expired() || !*alive.lock()) return;
        // The skill data, the camera and the slow motion change when the pose really starts, not
        // when it is queued.
        setCurSkillInfoData(started, getSkillNameWithConfig(id), nullptr);
        if (delegate) {
            delegate->setCameraCenterType(isHero() ? CameraCenterAhead : CameraCenterTarget);
            delegate->beginSlowMotion(false, 0.8f, 0.05f, 1, 1, 1, []() {});
        }
    });
}

// In 30 percent of deaths it looks for a "roleDie" skill that fits the pose and leaves it pending,
// returning true. If the roll fails or no skill fits, the body starts its countdown to blinking
// out.
bool VavareraraRodida::showRoleDieAnimIfNeeded() {
    if (eng::random() % 100 <= 29) {
        if (SkillInfo* fall = getOneRandomSkillInfoWithSubType("roleDie", false, poseState)) {
            pendingSkillInfo = fall;
            return true;
        }
    }
    blinkDismissWithDelay(2);
    return false;
}

void VavareraraRodida::blinkDismissWithDelay(float delay) {
    if (keepBodyAfterDeath) return;
    setActState(MotionTypeDismissing);
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([this]() { blinkDismiss(); })));
}

void VavareraraRodida::blinkDismiss() {
    // Checked again, because the body may have been marked to stay during the delay.
    if (keepBodyAfterDeath) return;
    setActState(MotionTypeDismissing);
    runAction(eng::Sequence::create(eng::Blink::create(1.5f, 5), eng::CallFunc::create([this]() {
                                        // The weapon is dropped once the blinking is over and
                                        // before the fighter is flagged for removal.
                                        dropEquippedWeapon();
                                        setNeedDismissRole();
                                    })));
}

void VavareraraRodida::dropEquippedWeapon() {
    if (!equippedWeapon || isHero()) return;
    // Gloves simply vanish with the fighter; other weapons are left on the ground. The hero keeps
    // his.
    if (equippedWeapon->type != "gloves") dropOneWeaponOnGround(equippedWeapon);
    equippedWeapon = nullptr;
}

void VavareraraRodida::setNeedDismissRole() {
    // Only raises a flag, so the node is not taken out of the scene from inside its own running
    // action.
    needDismiss = true;
}

void VavareraraRodida::dismissRole() {
    // Leaving the parent may drop the last reference, so this one keeps the fighter alive to the
    // end of the method.
    eng::RefPtr<VavareraraRodida> keep(this);
    if (itemInHand) itemInHand->removeSelf();
    itemInHand = nullptr;
    if (eng::Sprite* shadow = getShadowPic()) shadow->removeFromParent();
    setShadowPic(nullptr);
    if (positionIndicator) positionIndicator->removeFromParent();
    positionIndicator = nullptr;
    removeFromParent();
}

// Asks the delegate to do the removal and leaves the node itself untouched.
void VavareraraRodida::removeRole() {
    if (delegate) delegate->removeRole(this, false);
}

void VavareraraRodida::playDefenseBegin(int zone) {
    setDefending(true);
    defenseZone = zone;
}

void VavareraraRodida::playDefenseAccordingToTouchPos() {
    PlayerInfo* p = playerRecord();
    const float y = p ? p->opLatestTouchPos.y : 0;
    setDefending(true);
    // Splits the touch height into zones: 400 gives 1, 200 gives 2, 100 gives 3. Exactly 330 still
    // belongs to zone 2, and without a player record the height is 0, which gives zone 3.
    defenseZone = y > 330 ? 1 : (y > 150 ? 2 : 3);
}

void VavareraraRodida::playDefenseEnd(bool) {
    // Returning early leaves dodging and blocking circles alone when no general defence is active.
    if (!getDefending()) return;
    defenseZone = 0;
    endDefendingOfAllParts();
    endDodgingOfAllParts();
    setDefending(false);
}

void VavareraraRodida::willDead() {
    if (delegate) delegate->playerWillDeaded(this);
}

void VavareraraRodida::didDead() {
    if (delegate) delegate->playerDidDeaded(this);
}

// Closes the running training log and saves it only on request. It may be called on either
// trainee.
void VavareraraRodida::endSkillTrainLoggingIfNeeded(bool save) {
    BattleLevelInfo* level = currentLevel();
    if (!delegate || !level || !level->skillTrainLogging) return;
    // Lowered before anything else, so the log counts as closed even if nothing is saved.
    level->skillTrainLogging = false;
    PlayerInfo* p = playerRecord();
    PlayerDelegate* battle = runningBattle();
    // Looked up by id because this fighter may be the attacker, while the chosen skills to be
    // saved belong to the defender.
    VavareraraRodida* defender = battle ? battle->getOneRoleOfId(level->skillTrainDefenderRoleId) : nullptr;
    if (!save || !defender) return;
    Json::Value* doc = defender->theRoleInfo ? defender->theRoleInfo->skillTrainingDoc : nullptr;
    const std::vector<SkillInfo*> sequence = defender->chosenSkillInfoArray;
    // p needs no test of its own: the level was reached through the same player record.
    p->addOneSkillTrainingLogWithSkillInfoArray(doc, level->skillTrainAttackSkill, sequence,
                                                defender->chosenSkillIndex, level->skillTrainResultValid);
}
