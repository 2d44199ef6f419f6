/*
 * Drives the tutorial state kept by the player record: finishing an operation, finishing a step
 * and ending the whole pack. The scene's hooks are replaced by lambdas that append to one string,
 * so a test can compare which hooks ran and in what order. Loading the tutorial level in SetUp
 * starts its pack, and the calls in a test build on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/TutorialInfo.h"

namespace {

// The record's side of the tutorial with the battle scene's hooks recorded instead of run.
class TutorialProgressTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        startPlayer();
        ASSERT_NE(player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001", ""),
                  nullptr);
        auto& hooks = player()->tutorialSceneHooks;
        hooks.hideTutorialIfNeeded = [this] { calls += "hide;"; };
        // The text is put together when the hook runs, so it shows the step and the item flag of
        // that moment; a hook called before the step advances would record the old id.
        hooks.prepareForNextTutorialIfNeeded = [this] {
            calls +=
                "prepare:" + player()->curTutorialId + (player()->canInteractWithGameItems ? "+items;" : ";");
        };
        hooks.moveProperDistForNormalBattle = [this] { calls += "close;"; };
    }
    std::string calls;
};

TEST_F(TutorialProgressTest, StepsAdvanceAndTheLastStepStaysCurrentUntilTheClosingShowEndsThePack) {
    EXPECT_EQ(player()->curTutorialPackId, "tutorialPack1") << "the tutorial level builds its own pack";
    player()->curTutorialOpFinished();
    EXPECT_TRUE(player()->isBattleInputBlocked);
    EXPECT_EQ(calls, "hide;");
    calls.clear();

    // Four finishes pass three more slideToAttack steps and reach useBlock. With items switched
    // off, no entry carries +items.
    player()->canInteractWithGameItems = false;
    player()->hasShownCurTutorial = true;
    for (int i = 0; i < 4; ++i)
        player()->curTutorialFinished();
    EXPECT_EQ(calls, "prepare:slideToAttack;prepare:slideToAttack;prepare:slideToAttack;prepare:useBlock;");
    EXPECT_FALSE(player()->hasShownCurTutorial);
    calls.clear();

    // useBlock is the last step, so another finish runs the closing hook instead of the prepare
    // hook and leaves the step current and shown. Ending the pack takes the separate call to
    // allBattleTutorialFinished.
    player()->hasShownCurTutorial = true;
    player()->curTutorialFinished();
    EXPECT_EQ(calls, "close;");
    EXPECT_TRUE(player()->canInteractWithGameItems) << "completing the guard step lets props hit again";
    EXPECT_EQ(player()->curTutorialId, "useBlock");
    EXPECT_TRUE(player()->hasShownCurTutorial);
    EXPECT_FALSE(player()->battleTutorialIsFinished());

    player()->allBattleTutorialFinished();
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    EXPECT_EQ(player()->curTutorialInfo, nullptr);
    EXPECT_FALSE(gm()->m_bRoleAIPaused) << "after the basic packs the battle goes on as a fight";
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_EQ(player()->curTutorialPackId, "tutorialPack1");
    EXPECT_TRUE(player()->curBattleLevelInfo->hasFinishedTutorial);

    player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001", "");
    EXPECT_TRUE(player()->battleTutorialIsFinished()) << "a finished level does not rebuild its pack";
}

TEST_F(TutorialProgressTest, EndingAPackSavesAndThePacksDecideWhatFollows) {
    player()->initTutorialInfoArray("tutorialPack4", "whole_book_0001");
    player()->allBattleTutorialFinished();
    EXPECT_TRUE(player()->hasFinishedBasicBattleTutorial);
    const Json::Value saved = savedDocument();
    EXPECT_TRUE(saved["hasFinishedBasicBattleTutorial"].asBool());

    player()->initTutorialInfoArray("tutorialPack5", "whole_book_0001");
    player()->allBattleTutorialFinished();
    EXPECT_TRUE(gm()->m_bRoleAIPaused) << "after the grid pack the opponent stays passive";
}

TEST_F(TutorialProgressTest, WithoutARunningSceneAStepWaitsInsteadOfCrashing) {
    // Calling an empty std::function throws std::bad_function_call, so the record has to test its
    // hooks before use. The step still advances, from 0 to 1.
    player()->tutorialSceneHooks = {};
    player()->curTutorialOpFinished();
    player()->curTutorialFinished();
    EXPECT_EQ(player()->curTutorialIndex, 1);
    EXPECT_EQ(player()->curTutorialId, "slideToAttack");
}

TEST_F(TutorialProgressTest, NoviceStepsAdvanceToTheLastAndAStepAboveZeroIsStored) {
    // An argument of 0 moves one step on and stops at 13, so 12 gives 13 and 13 stays.
    const std::vector<std::pair<int, int>> cases = {{12, 13}, {13, 13}, {0, 1}};
    for (auto [from, to] : cases) {
        player()->noviceGuide = from;
        player()->setNextNoviceStep(0);
        EXPECT_EQ(player()->noviceGuide, to) << from;
    }
    player()->setNextNoviceStep(5);
    EXPECT_EQ(player()->noviceGuide, 5);
    // The step read back can differ from the one stored: 5 is reported when the player has
    // whole_book_0005, otherwise 13, the last step.
    EXPECT_EQ(player()->getNoviceStep(), player()->getOneSkillBookWithConstId("whole_book_0005") ? 5 : 13);
}

}  // namespace
