/*
 * Free functions from which a pick screen is put together: button set-up, background scaling, the
 * countdown and the way out. The countdown is split in two, a repeating action on the label that
 * only calls a tick, and a step function that changes the caller's own seconds. A screen leaves
 * either through its completion or through a new hub scene.
 */
#include "screens/PreBattleScreen.h"

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/MainScene.h"
#include "ui/BasicLayer.h"

namespace prebattle {

void finish(eng::Node* screen, Completion& completion) {
    if (!screen) return;
    eng::RefPtr<eng::Node> keep(screen);
    // The caller's completion is emptied before the run, so a second finish, even one made from
    // inside the completion, finds nothing to run. The explicit null is needed because a
    // moved-from function has no guaranteed state.
    Completion run = std::move(completion);
    completion = nullptr;
    if (run) run();
    screen->setVisible(false);
    screen->runAction(eng::RemoveSelf::create());
}

std::string bossAvatarPicture() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    PlayerInfo* player = manager->m_pPlayerInfo;
    const BattleLevelInfo* level = player ? player->curBattleLevelInfo : nullptr;
    if (!level || level->bossId.empty()) return "ver20ui/ready/avatar_sl_boss.png";
    const std::string avatar = jsonread::getString(manager->getConstRoleInfo(level->bossId), "roleAvatar");
    return "ver20ui/ready/avatar_" + avatar + "_boss.png";
}

std::string countdownText(int seconds) {
    // 75 seconds give "01:15".
    return eng::formatString("%02d:%02d", seconds / 60, seconds % 60);
}

bool countdownStep(int& secondsLeft) {
    const int shown = secondsLeft;
    --secondsLeft;
    // The test uses the value from before the decrement: 6 becomes 5 and sounds, and 1 becomes 0,
    // sounds and answers true. Starting from 30, the 30th call is the one that runs out.
    if (shown <= 6) SoundManager::sharedManager()->play(25);
    if (secondsLeft >= 1) return false;
    secondsLeft = 0;
    return true;
}

void coverScreen(eng::Node* background) {
    const float deviceHeight = GM::UI::getDeviceHeight();
    if (background && deviceHeight > 0) background->setScale(1536.0f / deviceHeight);
}

void keepAtRightEdge(eng::Node* closeButton) {
    if (!closeButton) return;
    // A device height of 1152 gives (1 - 0.75) * 1024 = 256 to the right, and 1536 gives no shift.
    // The shift is added to the current position, so it must be applied once per button.
    const float shift = (1.0f - GM::UI::getDeviceHeight() / 1536.0f) * 2048.0f * 0.5f;
    closeButton->setPositionX(closeButton->getPositionX() + shift);
}

void closeToHub() {
    eng::Scene* hub = MainScene::createScene(false);
    if (hub) eng::Director::getInstance()->replaceScene(eng::TransitionMoveInL::create(0.5f, hub));
}

void startCountdown(eng::ui::TextBMFont* label, int secondsLeft, std::function<void()> tick) {
    if (!label) return;
    label->setString(countdownText(secondsLeft));
    // The first tick comes after a full second. The repeat has no end of its own, and later texts
    // are left to the tick.
    label->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create(std::move(tick)))));
}

void setUpStartButton(BasicLayer* pick, eng::ui::Button* start, std::function<void(eng::Ref*)> onStart) {
    if (!pick || !start) return;
    start->addClickEventListener(std::move(onStart));
    // The layer is captured as a plain pointer, so it must outlive the button's touches.
    start->addTouchEventListener([pick](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        pick->touchBtnAnimation(sender, type);
    });
    start->setEnabled(false);
    if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(start->getChildByName("txt")))
        txt->setString(GM::Local::localString("开始"));
}

void setUpCloseButton(BasicLayer* pick, eng::ui::Button* close) {
    if (!pick || !close) return;
    keepAtRightEdge(close);
    close->addTouchEventListener([pick](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        pick->touchBtnAnimation(sender, type);
    });
    close->addClickEventListener([](eng::Ref*) { closeToHub(); });
}

}  // namespace prebattle
