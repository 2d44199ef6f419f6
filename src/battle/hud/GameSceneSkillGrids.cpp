// The battle scene's three skill grids: the hidden left grid, the tap grid at the right
// edge (mirrored) and the slide grid that follows the hero. They show the hero's attack
// skills in their cells; the touch controls and the manual skill choice read cells off
// them, hidden or not.
#include <string>
#include <vector>

#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "fighter/SkillGridHook.h"
#include "gm/UI.h"

using battlecontext::currentLevel;
using battlecontext::player;

namespace {

constexpr int GridZOrder = 131;
const eng::Vec2 kSlideGridOffset(50, -160);
const eng::Vec2 kSlideOriginPos(-50, 160);

// The fighter's own grid is this panel; the fighter layer only sees it as a node.
const bool kFighterGridInstalled = [] {
    fighterhooks::setSkillGridFactory([](int columns, int rows) -> eng::Node* {
        return SkillOpGridPanel::create(columns, rows, eng::Size());
    });
    return true;
}();

void removeGrid(SkillOpGridPanel*& grid) {
    if (grid) grid->removeFromParent();
    grid = nullptr;
}

}  // namespace

void GameScene::addSkillOpGrid() {
    (void)kFighterGridInstalled;
    removeGrid(leftSkillOpGrid);
    removeGrid(clickSkillOpGrid);
    const eng::Vec2 at(GM::UI::isPhoneX() ? 65.0f : 25.0f, 80);
    leftSkillOpGrid = SkillOpGridPanel::create(3, 3, eng::Size());
    if (leftSkillOpGrid) {
        leftSkillOpGrid->setPosition(at);
        addChild(leftSkillOpGrid, GridZOrder);
    }
    clickSkillOpGrid = SkillOpGridPanel::create(3, 3, eng::Size());
    if (clickSkillOpGrid) {
        clickSkillOpGrid->setPosition(winSize.width - at.x, at.y);
        clickSkillOpGrid->setScaleX(-1);
        clickSkillOpGrid->isFlipped = true;
        addChild(clickSkillOpGrid, GridZOrder);
    }
}

void GameScene::addSkillOpGrid2() {
    removeGrid(slideSkillOpGrid);
    slideGridOffset = kSlideGridOffset;
    PlayerInfo* p = player();
    const int columns = !p || p->battleTutorialIsFinished() ? 5 : 3;
    slideSkillOpGrid = SkillOpGridPanel::create(columns, 3, eng::Size());
    if (!slideSkillOpGrid) return;
    slideSkillOpGrid->slideOriginPos = kSlideOriginPos;
    addChild(slideSkillOpGrid, GridZOrder);
}

void GameScene::setTheSkillPanels() {
    if (!mainRolePlayer) return;
    addSkillOpGrid();
    addSkillOpGrid2();
    setSkillGridsVisible(false);
    if (clickSkillOpGrid)
        for (const std::string& id : mainRolePlayer->getSkillIdArrayForShowIconInSkillPanel(0))
            clickSkillOpGrid->showSkillIconForSkillId(id);
    if (slideSkillOpGrid)
        for (const std::string& id : mainRolePlayer->getSkillIdArrayForShowIconInSkillPanel(1))
            slideSkillOpGrid->showSkillIconForSkillId(id);
    PlayerInfo* p = player();
    BattleLevelInfo* level = currentLevel();
    const bool showTapGrid = p && p->showSkillPanelForClick && p->battleTutorialIsFinished() &&
                             !(level && level->disableMainRoleAttack);
    if (clickSkillOpGrid) clickSkillOpGrid->setVisible(showTapGrid);
}

void GameScene::setSkillGridsVisible(bool visible) {
    for (SkillOpGridPanel* grid : {leftSkillOpGrid, clickSkillOpGrid, slideSkillOpGrid})
        if (grid) grid->setVisible(visible);
}

void GameScene::updateSkillGridPanelForSlide() {
    if (!slideSkillOpGrid || !mainRolePlayer) return;
    const bool facingLeft = mainRolePlayer->getdirection() == DirectionTypeLeft;
    const eng::Vec2 offset(facingLeft ? -slideGridOffset.x : slideGridOffset.x, slideGridOffset.y);
    const eng::Vec2 world = mainRolePlayer->convertToWorldSpace(offset);
    slideSkillOpGrid->setPosition(convertToNodeSpace(world));
    slideSkillOpGrid->setScaleX(facingLeft ? -1 : 1);
}
