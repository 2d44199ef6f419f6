// The hero's attack under manual control: the last gesture, read as a cell of the battle's
// skill grids, picks the attack skill nearest to it among those the hero may use now.
#include <gtest/gtest.h>

#include <set>

#include "battle/TouchTestSupport.h"

namespace {

class ManualChoiceTest : public touchtest::TouchBattleTest {
  protected:
    void SetUp() override {
        TouchBattleTest::SetUp();
        addGrids();
        hero->curTarget = enemy;
    }
    // The command as the touch controls leave it after a stroke.
    void gesture(int type, eng::Vec2 swipe, eng::Vec2 touchPos = {}) {
        player()->curOpInfo.opType = type;
        player()->opSwipeVector = swipe;
        player()->opTouchPos = touchPos;
    }
    eng::Vec2 tapCell(int col, int row) const {
        return eng::Vec2(scene->winSize.width - 25 - (col - 0.5f) * 148, 80 + (row - 0.5f) * 148);
    }
    std::string choose() { return hero->getValidSkillIdForManualMode(hero->attackSkillIds, SkillTypeAttack); }
    SkillInfo* skill(const std::string& id) { return hero->getOneSkillInfoWithSkillId(id); }
};

TEST_F(ManualChoiceTest, ATapPicksTheSkillOfItsCellByColumnAndRowDistance) {
    gesture(OpTypeTap, {}, tapCell(2, 1));
    EXPECT_EQ(choose(), "skill_tap_a");
    const float side = skill("skill_tap_b")->selectScore - 7;
    EXPECT_FLOAT_EQ(skill("skill_tap_c")->selectScore - side, 350) << "350 a row";
    EXPECT_EQ(hero->manualChosenSkill, skill("skill_tap_a"));
    // The prepared skill is the chosen record itself.
    hero->prepareToUseSkill("anything", enemy, false);
    EXPECT_EQ(hero->nextSkillInfo->skillId, "skill_tap_a");
    EXPECT_EQ(hero->manualChosenSkill, nullptr);

    // Outside every grid, on the right half: read on the tap grid all the same.
    // Just below the grid, in column 3: row 0, one row from row 1.
    gesture(OpTypeTap, {}, eng::Vec2(scene->winSize.width - 25 - 2.5f * 148, 70));
    EXPECT_EQ(choose(), "skill_tap_b");
}

TEST_F(ManualChoiceTest, SkillsTheHeroMayNotUseNowAreNeverChosen) {
    gesture(OpTypeTap, {}, tapCell(2, 1));
    skill("skill_tap_a")->coolDownLeft = 0.2f;
    EXPECT_EQ(choose(), "skill_tap_b");
    skill("skill_tap_a")->coolDownLeft = 0;
    skill("skill_tap_a")->staminaCost = hero->theRoleInfo->stamina + 1;
    EXPECT_EQ(choose(), "skill_tap_b");
    skill("skill_tap_a")->staminaCost = 0;
    skill("skill_tap_a")->requiredItemTagArray = {"stool"};
    EXPECT_EQ(choose(), "skill_tap_b") << "item skills come from touching the item";
    skill("skill_tap_a")->requiredItemTagArray.clear();

    // Only slide skills answer a swipe, only tap skills a tap; nothing fits: no skill.
    gesture(OpTypeSwipe, eng::Vec2(120, 0));
    const std::string slid = choose();
    EXPECT_TRUE(slid == "skill_slide_near" || slid == "skill_slide_far") << slid;
    for (const char* id : {"skill_tap_a", "skill_tap_b", "skill_tap_c"})
        skill(id)->coolDownLeft = 1;
    gesture(OpTypeTap, {}, tapCell(2, 1));
    EXPECT_EQ(choose(), "");
    EXPECT_EQ(hero->manualChosenSkill, nullptr);
}

TEST_F(ManualChoiceTest, ASwipeIsReadTowardTheFacingSideWhicheverWayTheFingerWent) {
    gesture(OpTypeSwipe, eng::Vec2(400, -100));
    EXPECT_EQ(choose(), "skill_slide_far");
    const OpInfoStruct right = hero->getOpInfoForManualMode(nullptr);
    EXPECT_FLOAT_EQ(right.dx, 400);
    EXPECT_FLOAT_EQ(right.dy, -100);
    EXPECT_NEAR(right.angle, std::atan2(400.0f, -100.0f) / 3.14f * 180, 1e-4);

    hero->setdirection(DirectionTypeLeft);
    scene->slideSkillOpGrid->setPosition(hero->getPosition() + eng::Vec2(-50, -160));
    scene->slideSkillOpGrid->setScaleX(-1);
    gesture(OpTypeSwipe, eng::Vec2(-400, -100));
    EXPECT_EQ(choose(), "skill_slide_far");
    const OpInfoStruct left = hero->getOpInfoForManualMode(nullptr);
    EXPECT_FLOAT_EQ(left.dx, 400);
    EXPECT_NEAR(left.angle, -std::atan2(-400.0f, -100.0f) / 3.14f * 180, 1e-4);
}

TEST_F(ManualChoiceTest, TheCommandCarriesTheHoldTimeAndNoTargetMeansNoCommand) {
    gesture(OpTypeTap, eng::Vec2(3, 4));
    player()->opPressDurationMs = 450;
    OpInfoStruct op = hero->getOpInfoForManualMode(nullptr);
    EXPECT_EQ(op.opType, OpTypeTap);
    EXPECT_FLOAT_EQ(op.angle, 0);
    EXPECT_FLOAT_EQ(op.holdTime, 0.45f);
    EXPECT_EQ(op.holdLevel, 2);
    EXPECT_FLOAT_EQ(op.holdLevelF, 2.25f);

    hero->curTarget = nullptr;
    op = hero->getOpInfoForManualMode(nullptr);
    EXPECT_EQ(op.opType, OpTypeNone);
    EXPECT_FLOAT_EQ(op.angle, 30);
    EXPECT_FLOAT_EQ(op.dx, 0);
}

TEST_F(ManualChoiceTest, EqualScoresAreDrawnAtRandomAndTheGridsListOneSkillPerCell) {
    // A second skill on the cell of skill_tap_a.
    skill("skill_tap_b")->opGridCell = skill("skill_tap_a")->opGridCell;
    gesture(OpTypeTap, {}, tapCell(2, 1));
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(choose());
    EXPECT_EQ(seen, (std::set<std::string>{"skill_tap_a", "skill_tap_b"}));

    const std::vector<std::string> tapIcons = hero->getSkillIdArrayForShowIconInSkillPanel(0);
    EXPECT_EQ(tapIcons.size(), 2u) << "two tap skills now share a cell";
    const std::vector<std::string> slideIcons = hero->getSkillIdArrayForShowIconInSkillPanel(1);
    EXPECT_EQ(std::set<std::string>(slideIcons.begin(), slideIcons.end()),
              (std::set<std::string>{"skill_slide_near", "skill_slide_far"}));
}

}  // namespace
