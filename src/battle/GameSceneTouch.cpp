// The battle field as one touch surface: each finger stroke becomes a tap, a swipe in one
// of four directions, a long press on one side of the hero or a plain release, kept in the
// player record as the current command and handed to the command mapper, which decides
// what the hero does. The frame's touch step measures the press, turns a held finger into
// a long press, and gives the dodge and counter prompts.
#include <cmath>

#include "battle/BattleContext.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/MotionStreak.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

// Shared by the scenes, cleared when a touch begins and set when its swipe is recognised at the
// release, so one touch gives at most one swipe there.
bool GameScene::swipeReported = false;

namespace {

using battlecontext::currentLevel;
using battlecontext::player;

// The longest stroke that still counts as a tap, and also how far a finger must move sideways
// before the press takes the side of the stroke.
constexpr float kTapLength = 50;
// The longest hold that is still a tap: 149 ms is one, 150 ms is a press without a command.
constexpr std::int64_t kTapMilliseconds = 149;
// How long a finger must rest, in the seconds added up by touchStep, before it counts as a long
// press.
constexpr float kLongPressSeconds = 0.1f;
// tan(70°): a stroke steeper than this is vertical.
constexpr float kVerticalSlope = 2.7471697f;
constexpr int kTrailZOrder = 127;
constexpr float kTrailLinger = 5;
// An upward stroke longer than this asks for the stair jump before the plain jump.
constexpr float kStairJumpSwipe = 600;

// The fighters' manual choice finds the battle's skill grids through the scene that is its
// delegate; installed with the first battle scene's code.
const bool gridLookupInstalled = [] {
    // Runs once, when the file's static objects are initialised. A fighter knows its battle merely
    // as a PlayerDelegate, so the cast finds the scene; a delegate of another kind gets cell (0,
    // 0).
    VavareraraRodida::manualGridCellLookup() = [](PlayerDelegate* battle, eng::Vec2 worldPos, bool tap,
                                                  float touchX) {
        auto* scene = dynamic_cast<GameScene*>(battle);
        return scene ? scene->getManualGridCell(worldPos, tap, touchX) : eng::Vec2(0, 0);
    };
    return true;
}();

bool tutorialUnfinished(PlayerInfo* p) {
    return p && !p->battleTutorialIsFinished();
}

// False once the battle tutorial is finished, even if the step id is still set, and false without
// a player, so callers may use the player record after a true result.
bool inTutorialStep(PlayerInfo* p, const char* step) {
    return tutorialUnfinished(p) && p->curTutorialId == step;
}

bool isTap(int opType) {
    return opType == OpTypeTap || opType == 2;
}

bool manualControl() {
    return GM::AtkMode == GM::HandleModeManual;
}

bool practiceBattle() {
    BattleLevelInfo* level = currentLevel();
    return level && level->battleMode == "practice";
}

// A hidden panel does not catch the touch, even if the point lies within its bounds.
bool visibleGridHolds(SkillOpGridPanel* grid, eng::Vec2 worldPos) {
    return grid && grid->isVisible() && grid->checkIfWorldPosIsInPanel(worldPos);
}

// The weights add up to 1, so a finger at rest keeps its point. The previous raw point counts
// twice as much as the others: with 100, 110 and 130 the result is 25 + 55 + 32.5 = 112.5.
eng::Vec2 smoothed(eng::Vec2 smooth, eng::Vec2 last, eng::Vec2 raw) {
    return smooth * 0.25f + last * 0.5f + raw * 0.25f;
}

// The trail fades out where it is and then leaves the scene.
void letTrailFade(eng::Node* trail) {
    if (trail)
        trail->runAction(
            eng::Sequence::create(eng::DelayTime::create(kTrailLinger), eng::RemoveSelf::create()));
}

}  // namespace

void GameScene::addHandleEvent() {
    // One listener per scene: a second call would otherwise deliver each touch twice.
    if (touchListener) return;
    touchListener = eng::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onBattleTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) {
        onBattleTouchMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        dealWithTouchEnd(touch, event);
    };
    // A cancelled touch is handled like a lifted finger; otherwise the press would stay active and
    // touchStep would go on sending long presses.
    touchListener->onTouchCancelled = touchListener->onTouchEnded;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

// Returns true when the scene takes the touch as the current one. Side, trail, start time and
// touch id are set afresh here, and the move and release handlers rely on them.
bool GameScene::onBattleTouchBegan(eng::Touch* touch, eng::Event*) {
    PlayerInfo* p = player();
    if (!touch || !p || p->isBattleInputBlocked || m_bLeavingBattle) return false;
    const eng::Vec2 raw = touch->getLocation();
    // A touch that begins off the screen is no finger of the player's.
    const eng::Size size = eng::Director::getInstance()->getWinSize();
    if (raw.x < 0 || raw.y < 0 || raw.x > size.width || raw.y > size.height) return false;
    // In these two tutorial steps a touch anywhere on the screen completes the hint and is not
    // used as a battle command.
    if (p->curTutorialId == "slidePanelHint" || p->curTutorialId == "clickPanelHint") {
        p->curTutorialOpFinished();
        return false;
    }

    isPressing = true;
    pressDuration = 0;
    // Two starting points are kept: this one in scene coordinates, for the side of the hero and
    // sideways movement, and trailStartPoint in screen coordinates, for the stroke measured at the
    // release.
    touchBeganPoint = convertToNodeSpace(raw);
    // The hero stands on the scrolling stage: compare in the scene's own coordinates.
    float heroX = touchBeganPoint.x;
    if (mainRolePlayer && mainRolePlayer->getParent())
        heroX = convertToNodeSpace(
                    mainRolePlayer->getParent()->convertToWorldSpace(mainRolePlayer->getPosition()))
                    .x;
    // The side is pending until touchStep has counted enough time, so a quick tap does not make
    // the hero walk or guard. Without a hero heroX equals the touch, which gives the right side.
    PressType = touchBeganPoint.x < heroX ? TouchRangeLeftPending : TouchRangeRightPending;
    if (p->isBattleInputBlocked) return false;

    // A second finger restarts the touch: the first one's trail fades as if it had lifted.
    letTrailFade(Track);
    Track = nullptr;
    if (eng::MotionStreak* trail =
            eng::MotionStreak::create(0.5f, 15, 60, eng::Color3B(255, 255, 255), "light1.png")) {
        trail->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        trail->setPosition(raw);
        addChild(trail, kTrailZOrder);
        setTrack(trail);
    }
    // The three points start out equal, so the first smoothed point is drawn from the touch itself
    // and not from the previous stroke.
    trailStartPoint = trailSmoothPoint = trailLastPoint = raw;
    touchBeganTimeMs = eng::currentMilliseconds();
    selectAndHighlightGameItemIfPossible(raw);

    p->opLatestTouchPos = raw;
    // From here until the release refreshPressDuration keeps the record's press time up to date.
    p->isTouchReleased = false;
    p->opPressStartMs = touchBeganTimeMs;
    p->opPressDurationMs = 0;
    swipeReported = false;
    // The newest finger owns the touch; moves and releases of an older one are ignored from now
    // on.
    activeTouchId = touch->getID();
    return true;
}

void GameScene::onBattleTouchMoved(eng::Touch* touch, eng::Event*) {
    PlayerInfo* p = player();
    if (!touch || !p || p->isBattleInputBlocked || !isPressing || touch->getID() != activeTouchId) return;
    const eng::Vec2 raw = touch->getLocation();
    const eng::Vec2 d = convertToNodeSpace(raw) - touchBeganPoint;
    OpInfoStruct& op = p->curOpInfo;
    // A clear sideways movement replaces the side taken from the hero's position by that of the
    // stroke: a finger set down at 300 and moved to 360 becomes a press to the right. No command
    // is sent here; if the finger stays down, touchStep turns this into a long press that way.
    if (d.x < -kTapLength || d.x > kTapLength) {
        showOpHint = true;
        PressType = d.x < 0 ? TouchRangeLeft : TouchRangeRight;
        op.opType = OpTypeSwipe;
        op.direction = d.x < 0 ? OpDirectionLeft : OpDirectionRight;
    }
    if (op.opType == OpTypeSwipe && mainRolePlayer) {
        // The swipe drawn from the hero, turning with its facing.
        const eng::Vec2 w = mainRolePlayer->convertToWorldSpace(d);
        if (visibleGridHolds(slideSkillOpGrid, w)) {
            if (p->curTutorialId == "longDistAttack") slideSkillOpGrid->hideSlideHintArrow();
            slideSkillOpGrid->showSlideEffectWithWorldPos(w);
        }
    }
    // Computed before the stored points are overwritten, since it needs the old smoothed point and
    // the old raw one.
    const eng::Vec2 point = smoothed(trailSmoothPoint, trailLastPoint, raw);
    trailSmoothPoint = point;
    trailLastPoint = raw;
    if (Track) Track->setPosition(point);
    // The previous touch ended as a tap and this one has not swiped yet: the finger may
    // still pick a prop; otherwise the picked prop is only no longer lit.
    if (op.opType == OpTypeTap)
        selectAndHighlightGameItemIfPossible(point);
    else if (GameItem* picked = liveSelectedGameItem())
        picked->setHighLighted(false);
    // Kept current during the move, so readers of the player record see the stroke before the
    // finger lifts.
    p->opSwipeVector = point - trailStartPoint;
    p->opTouchPos = p->opLatestTouchPos = point;
}

// Ends the touch in two stages: first the press state is reset, then, if the touch was really
// active and input is free, the stroke is classified, handed to dealWithOpInfo and its trail let
// go.
void GameScene::dealWithTouchEnd(eng::Touch* touch, eng::Event*) {
    PlayerInfo* p = player();
    if (p && p->tutorialExitRequested) {
        finishTutorialAndExit();
        return;
    }
    // An older finger lifting while a newer one is down changes nothing of the newer one.
    if (touch && isPressing && touch->getID() != activeTouchId) return;
    // Remembered because the state is cleared before the checks below. The clearing must happen
    // even with input blocked, or the press would outlive the block.
    const bool pressed = isPressing;
    isPressing = false;
    PressType = TouchRangeNone;
    if (p) p->curOpInfo.opType = OpTypeNone;
    if (opHintNode) opHintNode->setVisible(false);
    showOpHint = false;
    if (!touch || !p || p->isBattleInputBlocked || !pressed) return;

    // The end point gets the same smoothing as the trail, so the measured stroke matches the one
    // that was drawn.
    const eng::Vec2 end = smoothed(trailSmoothPoint, trailLastPoint, touch->getLocation());
    const eng::Vec2 s = end - trailStartPoint;
    const std::int64_t held = eng::currentMilliseconds() - touchBeganTimeMs;
    p->opSwipeVector = s;
    p->opTouchPos = p->opLatestTouchPos = end;
    p->isTouchReleased = true;
    OpInfoStruct& op = p->curOpInfo;
    op.dx = s.x;
    op.dy = s.y;
    if (slideSkillOpGrid && slideSkillOpGrid->isVisible()) slideSkillOpGrid->resetClickedGrid();
    if (GameItem* picked = liveSelectedGameItem()) picked->setHighLighted(false);

    const float length = s.length();
    // A short stroke held too long, such as 20 units for 300 ms, leaves the type at OpTypeNone.
    // dealWithOpInfo then lowers the guard and returns an idle hero to its stance.
    if (length <= kTapLength && held > kTapMilliseconds) {
        // A press that never became a command.
        addClickRipple(end, 1.0f);
    } else if (length <= kTapLength) {
        // The grid or the ripple is only the visible answer; the command is a tap in both cases.
        if (visibleGridHolds(clickSkillOpGrid, end))
            clickSkillOpGrid->showClickEffectWithWorldPos(end);
        else
            addClickRipple(end, 1.0f);
        op.opType = OpTypeTap;
    } else if (!swipeReported) {
        // The first test avoids dividing by almost zero. A stroke of (100, 300) has a slope of 3
        // and is vertical, while (100, 250) has 2.5 and is a swipe to the right.
        const bool vertical = std::fabs(s.x) < 0.01f || std::fabs(s.y) / std::fabs(s.x) >= kVerticalSlope;
        if (vertical)
            op.direction = s.y > 0 ? OpDirectionUp : OpDirectionDown;
        else
            op.direction = s.x > 0 ? OpDirectionRight : OpDirectionLeft;
        op.opType = OpTypeSwipe;
        swipeReported = true;
    }
    dealWithOpInfo(op);

    // Comes after the command, because a swipe back is handled differently while the guard is
    // still up.
    if (mainRolePlayer && !mainRolePlayer->getDead() && mainRolePlayer->getDefending())
        mainRolePlayer->playDefenseEnd(true);
    letTrailFade(Track);
    setTrack(nullptr);
}

void GameScene::refreshPressDuration() {
    PlayerInfo* p = player();
    // Stops updating once the finger is lifted, so the last measured duration stays in the record.
    if (p && !p->isTouchReleased) p->opPressDurationMs = eng::currentMilliseconds() - p->opPressStartMs;
}

// Works in a fixed order: the held finger or a guard left over from it, then the hint arrows, then
// the dodge and counter prompts, which need a hero.
void GameScene::touchStep(float dt) {
    PlayerInfo* p = player();
    if (!p) return;
    VavareraraRodida* hero = mainRolePlayer;
    if (isPressing) {
        pressDuration += dt;
        // From this moment the long press is sent again on each step while the finger stays down,
        // so the hero keeps walking or guarding.
        if (pressDuration >= kLongPressSeconds) {
            if (PressType == TouchRangeLeftPending) PressType = TouchRangeLeft;
            if (PressType == TouchRangeRightPending) PressType = TouchRangeRight;
            if (PressType == TouchRangeLeft || PressType == TouchRangeRight) {
                p->curOpInfo.opType = OpTypeLongPress;
                p->curOpInfo.direction = PressType == TouchRangeLeft ? OpDirectionLeft : OpDirectionRight;
                dealWithOpInfo(p->curOpInfo);
            }
        }
    } else if (hero && hero->getDefending()) {
        // The block is ended while the guard still counts as held, so its windows close too.
        if (hero->curSkillInfo && hero->curSkillInfo->type == SkillTypeBlock) hero->playDefenseEnd(true);
        hero->setDefending(false);
    }

    if (showOpHint) {
        if (hero && hero->canAcceptManualCommand())
            showCurOpHintArrowWithOpInfo();
        else
            hideCurOpHintArrow();
    }
    if (practiceBattle()) updatePracticeSkillOpHintSprite();
    if (!hero) return;

    // Without manual control the threat counts as 0, so no dodge prompt appears and its flag is
    // reset.
    const float threat = manualControl() ? checkIfThereIsThrowingWeaponThreat(hero, 400) : 0;
    if (threat == 0) {
        // Cleared when the danger has passed, so the next thrown weapon prompts again, while one
        // and the same threat slows the battle once.
        dodgePromptShown = false;
    } else if (!dodgePromptShown) {
        // The flag stays unset here, so the tutorial is asked for on each step while the threat
        // lasts.
        if (inTutorialStep(p, "dodgeThrowingWeapon")) {
            showTutorialIfNeeded();
        } else {
            dodgePromptShown = true;
            // The unlock lengthens the slow motion from 1 to 1.2.
            const float duration = p->getFeatureUnlockValue("prolongDodgeTime") > 0 ? 1.2f : 1.0f;
            beginSlowMotion(false, duration, 0.5f, 0.03f, 1, 1, nullptr);
        }
    }

    const bool counterChance = manualControl() && hero->canAcceptManualCommand() &&
                               !hero->getCounterSkillForTarget(hero->curTarget, -1).empty();
    // Reacts to the beginning of a chance: the flag holds until the chance is gone, so a lasting
    // one does not open the tutorial over and over.
    if (counterChance && !counterPromptShown) {
        if (inTutorialStep(p, "useCounterSkill")) showTutorialIfNeeded();
        counterPromptShown = true;
    } else if (!counterChance) {
        counterPromptShown = false;
    }
}

// Turns a command into the hero's action in order of precedence: tutorial check, walking and
// guarding, a picked prop, a dodge or counter, then plain moves and attacks. Nothing happens once
// the battle is over, the hero is dead or input is blocked.
void GameScene::dealWithOpInfo(OpInfoStruct& op) {
    PlayerInfo* p = player();
    VavareraraRodida* hero = mainRolePlayer;
    if (battleOver || !hero || hero->getDead() || !p || p->isBattleInputBlocked) return;

    const bool facingRight = hero->getdirection() == DirectionTypeRight;
    int relative = op.direction;
    // Relative to the hero, OpDirectionRight means forward. A hero facing left that is swiped to
    // the left gets OpDirectionRight; up and down stay as they are.
    if (!facingRight && (relative == OpDirectionRight || relative == OpDirectionLeft))
        relative = relative == OpDirectionRight ? OpDirectionLeft : OpDirectionRight;
    op.relativeDirection = relative;
    // The caller's command need not be the one in the player record, so the result is written to
    // both.
    p->curOpInfo.relativeDirection = relative;
    const bool forwardSwipe = op.opType == OpTypeSwipe && relative == OpDirectionRight;

    // Counts taps and forward swipes made while the hero is open to a combo, before the check for
    // manual commands below, so input during a running attack counts too. The tutorial step is
    // complete at the second.
    if (manualControl() && hero->needCheckOpForCombo && (isTap(op.opType) || forwardSwipe)) {
        ++hero->pendingComboOps;
        if (hero->pendingComboOps >= 2 && inTutorialStep(p, "comboAttack")) {
            if (hero->comboLabel) {
                hero->comboLabel->removeFromParent();
                hero->comboLabel = nullptr;
            }
            p->curTutorialOpFinished();
            resumeScene(false);
        }
    }

    // While a step waits for its operation, a wrong one pauses the scene again and is dropped.
    // Swipes and long presses must also match the direction on the screen, not the one relative to
    // the hero.
    if (tutorialUnfinished(p)) {
        if (p->isWaitingForTutorialOp) {
            const int expected = p->tutorialOpType;
            bool matches = false;
            if (expected == OpTypeTap)
                matches = op.opType == OpTypeTap;
            else if (expected == OpTypeSwipe || expected == OpTypeLongPress)
                matches = op.opType == expected && op.direction == p->tutorialOpDirection;
            if (!matches) {
                pauseScene(true, false);
                return;
            }
        }
        resumeScene(false);
    }

    // The relative direction, the combo count and the tutorial check above apply without this
    // condition; the moves below need manual control and a hero free to obey.
    if (!hero->canAcceptManualCommand() || !manualControl()) return;

    if (op.opType == OpTypeLongPress) {
        const bool sideways = op.direction == OpDirectionRight || op.direction == OpDirectionLeft;
        if (hero->isBusyDoingCurSkill() || !sideways) return;
        hero->nextSkillInfo->isRunning = false;
        // True when the press points the way the hero faces: pressing left while facing left
        // compares false with false and means forward. The other side raises the guard and steps
        // back.
        if ((op.direction == OpDirectionRight) == facingRight) {
            if (practiceBattle() && showOpHint) {
                hero->prepareForFTG(false);
            } else {
                hero->playDefenseEnd(true);
                hero->moveForward();
            }
        } else {
            hero->playDefenseAccordingToTouchPos();
            hero->backFTGWalk(false);
        }
        return;
    }
    // The release of a press that was no command: the guard goes down, and a hero not in a skill
    // returns to its stance.
    if (op.opType == OpTypeNone) {
        hero->playDefenseEnd(true);
        if (!hero->isBusyDoingCurSkill()) hero->prepareForFTG(false);
        return;
    }
    // Just for taps: the swipe back further down still asks whether the hero is defending.
    if (isTap(op.opType)) hero->playDefenseEnd(true);

    // A picked prop comes before counters and attacks. True means the command is used up, even if
    // the tutorial merely refused it.
    if (useSelectedGameItem(op)) return;

    if (!useCounterSkillIfPossible(op)) {
        if (op.opType == OpTypeSwipe) {
            switch (relative) {
                case OpDirectionDown:
                    hero->playCrouch();
                    return;
                case OpDirectionUp:
                    // A long stroke up asks for the stair jump; a queued one replaces the jump.
                    if (p->opSwipeVector.length() > kStairJumpSwipe && hero->addJumpStairTaskIfPossible())
                        return;
                    hero->playJump();
                    return;
                case OpDirectionLeft:
                    // With the guard up, a short swipe back such as dx -120 only returns the hero
                    // to its stance, while -250 makes it flip. During the unfinished battle
                    // tutorial it flips in both cases.
                    if (hero->getDefending() && std::fabs(op.dx) < 200 && !tutorialUnfinished(p))
                        hero->setReadyState();
                    else
                        hero->playBackflip();
                    return;
                default:
                    break;
            }
        }
        // Reached by a tap or a forward swipe that found neither prop nor counter.
        hero->getRandomSkill(0);
    }
    endSlowMotion();
}

// Tries a dodge first, then a counter skill, and returns true when one was started. For a swipe
// the weapon may be within 1000, further than the 400 at which touchStep prompts, so an early
// dodge works too.
bool GameScene::useCounterSkillIfPossible(OpInfoStruct op) {
    VavareraraRodida* hero = mainRolePlayer;
    PlayerInfo* p = player();
    if (!hero) return false;
    if (op.opType == OpTypeSwipe && checkIfThereIsThrowingWeaponThreat(hero, 1000) > 0) {
        GM::GameManager* gm = GM::GameManager::sharedManager();
        std::vector<SkillInfo*> dodges;
        for (SkillInfo* skill : hero->getSkillInfoArrayWithSubType("dodgeThrowingWeapon")) {
            const int cast = gm ? gm->getCastCounterSKillOperationType(skill->skillId) : 0;
            // A cast type of 0 accepts a swipe in whatever direction; another value must equal the
            // direction relative to the hero, so it follows the facing.
            if (cast == 0 || cast == op.relativeDirection) dodges.push_back(skill);
        }
        if (!dodges.empty()) {
            SkillInfo* dodge = dodges.size() == 1 ? dodges.front() : dodges[eng::random() % dodges.size()];
            if (inTutorialStep(p, "dodgeThrowingWeapon")) {
                p->curTutorialOpFinished();
                resumeScene(true);
            }
            hero->prepareToUseSkill(dodge->skillId, hero->curTarget, false);
            return true;
        }
    }
    BattleLevelInfo* level = currentLevel();
    // Comes after the dodge: a level that forbids the hero's attacks still lets it evade thrown
    // weapons.
    if (level && level->disableMainRoleAttack) return false;
    const std::string counter = hero->getCounterSkillForTarget(hero->curTarget, -1);
    if (counter.empty()) return false;
    // Set before the skill is prepared, so the mark is already there when prepareToUseSkill runs.
    hero->chosenAsCounter = true;
    if (inTutorialStep(p, "useCounterSkill")) {
        p->curTutorialOpFinished();
        resumeScene(true);
    }
    hero->prepareToUseSkill(counter, hero->curTarget, false);
    return true;
}

// Returns true when the command is used up. During the tutorial step a missing or wrong prop, or a
// swipe, also gives true, so the stroke does not turn into an attack instead.
bool GameScene::useSelectedGameItem(const OpInfoStruct& op) {
    PlayerInfo* p = player();
    VavareraraRodida* hero = mainRolePlayer;
    GameItem* picked = liveSelectedGameItem();
    if (inTutorialStep(p, "useItemForAttack")) {
        // The step counts only a tap or a press on the prop it points at.
        const GameItem* wanted = p->curTutorialInfo ? p->curTutorialInfo->targetItem : nullptr;
        if (!picked || picked != wanted || op.opType == OpTypeSwipe) return true;
        p->curTutorialOpFinished();
        if (hero->addUseItemAttackTaskIfPossible(picked)) {
            dropSelectedGameItem();
            return true;
        }
    }
    if (!picked) return false;
    BattleLevelInfo* level = currentLevel();
    // A swipe does not use the prop: the selection is dropped and false is returned, so the swipe
    // still makes the hero move.
    const bool mayUse = op.opType != OpTypeSwipe && !(level && level->disableMainRoleAttack);
    const bool used = mayUse && hero->addUseItemAttackTaskIfPossible(picked);
    // Dropped whether or not the hero could use the prop, so a refused one does not catch the next
    // tap.
    dropSelectedGameItem();
    return used;
}

// Compares the pointer with the battle's list before it is used, so a prop that is gone is not
// touched. Read the selection through this method and not from the member.
GameItem* GameScene::liveSelectedGameItem() {
    // A prop that broke or left the battle since it was picked is no selection any more.
    if (selectedGameItem && !gameItems.contains(selectedGameItem)) selectedGameItem = nullptr;
    return selectedGameItem;
}

void GameScene::dropSelectedGameItem() {
    if (GameItem* picked = liveSelectedGameItem()) picked->setHighLighted(false);
    selectedGameItem = nullptr;
}

void GameScene::selectAndHighlightGameItemIfPossible(eng::Vec2 point) {
    // A visible click grid takes precedence over a prop lying beneath it.
    if (itemSelectionDisabled || visibleGridHolds(clickSkillOpGrid, point)) return;
    eng::Node* stage = baseLayer ? baseLayer : this;
    const eng::Vec2 at = stage->convertToNodeSpace(point);
    // The first usable prop in list order under the point wins. If none is hit, the earlier
    // selection stays.
    for (GameItem* item : gameItems) {
        if (!item->checkIfIsValidForTagRequirement({"usable"}) || !item->checkIfPosIsWithinItem(at)) continue;
        if (GameItem* previous = liveSelectedGameItem(); previous && previous != item) dropSelectedGameItem();
        item->setHighLighted(true);
        selectedGameItem = item;
        return;
    }
}

// Returns the first match in list order without comparing distances. The point goes to the prop as
// it is, so it must already be in the coordinates the props use, unlike in
// selectAndHighlightGameItemIfPossible, which converts it.
GameItem* GameScene::getNearestItemTouchedWithTags(eng::Vec2 point, const std::vector<std::string>& tags) {
    for (GameItem* item : gameItems) {
        if (item->checkIfIsValidForTagRequirement(tags) && item->checkIfPosIsWithinItem(point)) return item;
    }
    return nullptr;
}

bool GameScene::checkIfCanUseCounterSkill() {
    return mainRolePlayer && mainRolePlayer->canAcceptManualCommand() &&
           !mainRolePlayer->getCounterSkillForTarget(mainRolePlayer->curTarget, -1).empty();
}

// A threat from an item is reason enough, even without a target. Otherwise the target must share
// the fighter's ground and stand closer than the reach worked out below.
bool GameScene::checkIfShouldUseBlockSkill(VavareraraRodida* fighter) {
    if (!fighter) return false;
    if (fighter->threatenedByItem) return true;
    VavareraraRodida* target = fighter->curTarget;
    if (!target) return false;
    if (!fighter->checkIfIsOnTheSameGroundWithRole(target)) return false;
    float reach = 350;
    SkillInfo* attack = target->curSkillInfo;
    if (attack && attack->type == SkillTypeAttack && !attack->isOfSubType("throwWeapon"))
        reach = std::max(350.0f, std::fabs(attack->range));
    return std::fabs(target->getPositionX() - fighter->getPositionX()) < reach;
}

void GameScene::touchBlockButton(eng::Ref*, int eventType) {
    if (!mainRolePlayer) return;
    // Event 0 raises the guard, 2 and 3 lower it; other values leave it as it is, so the guard
    // holds between them.
    if (eventType == 0) {
        setPressDef(true);
        mainRolePlayer->playDefenseBegin(0);
    } else if (eventType == 2 || eventType == 3) {
        setPressDef(false);
        mainRolePlayer->playDefenseEnd(true);
    }
}

// A swipe is looked up in the slide grid. A tap goes to the first of the three grids that holds
// the point, and failing that to the left or click grid by screen half: with a window 1000 wide,
// touchX 400 picks the left one. A missing grid gives (0, 0).
eng::Vec2 GameScene::getManualGridCell(eng::Vec2 worldPos, bool tap, float touchX) {
    SkillOpGridPanel* grid = slideSkillOpGrid;
    if (tap) {
        grid = nullptr;
        for (SkillOpGridPanel* candidate : {leftSkillOpGrid, clickSkillOpGrid, slideSkillOpGrid}) {
            if (candidate && candidate->checkIfWorldPosIsInPanel(worldPos)) {
                grid = candidate;
                break;
            }
        }
        if (!grid) grid = touchX < winSize.width / 2 ? leftSkillOpGrid : clickSkillOpGrid;
    }
    return grid ? grid->getGridPosWithWorldPos(worldPos) : eng::Vec2(0, 0);
}
