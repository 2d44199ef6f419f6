// Stand-in for the battle HUD's skill grid until the HUD brings its own: the fighter keeps
// it as a child and mirrors it by its x scale; the battle's touch controls and the manual
// skill choice convert points into its 148-point cells and mark the touched cell.
#pragma once

#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class SkillOpGridPanel : public eng::Node {
  public:
    static constexpr float kCellSize = 148;

    SkillOpGridPanel() = default;
    static SkillOpGridPanel* create(int columns, int rows, eng::Size) {
        auto* panel = new SkillOpGridPanel();
        panel->colCount = columns;
        panel->rowCount = rows;
        panel->setContentSize(eng::Size(columns * kCellSize, rows * kCellSize));
        panel->autorelease();
        return panel;
    }

    eng::Vec2 getGridPosWithPos(eng::Vec2 pos) const {
        return eng::Vec2(std::trunc(pos.x / kCellSize + 1), std::trunc(pos.y / kCellSize + 1));
    }
    eng::Vec2 getGridPosWithWorldPos(eng::Vec2 worldPos) const {
        return getGridPosWithPos(convertToNodeSpace(worldPos));
    }
    bool checkIfGridPosIsValid(eng::Vec2 cell) const {
        return cell.x >= 1 && cell.x <= colCount && cell.y >= 1 && cell.y <= rowCount;
    }
    bool checkIfWorldPosIsInPanel(eng::Vec2 worldPos) const {
        return checkIfGridPosIsValid(getGridPosWithWorldPos(worldPos));
    }
    void showClickEffectWithWorldPos(eng::Vec2 worldPos) { showSlideEffectWithWorldPos(worldPos); }
    void showSlideEffectWithWorldPos(eng::Vec2 worldPos) {
        const eng::Vec2 cell = getGridPosWithWorldPos(worldPos);
        if (checkIfGridPosIsValid(cell)) clickedCell = cell;
    }
    void resetClickedGrid() { clickedCell = eng::Vec2(0, 0); }
    void hideSlideHintArrow() {}

    int colCount = 0;
    int rowCount = 0;
    eng::Vec2 clickedCell;  // (0, 0): none

  protected:
    ~SkillOpGridPanel() override = default;
};
