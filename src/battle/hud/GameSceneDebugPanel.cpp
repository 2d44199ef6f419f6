// The developer panel every battle carries, hidden behind the display's hidden "debug"
// button: test mode, instant win or loss, stepping through the hero's attack skills, game
// speed, extra soldiers, switches for the computer fighters' AI and the control mode, and
// the skill precision of the hero's target. It also makes the practice operation hint.
#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "battle/hud/HudWidgets.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/Local.h"
#include "gm/OC.h"

using battlecontext::currentLevel;
using battlecontext::player;
using hudwidgets::child;

namespace {

// The listeners pass the touch type on as a plain int. Comparing it with this makes a tap act
// once, when it ends, and not also on its other touch events.
constexpr int Ended = static_cast<int>(eng::ui::Widget::TouchEventType::ENDED);
constexpr int PracticeHintZOrder = 121;
// The ceiling for both ways of setting the speed. The four panel buttons stay below it, so it
// matters for speeds handed to onItemLabel.
constexpr float MaxGameSpeed = 3;
constexpr float TestRoleHp = 10;

GM::GameManager* manager() {
    return GM::GameManager::sharedManager();
}

// A null node or one of another type fails the cast and is skipped, so callers can pass label
// fields without checking that the layout had them.
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::TextWidget*>(node)) label->setString(text);
}

void setTextColour(eng::Node* node, const eng::Color3B& colour) {
    if (auto* text = dynamic_cast<eng::ui::Text*>(node)) text->setTextColor(eng::Color4B(colour, 255));
}

// The title names what the next tap will do, not the present state, so it must be set after
// m_bTestMode has changed.
void setTestModeTitle(eng::Node* button) {
    if (auto* b = dynamic_cast<eng::ui::Button*>(button))
        b->setTitleText(GM::Local::localString(manager()->m_bTestMode ? "关闭测试模式" : "开启测试模式"));
}

// The mode is global. Anything other than manual turns into manual, so two flips from auto lead
// back to auto.
void flipControlMode() {
    GM::AtkMode = GM::AtkMode == GM::HandleModeManual ? GM::HandleModeAuto : GM::HandleModeManual;
}

}  // namespace

// Wires the buttons by name; a button the layout lacks is left out and the rest still work. The
// practice hint and the reset of the debug flag come after that block and happen even when the
// panel could not be loaded.
void GameScene::addTestUI() {
    eng::Node* layout = eng::ui::LayoutLoader::createNode(kDebugPanelLayout);
    if (layout && battleUIRoot) battleUIRoot->addChild(layout);
    debugView = child(layout, "debugView");
    if (debugView) {
        candidateSkillLabel = child(debugView, "candidateSkillLabel");
        setTextColour(candidateSkillLabel, eng::Color3B(255, 255, 0));
        // The handler is a pointer to a member function, copied into the listener and called on
        // this scene. The widget is returned so that the caller can go on with it, and is null
        // when the name is missing or is not a widget.
        auto handle = [this](const std::string& name, auto handler) {
            auto* button = dynamic_cast<eng::ui::Widget*>(child(debugView, name));
            if (!button) return button;
            button->addTouchEventListener(
                [this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    (this->*handler)(sender, static_cast<int>(type));
                });
            return button;
        };
        setTestModeTitle(handle("testModeBtn", &GameScene::testModeBtnCallbak));
        // The layout needs no lose button: it is made from the win button and set 200 to its
        // right, so a win button at x 100 puts it at x 300.
        if (eng::ui::Widget* win = handle("winBtn", &GameScene::winBtnCallbak)) {
            eng::ui::Widget* lose = win->clone();
            lose->setName("loseBtn");
            lose->setPosition(win->getPosition() + eng::Vec2(200, 0));
            if (auto* button = dynamic_cast<eng::ui::Button*>(lose))
                button->setTitleText(GM::Local::localString("失败"));
            // The win button already has its touch listener when it is cloned. Clearing the
            // clone's makes sure that a tap on it can only lose the battle.
            lose->addTouchEventListener(nullptr);
            lose->addClickEventListener([this](eng::Ref*) { battleLose(); });
            debugView->addChild(lose);
        }
        handle("nextSkillBtn", &GameScene::nextSkillBtnCallbak);
        handle("resetSkillBtn", &GameScene::resetSkillBtnCallbak);
        handle("addRoleBtn", &GameScene::addRoleBtnCallbak);
        handle("roleAISwitchBtn", &GameScene::roleAISwitchBtnCallbak);
        handle("weaponSwitchBtn", &GameScene::weaponSwitchBtnCallbak);
        const float speeds[4] = {0.1f, 0.5f, 1.0f, 1.5f};
        // The names count from 1 and the array from 0: speedBtn1 gives 0.1 and speedBtn4 gives
        // 1.5. These buttons cannot go through handle, because their callback takes the speed as a
        // third argument.
        for (int i = 0; i < 4; ++i) {
            auto* button =
                dynamic_cast<eng::ui::Widget*>(child(debugView, "speedBtn" + std::to_string(i + 1)));
            if (!button) continue;
            const float speed = speeds[i];
            button->addTouchEventListener(
                [this, speed](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    gameSpeedBtnCallbak(sender, static_cast<int>(type), speed);
                });
        }
        for (const bool up : {true, false}) {
            auto* button = dynamic_cast<eng::ui::Widget*>(
                child(debugView, up ? "addSkillPrecisionBtn" : "subSkillPrecisionBtn"));
            if (!button) continue;
            button->addTouchEventListener([this, up](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                changeSkillPrecisionBtnCallbak(sender, static_cast<int>(type), up);
            });
        }
        speedLabel = child(debugView, "speedLabel");
        curTestSkillLabel = child(debugView, "curTestSkillLabel");
        curSoldierSkillPrecisionLabel = child(debugView, "curSoldierSkillPrecisionLabel");
    }
    practiceOpHintNode = addOneOpHintWithOpInfo(OpInfoStruct::freshRecordCommand(), PracticeHintZOrder, true);
    if (opHintNode) opHintNode->setVisible(false);
    // The panel starts hidden and the player's debug flag starts false. The two must agree, since
    // debugBtnCallbak flips the panel and copies the result to the flag.
    if (debugView) debugView->setVisible(false);
    if (PlayerInfo* p = player()) p->isDebugMode = false;
    if (mainRolePlayer) {
        updateCurSkillLabel();
        updateCurSkillPrecisionLabel();
    }
}

// The panel's own visibility is the state that is toggled; the player's flag and the skill grids
// are then set to match it.
void GameScene::debugBtnCallbak(eng::Ref*, int event) {
    if (event != Ended || !debugView) return;
    const bool open = !debugView->isVisible();
    debugView->setVisible(open);
    if (PlayerInfo* p = player()) p->isDebugMode = open;
    setSkillGridsVisible(open);
}

void GameScene::testModeBtnCallbak(eng::Ref* sender, int event) {
    if (event != Ended) return;
    // The flag changes first because the title below is worked out from its new value.
    manager()->m_bTestMode = !manager()->m_bTestMode;
    updateCurSkillLabel();
    setTestModeTitle(dynamic_cast<eng::Node*>(sender));
}

void GameScene::winBtnCallbak(eng::Ref*, int event) {
    if (event == Ended) battleWin();
}

void GameScene::nextSkillBtnCallbak(eng::Ref*, int event) {
    if (event != Ended || !mainRolePlayer) return;
    const int count = static_cast<int>(mainRolePlayer->attackSkillIds.size());
    // A reference, so the step below changes the hero's own index and not a copy.
    int& index = mainRolePlayer->testSkillIndex;
    // With three skills the index runs 0, 1, 2, 0. With no skills, or an index past the end, the
    // test also holds and gives 0.
    index = index + 1 >= count ? 0 : index + 1;
    if (PlayerInfo* p = player()) {
        p->lastTestSkillIndex = index;
        p->saveJsonData();
    }
    updateCurSkillLabel();
}

void GameScene::resetSkillBtnCallbak(eng::Ref*, int event) {
    if (event != Ended) return;
    // A missing hero does not end the reset here, unlike in nextSkillBtnCallbak: the stored index
    // still goes back to 0 and is saved.
    if (mainRolePlayer) mainRolePlayer->testSkillIndex = 0;
    if (PlayerInfo* p = player()) {
        p->lastTestSkillIndex = 0;
        p->saveJsonData();
    }
    updateCurSkillLabel();
}

void GameScene::gameSpeedBtnCallbak(eng::Ref*, int event, float speed) {
    if (event != Ended) return;
    // The capped speed is kept in baseTimeScale and handed to the scheduler, so the field, the
    // scheduler and the label agree.
    baseTimeScale = std::min(speed, MaxGameSpeed);
    eng::Director::getInstance()->getScheduler()->setTimeScale(baseTimeScale);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(baseTimeScale));
    setText(speedLabel, text);
}

void GameScene::addRoleBtnCallbak(eng::Ref*, int event) {
    if (event != Ended || !mainRolePlayer) return;
    VavareraraRodida* soldier =
        VavareraraRodida::createRoleWithConfig(this, true, "", "role_soldier_0001", 1, 2, false, false);
    if (!soldier) return;
    soldier->curHP = TestRoleHp;
    // Soldiers land on alternate sides of the hero. With the hero at 500 and the flag true, the
    // first stands at 600 and the next at 400.
    const float x = mainRolePlayer->getPositionX() + (nextTestRoleOnRight ? 100.0f : -100.0f);
    nextTestRoleOnRight = !nextTestRoleOnRight;
    // The soldier comes from outside the level's own supply here, so the count of enemies on the
    // field is raised by hand, once for each soldier made. A failed creation has returned before
    // this.
    if (BattleLevelInfo* level = currentLevel()) ++level->enemiesOnFieldNum;
    // The last argument is true when the soldier stands to the left of the hero, as at 400 against
    // 500.
    addOnePlayer(soldier, eng::Vec2(x, GM::RolesPosY), x < mainRolePlayer->getPositionX());
}

void GameScene::roleAISwitchBtnCallbak(eng::Ref*, int event) {
    if (event == Ended) manager()->m_bRoleAIPaused = !manager()->m_bRoleAIPaused;
}

void GameScene::weaponSwitchBtnCallbak(eng::Ref*, int event) {
    if (event != Ended) return;
    // The flip comes first: the button is refreshed after it and the player's record stores the
    // new mode.
    flipControlMode();
    updateControlModeBtn();
    if (PlayerInfo* p = player()) {
        p->recentAtkMode = GM::AtkMode;
        p->saveJsonData();
    }
}

void GameScene::changeSkillPrecisionBtnCallbak(eng::Ref*, int event, bool up) {
    if (event != Ended || !mainRolePlayer || !mainRolePlayer->curTarget) return;
    // The precision belongs to the fighter the hero is aiming at now, so a change stays with that
    // fighter when the hero turns to another.
    float& precision = mainRolePlayer->curTarget->skillPrecision;
    // Steps of 0.1 held within 0 and 1: from 0.95 up gives 1, and from 0.05 down gives 0.
    precision = up ? std::min(1.0f, precision + 0.1f) : std::max(0.0f, precision - 0.1f);
    updateCurSkillPrecisionLabel();
}

void GameScene::updateCurSkillLabel() {
    if (!mainRolePlayer) return;
    const std::vector<std::string>& ids = mainRolePlayer->attackSkillIds;
    const int index = mainRolePlayer->testSkillIndex;
    // A hero without attack skills, or an index from an older save, shows no skill.
    const std::string id = index >= 0 && static_cast<std::size_t>(index) < ids.size()
                               ? ids[static_cast<std::size_t>(index)]
                               : "";
    setTextColour(curTestSkillLabel, eng::Color3B(255, 0, 0));
    // The name is looked up only for a real id; without one the label is left with just the line
    // break.
    setText(curTestSkillLabel, id + "\n" + (id.empty() ? std::string() : GM::OC::chName(id)));
    BattleLevelInfo* level = currentLevel();
    // In practice the operation hint follows the chosen skill, so each caller that changes the
    // index refreshes the hint through this method too.
    if (level && level->battleMode == "practice") updatePracticeSkillOpHintSprite();
}

void GameScene::updateCurSkillPrecisionLabel() {
    PlayerInfo* p = player();
    if (!p) return;
    // The fixed words and four 32-bit numbers come to about 80 characters, so the text fits with
    // room to spare.
    char text[160];
    std::snprintf(text, sizeof text, "curTrainingSkill Index:%d/%d times:%d loop:%d", p->curTrainSkillIndex,
                  p->trainSkillCount, p->trainSkillTimes, p->trainSkillLoopTime);
    setText(curSoldierSkillPrecisionLabel, text);
}

void GameScene::addTestGameItem(float x, const std::string& itemId) {
    Json::Value record = manager()->getGameItemConstInfo(itemId);
    GameItem* item = addGameItemWithJsonData(record);
    // Raised by half its height, so an item anchored at its centre rests on the ground: with the
    // ground at 100 and a height of 40, y is 120.
    if (item) item->setPosition(x, GM::defaultGroundY + item->getContentSize().height / 2);
}

// Sets the same speed and label as gameSpeedBtnCallbak, but acts on every call without looking at
// a touch type, and shows two decimals.
void GameScene::onItemLabel(eng::Ref*, float speed) {
    baseTimeScale = std::min(speed, MaxGameSpeed);
    eng::Director::getInstance()->getScheduler()->setTimeScale(baseTimeScale);
    char text[48];
    std::snprintf(text, sizeof text, "time scale:%.2f", static_cast<double>(baseTimeScale));
    setText(speedLabel, text);
}
