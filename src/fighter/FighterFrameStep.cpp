// The fighter's frame step, run by its skeleton after each advance: removal of a dismissed
// fighter, the pending final animation, the return to bare hands after a broken weapon,
// the timers and regeneration, stamina states, lying and dying, root motion (all fighter
// movement follows the "roleRoot" bone), the push-apart from the target, the shadow, the
// hit tests, the velocity estimate, motion tracks and health regeneration. Also the bone
// position helpers and the two placements.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/PlayerInfo.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/GameItemBase.h"
#include "fighter/GroundInfo.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/OC.h"

using GM::GameManager;

namespace {
// A root step this wide is the bone hopping back to its rest place, not motion.
constexpr float kRootHopX = 200;
// In skeleton units per second, before the scale is applied. At 60 steps a second it means a jump
// of more than about 83 units in one step.
constexpr float kRootHopSpeedY = 5000;
// Counted in steps, not seconds. Each new contact sets the count again, so a blocked direction
// opens on the 30th step after the last contact.
constexpr int kRunLockFrames = 30;

PlayerInfo* playerRecord() {
    return GameManager::sharedManager()->m_pPlayerInfo;
}

// Turns a depth lane into the vertical shift of the node. basePos is kept without this shift,
// which is added only when the node is placed.
float laneShift(float lane) {
    return GameManager::sharedManager()->getDeltaYFromDeltaZ(lane);
}
}  // namespace

// The order matters: timers and state changes may start a new pose, the skeleton is refreshed for
// it, and root motion then moves the node. The shadow, hit tests and velocity come after that
// because they read the new position.
void VavareraraRodida::update(float dt) {
    // Removing or replacing the fighter through the delegate could drop the last outside reference
    // while this method is still running. This one keeps the object alive until the return.
    eng::RefPtr<VavareraraRodida> keep(this);
    PlayerInfo* p = playerRecord();

    // 1. dismissal
    if (needDismiss) {
        dismissRole();
        if (delegate) delegate->removeRole(this, false);
        return;
    }
    // Set when a step below changes the pose, so that the bones' world transforms are recomputed
    // before root motion and the foot measurements read them.
    bool refreshSkeleton = false;

    // 2. pending final skill
    if (SkillInfo* pending = pendingSkillInfo) {
        // Cleared before the animation starts, so each request is played once and a request made
        // meanwhile is not wiped out.
        pendingSkillInfo = nullptr;
        const bool dies = pending->isOfSubType("roleDie");
        const bool flees = !dies && pending->isOfSubType("getUpAndFlee");
        eng::TrackEntry* entry = setAnimation(0, pending->skillId, false, 0, nullptr);
        if (dies) {
            setTrackEndListener(entry, [this](int) { blinkDismissWithDelay(2); });
        } else if (flees) {
            setTrackEndListener(entry, [this](int) {
                if (SkeletonPlayer) SkeletonPlayer->setDefaultMix(0);
                curSkillInfo->isRunning = false;
                fleeFromBattle();
            });
        }
    }

    // 3. weapon broke: a ready pose first
    if (readyPosePending && canAcceptManualCommand()) {
        readyPosePending = false;
        eng::TrackEntry* entry = showSkillAnimOfSubType("readySkill", false, -1);
        // The change waits for the end of the pose: the listener only raises the flag, and the
        // block below acts on it in the next step that sees it.
        setTrackEndListener(entry, [this](int) { skillBookChangePending = true; });
    }

    // 4. back to bare hands
    if (skillBookChangePending) {
        skillBookChangePending = false;
        std::string id = usingSkillBookId;
        SkillBookInfo* book = p ? p->getOneSkillBookWithConstId(id) : nullptr;
        // The current book is kept only if it is found and either has no default weapon or belongs
        // to "boxing". A missing player record also leads to the fallback book, since the lookup
        // then yields null.
        if (!book || (!book->defaultWeaponItemId.empty() && book->categoryId != "boxing"))
            id = "whole_book_0001";
        if (delegate) {
            if (VavareraraRodida* replacement = delegate->changeRoleSkillBook(this, id, isMainRole))
                replacement->showReadySkillAnim();
        }
    }

    // In show mode the ground check, cool-downs, stamina and approach are skipped, while dying and
    // root motion below still run.
    if (!getShowMode()) {
        // 6.
        isOnGround = checkIfisOnGround();

        // 7. cool-downs and regeneration
        const bool runningAttack = curSkillInfo->isRunning && curSkillInfo->type == SkillTypeAttack;
        // The cool-down stands still while an attack is running, so it starts to count only once
        // the attack is over.
        if (getCDInterval() > 0 && !runningAttack) {
            setCDInterval(std::max(getCDInterval() - dt, 0.0f));
            // The clamp above yields exactly 0, which makes this equality test reliable. It
            // succeeds once per cool-down and frees the next skill.
            if (getCDInterval() == 0) nextSkillInfo->isRunning = false;
        }
        setWaitCD(getCDInterval() > 0);
        // Not clamped, so it may end slightly below zero. The hit tests therefore compare against
        // a small threshold instead of testing for equality with 0.
        if (getGameItemCD() > 0) setGameItemCD(getGameItemCD() - dt);
        if (theRoleInfo && theRoleInfo->throwWeaponCD > 0)
            theRoleInfo->throwWeaponCD = std::max(theRoleInfo->throwWeaponCD - dt, 0.0f);
        if (moveCD > 0) moveCD = std::max(moveCD - dt, 0.0f);
        if (!chosenSkillAttackerId.empty()) {
            PlayerDelegate* battle = runningBattle();
            VavareraraRodida* chooser = battle ? battle->getOneRoleOfId(chosenSkillAttackerId) : nullptr;
            // The choices lapse when the fighter who caused them is no longer found in the battle,
            // or has stopped attacking and has its last attack marked as ended.
            if (!chooser || (!chooser->isAttacking && chooser->lastAtkEnded)) clearChosenSkillInfoArray();
        }
        if (defenceCooldown > 0 && !getDefending()) defenceCooldown = std::max(defenceCooldown - dt, 0.0f);
        // Stamina does not recover during a running attack, unlike the knock-down gauge below,
        // which refills regardless. Both rates are per second and both stop at their maximum.
        if (theRoleInfo && theRoleInfo->stamina < theRoleInfo->maxStamina && !runningAttack)
            theRoleInfo->stamina =
                std::min(theRoleInfo->stamina + theRoleInfo->staminaRegen * dt, theRoleInfo->maxStamina);
        if (knockDownGauge < knockDownGaugeMax)
            knockDownGauge = std::min(knockDownGauge + knockDownGaugeRegen * dt, knockDownGaugeMax);
        if (comboCount >= 1 && comboTimer < comboWindow) {
            comboTimer += dt;
            if (comboTimer >= comboWindow) comboCount = 0, comboTimer = 0;
        }

        // 8. tutorial: stamina recovered
        const bool recoverStep = p && !p->battleTutorialIsFinished() && p->curTutorialId == "recoverStamina";
        // Asks for three seconds' worth of regeneration above the recovery level: with a level of
        // 50 and 5 per second, stamina must exceed 65. recoverStep already implies that p is not
        // null, and it keeps its value for the hint further down even after this call.
        if (recoverStep && isHero() && theRoleInfo &&
            theRoleInfo->stamina > theRoleInfo->staminaRecoverLevel + 3 * theRoleInfo->staminaRegen)
            p->curTutorialOpFinished();

        // 9. stamina state
        if (theRoleInfo) {
            // State 2 is rested and 1 is tired. The two thresholds keep the state from flickering:
            // with a tired level of 20 and a recovery level of 50, stamina 35 leaves either state
            // as it is.
            if (staminaState == 2) {
                if (theRoleInfo->stamina <= theRoleInfo->staminaTiredLevel) {
                    staminaState = 1;
                    // Tested only in the step that enters the tired state. With levels 20 and 10,
                    // a drop from 25 to 5 gives the warning, while a drop to 15 changes the state
                    // silently.
                    if (theRoleInfo->stamina < theRoleInfo->staminaAlertLevel) {
                        // Having no target counts as near and selects the short animation.
                        const bool far =
                            curTarget && std::fabs(curTarget->getPositionX() - getPositionX()) > 600;
                        addSkillAnimOfSubType(far ? "lowStamina" : "lowStaminaShort", false, true);
                        if (defenceIcon) {
                            defenceIcon->setVisible(true);
                            // Stops an earlier blink first, so that two of them never fight over
                            // the opacity. The new one repeats every 0.3 seconds until recovery
                            // stops it.
                            defenceIcon->stopAllActions();
                            defenceIcon->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                eng::FadeIn::create(0.15f), eng::FadeOut::create(0.15f))));
                        }
                    }
                }
            } else if (staminaState == 1 && theRoleInfo->stamina >= theRoleInfo->staminaRecoverLevel) {
                staminaState = 2;
                if (defenceIcon) {
                    defenceIcon->setVisible(false);
                    defenceIcon->stopAllActions();
                }
                PlayerDelegate* battle = runningBattle();
                if (recoverStep && isHero() && battle)
                    battle->showHintText("体力值已恢复，可以进攻", eng::Vec2(0, 0), false, 0);
            }
        }

        // 10., 11.
        // The records in a row: the walk reads them one after another instead of chasing
        // the map's nodes.
        for (SkillInfo* skill : skillRecords) {
            if (skill->coolDownLeft > 0) skill->coolDownLeft -= dt;
        }
        if (!getWaitCD()) setWaitFighting(false);

        // 12. knock-down and approach
        if (deathSoundPending) {
            // Despite its name, deathSoundPending acts here as a gate: without it there is no
            // getting up, no approach and, further down, no health regeneration.
            if (hitState == 2) {
                if (knockDownTimer > 0) {
                    knockDownTimer -= dt;
                } else {
                    recoverFromHit();
                    // Assigned after the call, so state 3 stands whatever recoverFromHit leaves
                    // behind.
                    hitState = 3;
                    refreshSkeleton = true;
                }
            }
            if (approachPending) {
                // A skill of type Other, or a defensive move that has already ended, does not
                // count as busy. Anything else that is running cancels the approach rather than
                // postponing it.
                const bool busySkill = curSkillInfo->isRunning && curSkillInfo->type != SkillTypeOther &&
                                       !(curSkillInfo->type == SkillTypeDefensiveMove && defensiveMoveEnded);
                const bool stillDown = hitState == 2 && !curSkillInfo->isRunning;
                if (busySkill || stillDown) {
                    approachPending = false;
                } else {
                    if (approachDelay > 0) approachDelay -= dt;
                    // Tested in the same step as the countdown, so an approach without a delay
                    // starts at once.
                    if (approachDelay <= 0) {
                        approachPending = false;
                        moveForward();
                    }
                }
            }
        }

        // 13. labels and action type
        if (stateLabel) stateLabel->setVisible(false);
        if (actionLabel) actionLabel->setVisible(false);
        if (eng::TrackEntry* current = SkeletonPlayer ? SkeletonPlayer->getCurrent(0) : nullptr) {
            // The action type comes from the animation actually playing on track 0, not from
            // curSkillInfo, so the two may differ.
            setActionType(GameManager::sharedManager()->getSkillType(current->getAnimationName()));
            if (getActionType() == 0 && getBusying() && !getWaitCD()) setBusying(false);
        }
    }

    // 14. dying
    if (getToBeDead()) {
        dyingTimer += dt;
        if (dyingTimer >= dyingDelay) {
            setDead(true);
            // Clearing the flag makes this branch run once per death.
            setToBeDead(false);
            // With a final pose set, the death is shown and reported to the delegate at once.
            // Otherwise one of two hurt animations is picked by the lowest random bit, and nothing
            // is reported here.
            if (curSkillInfo->poseWhenSkillEnd != 0) {
                showRoleDieAnimIfNeeded();
                if (delegate) delegate->playerDidDeaded(this);
            } else {
                hurtAction((eng::random() & 1) ? "skill_0194" : "skill_0195");
                refreshSkeleton = true;
            }
        }
    }

    // 15. pacing
    if (moveTimer < moveInterval) moveTimer += dt;
    turnTimer += dt;
    if (curSkillInfo->isRunning && curSkillInfo->type == SkillTypeAttack && lastAtkEnded)
        ++framesAfterLastAtk;

    // 16.
    if (refreshSkeleton && SkeletonPlayer) SkeletonPlayer->updateWorldTransform();

    // 17. root motion
    applyRootMotion(dt);

    // 18.
    if (!delegate) {
        if (stateLabel) stateLabel->setVisible(false);
        if (actionLabel) actionLabel->setVisible(false);
        // Without a delegate the step ends here, so skill time, velocity and health regeneration
        // do not advance either. The hit tests below use the delegate without checking it again.
        return;
    }

    // 19. shadow and indicator
    if (eng::Sprite* shadow = getShadowPic()) {
        shadow->setVisible(shadowVisible);
        const float groundLine = (curGroundInfo ? curGroundInfo->getGroundLine() : 0) + laneShift(posZ);
        shadow->setPosition(getPositionX(), groundLine);
        if (positionIndicator) positionIndicator->setPositionX(getPositionX());
        const float h = std::clamp(getPositionY() - groundLine, 0.0f, 200.0f);
        // The shadow shrinks with height, from full size on the ground to half size at 200 or
        // more: at a height of 100 the factor is 0.75.
        const float f = 1 - h / 400;
        // A skeleton may lack any of the named bones: a missing foot or head spreads nothing.
        auto spread = [this](const BoneInfo* foot) {
            if (!foot || !bodyBoneInfo) return 0.0f;
            return std::fabs(foot->getWorldPosition().x - bodyBoneInfo->getWorldPosition().x);
        };
        const float w = std::max(spread(leftFootBoneInfo), spread(rightFootBoneInfo));
        // Legs spread beyond 80 stretch the shadow sideways only, up to double at 260. A spread of
        // 170 gives 1.5, so with f at 0.75 the scales are 1.125 across and 0.75 down.
        if (w > 80) {
            shadow->setScaleY(f);
            shadow->setScaleX(f * std::min(std::max(1 + (w - 80) / 180, 1.0f), 2.0f));
        } else {
            shadow->setScale(f);
        }
    }

    // 20. hit tests
    if (needCheckHit) {
        if (getGameItemCD() <= 0.0001f) {
            for (GameItemBase* item : delegate->getNearbyGameItems(this))
                checkHitWithGameItem(item);
        }
        // A computer fighter can hit only its current target, while others are tested against
        // every nearby fighter.
        if (getisCPU()) {
            attackCheckSuccess(curTarget);
        } else {
            for (VavareraraRodida* other : delegate->getNearbyPlayers(this))
                attackCheckSuccess(other);
        }
    } else if (getHurting() && !isOnGround) {
        // A hurt fighter in the air acts as a projectile against items and other fighters. This
        // applies only when it has no hit test of its own running.
        if (getGameItemCD() < 0.0001f) {
            for (GameItemBase* item : delegate->getNearbyGameItems(this)) {
                // Items that are held, attached to another item, weapons or excluded from checks
                // are not struck by the flying body.
                if (!item->getneedCheck() || item->getAttachedBone() || item->getAttachedItem() ||
                    item->category == "weapon" || item->ignoreHitCheck)
                    continue;
                checkSmashGameItem(item);
            }
        }
        checkSmashOtherRoles();
    }

    // 21. velocity
    const eng::Vec2 pos = getPosition();
    // The first pass only records a position, because there is no earlier one to compare with. A
    // zero dt also goes to the other branch, which avoids the division and keeps the old velocity.
    if (moveVelocityValid && dt > 0) {
        // Smoothed with four parts old value to one part new: from 100, a move of 5 units in 1/60
        // second (300 per second) gives 140.
        float vx = 0.8f * moveVelocity.x + 0.2f * (pos.x - lastNodePos.x) / dt;
        float vy = 0.8f * moveVelocity.y + 0.2f * (pos.y - lastNodePos.y) / dt;
        // Each value feeds the next, so a single NaN would otherwise stay in the velocity for
        // good.
        moveVelocity = eng::Vec2(std::isnan(vx) ? 0 : vx, std::isnan(vy) ? 0 : vy);
    } else {
        moveVelocityValid = true;
    }
    lastNodePos = pos;

    // 22.
    curSkillInfo->elapsedTime += dt;
    updateMoveTracks(dt);

    // 23. walking back for too long
    if (getActState() == MotionTypeWalkBack && !hasTaskToDo() &&
        !(isHero() && GM::AtkMode == GM::HandleModeManual)) {
        // The time adds up over separate spells of walking back, as this block resets it only on
        // reaching the limit. The hero under manual control is exempt.
        idleTimer += dt;
        if (idleTimer > idleLimit) {
            idleTimer = 0;
            nextSkillInfo->isRunning = false;
            setReadyState();
        }
    }

    // 24. health
    if (deathSoundPending && hpRegen > 0 && curHP < getMaxHP()) {
        setCurHP(std::min(curHP + hpRegen * dt, getMaxHP()));
        if (regenEffect) {
            // One timer drives both phases of the flashing effect: each time it runs out, the
            // visibility flips and the timer takes the length of the new phase.
            regenEffectTimer -= dt;
            if (regenEffectTimer <= 0) {
                const bool show = !regenEffect->isVisible();
                regenEffect->setVisible(show);
                regenEffectTimer = show ? regenEffectShowTime : regenEffectHideTime;
            }
        }
    } else {
        if (regenEffect) regenEffect->setVisible(false);
        // Refilled while no health is regained, so the next regeneration starts with a full hidden
        // phase.
        regenEffectTimer = regenEffectHideTime;
    }

    // 25. developer line. Formatting it costs a quarter of a fighter's step, and the label is
    // hidden whenever the fighter fights: it is written only while someone shows it.
    if (actionLabel && actionLabel->isVisible()) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s 等级:%d 血量:%.2f 攻击系数:%.2f 战力:%.2f, BER:%.1f pos:%.2f straStage:%d\n%s",
                      roleName.c_str(), level, static_cast<double>(curHP), static_cast<double>(attackFactor),
                      static_cast<double>(battlePower), static_cast<double>(knockDownGauge),
                      static_cast<double>(getPositionX()), staminaState,
                      GM::OC::chName(nextSkillInfo->skillId).c_str());
        actionLabel->setString(line);
    }
}

// Yields the root bone's step since the last sample, in unscaled skeleton units. The first call
// only sets the reference, returns false and leaves dx and dy untouched.
bool VavareraraRodida::sampleRootMotion(float dt, float& dx, float& dy) {
    if (!rootSampled) {
        rootSampled = true;
        // The next step is measured from this fixed rest position, not from where the bone is now.
        // Dividing by scale cancels the later multiplication, so the height comes to 109.2 at any
        // scale.
        lastRootSample = eng::Vec2(18, 109.2f / scale);
        // A position already given by mySetRolePos is kept; otherwise the node's current place
        // becomes the base.
        if (!basePosSet) {
            basePos = getPosition();
            basePosSet = true;
        }
        rootMotionDelta = eng::Vec2(0, 0);
        return false;
    }
    const eng::Vec2 sample = getRoleRootPos();
    dx = sample.x - lastRootSample.x;
    dy = sample.y - lastRootSample.y;
    // Stored before any step is discarded, so a dropped hop is not measured again in the next
    // step.
    lastRootSample = sample;
    if (stairJumping) {
        // On stairs a hop loses only its vertical part. The stair mode ends on a step without such
        // a hop, so a late jump of the bone is still filtered after the move is done.
        if (dt > 0 && std::fabs(dy / dt) > kRootHopSpeedY) {
            dy = 0;
        } else if (stairMoveDone) {
            stairJumping = false;
            stairMoveDone = false;
        }
    }
    return true;
}

// Takes the reach from the body bone to the farther foot on each axis. If one of the three bones
// is missing, the last measurements stay in force.
void VavareraraRodida::measureBodySpan() {
    if (!bodyBoneInfo || !leftFootBoneInfo || !rightFootBoneInfo) return;
    const eng::Vec2 head = bodyBoneInfo->getWorldPosition();
    const eng::Vec2 left = leftFootBoneInfo->getWorldPosition();
    const eng::Vec2 right = rightFootBoneInfo->getWorldPosition();
    bodyHeight = std::max(std::fabs(left.y - head.y), std::fabs(right.y - head.y));
    bodyWidth = std::max(std::fabs(left.x - head.x), std::fabs(right.x - head.x));
}

// Adds the scaled bone step to basePos, lets the push correct the result, and only then writes
// basePos and the node. A position set directly on the node alone is overwritten by the next step.
void VavareraraRodida::applyRootMotion(float dt) {
    float dx = 0;
    float dy = 0;
    if (!sampleRootMotion(dt, dx, dy)) return;
    if (followRootX && std::fabs(dx) > kRootHopX) dx = 0;
    const eng::Vec2 m(dx * scale, dy * scale);
    eng::Vec2 next(basePos.x + m.x, basePos.y + m.y);
    measureBodySpan();
    // The count goes down only while the direction is blocked. This comes before the push, so a
    // contact in this step can block the direction again with a full count.
    if (!canRunRight && --runRightLockFrames <= 0) {
        runRightLockFrames = 0;
        canRunRight = true;
    }
    if (!canRunLeft && --runLeftLockFrames <= 0) {
        runLeftLockFrames = 0;
        canRunLeft = true;
    }
    pushApartFromTarget(next, m);

    basePos = next;
    // basePos stays free of the lane shift, or the shift would be added again every step. In show
    // mode the node moves only vertically, though basePos.x still follows the bone.
    if (getShowMode())
        setPositionY(next.y + laneShift(posZ));
    else
        setPosition(next.x, next.y + laneShift(posZ));
    // Holds the animation's own step, without the correction made by the push.
    rootMotionDelta = m;
}

// Corrects next before it is stored. Only the fighter being stepped is moved; the target is read
// but never changed.
void VavareraraRodida::pushApartFromTarget(eng::Vec2& next, eng::Vec2 m) {
    if (!delegate || !curTarget) return;
    VavareraraRodida* target = curTarget;
    if (ignoreCollision || target->ignoreCollision || getActState() == MotionTypeBackflip ||
        target->getActState() == MotionTypeBackflip)
        return;
    pushedThisFrame = false;
    bodyHalfWidth = baseHalfWidth;
    if (getActState() == MotionTypeRun) bodyHalfWidth = baseHalfWidth * 0.7f;
    // Comes after the running case and so wins over it: with a base of 100, running gives 70 and
    // attacking gives 50, even when both apply.
    if (isAttacking) bodyHalfWidth = baseHalfWidth * 0.5f;
    const float a = std::max(bodyHalfWidth * roleScale, bodyWidth / 2);
    const float b = std::max(target->bodyHalfWidth * target->roleScale, target->bodyWidth / 2);
    // Bodies may overlap by 20 before they count as touching. With halves of 50 and 60 the limit
    // is 90, so a distance of 70 is an overlap of 20.
    const float limit = a + b - 20;
    const float apart = target->getPositionX() - next.x;
    if (std::fabs(apart) >= limit) return;
    // Fighters far enough apart in height pass over each other.
    if (std::fabs(target->getPositionY() - next.y) >= (bodyHeight + target->bodyHeight) / 2) return;
    const float overlap = limit - std::fabs(apart);
    // Normally each side gives way by half. If the target's last check already pushed, this
    // fighter takes all that is left: of an overlap of 40, the first gives 20 and the second
    // clears the remaining 20.
    const float push = std::max(target->pushedThisFrame ? overlap : overlap / 2, 0.0f);
    pushedThisFrame = true;
    auto stopRunning = [this]() {
        if (getActState() == MotionTypeRun) {
            nextSkillInfo->isRunning = false;
            setReadyState();
        }
    };
    if (apart > 0) {
        // Only a step towards the target is corrected, so a standing fighter is not shoved, yet
        // running that way is still blocked. Equal x positions fall into the other branch, as if
        // the target stood on the left.
        if (m.x > 0) next.x -= push;
        canRunRight = false;
        runRightLockFrames = kRunLockFrames;
        stopRunning();
    } else {
        if (m.x < 0) next.x += push;
        canRunLeft = false;
        runLeftLockFrames = kRunLockFrames;
        stopRunning();
    }
}

// Takes a position without the lane shift and adds the shift for the node. Setting basePosSet
// keeps the first root sample from replacing this base.
void VavareraraRodida::mySetRolePos(eng::Vec2 pos, float lane) {
    basePosSet = true;
    basePos = pos;
    posZ = lane;
    setPosition(pos.x, pos.y + laneShift(lane));
}

// Takes a position as displayed, with the lane shift already in it. For y 300 and a shift of 40,
// keepBaseY stores 260, so the next root step lands on 300 again; without it the base stays 300
// and the shift is added on top.
void VavareraraRodida::mySetRoleDisPos(eng::Vec2 pos, float lane, bool keepBaseY) {
    posZ = lane;
    basePos = pos;
    if (keepBaseY) basePos.y = pos.y - laneShift(lane);
    setPosition(pos);
}

eng::Vec2 VavareraraRodida::myGetRoleFootPosWhenStand() const {
    return {getPositionX(), getPositionY() - footOffsetY};
}

// The midpoint of both feet. A missing foot enters as the origin, so the result is meaningful only
// when both bones exist.
eng::Vec2 VavareraraRodida::getRoleFootCenterPos() const {
    const eng::Vec2 left = leftFootBoneInfo ? leftFootBoneInfo->getWorldPosition() : eng::Vec2(0, 0);
    const eng::Vec2 right = rightFootBoneInfo ? rightFootBoneInfo->getWorldPosition() : eng::Vec2(0, 0);
    return {(left.x + right.x) / 2, (left.y + right.y) / 2};
}

// One foot within 50 of the lane's ground line, above or below it, is enough. A missing foot is
// taken to be at height 0.
bool VavareraraRodida::checkIfisOnGround() const {
    const float line = (curGroundInfo ? curGroundInfo->getGroundLine() : 0) + laneShift(posZ);
    const float left = leftFootBoneInfo ? leftFootBoneInfo->getWorldPosition().y : 0;
    const float right = rightFootBoneInfo ? rightFootBoneInfo->getWorldPosition().y : 0;
    return std::fabs(left - line) <= 50 || std::fabs(right - line) <= 50;
}

eng::Vec2 VavareraraRodida::getRootCenter() const {
    eng::Bone* root = SkeletonPlayer ? SkeletonPlayer->findBone("root") : nullptr;
    if (!root) return getPosition();
    return {getPositionX() + root->getWorldX(), getPositionY() + root->getWorldY()};
}

// Combines the world x with the bone's local y and leaves out the node's position. Root motion
// relies on differences between such samples, so both axes must keep their present source.
eng::Vec2 VavareraraRodida::getRoleRootPos() const {
    eng::Bone* root = rootBoneInfo ? rootBoneInfo->bone : nullptr;
    if (!root) return {0, 0};
    return {root->getWorldX(), root->getY()};
}

float VavareraraRodida::getRoleRootRotation() const {
    eng::Bone* root = rootBoneInfo ? rootBoneInfo->bone : nullptr;
    return root ? root->getRotation() : 0;
}

// The bone's own rotation counts twice and each ancestor's once: 10 on the bone, 20 on its parent
// and 5 above that give 45.
float VavareraraRodida::getRotationOfBone(eng::Bone* bone) const {
    if (!bone) return 0;
    float rotation = bone->getRotation() != 0 ? 2 * bone->getRotation() : 0;
    for (eng::Bone* up = bone->getParent(); up; up = up->getParent()) {
        if (up->getRotation() != 0) rotation += up->getRotation();
    }
    return rotation;
}

// Compares two poses; a lower score means more alike. Each level down weighs a tenth of the one
// above: with two levels and weight 1, an own difference of 30 and child differences of 20 and 10
// give 30 + 2 + 1 = 33. skipOwn leaves out the top pair only.
float VavareraraRodida::getBonesRotScoreWithCalcLevels(int levels, eng::Bone* a, eng::Bone* b, float weight,
                                                       bool skipOwn) const {
    if (!a || !b) return 0;
    float d = 0;
    if (!skipOwn) {
        d = getRotationOfBone(a) - getRotationOfBone(b);
        // Folds the difference into 0 to 180, the shorter way round: 350 becomes 10, and -30
        // becomes 330 and then 30.
        while (d > 360)
            d -= 360;
        while (d < 0)
            d += 360;
        if (d > 180) d = 360 - d;
    }
    float score = d * weight;
    if (levels - 1 != 0) {
        const auto& childrenA = a->getChildren();
        const auto& childrenB = b->getChildren();
        for (std::size_t i = 0; i < childrenA.size(); ++i) {
            // Children are paired by index, so both skeletons need the same child order. A child
            // of a without a partner scores 0, and extra children of b are ignored.
            eng::Bone* other = i < childrenB.size() ? childrenB[i] : nullptr;
            score += getBonesRotScoreWithCalcLevels(levels - 1, childrenA[i], other, weight * 0.1f, false);
        }
    }
    return score;
}

bool VavareraraRodida::shouldCheckCollision() const {
    return !ignoreCollision && getActState() != MotionTypeBackflip;
}

void VavareraraRodida::updateMoveTracks(float) {
    const bool show = curSkillInfo->isRunning && curSkillInfo->type == SkillTypeAttack;
    for (auto& [boneName, streak] : moveTracks) {
        auto circle = boneMap.find(boneName);
        // Uses find so that a track without a matching bone is skipped and no empty entry is added
        // to the map.
        if (circle == boneMap.end() || !streak) continue;
        streak->setVisible(show);
        // Moved even while hidden, so a streak is already at its bone when the next attack shows
        // it.
        streak->setPosition(circle->second->getWorldPosition());
    }
}
