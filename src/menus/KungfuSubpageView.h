// The learn and upgrade popups of the styles screen: one style's picture, attack, defence
// and level, and the price and time of its job; OK starts the job for coins or, while it
// runs, finishes it at once for gold.
#pragma once

#include <cstdint>
#include <string>

#include "menus/KungfuDelegate.h"
#include "ui/BasicLayer.h"

class SkillBookInfo;

namespace eng::ui {
class Button;
class ImageView;
class Layout;
}  // namespace eng::ui

class KungfuSubpageView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/kungfu/Upgrade.csb";

    // What the OK button would do for the style's state.
    enum class Job { None, Learn, FinishLearning, Upgrade, FinishUpgrading };
    static Job jobFor(const SkillBookInfo& book);
    // "%02d:%02d" below an hour, else "%02d:%02d:%02d".
    static std::string timeText(std::int32_t seconds);
    // The gold that finishes a job with that many seconds left: whole hours begun, never
    // below 0.
    static std::int32_t goldForSeconds(std::int32_t seconds);
    // Seconds left on the style's running job by the game clock, held to 32 bits.
    static std::int32_t secondsLeft(const SkillBookInfo& book);

    virtual void clickAction(eng::Ref* sender);
    virtual void fastAction(eng::Ref* sender);
    virtual KungfuDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(KungfuDelegate* delegate) { delegate_ = delegate; }
    virtual eng::ui::Button* getOKBtn() const { return okBtn_; }
    virtual void setOKBtn(eng::ui::Button* button) { okBtn_ = button; }
    virtual eng::ui::Widget* getStageView() const { return stageView_; }
    virtual void setStageView(eng::ui::Widget* stage) { stageView_ = stage; }
    virtual eng::ui::ImageView* getCoinView() const { return coinView_; }
    virtual void setCoinView(eng::ui::ImageView* box) { coinView_ = box; }

    SkillBookInfo* getSkillBook() const { return book_; }
    eng::Node* getLayoutRoot() const { return root_; }

    bool initWithKungfu(SkillBookInfo* book);
    void updateUI(eng::Node* root);
    void loadSubView(eng::Node* node);
    void updateCostUI();

  protected:
    KungfuSubpageView() = default;
    // Tells the delegate that the popup closes and leaves the stage.
    void close();

    SkillBookInfo* book_ = nullptr;  // the player's, not owned
    eng::Node* root_ = nullptr;      // a child

  private:
    KungfuDelegate* delegate_ = nullptr;
    eng::ui::Button* okBtn_ = nullptr;
    eng::ui::Widget* stageView_ = nullptr;
    eng::ui::ImageView* coinView_ = nullptr;
};

class KungfuLearnView : public KungfuSubpageView {
  public:
    static KungfuLearnView* create(SkillBookInfo* book);
    void clickAction(eng::Ref* sender) override;
    void fastAction(eng::Ref* sender) override;

  protected:
    KungfuLearnView() = default;
};

class KungfuUpgradeView : public KungfuSubpageView {
  public:
    static KungfuUpgradeView* create(SkillBookInfo* book);
    void clickAction(eng::Ref* sender) override;
    void fastAction(eng::Ref* sender) override;

  protected:
    KungfuUpgradeView() = default;
};
