/*
 * Offers a way on after a lost battle: one continue paid by ad or gold, or the buttons that leave.
 * initCSB() binds the buttons and, when the player qualifies, offerContinue() hides the ways out
 * and starts a countdown kept in a label. Its end, or a layout without the continue button, brings
 * the ways out back through showWaysOut(). show() attaches the view and, after its pop-in, may
 * start the upgrade guide. Clicks meet in btnClickAction(), which continues the battle or replaces
 * the scene. Ad and guide callbacks hold a bare pointer, so they look it up in liveViews() before
 * touching the view.
 */
#include "screens/BattleLoseView.h"

#include <json/json.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "audio/SoundManager.h"
#include "battle/GameScene.h"
#include "battle/OverScene.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/GuideViewLayer.h"
#include "screens/ResultTitle.h"
#include "ui/LayoutChild.h"

namespace {


// Gives null for a null parent, a missing child or a child that is not a bitmap font label, so
// callers need just one test.
eng::ui::TextBMFont* label(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::TextBMFont*>(layoutChild(parent, name, BattleLoseView::kLayoutFile))
                  : nullptr;
}

// The flag may be stored as a boolean or as a number: true and 2 count as seen, 0 does not. A
// missing flag or one of another type, such as a string, counts as not seen. The player must not
// be null.
bool upgradeGuideSeen(PlayerInfo* player) {
    const Json::Value& flag = player->getRecordData()["RD303"];
    if (flag.isBool()) return flag.asBool();
    return flag.isNumeric() && flag.asDouble() != 0;
}

// The countdown label as a number; text that is not a number counts as run out.
int readCount(const std::string& text) {
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An end pointer still at the start means no digits were read. "9" gives 9 and "7s" gives 7,
    // while "x" and an empty text give 0.
    if (end == text.c_str() || errno != 0) return 0;
    return static_cast<int>(value);
}

}  // namespace

// Holds the address of each view between its constructor and destructor. A late callback compares
// its captured pointer with these addresses, which needs no access to an object that may be gone.
// Being a local static, the set exists before the first view enters itself.
std::set<const BattleLoseView*>& BattleLoseView::liveViews() {
    static std::set<const BattleLoseView*> views;
    return views;
}

BattleLoseView::BattleLoseView() {
    liveViews().insert(this);
}
BattleLoseView::~BattleLoseView() {
    liveViews().erase(this);
}

// The view comes back autoreleased, so a caller that wants to keep it must attach or retain it
// soon. A failed one was never given to the pool and is deleted here; its destructor also takes it
// out of liveViews().
BattleLoseView* BattleLoseView::create() {
    auto* view = new BattleLoseView();
    if (view->initCSB()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// Fails only when the base layer does. A layout that cannot be loaded leaves contentNode_ and the
// button pointers null but still yields a view, which is why the later methods test these
// pointers.
bool BattleLoseView::initCSB() {
    if (!BasicLayer::init()) return false;
    addFrameVeil(150);
    contentNode_ = addCentredLayout(kLayoutFile);
    if (contentNode_) {
        for (eng::Node* child : contentNode_->getChildren()) {
            if (child->getName() == "title") initTitle(child);
            if (child->getName() == "bg") initContent(child);
        }
    }
    ignoreTouch();
    addLevelUPObserver();
    return true;
}

// The word starts dark grey at 50 per channel and brightens to white in 0.4 s. The tint is not run
// here but handed to resulttitle::play(), together with the test that picks two of the clouds by
// name. Without the word, play() gets a null word and a null entrance.
void BattleLoseView::initTitle(eng::Node* title) {
    if (!title) return;
    eng::Node* word = layoutChild(title, "lose", BattleLoseView::kLayoutFile);
    eng::FiniteTimeAction* entrance = nullptr;
    if (word) {
        word->setLocalZOrder(1);
        word->setColor(eng::Color3B(50, 50, 50));
        entrance = eng::TintTo::create(0.4f, 255, 255, 255);
    }
    resulttitle::play(title, word, entrance, 200.0f,
                      [](const std::string& name) { return name == "cloud4" || name == "cloud2"; });
}

// Picks the localisation key from the button's name. The two continue buttons share one key since
// they differ just in how the player pays. A button with another name keeps the text of the
// layout.
void BattleLoseView::updateBtnTitle(eng::Node* button) {
    if (!button) return;
    const std::string& name = button->getName();
    const char* key = nullptr;
    if (name == "adBtn" || name == "goldBtn") key = "继续挑战";
    if (name == "homeBtn") key = "主页";
    if (name == "learnBtn") key = "升级功夫";
    if (name == "restartBtn") key = "再来一次";
    if (!key) return;
    if (eng::ui::TextBMFont* txt = label(button, "txt")) txt->setString(GM::Local::localString(key));
}

// Binds the buttons and remembers the three ways out before offerContinue() runs, because that
// method hides them through the stored pointers. A button counts here by its type; its name
// decides what it later does.
void BattleLoseView::initContent(eng::Node* bg) {
    if (!bg) return;
    for (eng::Node* child : bg->getChildren()) {
        auto* button = dynamic_cast<eng::ui::Button*>(child);
        if (!button) continue;
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            touchBtnAnimation(sender, type);
        });
        button->addClickEventListener([this](eng::Ref* sender) { btnClickAction(sender); });
        updateBtnTitle(button);
        const std::string& name = button->getName();
        if (name == "homeBtn") homeBtn_ = button;
        if (name == "learnBtn") upgradeBtn_ = button;
        if (name == "restartBtn") againBtn_ = button;
    }
    // Both continue buttons start hidden; offerContinue() later shows the one that fits the
    // payment.
    for (const char* name : {"adBtn", "goldBtn"})
        if (eng::Node* button = layoutChild(bg, name, BattleLoseView::kLayoutFile)) button->setVisible(false);
    PlayerInfo* player = current::player();
    // A player who has not seen the upgrade guide gets no continue offer. The upgrade button
    // therefore stays visible for checkNeedUpgradeKungfu(), which points the guide at it.
    if (!player || !upgradeGuideSeen(player) || !player->checkIfCanContinueGame()) return;
    offerContinue(bg);
}

void BattleLoseView::offerContinue(eng::Node* bg) {
    if (!bg) return;
    for (eng::Node* button : {homeBtn_, upgradeBtn_, againBtn_})
        if (button) button->setVisible(false);
    // The kind of payment is settled once, here. btnClickAction() reads the same flag, so a click
    // pays in the way the visible button promised even if the availability of ads changes during
    // the countdown.
    isAdContinue_ = GM::Admob::hasRewardAd();
    continueBtn_ = layoutChild(bg, isAdContinue_ ? "adBtn" : "goldBtn", BattleLoseView::kLayoutFile);
    if (!continueBtn_) {
        // A layout without the continue button still needs a way out.
        showWaysOut();
        return;
    }
    if (!isAdContinue_) {
        PlayerInfo* player = current::player();
        if (eng::ui::TextBMFont* price = label(continueBtn_, "price"))
            price->setString("x " + std::to_string(player ? player->getContinueGameGoldCost() : 0));
    }
    continueBtn_->setVisible(true);
    eng::ui::TextBMFont* time = label(continueBtn_, "time");
    // Without a time label there is no countdown and so no timeout; the continue button then stays
    // until it is pressed.
    if (!time) return;
    time->setString(std::to_string(kCountdownStart));
    time->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(1.0f), eng::CallFunc::create([this, time] { countdownTick(time); }))));
}

// The label's text is the counter itself. From 9, the first tick writes 8 and the eighth writes 1;
// the ninth reads 1, stops the repeating action, starts the timeout and leaves 0 on the label,
// nine seconds after the start.
void BattleLoseView::countdownTick(eng::Node* time) {
    auto* text = dynamic_cast<eng::ui::TextBMFont*>(time);
    if (!text) return;
    const int n = readCount(text->getString());
    if (n <= 1) {
        time->stopAllActions();
        resurgenceTimeout(continueBtn_);
    }
    text->setString(std::to_string(n - 1));
}

void BattleLoseView::showWaysOut() {
    for (eng::Node* button : {homeBtn_, upgradeBtn_, againBtn_})
        if (button) button->setVisible(true);
}

// Fades the button out and brings the ways out back after the fade. continueBtn_ is cleared along
// with the removal because the parent may have held the last reference and getContinueBtn() would
// otherwise hand out a dead pointer.
void BattleLoseView::resurgenceTimeout(eng::Node* continueButton) {
    if (!continueButton) {
        showWaysOut();
        return;
    }
    continueButton->runAction(
        eng::Sequence::create(eng::FadeOut::create(kTimeoutFade), eng::CallFunc::create([this] {
                                  if (continueBtn_) continueBtn_->removeFromParent();
                                  continueBtn_ = nullptr;
                                  showWaysOut();
                              })));
}

// The layout pops from nothing to 1.1, then 0.7, then 1.0 times its final scale s. With a device
// height equal to kFrameHeight, s is 1.2. The guide check comes last in the sequence, so the
// upgrade button has its final place and size when the guide points at it.
void BattleLoseView::show() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size window = director->getWinSize();
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(window.width * 0.5f, window.height * 0.5f);
    eng::Node* parent = GameScene::getCurrent();
    if (!parent) parent = director->getRunningScene();
    if (parent) parent->addChild(this, kZOrder);
    SoundManager::sharedManager()->play(16);
    if (!contentNode_) return;
    const float s = 1.2f * GM::UI::getDeviceHeight() / kFrameHeight;
    contentNode_->setScale(0);
    contentNode_->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f * s), eng::ScaleTo::create(0.1f, 0.7f * s),
                              eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, s)),
                              eng::CallFunc::create([this] { checkNeedUpgradeKungfu(upgradeBtn_); })));
}

// The guide needs an equipped style below its maximum level, enough coins for the upgrade and a
// record without the guide flag. The step is stored in the player before the guide layer opens, so
// it is set by the time the guide's callback leaves for the hub.
void BattleLoseView::checkNeedUpgradeKungfu(eng::Node* target) {
    PlayerInfo* player = current::player();
    if (!player || !target) return;
    SkillBookInfo* book = player->usingSkillBookInfo;
    if (!book || book->checkIsMAXLevel()) return;
    if (player->getCoin() < book->getUpgradeCost(-1) || upgradeGuideSeen(player)) return;
    player->forceGuideStep = kForceGuideUpgradeKungfu;
    GuideViewLayer::show(target, "lose", [this] {
        if (liveViews().count(this)) leaveForHub();
    });
}

void BattleLoseView::leaveForHub() {
    // Detaching may drop the last reference to the view; this one keeps it alive until the method
    // returns.
    eng::RefPtr<BattleLoseView> keep(this);
    if (PlayerInfo* player = current::player()) player->prepareToExitCurGameScene();
    if (eng::Scene* over = OverScene::createScene(false))
        eng::Director::getInstance()->replaceScene(over);
    removeFromParent();
}

// Time runs at normal speed again before the sender is even examined. Without a player record the
// click does nothing more, since each branch below works on that record.
void BattleLoseView::btnClickAction(eng::Ref* sender) {
    eng::Director* director = eng::Director::getInstance();
    director->getScheduler()->setTimeScale(1.0f);
    auto* node = dynamic_cast<eng::Node*>(sender);
    PlayerInfo* player = current::player();
    if (!node || !player) return;
    // A copy, because the button may go with the view while the name is still being compared.
    const std::string name = node->getName();
    eng::RefPtr<BattleLoseView> keep(this);
    if (name == "close" || name == "homeBtn") {
        leaveForHub();
    } else if (name == "learnBtn") {
        player->prepareToExitCurGameScene();
        if (eng::Scene* over = OverScene::createScene(true)) director->replaceScene(over);
        removeFromParent();
    } else if (name == "restartBtn") {
        player->restartBattle();
        player->prepareToExitCurGameScene();
        if (eng::Scene* stage = player->getSceneWithBattleLevelInfo(nullptr)) director->replaceScene(stage);
        removeFromParent();
    } else if (name == "adBtn" || name == "goldBtn") {
        if (isAdContinue_) {
            // The ad may report after the view has gone; only a live view acts on it.
            GM::Admob::showRewardAd([this](bool watched) {
                // An ad watched to its end that leads to a successful continue just removes the
                // view, and the battle beneath goes on. An ad broken off or a refused continue
                // leaves for the hub.
                if (!liveViews().count(this)) return;
                PlayerInfo* current = current::player();
                if (watched && current && current->continueGameIfPossible()) {
                    removeFromParent();
                } else {
                    leaveForHub();
                }
            });
            return;
        }
        // The price is read once, before the continue, so the amount compared with the player's
        // gold is the amount charged. With a cost of 20 and 15 gold the click returns and the view
        // stays as it is, its countdown included.
        const int cost = player->getContinueGameGoldCost();
        if (player->getGold() < cost) return;
        // The gold is taken only for a continue that happens, so a continue that fails at
        // the last moment does not cost the player.
        if (player->checkIfCanContinueGame() && player->continueGameIfPossible()) {
            player->spendGold(cost);
            removeFromParent();
        } else {
            leaveForHub();
        }
    }
}
