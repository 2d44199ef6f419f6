// The skill grid the move-list guide shows its hints on, until the battle HUD's skill grid
// can be borrowed: cells of 148 x 148 counted from 1, the hinted skill's icon in its cell
// and a repeating hand over it (tapping, or sliding from the slide-hint origin).
#pragma once

#include <string>

#include "engine/scene/Node.h"

class SkillInfo;

namespace menusinterim {

class GuideSkillGrid : public eng::Node {
  public:
    static constexpr float kCellSize = 148;
    enum class Hint { None, Tap, Slide };

    // The cells keep their own size whatever the size given.
    static GuideSkillGrid* create(int columns, int rows, const eng::Size& size);

    void setSlideHintOrigin(const eng::Vec2& origin) { slideHintOrigin_ = origin; }
    const eng::Vec2& getSlideHintOrigin() const { return slideHintOrigin_; }

    void showClickHintForSkill(const SkillInfo* skill);
    void showSlideHintForSkill(const SkillInfo* skill);

    Hint getHint() const { return hint_; }
    const std::string& getHintedSkillId() const { return hintedSkillId_; }
    // The centre of a cell (column, row from 1).
    static eng::Vec2 cellCentre(const eng::Vec2& cell);
    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }

  protected:
    GuideSkillGrid() = default;

  private:
    void showHint(const SkillInfo* skill, Hint hint);

    int columns_ = 0, rows_ = 0;
    eng::Vec2 slideHintOrigin_;
    Hint hint_ = Hint::None;
    std::string hintedSkillId_;
};

}  // namespace menusinterim
