// The styles screen: a preview stage over one card per owned style, three to a row. Here a
// learned style is equipped, the learn and upgrade popups open, the running learning and
// upgrade count down (and finish, while the screen is open), jobs finish early for gold
// or a rewarded ad, and three guided steps point at cards.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "menus/KungfuDelegate.h"
#include "ui/BasicLayer.h"

class KungfuStageView;
class KungfuSubpageView;
class SkillBookInfo;

namespace eng::ui {
class Button;
class ScrollView;
class TextBMFont;
}  // namespace eng::ui

class KungfuView : public BasicLayer, public KungfuDelegate {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/kungfu/View.csb";
    static constexpr const char* kGuideKey = "__delayGuide";
    static constexpr int kStyleChangeTag = 11;
    static constexpr int kTipZOrder = 666;
    static constexpr int kMaxLevel = 9;
    static constexpr float kCardStepX = 406;
    static constexpr float kCardStepY = 450;

    // Autoreleased; none when it cannot be built. The hub adds it at z 200.
    static KungfuView* create();
    bool init() override;
    void loadKungListView();

    // ---- what the popups report ----
    void KungfuPopViewGotoShopView() override;
    void KungfuPopViewClosed() override;
    void KungfuViewLeaved() override;
    void KungfuDidUpgradeLevel(SkillBookInfo* book) override;
    void KungfuDidLearned(SkillBookInfo* book) override;
    void KungfuUpgradeDidFinished(SkillBookInfo* book) override;
    void KungfuLearnedDidFinished(SkillBookInfo* book) override;

    virtual KungfuStageView* getStageView() const { return stageView_; }
    virtual void setStageView(KungfuStageView* stage) { stageView_ = stage; }
    virtual eng::Node* getRootNode() const { return rootNode_; }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }
    virtual eng::ui::ScrollView* getRootScroll() const { return rootScroll_; }
    virtual void setRootScroll(eng::ui::ScrollView* scroll) { rootScroll_ = scroll; }
    virtual eng::Node* getBorderIcon() const { return borderIcon_; }
    virtual void setBorderIcon(eng::Node* node) { borderIcon_ = node; }
    virtual eng::Node* getBorderIcon2() const { return borderIcon2_; }
    virtual void setBorderIcon2(eng::Node* node) { borderIcon2_ = node; }

    // ---- touches ----
    void clickGuideButton(eng::Ref* sender);
    void clickFungfuBook(eng::Ref* sender);
    void clickBtnWithKungfu(SkillBookInfo* book);

    // ---- countdowns, popups and card refreshes ----
    void processLearnTime(eng::Node* time, SkillBookInfo* book);
    void processUpgradeTime(eng::Node* time, SkillBookInfo* book);
    void upgradeLevel(SkillBookInfo* book);
    void learnKunfu(SkillBookInfo* book);
    void updateCoinState();
    // True when the job finished through the delegate, false after a rewarded ad.
    void updateFinishedKungfuUI(SkillBookInfo* book, bool throughDelegate);
    void showParticleEffect(SkillBookInfo* book);

    // The card of a style, by its id; none when the style has no card.
    eng::Node* getCard(const std::string& bookId) const;
    eng::ui::Button* getBookButton(SkillBookInfo* book) const;
    eng::ui::TextBMFont* getLevelLabel(SkillBookInfo* book) const;
    bool isReady() const { return ready_; }
    eng::Node* getChangeGuideCard() const { return changeGuideCard_; }

  protected:
    KungfuView() = default;
    ~KungfuView() override;

  private:
    void fillCard(eng::Node* card, SkillBookInfo* book, int index, int learnLimit, int learnedOrLearning);
    void takeGuidedSteps(eng::Node* card, SkillBookInfo* book, bool showsLearnLabel);
    void showGuideLater(eng::Node* target, const std::string& key, std::function<void()> handler);
    void startCountdown(eng::Node* time, SkillBookInfo* book, bool upgrade);
    void showFinishNow(eng::ui::Button* button, SkillBookInfo* book, bool offerAd);
    void showUpgradePrice(eng::ui::Button* button, SkillBookInfo* book);
    void watchAdToFinish(SkillBookInfo* book, bool upgrade);
    void showTip(const std::string& key, const std::string& text);
    void openPopup(KungfuSubpageView* popup);
    // "需要%d级" with the level that opens the next slot.
    static std::string lockText();

    KungfuStageView* stageView_ = nullptr;  // a descendant
    eng::Node* rootNode_ = nullptr;         // a child
    eng::ui::ScrollView* rootScroll_ = nullptr;
    eng::Node* borderIcon_ = nullptr;
    eng::Node* borderIcon2_ = nullptr;
    // Nodes of the cards, owned by the scene graph beneath the screen.
    std::map<SkillBookInfo*, eng::ui::TextBMFont*> levelLabels;
    std::map<SkillBookInfo*, eng::ui::Button*> bookButtons;
    bool ready_ = true;
    eng::Node* changeGuideCard_ = nullptr;
};
