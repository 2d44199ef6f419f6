/*
 * Checks the step lists the player record builds from a tutorial pack id and a skill book id. The
 * fixture puts five skills and two books into the config tables before the player exists, and a
 * helper flattens the steps into rows that compare as a whole. The tests rebuild packs on that
 * player and read back the rows, the current step, the control mode and the coloured text. Hint
 * texts are compared exactly, so rewording one fails here.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "DataTestSupport.h"
#include "data/TutorialInfo.h"
#include "gm/GameTypes.h"

using datatest::parse;

namespace {

// Skills of two test books: "book_grid" has slide skills only at (2, 2) and (3, 3), tap
// skills at (1, 3), (3, 1), and one skill usable both ways at (1, 1); "book_gap" has tap
// skills at (1, 3) and (1, 1) only.
class TutorialTableTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        // In opGridPosArray the first number is the distance and the second the body part. The
        // expected texts give 1 near, 2 middle, 3 far, and 1 legs, 2 belly, 3 head, so (3, 1) is a
        // far attack on the legs.
        setConfig(0, parse(R"({
            "s_slide22": {"type": 1, "skillPack": "p", "opGridPosArray": ["2", "2"], "opReqType": 1},
            "s_slide33": {"type": 1, "skillPack": "p", "opGridPosArray": ["3", "3"], "opReqType": 1},
            "s_tap13": {"type": 1, "skillPack": "p", "opGridPosArray": ["1", "3"], "opReqType": 0},
            "s_tap31": {"type": 1, "skillPack": "p", "opGridPosArray": ["3", "1"], "opReqType": 0},
            "s_both11": {"type": 1, "skillPack": "p", "opGridPosArray": ["1", "1"], "opReqType": 2}})"));
        setConfig(3, parse(R"({
            "book_grid": {"id": "book_grid", "basicSkillIdArray": ["s_slide22", "s_slide33", "s_tap13", "s_tap31", "s_both11"]},
            "book_gap": {"id": "book_gap", "basicSkillIdArray": ["s_tap13", "s_both11"]}})"));
        makePlayer();
    }
    using Row = std::tuple<std::string, std::string, std::string, bool>;  // id, skill, hint, keep
    // Copies the strings out of the steps, so rows taken before a rebuild stay valid after it.
    std::vector<Row> steps() {
        std::vector<Row> rows;
        for (const TutorialInfo* step : player()->tutorialInfoArray)
            rows.emplace_back(step->tutorialId, step->skillId, step->hintText, step->keepHintText);
        return rows;
    }
};

TEST_F(TutorialTableTest, FixedPacksListTheirStepsAndRebuildingReplacesTheList) {
    player()->initTutorialInfoArray("tutorialPack1", "book_grid");
    // If the builder appended instead of starting over, this second call would leave ten rows.
    player()->initTutorialInfoArray("tutorialPack1", "book_grid");
    // None of these skill ids is in book_grid: the pack names its own skills, so packs 2 and 4
    // below can do with an empty book id.
    EXPECT_EQ(steps(), (std::vector<Row>{{"moveRight", "", "", false},
                                         {"slideToAttack", "skill_0287", "", false},
                                         {"slideToAttack", "skill_0300", "平滑攻击腹部", false},
                                         {"slideToAttack", "skill_0297", "下滑攻击腿部", false},
                                         {"useBlock", "", "", false}}));
    EXPECT_EQ(player()->curTutorialId, "moveRight");
    EXPECT_EQ(player()->curTutorialInfo, player()->tutorialInfoArray.front());
    EXPECT_EQ(player()->curTutorialPackId, "tutorialPack1");

    player()->initTutorialInfoArray("tutorialPack2", "");
    EXPECT_EQ(steps(), (std::vector<Row>{{"comboAttack", "skill_0295", "快速点击发连招", false},
                                         {"dodgeThrowingWeapon", "", "", false}}));
    player()->initTutorialInfoArray("tutorialPack4", "");
    EXPECT_EQ(steps(), (std::vector<Row>{{"useItemForAttack", "skill_0276", "点击桌子发招", false},
                                         {"useItemForAttack", "skill_0278", "点击竹子发招", false}}));
    EXPECT_EQ(player()->tutorialInfoArray.front()->targetItem, nullptr);
}

TEST_F(TutorialTableTest, AnUnknownPackHasNoCurrentStepButStillPausesTheAIAndSetsManualControl) {
    player()->initTutorialInfoArray("tutorialPack1", "book_grid");
    // The shown flag and the AI pause start opposite to what is expected, and a real pack was
    // built first, so leftovers would show.
    player()->hasShownCurTutorial = true;
    GM::AtkMode = 0;
    gm()->m_bRoleAIPaused = false;
    player()->initTutorialInfoArray("tutorialPack9", "book_grid");
    EXPECT_TRUE(player()->tutorialInfoArray.empty());
    EXPECT_EQ(player()->curTutorialInfo, nullptr);
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    EXPECT_FALSE(player()->hasShownCurTutorial);
    EXPECT_TRUE(gm()->m_bRoleAIPaused);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);
    EXPECT_EQ(player()->recentAtkMode, GM::HandleModeManual);
}

TEST_F(TutorialTableTest, TapPackKeepsAStepForAnEmptyCellAndAnUnknownBookGivesEmptySkills) {
    player()->initTutorialInfoArray("tutorialPack3", "book_gap");
    // The pack walks the near tap cells (1, 3), (1, 2), (1, 1). book_gap has nothing at (1, 2), so
    // the belly step keeps its text with an empty skill id.
    EXPECT_EQ(steps(), (std::vector<Row>{{"clickToAttack", "s_tap13", "点击快速攻击头部", false},
                                         {"clickToAttack", "", "点击快速攻击腹部", false},
                                         {"clickToAttack", "s_both11", "点击快速攻击腿部", false}}));
    player()->initTutorialInfoArray("tutorialPack5", "no_such_book");
    // Unlike pack 3, this pack drops a cell without a skill, so only the two panel hints remain.
    EXPECT_EQ(steps(),
              (std::vector<Row>{{"slidePanelHint", "", "滑动发招区域\n不同的格子对应不同的招式", false},
                                {"clickPanelHint", "", "点击发招区域", false}}));
}

TEST_F(TutorialTableTest, GridPackHasAStepPerFilledCellInTheTutorialsOrder) {
    player()->initTutorialInfoArray("tutorialPack5", "book_grid");
    // The far slide text leaves out the legs because no slide skill sits at (3, 1), while the far
    // tap text names them because s_tap31 does.
    EXPECT_EQ(steps(), (std::vector<Row>{
                           {"slidePanelHint", "", "滑动发招区域\n不同的格子对应不同的招式", false},
                           {"longDistAttack", "s_slide33", "远距离攻击头部、腹部", true},
                           {"longDistAttack", "s_slide22", "中距离攻击头部、腹部、腿部", true},
                           {"longDistAttack", "s_both11", "近距离攻击头部、腹部、腿部", false},
                           {"clickPanelHint", "", "点击发招区域", false},
                           {"shortDistAttack", "s_tap13", "近距离攻击头部、腹部、腿部", true},
                           {"shortDistAttack", "s_both11", "近距离攻击头部、腹部、腿部", false},
                           {"shortDistAttack", "s_tap31", "远距离攻击头部、腹部、腿部", false},
                       }))
        << "a both-ways skill gives a slide and a tap step; the tap grid's (3, 1) lengthens only its own "
           "text";
}

TEST_F(TutorialTableTest, CellStepsColourTheirDistanceAndBodyPartRed) {
    player()->initTutorialInfoArray("tutorialPack5", "book_grid");
    // Reduces each segment to its text and whether it is pure red; what the other colours are is
    // not checked.
    auto colours = [](const TutorialInfo* step) {
        std::vector<std::pair<std::string, bool>> out;
        for (const RichTextInfoStruct& s : step->richTextArray)
            out.emplace_back(s.segmentText,
                             s.segmentColor.r == 255 && s.segmentColor.g == 0 && s.segmentColor.b == 0);
        return out;
    };
    const auto& list = player()->tutorialInfoArray;
    EXPECT_TRUE(list[0]->richTextArray.empty());
    // Row 2 is the slide step of cell (2, 2), so the middle distance and the belly are red. The
    // segments joined together give the step's plain hint text.
    EXPECT_EQ(colours(list[2]), (std::vector<std::pair<std::string, bool>>{{"中距离", true},
                                                                           {"攻击", false},
                                                                           {"头部", false},
                                                                           {"、", false},
                                                                           {"腹部", true},
                                                                           {"、", false},
                                                                           {"腿部", false}}));
    // Row 7 is the tap step of cell (3, 1): far and legs are red, and segment 2, the head, is not.
    EXPECT_EQ(colours(list[7]).front(), (std::pair<std::string, bool>{"远距离", true}));
    EXPECT_EQ(colours(list[7]).back(), (std::pair<std::string, bool>{"腿部", true}));
    EXPECT_FALSE(colours(list[7])[2].second);
}

}  // namespace
