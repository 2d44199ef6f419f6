/*
 * Drives the tutorial steps of a street battle from the player record's current step.
 * prepareForNextTutorial sets the battle up and hands over to the step's script, showTutorial
 * opens input for the awaited gesture, and hideTutorial withdraws the hint. checkTutorialState,
 * meant to be called repeatedly, completes steps that depend on the hero's position or on a skill
 * being over. Steps that cannot be played go through passOver, and the closing show ends in
 * endOfTutorial. State between calls lives in the player record and in the scene's tutorial
 * fields, with -1 for no watched or waiting step.
 */
#include "battle/tutorial/StreetTutorialDriver.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/StreetGameScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "battle/tutorial/TutorialStepScripts.h"
#include "data/BattleRoleInfo.h"
#include "data/SkillInfo.h"
#include "data/TutorialInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace tutorialdriver {

namespace {

using battlecontext::currentLevel;
using battlecontext::player;

constexpr int kFighterDepth = 112;
constexpr int kBannerDepth = 131;
constexpr float kClosingShowSeconds = 2;
// With the opponent farther from the hero than this, the closing blow is left out and the show
// starts directly.
constexpr float kClosingBlowDistance = 500;

// Panel steps need neither an opponent nor a script's prepare: they are shown at once and
// completed in hideTutorial.
bool isPanelStep(const std::string& id) {
    return id == TutorialOpId::slidePanelHint || id == TutorialOpId::clickPanelHint;
}

// A step without a skill counts as having a reach of 100, so the game manager is not asked about
// an empty id.
float skillRange(const std::string& skillId) {
    return skillId.empty() ? 100 : GM::GameManager::sharedManager()->getMaxAttackRange(skillId);
}

float skillRangeY(const std::string& skillId) {
    return skillId.empty() ? 100 : GM::GameManager::sharedManager()->getMaxAttackRangeY(skillId);
}

// Places the opponent 5 inside the skill's reach but never nearer than 80: a reach of 100 gives
// 95, a reach of 60 gives 80. The one named skill has a fixed distance, whatever its reach.
float followDistanceFor(const std::string& skillId) {
    if (skillId == "skill_0716") return 200;
    return std::max(skillRange(skillId) - 5, 80.0f);
}

// Built afresh for prepare, show and withdraw, so positions are those of the moment. Hero and
// opponent may be null, and heroWorld is filled in only when the hero has a parent to convert
// from.
TutorialStepContext contextFor(StreetGameScene& scene, PlayerInfo& p, TutorialInfo& step) {
    TutorialStepContext c(scene, p, step);
    c.hero = scene.mainRolePlayer;
    c.opponent = scene.tutorialCPUPlayer;
    c.followDistance = followDistanceFor(step.skillId);
    c.range = skillRange(step.skillId);
    c.rangeY = skillRangeY(step.skillId);
    if (c.hero && c.hero->getParent())
        c.heroWorld = c.hero->getParent()->convertToWorldSpace(c.hero->getPosition());
    return c;
}

// The reason a step cannot be played in this battle, or empty.
std::string unplayable(const StreetGameScene& scene, const TutorialInfo& step) {
    // The texts continue the sentence that passOver logs after the step's name. The hero is tested
    // before the skill lookup, which goes through the hero.
    if (!tutorialStepScript(step.tutorialId)) return "is no step this battle knows";
    if (!scene.mainRolePlayer) return "has no hero to teach";
    if (!step.skillId.empty() && !scene.mainRolePlayer->getOneSkillInfoWithSkillId(step.skillId))
        return "names the skill \"" + step.skillId + "\", which the hero does not have";
    if (!isPanelStep(step.tutorialId) && step.tutorialId != TutorialOpId::moveRight &&
        !scene.tutorialCPUPlayer)
        return "has no opponent to move";
    return {};
}

void endOfTutorial(StreetGameScene& scene) {
    // Runs from the delayed callback of the closing show, so player and hero are looked up again
    // here. The pack id is compared before allBattleTutorialFinished is called on the record.
    PlayerInfo* p = player();
    if (!p) return;
    VavareraraRodida* hero = scene.mainRolePlayer;
    if (hero && p->curTutorialPackId != "tutorialPack1") hero->ignoreOpEnd = false;
    scene.setCameraCenterType(CameraCenterHeroAndAim);
    p->allBattleTutorialFinished();
    scene.BossAppearInterval = false;
    if (hero) hero->comboOpCheck = true;
}

void slideBannerPiece(StreetGameScene& scene, const char* picture, float fromX, float toX) {
    eng::Sprite* piece = eng::Sprite::create(picture);
    if (!piece) {
        eng::log("the tutorial's closing banner has no picture \"%s\"", picture);
        return;
    }
    // The piece slides to the middle in 0.3 seconds, rests for 1.5, leaves in 0.3 and then removes
    // itself, 2.1 seconds in all.
    const float w = scene.winSize.width;
    const float y = scene.winSize.height / 2;
    piece->setPosition(fromX, y);
    scene.addChild(piece, kBannerDepth);
    piece->runAction(
        eng::Sequence::create(eng::MoveTo::create(0.3f, eng::Vec2(w / 2, y)), eng::DelayTime::create(1.5f),
                              eng::MoveTo::create(0.3f, eng::Vec2(toX, y)), eng::RemoveSelf::create()));
}

void setPracticeStamina(VavareraraRodida* fighter) {
    if (!fighter) return;
    fighter->hpLocked = true;
    // The maximum is raised along with the value, so that 9999 does not exceed the fighter's own
    // limit.
    if (fighter->theRoleInfo) fighter->theRoleInfo->maxStamina = fighter->theRoleInfo->stamina = 9999;
}

}  // namespace

void passOver(PlayerInfo& p, const std::string& why) {
    // Logged first, while index and id still name the step being passed over; curTutorialFinished
    // may change them.
    eng::log("tutorial step %d (\"%s\") %s; it is passed over", p.curTutorialIndex, p.curTutorialId.c_str(),
             why.c_str());
    p.isWaitingForTutorialOp = false;
    p.curTutorialFinished();
}

void cancelFollow(VavareraraRodida* opponent) {
    if (!opponent) return;
    // Only marks the task as cancelled; taking it out of the fighter's tasks is not done here.
    if (RoleTask* follow = opponent->getOneRoleTaskOfType("Follow")) follow->state = RoleTaskStateCancelled;
}

// Returns null when a fighter is missing or the task cannot be made, and then done is dropped
// without being called.
RoleTask* queueFollow(VavareraraRodida* opponent, VavareraraRodida* hero, float distance,
                      std::function<void()> done, float tolerance, bool keepFollowing) {
    if (!opponent || !hero) return nullptr;
    RoleTaskFollow* follow =
        RoleTaskFollow::create(opponent, hero, distance, keepFollowing, tolerance, false);
    if (!follow) return nullptr;
    follow->doneCallback = std::move(done);
    return opponent->addOneRoleTask(follow);
}

RoleTask* queueCast(VavareraraRodida* opponent, const std::string& skillId, std::function<void()> done) {
    if (!opponent) return nullptr;
    RoleTask* task = opponent->addOneDoSkillTask(skillId);
    // castAtOnce exists on the skill task type, so it is set only when the cast succeeds. A null
    // task means done will not run, and the caller must carry on by itself.
    if (auto* cast = dynamic_cast<RoleTaskDoSkill*>(task)) cast->castAtOnce = true;
    if (task) task->doneCallback = std::move(done);
    return task;
}

// May be called with the tutorial over or no player, and then does nothing. Otherwise the step
// ends up passed over, shown directly or handed to its script's prepare.
void prepareForNextTutorial(StreetGameScene& scene) {
    PlayerInfo* p = player();
    if (!p || p->battleTutorialIsFinished()) return;
    if (!p->curTutorialInfo) {
        passOver(*p, "has no step record");
        return;
    }
    // The opponent is made on demand, for the first step that needs one. Panel steps and moveRight
    // can do without.
    if (!scene.tutorialCPUPlayer && p->curTutorialId != TutorialOpId::moveRight &&
        !isPanelStep(p->curTutorialId))
        makeCPUPlayerForTutorial(scene);
    TutorialInfo& step = *p->curTutorialInfo;
    // Input stays blocked from here until showTutorial opens it.
    p->isBattleInputBlocked = true;
    p->canInteractWithGameItems = false;
    p->isWaitingForTutorialOp = false;
    // The lock lasts until showAllTutorialFinishEffect lifts it.
    if (scene.tutorialCPUPlayer) scene.tutorialCPUPlayer->hpLocked = true;
    if (VavareraraRodida* hero = scene.mainRolePlayer) {
        hero->setCDTime(0);
        hero->noWeaponWear = true;
    }
    scene.itemSelectionDisabled = true;
    // Asked after the attempt to make an opponent, since a missing one is among the reasons.
    const std::string why = unplayable(scene, step);
    if (!why.empty()) {
        passOver(*p, why);
        return;
    }
    if (isPanelStep(step.tutorialId)) {
        showTutorial(scene);
        return;
    }
    TutorialStepContext c = contextFor(scene, *p, step);
    // The script is not null here, because unplayable has already turned down a step without one.
    tutorialStepScript(step.tutorialId)->prepare(c);
}

void showTutorial(StreetGameScene& scene) {
    PlayerInfo* p = player();
    // hasShownCurTutorial lets a step be shown once, so a repeated call for the same step changes
    // nothing.
    if (!p || p->battleTutorialIsFinished() || !p->curTutorialInfo || p->hasShownCurTutorial) return;
    const TutorialStepScript* script = tutorialStepScript(p->curTutorialId);
    if (!script) return;
    p->hasShownCurTutorial = true;
    p->isBattleInputBlocked = false;
    p->isWaitingForTutorialOp = true;
    TutorialStepContext c = contextFor(scene, *p, *p->curTutorialInfo);
    scene.setCameraCenterType(CameraCenterMidway);
    script->show(c);
}

// Withdraws the hint and resumes the scene. The scene is resumed even when there is no step
// record, so a paused battle does not stay paused.
void hideTutorial(StreetGameScene& scene) {
    PlayerInfo* p = player();
    if (!p) return;
    p->isWaitingForTutorialOp = false;
    scene.resumeScene(true);
    if (!p->curTutorialInfo) return;
    TutorialInfo& step = *p->curTutorialInfo;
    TutorialStepContext c = contextFor(scene, *p, step);
    if (const TutorialStepScript* script = tutorialStepScript(step.tutorialId)) script->withdraw(c);
    // Read after withdraw, so the delay is whatever the script has left in the context.
    if (!step.keepHintText) scene.hideHintText(c.bubbleDelay);
    // Panel steps are completed here because the skill watch below leaves them out. This comes
    // last, since finishing may change the current step that step refers to.
    if (isPanelStep(step.tutorialId)) p->curTutorialFinished();
}

namespace {

// The skill whose end completes the step: the step's own, or the hero's dodge.
bool isStepSkill(const TutorialInfo& step, const SkillInfo* skill) {
    if (!skill) return false;
    // The dodge is recognised by subtype, so the step's own skillId plays no part.
    if (step.tutorialId == TutorialOpId::dodgeThrowingWeapon)
        return skill->isOfSubType("dodgeThrowingWeapon");
    return !step.skillId.empty() && skill->skillId == step.skillId;
}

// A step whose skill was cut short (a combo's "opEnd" hands the hero over to its get-ready
// move) reports no end of its attack; without this the battle would stay blocked.
void completeStepWhoseSkillIsOver(StreetGameScene& scene, PlayerInfo& p, VavareraraRodida& hero) {
    // True once the step was shown and its gesture has been made, with the index inside the step
    // list. The test for a negative index has to precede the cast to an unsigned type.
    const bool opDone = p.hasShownCurTutorial && !p.isWaitingForTutorialOp && p.curTutorialInfo &&
                        p.curTutorialIndex >= 0 &&
                        static_cast<std::size_t>(p.curTutorialIndex) < p.tutorialInfoArray.size();
    // These steps end in other ways, moveRight by distance and panel steps in hideTutorial, so the
    // watch is dropped for them.
    if (!opDone || p.curTutorialId == TutorialOpId::useBlock || p.curTutorialId == TutorialOpId::moveRight ||
        isPanelStep(p.curTutorialId)) {
        scene.tutorialWatchedStep = -1;
        return;
    }
    // Two calls are needed to finish a step. With step 3 current, a call during the skill stores
    // 3; a later call that finds the skill gone sees 3 again, clears the watch and completes the
    // step. A step whose skill was never seen running is not completed here.
    const bool casting = isStepSkill(*p.curTutorialInfo, hero.curSkillInfo) && hero.curSkillInfo->isStarted;
    if (casting) {
        scene.tutorialWatchedStep = p.curTutorialIndex;
        return;
    }
    if (scene.tutorialWatchedStep != p.curTutorialIndex) return;
    scene.tutorialWatchedStep = -1;
    p.curTutorialFinished();
}

}  // namespace

void showPropStepOnceHeroIsFree(StreetGameScene& scene) {
    PlayerInfo* p = player();
    VavareraraRodida* hero = scene.mainRolePlayer;
    // The mark holds the index of the step that is in place. If another step has become current,
    // the mark is stale and is dropped.
    if (!p || !hero || p->curTutorialId != TutorialOpId::useItemForAttack ||
        scene.tutorialPropStepInPlace != p->curTutorialIndex) {
        scene.tutorialPropStepInPlace = -1;
        return;
    }
    // The mark is kept while the hero is busy, so the next check tries again.
    if (!hero->canAcceptManualCommand()) return;
    scene.tutorialPropStepInPlace = -1;
    scene.showTutorialIfNeeded();
}

void checkTutorialState(StreetGameScene& scene) {
    PlayerInfo* p = player();
    VavareraraRodida* hero = scene.mainRolePlayer;
    if (!p || !hero) return;
    // Comes before the prop check, which compares its mark with the current step, and that may
    // change here.
    completeStepWhoseSkillIsOver(scene, *p, *hero);
    if (scene.tutorialPropStepInPlace >= 0) showPropStepOnceHeroIsFree(scene);
    if (p->curTutorialId != TutorialOpId::moveRight || !p->isWaitingForTutorialOp) return;
    VavareraraRodida* target = hero->curTarget;
    // The moveRight step is done once the hero is within 450 of its target on either side; without
    // a target it goes on waiting.
    if (!target || std::fabs(target->getPositionX() - hero->getPositionX()) > 450) return;
    p->curTutorialOpFinished();
    hero->setReadyState();
    p->curTutorialFinished();
}

// Each way out leads to the closing show: directly when a fighter is missing or too far off,
// through the callback when the blow is queued, or directly again when it cannot be queued.
void moveProperDistForNormalBattle(StreetGameScene& scene) {
    VavareraraRodida* opponent = scene.tutorialCPUPlayer;
    VavareraraRodida* hero = scene.mainRolePlayer;
    if (!opponent || !hero ||
        std::fabs(opponent->getPositionX() - hero->getPositionX()) > kClosingBlowDistance) {
        scene.showAllTutorialFinishEffect();
        return;
    }
    cancelFollow(opponent);
    StreetGameScene* s = &scene;
    if (!queueCast(opponent, "skill_0024", [s] { s->showAllTutorialFinishEffect(); }))
        scene.showAllTutorialFinishEffect();
}

// Undoes the restrictions of the lessons, then starts the banner and a two-second delay before
// endOfTutorial. A record already finished stops it at once.
void showAllTutorialFinishEffect(StreetGameScene& scene) {
    PlayerInfo* p = player();
    if (!p || p->battleTutorialIsFinished()) return;
    const bool gridPack = p->curTutorialPackId == "tutorialPack5";
    if (p->showSkillPanelForClick && scene.clickSkillOpGrid) scene.clickSkillOpGrid->setVisible(true);
    if (gridPack && scene.slideSkillOpGrid) scene.slideSkillOpGrid->setVisible(true);
    if (BattleLevelInfo* level = currentLevel()) level->mainRoleUseSkillBookId.clear();
    if (scene.tutorialCPUPlayer) scene.tutorialCPUPlayer->hpLocked = false;
    p->canInteractWithGameItems = true;
    if (gridPack) {
        setPracticeStamina(scene.mainRolePlayer);
        setPracticeStamina(scene.tutorialCPUPlayer);
    }
    if (scene.PauseBtn) scene.PauseBtn->setColor(eng::Color3B(255, 255, 255));
    scene.updateControlModeBtn();
    SoundManager::sharedManager()->playRandom(2, -1);
    p->isBattleInputBlocked = true;
    // Stays set during the show; endOfTutorial clears it.
    scene.BossAppearInterval = true;
    // The delay runs on the content node when there is one, so it follows that node's actions
    // rather than the scene's. The callback keeps a plain pointer, so the scene must outlive it.
    eng::Node* runner = scene.getContentNode() ? scene.getContentNode() : &scene;
    StreetGameScene* s = &scene;
    runner->runAction(eng::Sequence::create(eng::DelayTime::create(kClosingShowSeconds),
                                            eng::CallFunc::create([s] { endOfTutorial(*s); })));
    const float w = scene.winSize.width;
    // The two pieces cross: one enters from 800 beyond the left edge and leaves on the right, the
    // other does the reverse.
    slideBannerPiece(scene, "battleStartIcon.png", -800, w + 800);
    slideBannerPiece(scene, "battleStartIconBg.png", w + 800, -800);
}

// Closes the tutorial in the player record even when steps remain, then leaves the battle.
void finishTutorialAndExit(StreetGameScene& scene) {
    PlayerInfo* p = player();
    scene.pauseScene(false, false);
    if (p) p->allBattleTutorialFinished();
    scene.exitToMainScene();
}

VavareraraRodida* makeCPUPlayerForTutorial(StreetGameScene& scene) {
    VavareraraRodida* opponent = VavareraraRodida::createWithRoleId("role_tutorial_0001", true, &scene, 1);
    if (!opponent) {
        eng::log("the tutorial's practice opponent \"role_tutorial_0001\" could not be made");
        return nullptr;
    }
    scene.tutorialCPUPlayer = opponent;
    opponent->canAttack = false;
    const float heroX = scene.mainRolePlayer ? scene.mainRolePlayer->getPositionX() : GM::MainRoleStartPosX;
    // With the hero at 300 and a view 1920 wide, the opponent starts at 300 + 1536 = 1836.
    opponent->setPosition(heroX + 0.8f * scene.winSize.width, GM::RolesPosY);
    opponent->setDelegate(&scene);
    eng::Node* parent = scene.getbaseLayer() ? scene.getbaseLayer() : &scene;
    parent->addChild(opponent, kFighterDepth);
    // Needs the position set above. The opponent starts to the right of the hero, so the flag is
    // false.
    opponent->fixDirection(opponent->getPositionX() < heroX);
    opponent->setReadyState();
    scene.PlayersArray.pushBack(opponent);
    return opponent;
}

}  // namespace tutorialdriver
