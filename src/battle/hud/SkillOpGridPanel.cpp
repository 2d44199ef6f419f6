/*
 * Draws a grid of skill cells and turns points into cells and back, for icons, touch feedback and
 * hints. Cells are built once in initWithGrid, kept in a map under their 1-based column and row,
 * and restyled through setGridStatus. The panel remembers one clicked and one highlighted cell,
 * and puts the old one back to rest before it marks another. Skill ids are turned into short-lived
 * records whose opGridCell names the cell to use. Slide and click hints share a single hand
 * sprite, so starting either stops the other's movement.
 */
#include "battle/hud/SkillOpGridPanel.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/BattleContext.h"
#include "data/SkillInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// From back to front: flash, cells, arrow, hand and, far above them, the ripple.
constexpr int CellZOrder = 1;
constexpr int FlashZOrder = 0;
constexpr int ArrowZOrder = 2;
constexpr int HandZOrder = 3;
constexpr int RippleZOrder = 134;
// Seconds that a clicked cell stays selected before it goes back to rest.
constexpr float ResetDelay = 0.1f;

// An opacity of 0 hides the icon without removing its sprite, so a later status can bring it back.
struct StatusLook {
    const char* background;
    std::uint8_t iconOpacity;
};

// Background picture and icon opacity of each GridStatus, by value.
constexpr StatusLook kStatusLooks[] = {
    {"skillGridNormal.png", 255},       // GridStatusNormal
    {"skillGridHighLighted.png", 255},  // GridStatusHighLighted
    {"skillGridNormal.png", 100},       // GridStatusDimmed
    {"skillGridNormal.png", 0},         // GridStatusIconHidden
    {"skillGridSelected.png", 255},     // GridStatusSelected
};

// A skill record built from the configuration; none for an id the configuration lacks.
std::unique_ptr<SkillInfo> skillRecord(const std::string& skillId) {
    auto skill = std::make_unique<SkillInfo>();
    skill->initWithSkillId(skillId);
    // A lookup that failed shows only in the data, as a missing or empty object, so that is what
    // is tested after the init.
    if (!skill->jsonData.isObject() || skill->jsonData.empty()) {
        eng::log("skill grid: no skill record \"%s\"", skillId.c_str());
        return nullptr;
    }
    return skill;
}

float truncated(float value) {
    return std::trunc(value);
}

eng::Sprite* hiddenSprite(eng::Node* parent, const std::string& picture, int z) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setVisible(false);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// The size argument is ignored: the panel measures itself from its cell counts and gridSize. The
// result is autoreleased, so the caller has to give it a parent or retain it.
SkillOpGridPanel* SkillOpGridPanel::create(int columns, int rows, const eng::Size&) {
    auto* panel = new SkillOpGridPanel();
    if (!panel->initWithGrid(columns, rows)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool SkillOpGridPanel::initWithGrid(int columns, int rows) {
    if (!eng::Node::init()) return false;
    // Negative counts are refused, while zero is allowed and gives a panel in which no cell
    // position is valid.
    if (columns < 0 || rows < 0) {
        eng::log("skill grid: %d x %d cells asked for", columns, rows);
        return false;
    }
    colCount = columns;
    rowCount = rows;
    panelSize = eng::Size(colCount * gridSize.width, rowCount * gridSize.height);
    setContentSize(panelSize);
    // Columns and rows count from 1, as in opGridCell and in the point conversions.
    for (int column = 1; column <= colCount; ++column) {
        for (int row = 1; row <= rowCount; ++row) {
            eng::Node* cell = eng::Node::create();
            cell->setPosition(
                getPosWithGridPos(eng::Vec2(static_cast<float>(column), static_cast<float>(row))));
            if (eng::Sprite* background = eng::Sprite::create(kStatusLooks[GridStatusNormal].background)) {
                // A change of status swaps the background's picture but does not set its opacity,
                // so this translucency lasts.
                background->setOpacity(100);
                cell->addChild(background, 0, kBackgroundTag);
            }
            addChild(cell, CellZOrder);
            gridNodeMap[cellKey(column, row)] = cell;
        }
    }
    handSprite = hiddenSprite(this, "handPic.png", HandZOrder);
    arrowSprite = hiddenSprite(this, "slideHintArrow.png", ArrowZOrder);
    // Anchored at the middle of its left edge, the arrow can be placed at the start of a slide,
    // then stretched and turned from there.
    if (arrowSprite) arrowSprite->setAnchorPoint(eng::Vec2(0, 0.5f));
    flashBg = hiddenSprite(this, "skillPanelFlashBg.png", FlashZOrder);
    if (flashBg) {
        flashBg->setPosition(panelSize.width / 2, panelSize.height / 2);
        const eng::Size picture = flashBg->getContentSize();
        // The flash picture is spread to 1.1 times the panel: one 200 wide over a panel of 300 is
        // scaled by 1.65. An empty picture is left alone to avoid dividing by zero.
        if (picture.width > 0 && picture.height > 0)
            flashBg->setScale(1.1f * panelSize.width / picture.width,
                              1.1f * panelSize.height / picture.height);
    }
    return true;
}

// The comma keeps pairs apart: column 1, row 12 gives "1,12" and column 11, row 2 gives "11,2".
// Two ints of any value fit in the buffer.
std::string SkillOpGridPanel::cellKey(int column, int row) {
    char key[32];
    std::snprintf(key, sizeof key, "%d,%d", column, row);
    return key;
}

// ---- cells ----

eng::Node* SkillOpGridPanel::getGridNodeAtGrid(int column, int row) const {
    // A position off the grid gives null. Callers rely on this and pass -1, -1 to mean no cell.
    auto found = gridNodeMap.find(cellKey(column, row));
    return found == gridNodeMap.end() ? nullptr : found->second;
}

void SkillOpGridPanel::setGridStatus(eng::Node* cell, int status) {
    // The status indexes kStatusLooks, so a value outside the table is ignored.
    if (!cell || status < GridStatusNormal || status > GridStatusSelected) return;
    auto* background = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kBackgroundTag));
    if (!background) return;
    const StatusLook& look = kStatusLooks[status];
    background->setTexture(look.background);
    if (eng::Node* icon = cell->getChildByTag(kIconTag)) icon->setOpacity(look.iconOpacity);
}

void SkillOpGridPanel::setGridStatus(int column, int row, int status) {
    setGridStatus(getGridNodeAtGrid(column, row), status);
}

void SkillOpGridPanel::setAllGridNodesVisibility(bool visible) {
    for (auto& [key, cell] : gridNodeMap)
        cell->setVisible(visible);
}

// A column or row of -1 matches each one: -1 with row 2 changes the whole second row, and -1 for
// both changes the full grid.
void SkillOpGridPanel::setGridNodesVisibilityOfColAndRow(bool visible, int column, int row) {
    for (int c = 1; c <= colCount; ++c) {
        if (column != -1 && c != column) continue;
        for (int r = 1; r <= rowCount; ++r) {
            if (row != -1 && r != row) continue;
            if (eng::Node* cell = getGridNodeAtGrid(c, r)) cell->setVisible(visible);
        }
    }
}

// ---- icons ----

eng::Node* SkillOpGridPanel::showSkillIconAtGrid(int column, int row, const SkillInfo* skill) {
    eng::Node* cell = getGridNodeAtGrid(column, row);
    // The cell is returned even when no icon can be shown; null means only that the position is
    // off the grid.
    if (!cell || !skill) return cell;
    const std::string picture = "iconSkill/" + skill->chName + ".png";
    // A cell holds one icon at most: an existing sprite gets the new picture instead of a second
    // sprite on top.
    auto* icon = dynamic_cast<eng::Sprite*>(cell->getChildByTag(kIconTag));
    if (icon) {
        if (!icon->setTexture(picture)) eng::log("skill grid: no icon \"%s\"", picture.c_str());
    } else {
        icon = eng::Sprite::create(picture);
        if (!icon) {
            eng::log("skill grid: no icon \"%s\"", picture.c_str());
            return cell;
        }
        cell->addChild(icon, 1, kIconTag);
    }
    const eng::Size size = icon->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // Each axis is fitted separately to a share of the cell. With a cell 100 wide, an
        // iconScale of 0.8 and a picture 160 wide, the scale is 80 / 160 = 0.5.
        const float sx = iconScale * gridSize.width / size.width;
        // A flipped panel is drawn with a negative x scale, so its icons are flipped once more to
        // look the right way round.
        icon->setScaleX(isFlipped ? -sx : sx);
        icon->setScaleY(iconScale * gridSize.height / size.height);
    }
    return cell;
}

eng::Node* SkillOpGridPanel::cellOfSkill(const SkillInfo& skill) const {
    return getGridNodeAtGrid(static_cast<int>(skill.opGridCell.x), static_cast<int>(skill.opGridCell.y));
}

void SkillOpGridPanel::showSkillIconForSkillId(const std::string& skillId) {
    std::unique_ptr<SkillInfo> skill = skillRecord(skillId);
    if (!skill) return;
    const int column = static_cast<int>(skill->opGridCell.x);
    const int row = static_cast<int>(skill->opGridCell.y);
    showSkillIconAtGrid(column, row, skill.get());
    // Dimmed is the resting look of a cell with a skill: the normal background with a faint icon.
    setGridStatus(column, row, GridStatusDimmed);
}

// ---- points and cells ----

eng::Vec2 SkillOpGridPanel::getGridPosWithPos(eng::Vec2 point) const {
    // With cells 100 wide, x = 250 gives 3.5 and so column 3. The 1 is added before truncating
    // because truncation goes toward zero: x = -50 gives 0, off the grid, where truncating first
    // would give column 1.
    return eng::Vec2(truncated(point.x / gridSize.width + 1), truncated(point.y / gridSize.height + 1));
}

eng::Vec2 SkillOpGridPanel::getGridPosWithWorldPos(eng::Vec2 worldPoint) const {
    // The conversion to node space takes in the panel's own scale, so a mirrored panel still
    // yields the column under the finger.
    return getGridPosWithPos(convertToNodeSpace(worldPoint));
}

eng::Vec2 SkillOpGridPanel::getPosWithGridPos(eng::Vec2 cell) const {
    // Gives the centre of the cell: column 3 of cells 100 wide lies at x = 250.
    return eng::Vec2((cell.x - 0.5f) * gridSize.width, (cell.y - 0.5f) * gridSize.height);
}

bool SkillOpGridPanel::checkIfGridPosIsValid(eng::Vec2 cell) const {
    return cell.x >= 1 && cell.x <= static_cast<float>(colCount) && cell.y >= 1 &&
           cell.y <= static_cast<float>(rowCount);
}

bool SkillOpGridPanel::checkIfWorldPosIsInPanel(eng::Vec2 worldPoint) const {
    return checkIfGridPosIsValid(getGridPosWithWorldPos(worldPoint));
}

// ---- touch feedback ----

void SkillOpGridPanel::showClickEffectWithWorldPos(eng::Vec2 worldPoint) {
    const eng::Vec2 cell = getGridPosWithWorldPos(worldPoint);
    if (checkIfGridPosIsValid(cell)) showClickEffectWithGridPos(cell);
}

void SkillOpGridPanel::showClickEffectWithGridPos(eng::Vec2 cell) {
    setCurClickedGrid(static_cast<int>(cell.x), static_cast<int>(cell.y), false);
    // Cancels the reset still waiting from an earlier click, which would otherwise clear the new
    // cell too soon.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(ResetDelay),
                                    eng::CallFunc::create([this] { setCurClickedGrid(-1, -1, false); })));
}

void SkillOpGridPanel::showSlideEffectWithWorldPos(eng::Vec2 worldPoint) {
    const eng::Vec2 cell = getGridPosWithWorldPos(worldPoint);
    if (checkIfGridPosIsValid(cell)) showSlideEffectWithGridPos(cell);
}

void SkillOpGridPanel::showSlideEffectWithGridPos(eng::Vec2 cell) {
    // Unlike a click, a slide sets no timer: the cell stays selected until another call replaces
    // or resets it.
    setCurClickedGrid(static_cast<int>(cell.x), static_cast<int>(cell.y), false);
}

void SkillOpGridPanel::restCell(eng::Node*& cell, bool hideIcon) {
    // Only the look changes; the caller must still clear or replace the pointer it passed in.
    if (cell) setGridStatus(cell, hideIcon ? GridStatusIconHidden : GridStatusDimmed);
}

void SkillOpGridPanel::setCurClickedGrid(int column, int row, bool hideIcon) {
    eng::Node* target = getGridNodeAtGrid(column, row);
    PlayerInfo* p = battlecontext::player();
    // While the long-distance step is taught only the highlighted cell can be picked.
    if (p && p->curTutorialId == "longDistAttack" && target != curHighLightedGridNode) {
        // Any other target, including none, puts the old cell to rest and leaves nothing selected.
        restCell(curClickedGridNode, false);
        curClickedGridNode = nullptr;
        return;
    }
    // The old cell rests before the new one is marked. When both are the same cell, the other
    // order would leave it dimmed instead of selected.
    restCell(curClickedGridNode, hideIcon);
    if (target) setGridStatus(target, GridStatusSelected);
    curClickedGridNode = target;
}

void SkillOpGridPanel::resetClickedGrid() {
    restCell(curClickedGridNode, false);
    curClickedGridNode = nullptr;
}

void SkillOpGridPanel::setCurHighLightedGrid(int column, int row, bool hideIcon) {
    // Resting comes first here too, so highlighting the same cell again keeps it highlighted.
    restCell(curHighLightedGridNode, hideIcon);
    eng::Node* target = getGridNodeAtGrid(column, row);
    if (target) setGridStatus(target, GridStatusHighLighted);
    curHighLightedGridNode = target;
}

// ---- hints ----

void SkillOpGridPanel::showSlideHintForSkillId(const std::string& skillId, bool hidePreviousIcon) {
    // An empty id only takes back the highlight; the hand and arrow are hidden by hideSlideHint.
    if (skillId.empty()) {
        restCell(curHighLightedGridNode, false);
        curHighLightedGridNode = nullptr;
        return;
    }
    std::unique_ptr<SkillInfo> skill = skillRecord(skillId);
    if (!skill) return;
    const int column = static_cast<int>(skill->opGridCell.x);
    const int row = static_cast<int>(skill->opGridCell.y);
    showSkillIconAtGrid(column, row, skill.get());
    restCell(curHighLightedGridNode, hidePreviousIcon);
    eng::Node* cell = getGridNodeAtGrid(column, row);
    if (cell) {
        setGridStatus(cell, GridStatusHighLighted);
        curHighLightedGridNode = cell;
    }
    // The hand slides from the panel's slide origin to the centre of the skill's cell, one second
    // a pass, until it is stopped.
    showSlideHint(slideOriginPos, getPosWithGridPos(skill->opGridCell), 1.0f, false, true, nullptr);
}

void SkillOpGridPanel::showSlideHint(eng::Vec2 from, eng::Vec2 to, float duration, bool flipHand, bool repeat,
                                     std::function<void()> callback) {
    // Without the hand or the arrow picture no hint is shown and the callback is not run.
    if (!handSprite || !arrowSprite) return;
    // This drops both an earlier loop and a callback still waiting, since both run as actions on
    // the hand.
    handSprite->stopAllActions();
    const eng::Vec2 v = to - from;
    const float width = arrowSprite->getContentSize().width;
    // The arrow is stretched to the length of the slide: for (300, 400) that is 500, so a picture
    // 250 wide gets a scale of 2.
    if (width > 0) arrowSprite->setScaleX(v.length() / width);
    arrowSprite->setRotation(std::atan2(v.x, v.y) / 3.14f * 180 - 90);
    arrowSprite->setPosition(from);
    arrowSprite->setVisible(true);
    handSprite->setFlippedX(flipHand);
    handSprite->setPosition(from);
    handSprite->setVisible(true);
    // The callback is optional, and calling an empty function object would throw.
    auto done = eng::CallFunc::create([callback] {
        if (callback) callback();
    });
    if (repeat) {
        handSprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(duration, v), eng::Place::create(from))));
        // A loop that repeats forever has no end to hang the callback on, so a second action
        // beside it runs the callback once, after the first pass.
        handSprite->runAction(eng::Sequence::create(eng::DelayTime::create(duration), done));
    } else {
        // A single pass ends with the hand back at the start and still visible; hiding it is left
        // to the caller.
        handSprite->runAction(
            eng::Sequence::create(eng::MoveBy::create(duration, v), eng::Place::create(from), done));
    }
}

void SkillOpGridPanel::hideSlideHint() {
    if (arrowSprite) arrowSprite->setVisible(false);
    // The hand belongs to both kinds of hint, so hiding the click hint also ends the slide.
    hideClickHint();
}

void SkillOpGridPanel::hideSlideHintArrow() {
    if (arrowSprite) arrowSprite->setVisible(false);
}

void SkillOpGridPanel::showClickHintForSkillId(const std::string& skillId, bool) {
    if (skillId.empty()) {
        restCell(curHighLightedGridNode, false);
        curHighLightedGridNode = nullptr;
        return;
    }
    std::unique_ptr<SkillInfo> skill = skillRecord(skillId);
    if (!skill) return;
    showSkillIconAtGrid(static_cast<int>(skill->opGridCell.x), static_cast<int>(skill->opGridCell.y),
                        skill.get());
    // The record's cell is turned into its centre point, where the hand will tap.
    showClickHint(getPosWithGridPos(skill->opGridCell), false);
}

void SkillOpGridPanel::showClickHint(eng::Vec2 point, bool flipHand) {
    if (!handSprite) return;
    handSprite->stopAllActions();
    handSprite->setFlippedX(flipHand);
    // The hand comes in diagonally from below. For a point (200, 200) it starts at (280, 120) and
    // moves by (-80, 80) onto the point; flipped, it starts at (120, 120).
    const float s = flipHand ? 80.0f : -80.0f;
    handSprite->setPosition(point.x - s, point.y - 80);
    handSprite->setVisible(true);
    // An earlier tapping loop may have been stopped at another size.
    handSprite->setScale(1);
    const eng::Vec2 cell = getGridPosWithPos(point);
    // One round takes 0.6 seconds: approach while shrinking, click the cell, draw back while
    // growing. The two moves cancel out, so the hand does not wander.
    handSprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.3f, eng::Vec2(s, 80)), eng::ScaleTo::create(0.3f, 0.8f)),
        eng::CallFunc::create([this, cell] { showClickEffectWithGridPos(cell); }),
        eng::Spawn::create(eng::MoveBy::create(0.3f, eng::Vec2(-s, -80)),
                           eng::ScaleTo::create(0.3f, 1.2f)))));
}

void SkillOpGridPanel::hideClickHint() {
    if (!handSprite) return;
    handSprite->setVisible(false);
    // A callback still waiting from showSlideHint is dropped with the hand's other actions.
    handSprite->stopAllActions();
}

void SkillOpGridPanel::addClickRipple(eng::Vec2 point, float duration) {
    eng::Sprite* ripple = eng::Sprite::create("clickEffect.png");
    if (!ripple) return;
    ripple->setPosition(point);
    addChild(ripple, RippleZOrder);
    // Each ripple is a sprite of its own that grows, fades and then removes itself, so ripples can
    // overlap and need no cleaning up.
    ripple->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(duration, 1.5f), eng::FadeOut::create(duration)),
        eng::RemoveSelf::create()));
}

void SkillOpGridPanel::showFlashEffect() {
    if (!flashBg) return;
    flashBg->setVisible(true);
    // A repeated call restarts the half-second blinking instead of adding a second loop to it.
    flashBg->stopAllActions();
    flashBg->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeIn::create(0.25f), eng::FadeOut::create(0.25f))));
}

void SkillOpGridPanel::hideFlashEffect() {
    if (!flashBg) return;
    flashBg->stopAllActions();
    flashBg->setVisible(false);
}
