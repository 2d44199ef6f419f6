// The group-fight pick: before a group fight the player chooses, within 30 s, the learned
// style the hero's fellows fight with; a time-out without a choice draws one at random.
#pragma once

#include <functional>
#include <map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "ui/BasicLayer.h"

namespace eng {
class Sprite;
namespace ui {
class Button;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

class FollowerVSLayer : public BasicLayer {
  public:
    using Completion = std::function<void()>;
    static constexpr const char* kLayoutFile = "ver20ui/follower/View.csb";
    static constexpr float kStartDelay = 0.1f;

    static FollowerVSLayer* create();
    bool init() override;

    virtual eng::ui::Widget* getselectItem() const { return selectItem_; }
    virtual void setselectItem(eng::ui::Widget* cell) { selectItem_ = cell; }
    virtual eng::Node* getBossIcon() const { return bossIcon_; }
    virtual void setBossIcon(eng::Node* node) { bossIcon_ = node; }
    virtual eng::Sprite* getIcon() const { return icon_; }
    virtual void setIcon(eng::Sprite* sprite) { icon_ = sprite; }
    virtual eng::ui::Button* getStartBtn() const { return startBtn_; }
    virtual void setStartBtn(eng::ui::Button* button) { startBtn_ = button; }
    virtual Completion getCompleteBlock() const { return completeBlock_; }
    virtual void setCompleteBlock(Completion completion) { completeBlock_ = std::move(completion); }

    void loadKungfuList(eng::Node* panel);
    void selectKungfu(eng::ui::Widget* cell);
    void startGame(eng::Ref* sender);

    int getSecondsLeft() const { return secondsLeft_; }
    bool isStarted() const { return started_; }
    eng::Node* getBorder(eng::ui::Widget* cell) const;

  protected:
    FollowerVSLayer() = default;

  private:
    void countdown();

    // Cells and nodes of the layout, which the pick holds as its children.
    eng::ui::Widget* selectItem_ = nullptr;
    eng::Node* bossIcon_ = nullptr;
    eng::Sprite* icon_ = nullptr;
    eng::ui::Button* startBtn_ = nullptr;
    eng::ui::TextBMFont* timeLabel_ = nullptr;
    Completion completeBlock_;
    bool started_ = false;
    // A start is on its way to the completion; a second one is refused.
    bool startPending_ = false;
    std::map<eng::Node*, eng::RefPtr<eng::Texture2D>> cellAvatarTextures_;
    std::map<eng::Node*, eng::Node*> cellBorders_;
    int secondsLeft_ = 30;
};
