// The duel pick: before a duel the player chooses which learned styles the fighters of
// their side use, one per fighter in fighting order, within 30 s; the chosen styles' big
// avatars slide into slots, and a time-out fills the remaining places at random.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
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

class ReadyVSLayer : public BasicLayer {
  public:
    using Completion = std::function<void()>;
    static constexpr const char* kLayoutFile = "ver20ui/ready/View.csb";
    static constexpr float kSlotY = 760.0f;
    static constexpr float kStartDelay = 0.5f;

    static ReadyVSLayer* create();
    bool init() override;

    virtual Completion getCompleteBlock() const { return completeBlock_; }
    virtual void setCompleteBlock(Completion completion) { completeBlock_ = std::move(completion); }

    void loadKungfuList(eng::Node* list);
    void selectKungfuBook(eng::ui::Widget* cell);
    void updateArrayData();
    eng::Sprite* getFreeSP() const;
    void startGame(eng::Ref* sender);

    // Where the slot of a place (from 0) stands while it shows a choice.
    static float slotX(int requiredNum, int place);
    // Where a slot rests while it shows nothing: left of the visible screen.
    static eng::Vec2 restingPlace();

    int getRequiredNum() const { return requiredNum_; }
    int getSecondsLeft() const { return secondsLeft_; }
    bool isStarted() const { return started_; }
    const eng::Vector<eng::ui::Widget*>& getKungfuCells() const { return kungfuCells_; }
    const eng::Vector<eng::ui::Widget*>& getSelectedCells() const { return selectedCells_; }
    const eng::Vector<eng::Sprite*>& getSlotSprites() const { return slotSprites_; }
    const eng::Vector<eng::Sprite*>& getUsedSlotSprites() const { return usedSlotSprites_; }
    eng::ui::Button* getStartBtn() const { return startBtn_; }

  protected:
    ReadyVSLayer() = default;

  private:
    void countdown();
    void moveSlot(eng::Sprite* slot, const eng::Vec2& to);

    Completion completeBlock_;
    eng::Vector<eng::ui::Widget*> kungfuCells_;
    eng::Vector<eng::ui::Widget*> selectedCells_;
    eng::Vector<eng::Sprite*> slotSprites_;
    eng::Vector<eng::Sprite*> usedSlotSprites_;
    // Children of the cells, which the lists above keep.
    std::map<eng::Node*, eng::Node*> cellBubbles_;
    std::map<eng::Node*, eng::Node*> cellLights_;
    std::map<eng::Node*, eng::Node*> cellBorders_;
    std::map<eng::Node*, eng::ui::TextBMFont*> cellNumberLabels_;
    // Held here too: a cache purge must not take them from under the pick.
    std::map<eng::Node*, eng::RefPtr<eng::Texture2D>> cellAvatarTextures_;
    std::map<std::string, eng::RefPtr<eng::Texture2D>> bookAvatarTextures_;
    eng::ui::Button* startBtn_ = nullptr;  // a child
    eng::ui::TextBMFont* timeLabel_ = nullptr;
    int requiredNum_ = 3;
    bool started_ = false;
    // A start is on its way to the completion; a second one is refused.
    bool startPending_ = false;
    int secondsLeft_ = 30;
};
