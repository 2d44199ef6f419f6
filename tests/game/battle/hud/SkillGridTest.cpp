// The skill grid panel (cells, states, points, feedback and hints) and the battle scene's
// three grids built over the hero's skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HudTestSupport.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "engine/scene/Sprite.h"
#include "fighter/SkillGridHook.h"

namespace {

using hudtest::HudTest;

// Tap skills at (2, 1), (3, 1) and a second one at (2, 1); a slide skill at (4, 2); a
// skill of either kind at (1, 3); a guard without a cell.
constexpr const char* kGridSkills = R"({
    "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
    "skill_tapA": {"type": 1, "chName": "旋风腿", "opReqType": 0, "opGridPosArray": ["2", "1"]},
    "skill_tapB": {"type": 1, "chName": "飞膝", "opReqType": 0, "opGridPosArray": ["3", "1"]},
    "skill_tapC": {"type": 1, "chName": "勾拳", "opReqType": 0, "opGridPosArray": ["2", "1"]},
    "skill_slide": {"type": 1, "chName": "飞刀", "opReqType": 1, "opGridPosArray": ["4", "2"]},
    "skill_both": {"type": 1, "chName": "肘击", "opReqType": 2, "opGridPosArray": ["1", "3"]},
    "skill_guard": {"type": 2, "chName": "格挡"}
})";

// Offers two ways to test: a bare 3 by 3 panel placed straight in the scene for cells, states and
// hints, and the hero set as the scene's main role, from whose skills the scene builds its own
// three grids. The bare panel is a child of the same scene, so counts of the scene's grids must
// leave it out.
class SkillGridTest : public HudTest {
  protected:
    std::string skillTable() const override { return kGridSkills; }
    void SetUp() override {
        HudTest::SetUp();
        hero = spawn(TeamIdPlayer, 600);
        scene->addChild(hero);
        scene->mainRolePlayer = hero;
        // The size passed here differs on purpose from the 148 points a cell really gets, so the
        // first test can show that it has no effect.
        panel = SkillOpGridPanel::create(3, 3, eng::Size(10, 10));
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel);
    }
    // Returns a marker text when the cell has no background sprite, so a picture comparison fails
    // instead of reading a null sprite.
    static std::string background(eng::Node* cell) {
        auto* sprite = dynamic_cast<eng::Sprite*>(cell->getChildByTag(SkillOpGridPanel::kBackgroundTag));
        return sprite ? sprite->getTextureName() : "<none>";
    }
    // Accepts a null cell and gives null for a cell without an icon, so one check covers both.
    static eng::Node* icon(eng::Node* cell) {
        return cell ? cell->getChildByTag(SkillOpGridPanel::kIconTag) : nullptr;
    }

    VavareraraRodida* hero = nullptr;
    SkillOpGridPanel* panel = nullptr;
};

TEST_F(SkillGridTest, CellsAre148PointsWhateverTheSizeAndPointsTruncateTowardZero) {
    EXPECT_EQ(panel->gridSize, eng::Size(148, 148));
    EXPECT_EQ(panel->panelSize, eng::Size(444, 444));
    EXPECT_EQ(panel->gridNodeMap.size(), 9u);
    // Cells are counted from 1 and placed by their centre: column 2 gives 1.5 * 148 = 222 and row
    // 3 gives 2.5 * 148 = 370.
    EXPECT_EQ(panel->getGridNodeAtGrid(2, 3)->getPosition(), eng::Vec2(222, 370));
    EXPECT_EQ(panel->getGridNodeAtGrid(0, 1), nullptr);
    EXPECT_EQ(panel->getGridNodeAtGrid(4, 1), nullptr);
    struct Case {
        eng::Vec2 point;
        eng::Vec2 cell;
        bool valid;
    };
    const Case cases[] = {
        {{-10, 20}, {0, 1}, false},  // trunc(0.93): within a cell of the edge, yet outside
        {{147.9f, 0}, {1, 1}, true}, {{148, 0}, {2, 1}, true},
        {{443, 443}, {3, 3}, true},  {{444, 10}, {4, 1}, false},
    };
    // A coordinate becomes trunc(p / 148 + 1). So 147.9 gives 1.999 and column 1, 148 gives
    // exactly 2, and 444 gives 4, which is one past the last column. The conversion does not
    // clamp, so callers must test the cell for validity.
    for (const Case& c : cases) {
        EXPECT_EQ(panel->getGridPosWithPos(c.point), c.cell) << c.point.x << "," << c.point.y;
        EXPECT_EQ(panel->checkIfGridPosIsValid(c.cell), c.valid);
    }
    // World points go through the panel's own place and mirroring.
    panel->setPosition(1000, 80);
    // With the panel mirrored at x 1000, columns run to the left: world x 800 is 200 inside the
    // panel, which is column 2, and world x 1020 is -20, which is outside.
    panel->setScaleX(-1);
    EXPECT_EQ(panel->getGridPosWithWorldPos(eng::Vec2(1000 - 200, 90)), eng::Vec2(2, 1));
    EXPECT_TRUE(panel->checkIfWorldPosIsInPanel(eng::Vec2(1000 - 200, 90)));
    EXPECT_FALSE(panel->checkIfWorldPosIsInPanel(eng::Vec2(1000 + 20, 90)));
}

TEST_F(SkillGridTest, EachStatusSetsItsBackgroundAndIconOpacityAndOthersChangeNothing) {
    panel->showSkillIconForSkillId("skill_tapA");
    eng::Node* cell = panel->getGridNodeAtGrid(2, 1);
    ASSERT_NE(icon(cell), nullptr);
    // Placing an icon dims both the icon and the background, without any call to setGridStatus
    // from the test.
    EXPECT_EQ(icon(cell)->getOpacity(), 100);  // a cell with a skill rests dimmed
    EXPECT_EQ(cell->getChildByTag(SkillOpGridPanel::kBackgroundTag)->getOpacity(), 100);
    struct Case {
        int status;
        const char* picture;
        int opacity;
    };
    const Case cases[] = {{GridStatusNormal, "skillGridNormal.png", 255},
                          {GridStatusHighLighted, "skillGridHighLighted.png", 255},
                          {GridStatusDimmed, "skillGridNormal.png", 100},
                          {GridStatusIconHidden, "skillGridNormal.png", 0},
                          {GridStatusSelected, "skillGridSelected.png", 255}};
    for (const Case& c : cases) {
        // The cell is named by column and row here and passed as a node further down; both forms
        // of the call are covered.
        panel->setGridStatus(2, 1, c.status);
        EXPECT_NE(background(cell).find(c.picture), std::string::npos) << c.status;
        EXPECT_EQ(icon(cell)->getOpacity(), c.opacity) << c.status;
    }
    panel->setGridStatus(cell, 5);
    panel->setGridStatus(cell, -1);
    // The last valid status in the table was the selected one, so its picture still being there
    // proves that the two unknown values changed nothing.
    EXPECT_NE(background(cell).find("skillGridSelected.png"), std::string::npos);
    panel->setGridStatus(9, 9, GridStatusNormal);  // no such cell: nothing happens
}

TEST_F(SkillGridTest, IconsFillTheirCellAndReadCorrectlyOnAMirroredPanel) {
    // The flag has to be set before the icon is placed, because the icon takes the sign of its x
    // scale from it. The panel's own scale stays as it is here, so the flag alone is what the test
    // sees.
    panel->isFlipped = true;
    // The cell given here wins over the skill's own, which is (3, 1) in the table.
    eng::Node* cell = panel->showSkillIconAtGrid(1, 2, hero->getOneSkillInfoWithSkillId("skill_tapB"));
    ASSERT_EQ(cell, panel->getGridNodeAtGrid(1, 2));
    auto* sprite = dynamic_cast<eng::Sprite*>(icon(cell));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureName().find("iconSkill/飞膝.png") != std::string::npos, true);
    const eng::Size size = sprite->getContentSize();
    // The picture is stretched to fill 148 by 148 whatever its own size. The negative x scale
    // cancels the mirroring of a flipped panel, so the picture reads the right way round.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), -148 / size.width);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 148 / size.height);
    // A second skill in the same cell takes over the icon.
    panel->showSkillIconAtGrid(1, 2, hero->getOneSkillInfoWithSkillId("skill_tapA"));
    // The sprite is kept and only its picture changes, so a cell does not collect icons on top of
    // each other.
    EXPECT_EQ(icon(cell), sprite);
    EXPECT_NE(sprite->getTextureName().find("旋风腿"), std::string::npos);
    // The cell is checked before the skill is used, so a null skill does no harm when the cell
    // does not exist.
    EXPECT_EQ(panel->showSkillIconAtGrid(7, 7, nullptr), nullptr);
    panel->showSkillIconForSkillId("skill_unknown");  // logged, nothing shown
}

TEST_F(SkillGridTest, ATappedCellIsSelectedAndRestsAgainATenthOfASecondLater) {
    panel->showSkillIconForSkillId("skill_tapA");
    panel->setPosition(100, 100);
    eng::Node* cell = panel->getGridNodeAtGrid(2, 1);
    // The world point (300, 120) less the panel's place (100, 100) is (200, 20), which falls in
    // cell (2, 1).
    panel->showClickEffectWithWorldPos(eng::Vec2(100 + 200, 100 + 20));
    EXPECT_EQ(panel->curClickedGridNode, cell);
    EXPECT_NE(background(cell).find("skillGridSelected.png"), std::string::npos);
    // Seven frames are about 0.117 s, just past the tenth of a second after which the cell rests.
    runFrames(7);
    EXPECT_EQ(panel->curClickedGridNode, nullptr);
    EXPECT_NE(background(cell).find("skillGridNormal.png"), std::string::npos);
    EXPECT_EQ(icon(cell)->getOpacity(), 100);
    // Outside the cells nothing is selected.
    panel->showClickEffectWithWorldPos(eng::Vec2(90, 90));
    // The point (90, 90) is (-10, -10) in the panel and gives cell (0, 0), which does not exist.
    EXPECT_EQ(panel->curClickedGridNode, nullptr);
}

TEST_F(SkillGridTest, DuringTheLongDistanceStepOnlyTheHighlightedCellCanBeSelected) {
    panel->setCurHighLightedGrid(3, 2, false);
    eng::Node* highlighted = panel->getGridNodeAtGrid(3, 2);
    ASSERT_EQ(panel->curHighLightedGridNode, highlighted);
    // This tutorial step narrows selection to the highlighted cell; the same call for cell (1, 1)
    // is refused now and works once the step is cleared.
    player()->curTutorialId = "longDistAttack";
    panel->showSlideEffectWithGridPos(eng::Vec2(3, 2));
    EXPECT_EQ(panel->curClickedGridNode, highlighted);
    panel->showSlideEffectWithGridPos(eng::Vec2(1, 1));  // not highlighted: the selection clears
    // A refused cell still ends the earlier selection, so the highlighted cell does not stay
    // marked while the finger is elsewhere.
    EXPECT_EQ(panel->curClickedGridNode, nullptr);
    EXPECT_NE(background(panel->getGridNodeAtGrid(1, 1)).find("skillGridNormal.png"), std::string::npos);
    player()->curTutorialId.clear();
    panel->showSlideEffectWithGridPos(eng::Vec2(1, 1));
    EXPECT_EQ(panel->curClickedGridNode, panel->getGridNodeAtGrid(1, 1));
    panel->resetClickedGrid();
    EXPECT_EQ(panel->curClickedGridNode, nullptr);
}

TEST_F(SkillGridTest, SlideHintHighlightsTheSkillsCellAndSlidesTheHandFromTheOrigin) {
    SkillOpGridPanel* slide = SkillOpGridPanel::create(5, 3, eng::Size());
    scene->addChild(slide);
    slide->slideOriginPos = eng::Vec2(-50, 160);
    slide->showSlideHintForSkillId("skill_slide", false);
    eng::Node* cell = slide->getGridNodeAtGrid(4, 2);
    EXPECT_EQ(slide->curHighLightedGridNode, cell);
    EXPECT_NE(icon(cell), nullptr);
    ASSERT_TRUE(slide->arrowSprite->isVisible());
    // The stroke runs from the origin to the centre of cell (4, 2), which is (3.5 * 148, 1.5 *
    // 148) = (518, 222). That makes v = (568, 62).
    const eng::Vec2 v = eng::Vec2(518, 222) - eng::Vec2(-50, 160);
    // The arrow is stretched along x until its width equals the length of the stroke, here about
    // 571 points.
    EXPECT_NEAR(slide->arrowSprite->getScaleX() * slide->arrowSprite->getContentSize().width, v.length(),
                1e-2);
    // atan2(x, y) measures clockwise from straight up, and taking off 90 suits an arrow picture
    // that points right; v gives about -6.19 degrees. The 3.14f has to match the panel's own
    // constant: with full pi the angle would differ by about 0.04, far more than the tolerance.
    EXPECT_NEAR(slide->arrowSprite->getRotation(), std::atan2(v.x, v.y) / 3.14f * 180 - 90, 1e-3);
    EXPECT_EQ(slide->handSprite->getPosition(), eng::Vec2(-50, 160));
    runFrames(30);  // half the slide
    // The hand covers 568 points in about 60 frames, or 9.5 a frame, so a tolerance of 15 allows
    // for being one frame early or late.
    EXPECT_NEAR(slide->handSprite->getPositionX(), -50 + v.x / 2, 15);
    runFrames(31);
    EXPECT_NEAR(slide->handSprite->getPositionX(), -50, 15);  // back at the start and again

    // Another skill: the previous cell hides its icon when asked.
    slide->showSlideHintForSkillId("skill_both", true);
    // The second argument was true this time, so the icon of the cell left behind is hidden
    // completely instead of being dimmed.
    EXPECT_EQ(icon(cell)->getOpacity(), 0);
    EXPECT_EQ(slide->curHighLightedGridNode, slide->getGridNodeAtGrid(1, 3));
    slide->showSlideHintForSkillId("", false);
    EXPECT_EQ(slide->curHighLightedGridNode, nullptr);
    slide->hideSlideHint();
    EXPECT_FALSE(slide->arrowSprite->isVisible());
    EXPECT_FALSE(slide->handSprite->isVisible());
    // The slide repeats by itself, so hiding the hand must also stop its actions or they would go
    // on running unseen.
    EXPECT_EQ(slide->handSprite->getNumberOfRunningActions(), 0u);
}

TEST_F(SkillGridTest, TapHintHandReachesTheCellAndFlashesIt) {
    panel->showClickHintForSkillId("skill_tapB", true);
    eng::Node* cell = panel->getGridNodeAtGrid(3, 1);
    EXPECT_NE(icon(cell), nullptr);
    ASSERT_TRUE(panel->handSprite->isVisible());
    // The hand starts 80 points to the right of and 80 below the centre of cell (3, 1), which is
    // (370, 74), and moves onto it from there.
    EXPECT_EQ(panel->handSprite->getPosition(), eng::Vec2(370 + 80, 74 - 80));
    runFrames(19);  // 0.3 s: on the cell
    EXPECT_NEAR(panel->handSprite->getPositionX(), 370, 1e-2);
    // The arriving hand selects the cell through the same pointer a real tap uses, so the hint
    // looks like a tap.
    EXPECT_EQ(panel->curClickedGridNode, cell);
    panel->hideClickHint();
    EXPECT_FALSE(panel->handSprite->isVisible());
    panel->showFlashEffect();
    EXPECT_TRUE(panel->flashBg->isVisible());
    // The flash picture is scaled to 1.1 times the panel's width, 488.4 points, so it shows as a
    // border around the cells.
    EXPECT_FLOAT_EQ(panel->flashBg->getScaleX() * panel->flashBg->getContentSize().width, 1.1f * 444);
    panel->hideFlashEffect();
    EXPECT_FALSE(panel->flashBg->isVisible());
}

TEST_F(SkillGridTest, VisibilityByRowColumnOrCell) {
    // A value of -1 leaves that axis open: (-1, 2) hides the whole of row 2, (3, -1) the whole of
    // column 3, and two real numbers hide a single cell.
    panel->setGridNodesVisibilityOfColAndRow(false, -1, 2);
    for (int c = 1; c <= 3; ++c)
        EXPECT_FALSE(panel->getGridNodeAtGrid(c, 2)->isVisible());
    EXPECT_TRUE(panel->getGridNodeAtGrid(1, 1)->isVisible());
    panel->setGridNodesVisibilityOfColAndRow(false, 3, -1);
    EXPECT_FALSE(panel->getGridNodeAtGrid(3, 3)->isVisible());
    // Shows everything again first, since the calls add up and cells hidden earlier would
    // otherwise stay hidden.
    panel->setAllGridNodesVisibility(true);
    panel->setGridNodesVisibilityOfColAndRow(false, 1, 1);
    EXPECT_FALSE(panel->getGridNodeAtGrid(1, 1)->isVisible());
    EXPECT_TRUE(panel->getGridNodeAtGrid(2, 1)->isVisible());
    panel->setGridNodesVisibilityOfColAndRow(false, 8, 8);  // no such cell
}

// ---- the scene's grids ----

TEST_F(SkillGridTest, TheGridsShowTheHerosSkillsOnePerCellInTheAttackListsOrder) {
    // The switch is set before the display is built, because the visibility of the tap grid is
    // settled while the grids are made.
    player()->showSkillPanelForClick = true;
    build();
    SkillOpGridPanel* tap = scene->clickSkillOpGrid;
    SkillOpGridPanel* slide = scene->slideSkillOpGrid;
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(slide, nullptr);
    ASSERT_NE(scene->leftSkillOpGrid, nullptr);
    // The first of the two skills at (2, 1) in the hero's attack list owns the cell.
    const std::vector<std::string>& order = hero->attackSkillIds;
    const auto a = std::find(order.begin(), order.end(), "skill_tapA");
    const auto c = std::find(order.begin(), order.end(), "skill_tapC");
    ASSERT_TRUE(a != order.end() && c != order.end());
    // The expected owner is worked out from the hero's own list, so the test holds whichever of
    // the two skills comes first there.
    const std::string owner = a < c ? "旋风腿" : "勾拳";
    auto* shown = dynamic_cast<eng::Sprite*>(icon(tap->getGridNodeAtGrid(2, 1)));
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->getTextureName().find(owner), std::string::npos);
    EXPECT_NE(icon(tap->getGridNodeAtGrid(3, 1)), nullptr);
    EXPECT_NE(icon(tap->getGridNodeAtGrid(1, 3)), nullptr);    // either kind
    // An opReqType of 0 puts a skill on the tap grid, 1 on the slide grid and 2 on both, which is
    // why the skill at (1, 3) appears twice.
    EXPECT_EQ(icon(slide->getGridNodeAtGrid(2, 1)), nullptr);  // tap skills stay off the slide grid
    EXPECT_NE(icon(slide->getGridNodeAtGrid(4, 2)), nullptr);
    EXPECT_NE(icon(slide->getGridNodeAtGrid(1, 3)), nullptr);

    // Placement: the left grid inside the left edge, the tap grid mirrored at the right edge.
    EXPECT_EQ(scene->leftSkillOpGrid->getPosition(), eng::Vec2(25, 80));
    // A mirrored panel extends to the left of its position, so placing it 25 points inside the
    // right edge keeps it on the screen, with column 1 nearest that edge.
    EXPECT_EQ(tap->getPosition(), eng::Vec2(scene->winSize.width - 25, 80));
    EXPECT_FLOAT_EQ(tap->getScaleX(), -1);
    EXPECT_TRUE(tap->isFlipped);
    EXPECT_LT(shown->getScaleX(), 0);  // icons pre-mirrored on the mirrored grid
    EXPECT_EQ(slide->colCount, 5);
    // This is the negative of slideGridOffset: the grid sits at (50, -160) from the hero, so the
    // hero is at (-50, 160) from the grid and hint strokes start at the hero.
    EXPECT_EQ(slide->slideOriginPos, eng::Vec2(-50, 160));
    EXPECT_EQ(scene->slideGridOffset, eng::Vec2(50, -160));

    // Shown: only the tap grid, as the player's switch asks.
    EXPECT_TRUE(tap->isVisible());
    EXPECT_FALSE(slide->isVisible());
    EXPECT_FALSE(scene->leftSkillOpGrid->isVisible());
}

TEST_F(SkillGridTest, TheTapGridStaysHiddenWithoutTheSwitchDuringTheTutorialOrWhenAttacksAreOff) {
    struct Case {
        bool showSwitch;
        const char* tutorialStep;
        bool attackDisabled;
        bool shown;
        int slideColumns;
    };
    // After the first row, in which the grid is shown, each row changes one condition, and that
    // alone must hide it. The tutorial row also narrows the slide grid from five columns to three.
    const Case cases[] = {{true, "", false, true, 5},
                          {false, "", false, false, 5},
                          {true, "clickToAttack", false, false, 3},
                          {true, "", true, false, 5}};
    for (const Case& c : cases) {
        player()->showSkillPanelForClick = c.showSwitch;
        player()->curTutorialId = c.tutorialStep;
        level.disableMainRoleAttack = c.attackDisabled;
        // Player and level are read again on each call, so the new conditions take effect without
        // building the whole display anew.
        scene->setTheSkillPanels();
        EXPECT_EQ(scene->clickSkillOpGrid->isVisible(), c.shown) << c.tutorialStep << c.attackDisabled;
        EXPECT_EQ(scene->slideSkillOpGrid->colCount, c.slideColumns);
        // Made again, never stacked.
        int grids = 0;
        // Leaves out the fixture's own panel, which is also a child of the scene; the left, tap
        // and slide grids remain, and a grid left over from the previous round would raise the
        // count.
        for (eng::Node* node : scene->getChildren())
            grids += dynamic_cast<SkillOpGridPanel*>(node) && node != panel ? 1 : 0;
        EXPECT_EQ(grids, 3);
    }
    player()->curTutorialId.clear();
}

TEST_F(SkillGridTest, TheSlideGridFollowsTheHeroAndTurnsWithIt) {
    build();
    SkillOpGridPanel* slide = scene->slideSkillOpGrid;
    hero->setPosition(600, 225);
    hero->fixDirection(true);
    scene->updateSkillGridPanelForSlide();
    // The offset is given in the hero's coordinates and turned into a world point, so the grid has
    // to be placed again whenever the hero moves.
    EXPECT_EQ(slide->getPosition(), hero->convertToWorldSpace(eng::Vec2(50, -160)));
    EXPECT_FLOAT_EQ(slide->getScaleX(), 1);
    hero->fixDirection(false);
    scene->updateSkillGridPanelForSlide();
    EXPECT_FLOAT_EQ(slide->getScaleX(), -1);
    // Only the panel's scale turns with the hero; the flag stays false, so the icons are not
    // mirrored in advance as they are on the tap grid.
    EXPECT_FALSE(slide->isFlipped);
    // A swipe drawn from the hero toward its face lands on the slide grid's cells.
    const eng::Vec2 swipeEnd = hero->convertToWorldSpace(eng::Vec2(-(50 + 148 * 3.5f), -160 + 148 * 1.5f));
    // In the mirrored grid the end point lies at x 148 * 3.5 = 518 and y 148 * 1.5 = 222, the
    // centre of cell (4, 2). The offset of 50 and -160 cancels out against the grid's own place.
    EXPECT_EQ(slide->getGridPosWithWorldPos(swipeEnd), eng::Vec2(4, 2));
}

TEST_F(SkillGridTest, TheFightersOwnGridIsThePanelMadeOnce) {
    build();  // the display installs the panel as the fighters' grid
    hero->addSkillOpGrid();
    auto* own = dynamic_cast<SkillOpGridPanel*>(hero->skillOpGrid);
    ASSERT_NE(own, nullptr);
    // This grid is a child of the fighter, unlike the scene's three, which are children of the
    // scene.
    EXPECT_EQ(own->getParent(), hero);
    EXPECT_EQ(own->colCount, 3);
    EXPECT_EQ(own->rowCount, 3);
    hero->addSkillOpGrid();
    EXPECT_EQ(hero->skillOpGrid, own);
    hero->fixDirection(false);
    // Turning the hero mirrors its own grid at once, with no separate update call as the slide
    // grid needs.
    EXPECT_FLOAT_EQ(own->getScaleX(), -1);
}

}  // namespace
