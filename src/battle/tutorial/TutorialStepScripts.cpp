/*
 * Resolves a step id through one constant table to three plain functions that work on a shared
 * TutorialStepContext. A preparation moves the opponent into place, shows the step at once or does
 * nothing; a showing then puts up hints and sets what the battle waits for, and a withdrawal takes
 * hints down again. The functions keep nothing between phases themselves: what has to last is left
 * in the scene, the player record, the fighters or the step. Work that waits for a queued task is
 * wrapped in whileCurrent, because the player may have left the step before the task ends.
 */
#include "battle/tutorial/TutorialStepScripts.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "battle/BattleContext.h"
#include "battle/StreetGameScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "battle/tutorial/StreetTutorialDriver.h"
#include "data/BattleRoleInfo.h"
#include "data/SkillInfo.h"
#include "data/TutorialInfo.h"
#include "engine/base/Log.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/Local.h"

namespace {

using tutorialdriver::cancelFollow;
using tutorialdriver::queueCast;
using tutorialdriver::queueFollow;

constexpr const char* kDart = "item_throwingWeapon_0001";

// Runs the action only while the step it was queued for is still the current one, so a
// task that ends after the player left the step (or the tutorial) changes nothing.
std::function<void()> whileCurrent(PlayerInfo& p, std::function<void()> action) {
    // The record is kept by pointer and read again when the task ends, while index and id are
    // copied now. Both have to match, so a step with the same id at another place of the pack does
    // not pass for this one.
    PlayerInfo* record = &p;
    const int index = p.curTutorialIndex;
    const std::string id = p.curTutorialId;
    return [record, index, id, action = std::move(action)] {
        if (record->battleTutorialIsFinished() || record->curTutorialIndex != index ||
            record->curTutorialId != id)
            return;
        action();
    };
}

// The callback captures the scene and not the context, since the context holds values taken for
// one call and may be gone when the opponent's task ends.
std::function<void()> showLater(TutorialStepContext& c) {
    StreetGameScene* scene = &c.scene;
    return whileCurrent(c.player, [scene] { scene->showTutorialIfNeeded(); });
}

// A direction of 0 leaves tutorialOpDirection as the step before set it; the tap steps call expect
// with 0, 0 and so change the type alone.
void expect(PlayerInfo& p, int opType, int direction) {
    p.tutorialOpType = opType;
    if (direction != 0) p.tutorialOpDirection = direction;
}

// The step's hint text, or the fallback when it has none; shown as its segments when it has some.
void showBubble(TutorialStepContext& c, const std::string& fallback, eng::Vec2 pos, bool mirrored) {
    // The fallback takes the same way through localString as the step's own text. When the step
    // has rich text segments, mirrored has no effect.
    const std::string key = c.step.hintText.empty() ? fallback : c.step.hintText;
    const std::string text = GM::Local::localString(key);
    if (!c.step.richTextArray.empty())
        c.scene.showHintTextWithRichText(text, pos, c.step.richTextArray);
    else
        c.scene.showHintText(text, pos, mirrored, 1);
}

void pause(TutorialStepContext& c) {
    c.scene.pauseScene(true, false);
}

void nothing(TutorialStepContext&) {}

// ---- the common attack preparation ----

void followIntoRange(TutorialStepContext& c) {
    // An earlier follow is cancelled first, so that the opponent does not work off two follows in
    // a row. The step is shown when the new one ends, which means the opponent already stands at
    // the skill's distance when the hint appears.
    cancelFollow(c.opponent);
    queueFollow(c.opponent, c.hero, c.followDistance, showLater(c));
}

// ---- "moveRight" ----

void prepareMoveRight(TutorialStepContext& c) {
    // Nobody has to walk into place here, so the step is shown within this call, without a task or
    // a guard. Item selection stays off until prepareUseItemForAttack turns it on again.
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    c.scene.itemSelectionDisabled = true;
    c.scene.showTutorialIfNeeded();
}

// Only the AI is held and the scene keeps running, because the player has to be able to walk
// during this step.
void showMoveRight(TutorialStepContext& c) {
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    const float w = c.scene.winSize.width;
    // showComboAttack switches this check on again.
    if (c.hero) c.hero->comboOpCheck = false;
    c.scene.showPressHint(eng::Vec2(w - 450, 300), false);
    c.scene.showHintText(GM::Local::localString("按住屏幕移动"), eng::Vec2(w - 400, 400), true, 1);
    if (c.opponent) {
        // Maximum and current health are both set, so the opponent enters the following steps with
        // a full bar whatever it had before.
        c.opponent->setMaxHP(100);
        c.opponent->setCurHP(100);
    }
    expect(c.player, 3, 1);
}

void withdrawPress(TutorialStepContext& c) {
    c.scene.hidePressHint();
}

// ---- "slideToAttack" ----

void showSlideToAttack(TutorialStepContext& c) {
    // This stays set after the withdrawal; showComboAttack is the step that clears it.
    if (c.hero) c.hero->ignoreOpEnd = true;
    if (SkillOpGridPanel* grid = c.scene.slideSkillOpGrid) {
        grid->setVisible(true);
        // The panel is visible but its nodes are hidden, which leaves the free slide hint as the
        // thing to look at.
        grid->setAllGridNodesVisibility(false);
    }
    const eng::Size& win = c.scene.winSize;
    const eng::Vec2 start(0.6f * win.width, 0.5f * win.height - 100);
    // The hint is a fifth longer than the skill's reach less 20. With range 100 and rangeY 100 the
    // offset is (96, 120). For skill_0297 the height is derived from the width instead: 0.7 x 96
    // gives 67.2, and rangeY decides only whether it points up or down.
    eng::Vec2 offset((c.range - 20) * 1.2f, c.rangeY * 1.2f);
    if (c.step.skillId == "skill_0297") {
        const float down = 0.7f * std::fabs(offset.x);
        offset.y = c.rangeY * 1.2f < 0 ? -down : down;
    }
    c.scene.showSlideHint(start, start + offset, 0.7f, false, true, nullptr);
    showBubble(c, "滑动屏幕攻击", eng::Vec2(start.x - 450, 400), false);
    expect(c.player, 1, 1);
}

void withdrawSlideToAttack(TutorialStepContext& c) {
    if (SkillOpGridPanel* grid = c.scene.slideSkillOpGrid) {
        // The nodes are given back before the panel is hidden, or the next step that makes this
        // panel visible would show it empty.
        grid->setAllGridNodesVisibility(true);
        grid->setVisible(false);
        grid->hideSlideHint();
    }
    c.scene.hideSlideHint();
    c.bubbleDelay = 3;
}

// ---- "useBlock" ----

void prepareUseBlock(TutorialStepContext& c) {
    static const char* const attacks[] = {"skill_0232", "skill_0201", "skill_0268"};
    cancelFollow(c.opponent);
    // The distance comes from the first attack of the list and not from the step's skill, since
    // that attack is the one that has to reach the hero after the walk.
    queueFollow(c.opponent, c.hero, GM::GameManager::sharedManager()->getMaxAttackRange(attacks[0]),
                showLater(c));
    PlayerInfo* p = &c.player;
    for (const char* attack : attacks) {
        const bool last = attack == attacks[2];
        // The three casts queue up behind the follow, and only the third carries a callback. That
        // callback ends the operation and then the step, without asking whether the hero blocked,
        // so the tutorial goes on in either case.
        queueCast(c.opponent, attack,
                  last ? whileCurrent(*p,
                                      [p] {
                                          p->curTutorialOpFinished();
                                          p->curTutorialFinished();
                                      })
                       : std::function<void()>());
    }
}

void showUseBlock(TutorialStepContext& c) {
    if (VavareraraRodida* o = c.opponent) {
        // The share of health is taken before the maximum changes and then applied to the new
        // maximum of 10: 30 of 60 becomes 5 of 10. An old maximum of 0 would divide by zero, so it
        // counts as full health.
        const float oldMax = o->getMaxHP();
        const float fraction = oldMax > 0 ? o->curHP / oldMax : 1;
        o->setMaxHP(10);
        o->setCurHP(fraction * 10);
    }
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    c.scene.showPressHint(eng::Vec2(450, 300), true);
    expect(c.player, 3, 2);
    pause(c);
    c.scene.showHintText(GM::Local::localString("长按身后防守"), eng::Vec2(400, 400), false, 1);
}

void withdrawUseBlock(TutorialStepContext& c) {
    if (c.hero) c.hero->showReadySkillAnim();
    c.scene.hidePressHint();
    c.bubbleDelay = 0.5f;
}

// ---- "comboAttack" ----

void showComboAttack(TutorialStepContext& c) {
    if (c.hero) {
        // Both flags reverse what earlier steps set: moveRight switched comboOpCheck off, and the
        // slide and tap steps set ignoreOpEnd.
        c.hero->comboOpCheck = true;
        c.hero->ignoreOpEnd = false;
    }
    const eng::Size& win = c.scene.winSize;
    const eng::Vec2 start(0.6f * win.width, 0.5f * win.height);
    c.scene.showSlideHint(start, start + eng::Vec2((c.range - 20) * 1.2f, c.rangeY * 1.2f), 0.7f, false, true,
                          nullptr);
    // The step's own text comes when the combo window opens.
    c.scene.showHintText(GM::Local::localString("滑动屏幕发招"), eng::Vec2(start.x - 450, 400), false, 1);
    expect(c.player, 1, 1);
}

void withdrawClickHint(TutorialStepContext& c) {
    c.scene.hideClickHint();
}

// ---- "dodgeThrowingWeapon" ----

void handDart(VavareraraRodida* opponent) {
    // Called directly or at the end of a follow. Missing role info costs only the raised weapon
    // count; the dart is equipped all the same.
    if (!opponent) return;
    if (opponent->theRoleInfo) opponent->theRoleInfo->throwingWeaponNum += 1;
    opponent->equipOneWeapon(kDart);
}

void prepareDodgeThrowingWeapon(TutorialStepContext& c) {
    VavareraraRodida* o = c.opponent;
    SkillInfo* throwSkill = o ? o->getOneRandomSkillInfoWithSubType("throwWeapon", false, -1) : nullptr;
    // Without a throwing skill there would be nothing to dodge and the step could not end, so it
    // is passed over.
    if (!throwSkill) {
        tutorialdriver::passOver(c.player, "has an opponent without a throwing skill");
        return;
    }
    const std::string throwId = throwSkill->skillId;
    // With a throwing range of 600, reach is 500. At 400 apart skill_0031 is queued and the dart
    // is handed over at once, then equipped again after that cast. At 700 the dart is simply
    // handed over, and at 900 the opponent first follows to 500 and gets it there. Without a hero
    // apart is 0, which takes the near case.
    const float reach = throwSkill->range - 100;
    cancelFollow(o);
    const float apart = c.hero ? std::fabs(o->getPositionX() - c.hero->getPositionX()) : 0;
    if (apart < reach) queueCast(o, "skill_0031", whileCurrent(c.player, [o] { o->equipOneWeapon(kDart); }));
    if (apart <= reach + 300)
        handDart(o);
    else
        queueFollow(o, c.hero, reach, whileCurrent(c.player, [o] { handDart(o); }));
    // The throw is queued last so that it comes after the walk or the cast above. No task here
    // asks for the showing, so that has to be started from outside this table.
    queueCast(o, throwId, nullptr);
}

void showDodgeThrowingWeapon(TutorialStepContext& c) {
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    // The swipe runs 200 to the left from the hero and the text stands 200 to the right: for a
    // hero at x 500 the hint goes from 500 to 300 and the text is at 700.
    const eng::Vec2 p = c.heroWorld;
    c.scene.showSlideHint(p, eng::Vec2(p.x - 200, p.y), 1, false, true, nullptr);
    expect(c.player, 1, 2);
    pause(c);
    c.scene.showHintText(GM::Local::localString("后滑躲飞刀"), eng::Vec2(p.x + 200, p.y + 100), true, 1);
}

void withdrawSlideHint(TutorialStepContext& c) {
    c.scene.hideSlideHint();
}

// ---- "clickToAttack" ----

void showClickToAttack(TutorialStepContext& c) {
    if (c.hero) c.hero->ignoreOpEnd = true;
    if (SkillOpGridPanel* grid = c.scene.clickSkillOpGrid) {
        grid->setVisible(true);
        grid->showClickHintForSkillId(c.step.skillId, false);
        grid->setGridNodesVisibilityOfColAndRow(false, 2, -1);
        grid->setGridNodesVisibilityOfColAndRow(false, 3, -1);
    }
    expect(c.player, 0, 0);
    showBubble(c, "点击使用近距离攻击", eng::Vec2(0.4f * c.scene.winSize.width, 400), false);
}

// The hint goes but the panel stays visible, unlike the slide panel, which its withdrawals hide.
void withdrawTapGridHint(TutorialStepContext& c) {
    if (SkillOpGridPanel* grid = c.scene.clickSkillOpGrid) {
        grid->showClickHintForSkillId("", false);
        grid->hideClickHint();
    }
}

void withdrawClickToAttack(TutorialStepContext& c) {
    withdrawTapGridHint(c);
    // The tap grid stays in later battles.
    c.player.showSkillPanelForClick = true;
}

// ---- "useItemForAttack" ----

void prepareUseItemForAttack(TutorialStepContext& c) {
    // Takes back the lock that the moveRight step put on item selection.
    c.scene.itemSelectionDisabled = false;
    SkillInfo skill;
    skill.initWithSkillId(c.step.skillId);
    const std::vector<GameItem*> props =
        c.scene.getUsableItemForSkillNearRole(&skill, c.hero, false, 99999, 1, true);
    if (props.empty() || !c.opponent) {
        // Nothing to point at: waiting here would leave the battle blocked for good.
        tutorialdriver::passOver(c.player,
                                 "finds no usable prop right of the hero for \"" + c.step.skillId + "\"");
        return;
    }
    GameItem* prop = props.front();
    c.step.targetItem = prop;
    const eng::Vec2 q = prop->getPosInSceneBaseLayer();
    const float slack = c.step.skillId == "skill_0276" ? 50 : 100;
    VavareraraRodida* o = c.opponent;
    StreetGameScene* scene = &c.scene;
    // The opponent is sent to where the skill, started at the prop, still reaches it with some
    // slack. A prop at x 600, range 300, useItemStartRange 80 and slack 100 give x 720. The
    // position is in the base layer's coordinates, as the task needs, while the showing uses scene
    // coordinates for its hint.
    RoleTask* move =
        o->addOneSimpleMoveTask(eng::Vec2(q.x + skill.range - skill.useItemStartRange - slack, q.y));
    if (move)
        move->doneCallback = whileCurrent(c.player, [o, scene, index = c.player.curTutorialIndex] {
            // The step is shown when two things have come true: the opponent has arrived and the
            // hero is free. The arrival is stored as the step's index, so it counts for this step
            // alone, and the driver checks the hero.
            o->setReadyState();
            scene->tutorialPropStepInPlace = index;
            tutorialdriver::showPropStepOnceHeroIsFree(*scene);
        });
}

void showUseItemForAttack(TutorialStepContext& c) {
    expect(c.player, 0, 0);
    // The step does not hold its prop: one that has left the battle meanwhile is not used.
    if (c.step.targetItem && !c.scene.gameItems.contains(c.step.targetItem)) {
        eng::log("tutorial step \"useItemForAttack\": its prop has left the battle");
        c.step.targetItem = nullptr;
    }
    // With the prop gone the hint falls back to the middle of the screen, so the player still gets
    // something to tap and the step can go on. With a prop at (600, 200) the hint is at (590,
    // 400), or at (750, 250) for skill_0276.
    GameItem* prop = c.step.targetItem;
    const eng::Vec2 q = prop ? prop->getPosInScene() : eng::Vec2(0.5f * c.scene.winSize.width, 300);
    const eng::Vec2 hint =
        c.step.skillId == "skill_0276" ? eng::Vec2(q.x + 150, q.y + 50) : eng::Vec2(q.x - 10, q.y + 200);
    c.scene.showClickHint(hint, false);
    showBubble(c, "点击竹子发出招式", eng::Vec2(hint.x - 450, hint.y + 185), false);
    c.scene.pauseScene(true, true);
    if (prop) prop->showFlashEffect(0.3f);
}

void withdrawUseItemForAttack(TutorialStepContext& c) {
    c.scene.updateItemsWhilePaused = false;
    c.scene.hideClickHint();
    // The pointer is dropped with the step, since the prop may be destroyed any time after this.
    c.step.targetItem = nullptr;
}

// ---- "slidePanelHint" and "clickPanelHint" ----

SkillOpGridPanel* panelOf(TutorialStepContext& c) {
    return c.step.tutorialId == TutorialOpId::slidePanelHint ? c.scene.slideSkillOpGrid
                                                             : c.scene.clickSkillOpGrid;
}

// No operation is set here, so tutorialOpType keeps its former value. A panel step asks for
// nothing but a touch, and the base scene's hideTutorialIfNeeded finishes it on that touch.
void showPanelHint(TutorialStepContext& c) {
    pause(c);
    showBubble(c, "", eng::Vec2(0.4f * c.scene.winSize.width, 400), false);
    if (SkillOpGridPanel* grid = panelOf(c)) {
        grid->setVisible(true);
        grid->showFlashEffect();
    }
}

void withdrawPanelHint(TutorialStepContext& c) {
    if (SkillOpGridPanel* grid = panelOf(c)) grid->hideFlashEffect();
    c.bubbleDelay = 0.2f;
}

// ---- "longDistAttack" and "shortDistAttack" ----

void showLongDistAttack(TutorialStepContext& c) {
    // As in slideToAttack the flag is set for the hero's slide, but here the scene is paused and
    // the hint is drawn by the panel for the step's skill.
    if (c.hero) c.hero->ignoreOpEnd = true;
    pause(c);
    if (SkillOpGridPanel* grid = c.scene.slideSkillOpGrid) {
        grid->setVisible(true);
        grid->showSlideHintForSkillId(c.step.skillId, false);
    }
    expect(c.player, 1, 1);
    showBubble(c, "", eng::Vec2(0.4f * c.scene.winSize.width, 400), false);
}

void withdrawLongDistAttack(TutorialStepContext& c) {
    if (SkillOpGridPanel* grid = c.scene.slideSkillOpGrid) {
        grid->setVisible(false);
        grid->showSlideHintForSkillId("", false);
        grid->hideSlideHint();
    }
}

void showShortDistAttack(TutorialStepContext& c) {
    pause(c);
    if (SkillOpGridPanel* grid = c.scene.clickSkillOpGrid) {
        grid->setVisible(true);
        grid->showClickHintForSkillId(c.step.skillId, false);
    }
    expect(c.player, 0, 0);
    showBubble(c, "点击使用近距离攻击", eng::Vec2(0.4f * c.scene.winSize.width, 400), false);
}

void withdrawShortDistAttack(TutorialStepContext& c) {
    withdrawTapGridHint(c);
    // Ends a follow from the preparation that may still be queued, so the opponent does not go on
    // trailing the hero after the step.
    cancelFollow(c.opponent);
}

// Built on the first call and not at program start, so it does not depend on the order in which
// static objects of other source files are set up. Each row lists preparation, showing and
// withdrawal in that order, and a step with nothing to prepare uses nothing, so no pointer in a
// row is null.
const std::map<std::string, TutorialStepScript>& scripts() {
    static const std::map<std::string, TutorialStepScript> table = {
        {TutorialOpId::moveRight, {prepareMoveRight, showMoveRight, withdrawPress}},
        {TutorialOpId::slideToAttack, {followIntoRange, showSlideToAttack, withdrawSlideToAttack}},
        {TutorialOpId::useBlock, {prepareUseBlock, showUseBlock, withdrawUseBlock}},
        {TutorialOpId::comboAttack, {followIntoRange, showComboAttack, withdrawClickHint}},
        {TutorialOpId::dodgeThrowingWeapon,
         {prepareDodgeThrowingWeapon, showDodgeThrowingWeapon, withdrawSlideHint}},
        {TutorialOpId::clickToAttack, {followIntoRange, showClickToAttack, withdrawClickToAttack}},
        {TutorialOpId::useItemForAttack,
         {prepareUseItemForAttack, showUseItemForAttack, withdrawUseItemForAttack}},
        {TutorialOpId::slidePanelHint, {nothing, showPanelHint, withdrawPanelHint}},
        {TutorialOpId::clickPanelHint, {nothing, showPanelHint, withdrawPanelHint}},
        {TutorialOpId::longDistAttack, {followIntoRange, showLongDistAttack, withdrawLongDistAttack}},
        {TutorialOpId::shortDistAttack, {followIntoRange, showShortDistAttack, withdrawShortDistAttack}},
    };
    return table;
}

}  // namespace

// The result points into the table, which lives as long as the program: the caller may keep it and
// must not free it, but has to test it for null.
const TutorialStepScript* tutorialStepScript(const std::string& stepId) {
    const auto& table = scripts();
    const auto it = table.find(stepId);
    return it == table.end() ? nullptr : &it->second;
}
