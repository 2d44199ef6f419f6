/*
 * Shows the player's PvP health and recovery time over a dark veil, and offers two ways to refill
 * it at once: one gold or a watched reward ad. The layout's children are bound by name during the
 * set-up, and a one-second repeating action then refreshes both labels until health is full.
 * Clicks from the layout's buttons meet in one handler that tells them apart by name. The ad
 * answers later through a callback, which has to check that the view still exists.
 */
#include "screens/PvPRecoverHPView.h"

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/PvpHealth.h"
#include "ui/LayoutChild.h"

namespace {

using current::player;

std::string recoveryTimeText(const PlayerInfo* p) {
    // Without a player the time is shown for 0 seconds.
    return GM::Local::localString("恢复时间") +
           GM::GameManager::sharedManager()->getTimeString(p ? p->pkRecoverSeconds : 0, true);
}

}  // namespace

PvPRecoverHPView* PvPRecoverHPView::create(bool recover) {
    auto* view = new PvPRecoverHPView();
    if (view->initWithRecover(recover)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool PvPRecoverHPView::initWithRecover(bool recover) {
    if (!BasicLayer::init()) return false;
    recover_ = recover;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    const float deviceHeight = GM::UI::getDeviceHeight();
    if (eng::LayerColor* veil =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), kFrameWidth, kFrameHeight)) {
        // The veil is created at the frame size and scaled by frame height over device height; a
        // device height of 0 or less leaves it unscaled.
        veil->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(veil);
    }
    layout_ = addCentredLayout(kLayoutFile);
    // Asked once, during the set-up, so the ad button's state reflects this moment and is not
    // updated by the refresh.
    const bool adReady = GM::Admob::hasRewardAd();
    PlayerInfo* p = player();
    const eng::Vector<eng::Node*> children = layout_ ? layout_->getChildren() : eng::Vector<eng::Node*>();
    for (eng::Node* child : children) {
        const std::string& name = child->getName();
        // Buttons are sorted out before the names are compared, so "txt" further down means the
        // layout's own health label, while a button's caption, also named "txt", is looked up
        // inside that button.
        if (auto* button = dynamic_cast<eng::ui::Button*>(child)) {
            button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                touchBtnAnimation(sender, type);
            });
            button->addClickEventListener([this](eng::Ref* sender) { buttonClicked(sender); });
            auto* caption =
                dynamic_cast<eng::ui::TextBMFont*>(layoutChild(button, "txt", PvPRecoverHPView::kLayoutFile));
            if (name == "rightbtn") {
                if (caption) caption->setString(GM::Local::localString("立即恢复"));
                button->setEnabled(adReady);
            } else if (name == "leftbtn") {
                if (caption) caption->setVisible(false);
            }
        } else if (name == "txt") {
            valueLab_ = dynamic_cast<eng::ui::TextBMFont*>(child);
            if (valueLab_ && p) valueLab_->setString(pvp::percentText(pvp::healthPercent(*p)));
        } else if (name == "des") {
            desLab_ = dynamic_cast<eng::ui::TextBMFont*>(child);
            if (desLab_) desLab_->setString(recoveryTimeText(p));
        }
    }
    runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { refresh(); }))));
    return true;
}

eng::ui::Button* PvPRecoverHPView::getButton(const char* name) const {
    // Null when the layout did not load or the named child is not a button, so callers test the
    // result.
    return layout_ ? dynamic_cast<eng::ui::Button*>(layoutChild(layout_, name, PvPRecoverHPView::kLayoutFile))
                   : nullptr;
}

void PvPRecoverHPView::refresh() {
    PlayerInfo* p = player();
    if (!p) return;
    // The player's status is brought up to date first, since both the percentage and the recovery
    // seconds below are read from it.
    p->updatePkStatusData();
    const float percent = pvp::healthPercent(*p);
    if (valueLab_) valueLab_->setString(pvp::percentText(percent));
    if (desLab_) desLab_->setString(recoveryTimeText(p));
    // Full health leaves nothing to recover, so the view closes by itself, stopping the repeating
    // refresh first. At 99.5 it stays open.
    if (percent >= 100.0f) {
        stopAllActions();
        removeFromParent();
    }
}

void PvPRecoverHPView::showRestored() {
    if (desLab_) desLab_->setVisible(false);
    if (valueLab_) valueLab_->setString("100%");
}

void PvPRecoverHPView::buttonClicked(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    PlayerInfo* p = player();
    if (!button || !p) return;
    // The branches below can take the view off its parent, so this reference keeps it alive until
    // the handler returns.
    eng::RefPtr<PvPRecoverHPView> keep(this);
    const std::string& name = button->getName();
    if (name == "leftbtn") {
        // With no gold the click does nothing and the view stays open; otherwise the gold is spent
        // before the health is restored.
        if (p->getGold() < 1) return;
        p->spendGold(1);
        SoundManager::sharedManager()->play(4);
        p->restorePkHp();
        showRestored();
        removeFromParent();
    } else if (name == "rightbtn") {
        // The ad can end after the view has been destroyed, and the callback holds only a plain
        // pointer to it. The token is therefore tested first, before getParent touches the view.
        const AliveToken::Watch watch = alive_.watch();
        GM::Admob::showRewardAd([this, watch](bool watched) {
            // Closed meanwhile: the ad changes nothing.
            if (AliveToken::isGone(watch) || !getParent()) return;
            // The handler called below may itself remove the view, so it is held until the
            // callback ends.
            eng::RefPtr<PvPRecoverHPView> keepAlive(this);
            // The ad button is disabled whether or not the ad was watched to the end; an unwatched
            // ad then restores nothing and leaves the view open.
            if (eng::ui::Button* ad = getButton("rightbtn")) ad->setEnabled(false);
            // The player is looked up again because time has passed since the click.
            PlayerInfo* owner = player();
            if (!watched || !owner) return;
            owner->restorePkHp();
            showRestored();
            if (callbackHandler_) callbackHandler_();
            removeFromParent();
        });
    } else if (name == "closebtn") {
        removeFromParent();
    }
}
