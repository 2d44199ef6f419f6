// The buttons of the battle screen beside the touch field: control mode, summon a fellow,
// throw a weapon, the practice example, the three tap buttons, and the pause button with
// its view (resume, restart, leave); in the grid tutorial an exit-tutorial button instead.
#include <cstdio>

#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "data/GameItemInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/InactiveFacades.h"
#include "gm/UI.h"
#include "ui/UIButtonAction.h"

// Finds the battle buttons by name under the HUD root and ties each to a handler of the scene,
// which in most cases acts only on event 2, the end of a touch. The stock of fellows and throwing
// weapons lives in the player info: a handler lowers it, then calls the matching update method to
// redraw count and visibility. The pause handler builds its view through this static maker, and
// the view reports the chosen button's name back to pauseViewHandler. installBattleButtons has to
// run first, since the update methods do nothing while their button pointers are null.
GameScene::PauseViewMaker GameScene::pauseViewMaker;

namespace {

using battlecontext::currentLevel;
using battlecontext::player;

constexpr int kPauseViewZOrder = 250;

// Turns the touch type into the plain number the handlers compare with. Anything other than the
// three named types becomes 3, which no handler here asks for.
int eventNumber(eng::ui::Widget::TouchEventType type) {
    switch (type) {
        case eng::ui::Widget::TouchEventType::BEGAN:
            return 0;
        case eng::ui::Widget::TouchEventType::MOVED:
            return 1;
        case eng::ui::Widget::TouchEventType::ENDED:
            return 2;
        default:
            return 3;
    }
}

// Depth-first search that tests the root itself before its children, so with duplicate names the
// first one in child order wins. A null root gives null, which lets callers pass on the result of
// an earlier search.
eng::Node* findNode(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNode(child, name)) return found;
    return nullptr;
}

// A null node, or one that is not a widget, is passed over, so a layout may lack a button without
// harm. The handlers given here hold the scene as a raw pointer, so the scene must outlive the
// listeners.
void onTouch(eng::Node* node, std::function<void(eng::Ref*, int)> handler) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(node);
    if (!widget) return;
    widget->addTouchEventListener([handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        handler(sender, eventNumber(type));
    });
}

// Looks for the label among the button's direct children only, and leaves the button as it is when
// there is none. Sixteen characters hold any 32-bit int: the longest, -2147483648, takes 11 plus
// the terminator.
void showCount(eng::Node* button, int count) {
    auto* label =
        dynamic_cast<eng::ui::TextWidget*>(button ? button->getChildByName("amountLabel") : nullptr);
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    label->setString(text);
}

bool practiceBattle() {
    BattleLevelInfo* level = currentLevel();
    return level && level->battleMode == "practice";
}

// Equal red, green and blue darken the node without shifting its hue: 255 leaves the picture as
// drawn, 170 shows it at two thirds of its brightness.
void tint(eng::Node* node, std::uint8_t level) {
    if (node) node->setColor(eng::Color3B(level, level, level));
}

// The completion is handed over only when an ad exists and is dropped otherwise. Work that must
// happen either way belongs after the call, as pauseViewHandler does with its scene change.
void showFullscreenAdIfAny(std::function<void()> completion) {
    if (GM::Admob::hasFullscreenAd()) GM::Admob::showFullscreenAd(std::move(completion));
}

}  // namespace

void GameScene::installBattleButtons(eng::Node* hudRoot) {
    if (!hudRoot) return;
    controlModeButton = findNode(hudRoot, "controlModeBtn");
    summonFellowButton = findNode(hudRoot, "summonFellowBtn");
    practiceEgButton = findNode(hudRoot, "showPracticeEgBtn");
    // A throw or pause button that is already set is kept; only a missing one is searched for.
    if (!throwWeaponButton) throwWeaponButton = findNode(hudRoot, "throwWeaponBtn");
    if (!PauseBtn) PauseBtn = findNode(hudRoot, "pauseBtn");
    onTouch(PauseBtn, [this](eng::Ref* sender, int type) { pauseBtnCallbak(sender, type); });
    onTouch(controlModeButton, [this](eng::Ref* sender, int type) { controlModeBtnCallbak(sender, type); });
    onTouch(summonFellowButton, [this](eng::Ref* sender, int type) { summonFellowBtnCallbak(sender, type); });
    onTouch(throwWeaponButton, [this](eng::Ref* sender, int type) { throwWeaponBtnCallbak(sender, type); });
    // Outside practice battles the example button gets neither a listener nor its picture.
    if (practiceBattle()) {
        onTouch(practiceEgButton,
                [this](eng::Ref* sender, int type) { showPracticeEgBtnCallbak(sender, type); });
        if (auto* button = dynamic_cast<eng::ui::Button*>(practiceEgButton))
            button->loadTextures("showPracticeEgBtn.png", "showPracticeEgBtn.png", "");
    }
    // The three tap buttons, clickBtn1 to clickBtn3, are searched for inside clickHitView only and
    // share one handler, which tells them apart by tag.
    if (eng::Node* clickView = findNode(hudRoot, "clickHitView"))
        for (int i = 1; i <= 3; ++i)
            onTouch(findNode(clickView, "clickBtn" + std::to_string(i)),
                    [this](eng::Ref* sender, int type) { clickHitBtnCallbak(sender, type); });
    if (auto* exit = dynamic_cast<eng::ui::Widget*>(findNode(hudRoot, "exitTutorialBtn")))
        exit->addClickEventListener([this](eng::Ref* sender) { exitTutorialBtnCallbak(sender); });
    // Runs last because the update methods need the pointers found above; it brings pictures,
    // counts and visibility in line with the player's state.
    updateControlModeBtn();
    updateSummonFellowBtn();
    updateThrowWeaponBtn();
}

void GameScene::controlModeBtnCallbak(eng::Ref*, int eventType) {
    if (eventType != 2) return;
    // Manual turns to auto, and any other value turns to manual. The picture follows even without
    // a player; only remembering the choice needs one.
    GM::AtkMode = GM::AtkMode == GM::HandleModeManual ? GM::HandleModeAuto : GM::HandleModeManual;
    updateControlModeBtn();
    if (PlayerInfo* p = player()) {
        p->recentAtkMode = GM::AtkMode;
        p->saveJsonData();
    }
}

void GameScene::updateControlModeBtn() {
    if (!controlModeButton) return;
    PlayerInfo* p = player();
    // This only ever shows the button. Until the tutorial is finished and the feature is unlocked,
    // its visibility stays as the layout or other code set it.
    if (p && p->battleTutorialIsFinished() && p->getFeatureUnlockValue("autoBattleMode") > 0)
        controlModeButton->setVisible(true);
    if (auto* button = dynamic_cast<eng::ui::Button*>(controlModeButton)) {
        const char* picture = GM::AtkMode != GM::HandleModeAuto ? "manualModeBtn.png" : "autoModeBtn.png";
        button->loadTextures(picture, picture, "");
        button->ignoreContentAdaptWithSize(true);
    }
}

void GameScene::summonFellowBtnCallbak(eng::Ref*, int eventType) {
    PlayerInfo* p = player();
    // A hidden button is not pressed; a scripted press past the last fellow brings none.
    if (eventType != 2 || !p || p->curBattleFellowNum <= 0) return;
    // The stock goes down before the fellow is added, and the button is redrawn after both. With
    // one fellow left, the press brings it in, the count becomes 0 and the button disappears.
    --p->curBattleFellowNum;
    addOneFellowForMainRole(true, true);
    updateSummonFellowBtn();
    // The first summon retires the hint, and saving at once keeps that flag for later sessions.
    if (!p->hasShownSummonFellowHint) {
        p->hasShownSummonFellowHint = true;
        hideUseSummonFellowHint();
        p->saveJsonData();
    }
}

void GameScene::updateSummonFellowBtn() {
    if (!summonFellowButton) return;
    PlayerInfo* p = player();
    BattleLevelInfo* level = currentLevel();
    const int left = p ? p->curBattleFellowNum : 0;
    // Three things hide the button: an empty stock, a special level and a practice battle. The
    // count is written only while the button is shown.
    const bool shown = left > 0 && !(level && level->isSpecial) && !practiceBattle();
    summonFellowButton->setVisible(shown);
    if (shown) showCount(summonFellowButton, left);
}

void GameScene::throwWeaponBtnCallbak(eng::Ref*, int eventType) {
    PlayerInfo* p = player();
    VavareraraRodida* hero = mainRolePlayer;
    if (eventType != 2 || !p || !hero || battleOver || !hero->canAcceptManualCommand()) return;
    // Only an empty hand costs stock. With 2 weapons left, a press equips one and leaves 1; a
    // press while an item is still in hand uses that item and the count stays at 1.
    if (!hero->itemInHand) {
        if (p->curBattleThrowingWeaponNum <= 0) return;
        GameItemInfo* weapon = p->getOneUsinWeaponItemInfoOfType("throwingWeapon");
        hero->equipOneWeapon(weapon ? weapon->id : std::string());
        --p->curBattleThrowingWeaponNum;
    }
    // The skill is chosen first and then performed, so these two calls must keep their order.
    hero->getRandomSkill(0);
    hero->doNextSkillIfPossible(0);
    updateThrowWeaponBtn();
    if (!p->hasShownThrowWeaponHint) {
        p->hasShownThrowWeaponHint = true;
        hideUseThrowingWeaponHint();
        p->saveJsonData();
    }
}

void GameScene::updateThrowWeaponBtn() {
    if (!throwWeaponButton) return;
    PlayerInfo* p = player();
    const int left = p ? p->curBattleThrowingWeaponNum : 0;
    // Unlike the fellow button, this one stays available on special levels.
    const bool shown = left > 0 && !practiceBattle();
    throwWeaponButton->setVisible(shown);
    if (shown) showCount(throwWeaponButton, left);
}

void GameScene::showPracticeEgBtnCallbak(eng::Ref*, int eventType) {
    VavareraraRodida* hero = mainRolePlayer;
    // Does nothing unless the hero has a current practice skill, because its id is read on the
    // next line.
    if (eventType != 2 || !hero || !hero->curPracticeSkill) return;
    hero->prepareToUseSkill(hero->curPracticeSkill->skillId, hero->curTarget, false);
}

void GameScene::clickHitBtnCallbak(eng::Ref* sender, int eventType) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    // The pulse stands before the event check, so it answers the press as well as the release:
    // down to 0.8 and back to full size in 0.2 seconds.
    if (button)
        button->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.8f), eng::ScaleTo::create(0.1f, 1.0f)));
    if (eventType != 2) return;
    // The tag is stored even if the hero cannot take a command just then, and before the skill is
    // picked. A sender that is not a node counts as 0.
    if (PlayerInfo* p = player()) p->tappedHitButton = button ? button->getTag() : 0;
    if (mainRolePlayer && mainRolePlayer->canAcceptManualCommand()) mainRolePlayer->getRandomSkill(0);
}

void GameScene::pauseBtnCallbak(eng::Ref* sender, int eventType) {
    PlayerInfo* p = player();
    // During an unfinished battle tutorial only tutorialPack5 lets the player pause; in other
    // packs the button gives not even a sound.
    if (p && !p->battleTutorialIsFinished() && p->curTutorialPackId != "tutorialPack5") return;
    // The press gives only sound and animation; the pause itself waits for the release.
    if (eventType == 0) {
        SoundManager::sharedManager()->play(0);
        if (auto* button = dynamic_cast<eng::Node*>(sender))
            button->runAction(UIButtonAction::createBtnClick(1));
        return;
    }
    // The lookup by name keeps a second view from being stacked on an open one, so it depends on
    // the name set below.
    if (eventType != 2 || battleOver || m_bLeavingBattle || getChildByName("pauseView")) return;
    eng::Node* view = pauseViewMaker
                          ? pauseViewMaker([this](const std::string& name) { pauseViewHandler(name); })
                          : nullptr;
    if (!view) {
        // Without its view a pause could never be left: the battle goes on.
        eng::log("the pause view cannot be built; the battle is not paused");
        return;
    }
    // Falls back to the window size when the scene has no width of its own, so the view is still
    // centred.
    const eng::Size size = getContentSize().width > 0 ? getContentSize() : winSize;
    view->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    view->setPosition(size.width / 2, size.height / 2);
    // The view has its natural size at a device height of 1536 and scales in proportion to it.
    view->setScale(GM::UI::getDeviceHeight() / 1536);
    view->setName("pauseView");
    addChild(view, kPauseViewZOrder);

    // Comes after the view is attached, so the battle stops only once there is a way to resume it.
    pauseScene(false, false);
    if (GM::SRE::getIsRecording()) GM::SRE::pauseRecord();
    // Slow motion is ended first and the time scale set to 1 afterwards, so normal speed is what
    // remains whatever the ending does. The scheduler belongs to the shared director and is not
    // bound to this scene.
    endSlowMotion();
    baseTimeScale = 1;
    eng::Director::getInstance()->getScheduler()->setTimeScale(1);
}

// Receives the name of the pressed button from the pause view; names other than the three below
// are ignored. Restart and exit drop a running recording, while resume continues it.
void GameScene::pauseViewHandler(const std::string& buttonName) {
    PlayerInfo* p = player();
    if (buttonName == "resume") {
        resumeScene(false);
        if (GM::SRE::getIsRecording()) GM::SRE::resumeRecord();
    } else if (buttonName == "new") {
        GM::SRE::cancelRecording();
        // From here on pauseBtnCallbak refuses to open another pause view while the scene is being
        // replaced.
        m_bLeavingBattle = true;
        logModeEvent();
        showFullscreenAdIfAny([] {});
        if (!p) return;
        // The player's battle state is reset before the new scene is built from it. If no scene
        // results, the player goes to the main screen and is not left in the old battle.
        p->restartBattle();
        if (eng::Scene* again = p->getSceneWithBattleLevelInfo(nullptr))
            eng::Director::getInstance()->replaceScene(again);
        else
            exitToMainScene();
    } else if (buttonName == "exit") {
        GM::SRE::cancelRecording();
        m_bLeavingBattle = true;
        logModeEvent();
        showFullscreenAdIfAny([] {});
        exitToMainScene();
    }
}

void GameScene::exitTutorialBtnCallbak(eng::Ref*) {
    // Leaving the grid pack ends the tutorial as its closing show would: the level is done and saved.
    PlayerInfo* p = player();
    if (p) p->allBattleTutorialFinished();
    // The manager is shared and outlives this scene, so a pause of the fighters' AI left on by the
    // tutorial would carry over into later battles.
    if (GM::GameManager* gm = GM::GameManager::sharedManager()) gm->m_bRoleAIPaused = false;
    if (p) p->curTutorialPackId.clear();
    exitToMainScene();
}

// Restores full brightness to the throw and pause buttons. Like its counterpart below, it changes
// colour only; whether a press counts is decided by the checks in each handler.
void GameScene::enableBattleButtons() {
    tint(throwWeaponButton, 255);
    tint(PauseBtn, 255);
}

void GameScene::disableBattleButtons() {
    tint(throwWeaponButton, 170);
    tint(PauseBtn, 170);
}
