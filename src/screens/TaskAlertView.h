// The level alert that a tap on an unlocked lantern opens on the hub: the level's name,
// its three difficulties with their stars, a possible reward and the challenge button.
// The same class makes the speech bubble that shows a refusal at the lantern.
#pragma once

#include <functional>
#include <string>

#include "ui/BasicLayer.h"

namespace eng {
class Ref;
class Sprite;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace eng
class BattleLevelInfo;

class TaskAlertView : public BasicLayer {
  public:
    using Callback = std::function<void(const std::string&)>;
    static constexpr const char* kLayoutFile = "ver20ui/task/View.csb";
    static constexpr int kZOrder = 200;
    static constexpr float kPhoneScale = 1.4f;

    static TaskAlertView* create(BattleLevelInfo* level);
    // The message bubble; never none.
    static TaskAlertView* create(const std::string& message);
    bool init(BattleLevelInfo* level);
    bool init(const std::string& message);
    using BasicLayer::init;

    // On the living hub at the anchor; without a hub, nothing.
    void show(eng::Node* anchor);
    void selectLevel(eng::Ref* sender);
    void beginTask(eng::Ref* sender);
    void loadSwitchStarGuide();
    void loadRewardItem(BattleLevelInfo* level);

    virtual eng::Node* getItem() const { return item_; }
    virtual void setItem(eng::Node* node) { item_ = node; }
    virtual const Callback& getCallback() const { return callback_; }
    virtual void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual eng::ui::Button* getOKBtn() const { return okBtn_; }
    virtual void setOKBtn(eng::ui::Button* button) { okBtn_ = button; }
    virtual eng::Node* getRootNode() const { return rootNode_; }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }

    const std::string& getLevelId() const { return levelId_; }
    int getDifficulty() const { return difficulty_; }
    eng::Node* getSelectedBtn() const { return selectedBtn_; }
    eng::Sprite* getGuideHand() const { return guideHand_; }
    // The level-start handler that the level map binds to an alert.
    static void startLevel(const std::string& levelId, class MapLayer* map, eng::Node* lantern,
                           TaskAlertView* alert);

  protected:
    TaskAlertView();

  private:
    void guideStep();
    bool touchBeganOnAlert(const eng::Vec2& world);

    eng::Node* item_ = nullptr;  // not owned
    Callback callback_;
    eng::ui::Button* okBtn_ = nullptr;
    eng::Node* rootNode_ = nullptr;
    std::string levelId_;
    int difficulty_ = 0;
    eng::Node* selectedBtn_ = nullptr;
    eng::Sprite* guideHand_ = nullptr;
    eng::ui::Widget* buttons_[3] = {nullptr, nullptr, nullptr};
    bool closing_ = false;
};
