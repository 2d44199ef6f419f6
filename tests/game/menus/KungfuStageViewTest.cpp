// The preview stage: two demo fighters take turns on the style's attack skills, walking the
// stage between its edges; switching the style restarts it; a style without attack skills
// leaves it empty.
#include <string>

#include "MenuTestSupport.h"
#include "data/SkillBookInfo.h"
#include "fighter/ShowModePlayer.h"
#include "menus/KungfuStageView.h"

namespace {

// Steps a KungfuStageView through its demos frame by frame inside a running scene and checks where
// the fighters stand after each one. A stage is built for a style and a width, put into the scene
// so that frames reach it, and run until it asks for its next skill; one more frame then starts
// that skill. The tests read values that must move together: the number of fighters, the show
// count and the walking direction, 0 to the right and 1 to the left.
class KungfuStageViewTest : public menutest::MenuTest {
  protected:
    KungfuStageView* makeStage(SkillBookInfo* book, float width) {
        KungfuStageView* stage = KungfuStageView::create(book, eng::Size(width, 420));
        EXPECT_NE(stage, nullptr);
        if (stage) scene->addChild(stage);
        return stage;
    }
    // Runs frames until the running demo has ended (at most 10 s).
    bool runToDemoEnd(KungfuStageView* stage) {
        // The check follows each single frame, so the loop stops in the frame that ends the demo,
        // before a further frame can start the next one.
        for (int i = 0; i < 600; ++i) {
            runFrames(1);
            if (stage->needsNextSkill()) return true;
        }
        return false;
    }
    SkillBookInfo* usingBook() { return player()->usingSkillBookInfo; }
};

TEST_F(KungfuStageViewTest, ADemoEndsAfterThreeQuartersOfItsSkillLessFortyHundredths) {
    struct Case {
        float skill, demo;
    } cases[] = {{0.5f, 0.1f}, {0.6f, 0.05f}, {2.0f, 1.1f}, {0.0f, 0.1f}};
    for (const Case& c : cases)
        EXPECT_NEAR(KungfuStageView::demoLength(c.skill), c.demo, 1e-6) << c.skill;
}

TEST_F(KungfuStageViewTest, TwoFightersTakeTurnsAndTurnAtTheEdges) {
    ASSERT_NE(usingBook(), nullptr);
    ASSERT_FALSE(usingBook()->attackSkills.empty());
    // A stage of 120 is so narrow that a single step passes the right edge, so the turn already
    // shows at the second demo.
    KungfuStageView* stage = makeStage(usingBook(), 120);
    ASSERT_EQ(stage->getPlayerCount(), 1u) << "the first demo starts at once";
    ShowModePlayer* a = stage->getPlayer(0);
    EXPECT_FLOAT_EQ(a->getPositionX(), KungfuStageView::kEdge);
    EXPECT_FLOAT_EQ(a->getPositionY(), KungfuStageView::kFloorY);
    EXPECT_EQ(stage->getShowDirection(), 0);
    EXPECT_EQ(a->getParent(), stage->getPanelNode());

    ASSERT_TRUE(runToDemoEnd(stage));
    EXPECT_EQ(stage->getShowCount(), 1);
    runFrames(1);
    ASSERT_EQ(stage->getPlayerCount(), 2u);
    ShowModePlayer* b = stage->getPlayer(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), 120 - KungfuStageView::kEdge) << "past the right edge: turned back";
    EXPECT_EQ(stage->getShowDirection(), 1);

    ASSERT_TRUE(runToDemoEnd(stage));
    runFrames(1);
    EXPECT_EQ(stage->getPlayerCount(), 2u) << "never more than two";
    EXPECT_FLOAT_EQ(a->getPositionX(), KungfuStageView::kEdge) << "A again, past the left edge";
    EXPECT_EQ(stage->getShowDirection(), 0);
    EXPECT_EQ(stage->getShowCount(), 2);
}

TEST_F(KungfuStageViewTest, SwitchingToAnotherStyleRestartsAtItsFirstSkill) {
    SkillBookInfo* other = player()->addOneSkillBookWithConstId("whole_book_0002", true);
    KungfuStageView* stage = makeStage(usingBook(), 1000);
    ASSERT_TRUE(runToDemoEnd(stage));
    runFrames(1);
    stage->changeKungfuBook(usingBook());
    EXPECT_EQ(stage->getShowCount(), 1) << "the style shown keeps its demo";
    EXPECT_EQ(stage->getPlayerCount(), 2u);

    // The switch empties the stage at once, but the new style's first fighter only comes with the
    // next frame.
    stage->changeKungfuBook(other);
    EXPECT_EQ(stage->getSkillBook(), other);
    EXPECT_EQ(stage->getShowCount(), 0);
    EXPECT_EQ(stage->getPlayerCount(), 0u);
    EXPECT_EQ(stage->getPanelNode()->getChildrenCount(), 0u);
    runFrames(1);
    ASSERT_EQ(stage->getPlayerCount(), 1u);
    EXPECT_FLOAT_EQ(stage->getPlayer(0)->getPositionX(), KungfuStageView::kEdge);
    EXPECT_EQ(stage->getShowDirection(), 0);
}

TEST_F(KungfuStageViewTest, AStyleWithoutAttackSkillsLeavesTheStageEmpty) {
    // The book stays in use after release() gives up the count that new brought, so from there on
    // the RefPtr alone keeps it alive.
    eng::RefPtr<SkillBookInfo> empty(new SkillBookInfo("no_such_book"));
    empty->release();
    ASSERT_TRUE(empty->attackSkills.empty());
    KungfuStageView* stage = makeStage(empty.get(), 1000);
    runFrames(30);
    EXPECT_EQ(stage->getPlayerCount(), 0u);
    EXPECT_EQ(stage->getPanelNode()->getChildrenCount(), 0u);
    EXPECT_EQ(KungfuStageView::create(nullptr, eng::Size(10, 10)), nullptr);
}

}  // namespace
