// The display's own grids in a headless battle: fingers through the engine's touch
// dispatch on a cell of the tap grid or a slide onto a cell of the slide grid make the
// hero use the skill that cell shows, and the grids mark the touched cell.
#include <gtest/gtest.h>

#include "battle/TouchTestSupport.h"
#include "battle/hud/SkillOpGridPanel.h"

namespace {

using touchtest::TouchBattleTest;

class SkillGridBattleTest : public TouchBattleTest {
  protected:
    void SetUp() override {
        TouchBattleTest::SetUp();
        player()->showSkillPanelForClick = true;
        startBattle();
        // The fixture places its hero after the scene came in, when the display was
        // already built without one; the grids are made for it now.
        scene->setTheSkillPanels();
        ASSERT_NE(scene->clickSkillOpGrid, nullptr);
        ASSERT_NE(scene->slideSkillOpGrid, nullptr);
    }
    // The world point at the centre of a grid's cell.
    static eng::Vec2 cellCentre(SkillOpGridPanel* grid, int col, int row) {
        return grid->convertToWorldSpace(
            grid->getPosWithGridPos(eng::Vec2(static_cast<float>(col), static_cast<float>(row))));
    }
    // The skill a cell shows: of the hero's skills listed for the grid, the one of that cell.
    std::string skillShownAt(int opType, int col, int row) {
        for (const std::string& id : hero->getSkillIdArrayForShowIconInSkillPanel(opType)) {
            SkillInfo* skill = hero->getOneSkillInfoWithSkillId(id);
            if (skill && skill->opGridCell == eng::Vec2(static_cast<float>(col), static_cast<float>(row)))
                return id;
        }
        return "";
    }
};

TEST_F(SkillGridBattleTest, ATapOnATapGridCellMakesTheHeroUseTheSkillItShows) {
    SkillOpGridPanel* grid = scene->clickSkillOpGrid;
    ASSERT_TRUE(grid->isVisible());
    struct Case {
        int col;
        int row;
    };
    for (const Case& c : {Case{2, 1}, Case{3, 1}, Case{2, 2}}) {
        const std::string shown = skillShownAt(0, c.col, c.row);
        ASSERT_FALSE(shown.empty()) << c.col << "," << c.row;
        SCOPED_TRACE(shown);
        tap(cellCentre(grid, c.col, c.row));
        EXPECT_EQ(command().opType, OpTypeTap);
        EXPECT_EQ(grid->curClickedGridNode, grid->getGridNodeAtGrid(c.col, c.row))
            << "the touched cell lights up";
        EXPECT_EQ(prepared(), shown);
        runFrames(1);
        EXPECT_EQ(hero->curSkillInfo->skillId, shown);
        runFrames(60);
        EXPECT_EQ(grid->curClickedGridNode, nullptr) << "and rests again";
    }
}

TEST_F(SkillGridBattleTest, ASlideOntoASlideGridCellMakesTheHeroUseTheSkillItShows) {
    SkillOpGridPanel* grid = scene->slideSkillOpGrid;
    grid->setVisible(true);  // as the grid tutorial shows it
    scene->updateSkillGridPanelForSlide();
    for (const eng::Vec2& cell : {eng::Vec2(1, 1), eng::Vec2(3, 1)}) {
        const int col = static_cast<int>(cell.x);
        const int row = static_cast<int>(cell.y);
        const std::string shown = skillShownAt(1, col, row);
        ASSERT_FALSE(shown.empty()) << col;
        SCOPED_TRACE(shown);
        // The stroke, drawn from the hero, ends on the cell: the swipe is read as that point
        // of the grid beside the hero.
        const eng::Vec2 target = cellCentre(grid, col, row);
        const eng::Vec2 from = heroPoint() + eng::Vec2(0, 300);
        const eng::Vec2 by = target - heroPoint();
        touches()->dispatchTouchBegan(1, from);
        for (int i = 1; i <= 4; ++i) {
            touches()->dispatchTouchMoved(1, from + by * (static_cast<float>(i) / 4));
            runFrames(1);
        }
        for (int i = 0; i < 12; ++i)
            touches()->dispatchTouchMoved(1, from + by);
        EXPECT_EQ(grid->curClickedGridNode, grid->getGridNodeAtGrid(col, row))
            << "the slid-on cell is marked";
        touches()->dispatchTouchEnded(1, from + by);
        EXPECT_EQ(grid->curClickedGridNode, nullptr) << "lifting the finger rests it";
        EXPECT_EQ(command().opType, OpTypeSwipe);
        EXPECT_EQ(prepared(), shown);
        runFrames(61);
    }
}

}  // namespace

namespace {

class BattleHintsTest : public TouchBattleTest {
  protected:
    int ripples() const {
        int count = 0;
        for (eng::Node* node : scene->getChildren())
            count += node->getLocalZOrder() == 134 ? 1 : 0;
        return count;
    }
};

TEST_F(BattleHintsTest, TheFirstBattleWithFellowsPointsAtTheSummonButtonUntilItIsUsed) {
    player()->setFeatureUnlockValue("maxFellowNum", true);
    player()->hasShownSummonFellowHint = false;
    player()->curBattleFellowNum = 2;
    startBattle();
    ASSERT_NE(scene->hintHand, nullptr);
    EXPECT_TRUE(scene->hintHand->isVisible());
    eng::Node* summon = scene->battleUIRoot->getChildByName("summonFellowBtn");
    ASSERT_NE(summon, nullptr);
    scene->summonFellowBtnCallbak(summon, 2);
    EXPECT_TRUE(player()->hasShownSummonFellowHint);
    EXPECT_FALSE(scene->hintHand->isVisible());
}

TEST_F(BattleHintsTest, ATapOutsideTheGridsOrAHeldPressLeavesARippleThatFades) {
    startBattle();
    const int before = ripples();
    tap(eng::Vec2(700, 600));
    EXPECT_EQ(ripples(), before + 1);
    press(eng::Vec2(700, 600), 12);  // held too long for a tap, too short a stroke for a swipe
    EXPECT_GE(ripples(), before + 1);
    runFrames(90);
    EXPECT_EQ(ripples(), before);
}

}  // namespace
