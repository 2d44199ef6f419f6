// An on-screen grid of square cells, counted from 1 in columns (x) and rows (y), on which
// the player taps or slides to pick a skill. Each cell can show a skill icon and a state;
// the panel also carries the hand, the slide arrow and the flashing background that the
// tutorial points with, and turns touch points into cells. Hidden panels still convert
// points: the touch controls and the manual skill choice match touches against them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class SkillInfo;

namespace eng {
class Sprite;
}

enum GridStatus {
    GridStatusNormal = 0,
    GridStatusHighLighted = 1,
    GridStatusDimmed = 2,
    GridStatusIconHidden = 3,
    GridStatusSelected = 4,
};

class SkillOpGridPanel : public eng::Node {
  public:
    static constexpr float kCellSize = 148;
    // Tags of a cell's children.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kIconTag = 2;

    // The size argument is not used: cells are always 148 x 148.
    static SkillOpGridPanel* create(int columns, int rows, const eng::Size& unused);

    // ---- cells ----
    eng::Node* getGridNodeAtGrid(int column, int row) const;
    void setGridStatus(eng::Node* cell, int status);
    void setGridStatus(int column, int row, int status);
    void setAllGridNodesVisibility(bool visible);
    // Column -1: the whole row; row -1: the whole column; else the one cell.
    void setGridNodesVisibilityOfColAndRow(bool visible, int column, int row);

    // ---- icons ----
    eng::Node* showSkillIconAtGrid(int column, int row, const SkillInfo* skill);
    void showSkillIconForSkillId(const std::string& skillId);
    void refreshGridsWithSkillIdArray(const std::vector<std::string>&) {}

    // ---- points and cells (truncated toward zero) ----
    eng::Vec2 getGridPosWithPos(eng::Vec2 point) const;
    eng::Vec2 getGridPosWithWorldPos(eng::Vec2 worldPoint) const;
    eng::Vec2 getPosWithGridPos(eng::Vec2 cell) const;
    bool checkIfGridPosIsValid(eng::Vec2 cell) const;
    bool checkIfWorldPosIsInPanel(eng::Vec2 worldPoint) const;

    // ---- touch feedback ----
    void showClickEffectWithWorldPos(eng::Vec2 worldPoint);
    void showClickEffectWithGridPos(eng::Vec2 cell);
    void showSlideEffectWithWorldPos(eng::Vec2 worldPoint);
    void showSlideEffectWithGridPos(eng::Vec2 cell);
    void setCurClickedGrid(int column, int row, bool hideIcon);
    void resetClickedGrid();
    void setCurHighLightedGrid(int column, int row, bool hideIcon);

    // ---- hints ----
    void showSlideHintForSkillId(const std::string& skillId, bool hidePreviousIcon);
    void showSlideHint(eng::Vec2 from, eng::Vec2 to, float duration, bool flipHand, bool repeat,
                       std::function<void()> callback);
    void hideSlideHint();
    void hideSlideHintArrow();
    void showClickHintForSkillId(const std::string& skillId, bool unused);
    void showClickHint(eng::Vec2 point, bool flipHand);
    void hideClickHint();
    void addClickRipple(eng::Vec2 point, float duration);
    void showFlashEffect();
    void hideFlashEffect();

    int rowCount = 0;
    int colCount = 0;
    eng::Size gridSize{kCellSize, kCellSize};
    eng::Size panelSize;
    std::map<std::string, eng::Node*> gridNodeMap;  // the cells, children of the panel
    eng::Node* curHighLightedGridNode = nullptr;
    eng::Node* curClickedGridNode = nullptr;
    float iconScale = 1;
    eng::Sprite* handSprite = nullptr;
    eng::Sprite* arrowSprite = nullptr;
    eng::Sprite* flashBg = nullptr;
    bool isFlipped = false;
    eng::Vec2 slideOriginPos;

  protected:
    SkillOpGridPanel() = default;
    ~SkillOpGridPanel() override = default;
    bool initWithGrid(int columns, int rows);

  private:
    static std::string cellKey(int column, int row);
    // The cell of a skill record's own grid position, or none.
    eng::Node* cellOfSkill(const SkillInfo& skill) const;
    void restCell(eng::Node*& cell, bool hideIcon);
};
