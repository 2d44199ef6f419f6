// The view over a lost battle: a continue within a 9 s countdown, paid by a rewarded ad or
// with gold, or the ways out (upgrade a style, home, retry); a new player who can afford
// an upgrade of the equipped style is guided once to the upgrade button.
#pragma once

#include <set>
#include <string>

#include "menus/ForceGuideStep.h"
#include "ui/BasicLayer.h"

namespace eng {
class Ref;
}

class BattleLoseView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/battlelose/View.csb";
    static constexpr int kZOrder = 500;
    static constexpr int kCountdownStart = 9;
    static constexpr float kTimeoutFade = 0.6f;
    // The guided step that asks the styles screen for its upgrade guide.
    static constexpr int kForceGuideUpgradeKungfu = ForceGuideUpgradeKungfu;

    // Autoreleased; none when it cannot be initialised.
    static BattleLoseView* create();
    bool initCSB();
    // Onto the battle scene at z-order 500 (the running scene when no battle runs), with
    // its pop-in and the upgrade guide after it.
    void show();
    void btnClickAction(eng::Ref* sender);
    void resurgenceTimeout(eng::Node* continueButton);
    void checkNeedUpgradeKungfu(eng::Node* target);
    void updateBtnTitle(eng::Node* button);
    void initTitle(eng::Node* title);
    void initContent(eng::Node* bg);
    // Swaps the ways out for the continue button and starts its countdown.
    void offerContinue(eng::Node* bg);

    virtual eng::Node* getContentNode() const { return contentNode_; }
    virtual void setContentNode(eng::Node* node) { contentNode_ = node; }
    virtual eng::Node* getUpgradeBtn() const { return upgradeBtn_; }
    virtual void setUpgradeBtn(eng::Node* node) { upgradeBtn_ = node; }
    virtual eng::Node* getHomeBtn() const { return homeBtn_; }
    virtual void setHomeBtn(eng::Node* node) { homeBtn_ = node; }
    virtual eng::Node* getAgainBtn() const { return againBtn_; }
    virtual void setAgainBtn(eng::Node* node) { againBtn_ = node; }

    bool isAdContinue() const { return isAdContinue_; }
    // The button that offers the continue, or none.
    eng::Node* getContinueBtn() const { return continueBtn_; }

  protected:
    BattleLoseView();
    ~BattleLoseView() override;

  private:
    static std::set<const BattleLoseView*>& liveViews();
    void countdownTick(eng::Node* time);
    void leaveForHub();
    void showWaysOut();

    eng::Node* contentNode_ = nullptr;
    eng::Node* upgradeBtn_ = nullptr;
    eng::Node* homeBtn_ = nullptr;
    eng::Node* againBtn_ = nullptr;
    eng::Node* continueBtn_ = nullptr;
    bool isAdContinue_ = false;
};
