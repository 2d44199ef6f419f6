// The preview stage of the styles screen: two menu fighters take turns performing the
// attack skills of one style, walking the stage from side to side, without end.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class ShowModePlayer;
class SkillBookInfo;

class KungfuStageView : public eng::Node {
  public:
    static constexpr const char* kStepKey = "_ShowSkill_";
    static constexpr float kEdge = 50;
    static constexpr float kStep = 30;
    static constexpr float kFloorY = 156;

    using eng::Node::init;
    // Autoreleased; none without a style.
    static KungfuStageView* create(SkillBookInfo* book, const eng::Size& size);
    bool init(SkillBookInfo* book, const eng::Size& size);

    virtual SkillBookInfo* getSkillBook() const { return book_; }
    virtual void setSkillBook(SkillBookInfo* book) { book_ = book; }
    virtual eng::Node* getPanelNode() const { return panel_; }
    virtual void setPanelNode(eng::Node* node) { panel_ = node; }

    // Shows another style from its first skill; the style shown already keeps its demo.
    void changeKungfuBook(SkillBookInfo* book);
    // Starts the next demo.
    void loadSkillShower();

    int getShowCount() const { return showCount_; }
    float getShowPosX() const { return showPosX_; }
    int getShowDirection() const { return showDirection_; }
    bool needsNextSkill() const { return needNextSkill_; }
    std::size_t getPlayerCount() const { return showPlayers_.size(); }
    ShowModePlayer* getPlayer(std::size_t index) const;
    int getNextPlayerIndex() const { return nextPlayerIndex_; }
    // How long a demo of a skill this long runs before the next one starts.
    static float demoLength(float skillDuration);

  protected:
    KungfuStageView() = default;
    ~KungfuStageView() override;

  private:
    void endDemo(ShowModePlayer* fighter);

    SkillBookInfo* book_ = nullptr;  // the player record's
    eng::Node* panel_ = nullptr;     // a child
    int showCount_ = 0;
    float showPosX_ = 0;
    int showDirection_ = 0;  // 0 faces right, 1 left
    bool needNextSkill_ = false;
    std::vector<eng::RefPtr<ShowModePlayer>> showPlayers_;
    int nextPlayerIndex_ = 0;
};
