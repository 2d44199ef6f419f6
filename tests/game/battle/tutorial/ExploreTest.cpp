/*
 * Plays tutorial packs 2 to 5 with scripted touches and prints the tutorial and fighter state to
 * standard output around each gesture. Each test starts its pack, through the settings view or
 * straight on the player, then hands over to one shared loop. That loop waits for a step, picks a
 * gesture from the step's id or operation type, and waits for the step index to move. The run is
 * read from the printed trace and the log lines echoed at its end, not from assertions on the
 * steps.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "TutorialBattleSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "menus/SettingView.h"

namespace {

using tutorialtest::TutorialBattleTest;

// The battle may be null, as before the stage is entered: its flags then print as 0. The fighters'
// half of the line appears only once both the hero and the tutorial opponent exist.
void dump(PlayerInfo* p, GameScene* b, const char* what) {
    std::printf("%s: step=%s idx=%d/%zu shown=%d wait=%d blocked=%d op=%d/%d boss=%d paused=%d", what, p->curTutorialId.c_str(),
                p->curTutorialIndex, p->tutorialInfoArray.size(), p->hasShownCurTutorial, p->isWaitingForTutorialOp, p->isBattleInputBlocked,
                p->tutorialOpType, p->tutorialOpDirection, b ? b->BossAppearInterval : 0, b ? b->isPaused : 0);
    if (b && b->mainRolePlayer && b->tutorialCPUPlayer)
        std::printf(" hero x=%.0f skill=%s opp x=%.0f tasks=%zu oskill=%s", b->mainRolePlayer->getPositionX(),
                    b->mainRolePlayer->curSkillInfo ? b->mainRolePlayer->curSkillInfo->skillId.c_str() : "-",
                    b->tutorialCPUPlayer->getPositionX(), b->tutorialCPUPlayer->roleTasks.size(),
                    b->tutorialCPUPlayer->curSkillInfo ? b->tutorialCPUPlayer->curSkillInfo->skillId.c_str() : "-");
    std::printf("\n");
}

class ExploreTest : public TutorialBattleTest {
  protected:
    void playPack(float seconds) {
        // Eight passes at most, so a step that never advances cannot keep the loop running for
        // good.
        for (int guard = 0; guard < 8 && !player()->battleTutorialIsFinished(); ++guard) {
            if (!waitForShownStep(seconds)) { dump(player(), battle(), "NOT SHOWN"); return; }
            dump(player(), battle(), "shown");
            const int index = player()->curTutorialIndex;
            const std::string id = step();
            const eng::Vec2 h = heroOnScreen();
            if (id == "comboAttack") {
                swipe(h + eng::Vec2(100, 0), eng::Vec2(300, 0));
                // Up to six follow-up taps, ten frames apart, ending early once the index shows
                // the combo step is over.
                for (int i = 0; i < 6 && player()->curTutorialIndex == index; ++i) { runFrames(10); dump(player(), battle(), " combo"); tap(h + eng::Vec2(200, 0)); }
            }
            else if (id == "slidePanelHint" || id == "clickPanelHint") tap(eng::Vec2(1000, 500));
            else if (player()->tutorialOpType == 1 && player()->tutorialOpDirection == 1) swipe(h + eng::Vec2(100, 0), eng::Vec2(300, 0));
            else if (player()->tutorialOpType == 1) swipe(h + eng::Vec2(-50, 0), eng::Vec2(-300, 0));
            else if (player()->tutorialOpType == 0 && battle()->clickSkillOpGrid && id != "comboAttack") {
                tap(eng::Vec2(1800, 300));
            }
            dump(player(), battle(), "after op");
            // The index was read before the gesture, so a change means this step is done,
            // whichever step follows.
            runUntil([&] { return player()->curTutorialIndex != index || player()->battleTutorialIsFinished(); }, 10);
            dump(player(), battle(), "after step");
        }
        runUntil([&] { return player()->battleTutorialIsFinished(); }, 10);
        dump(player(), battle(), "end");
        for (const auto& l : logLines())
            if (l.find("tutorial") != std::string::npos) std::printf("LOG %s\n", l.c_str());
    }
};

TEST_F(ExploreTest, Pack5) {
    auto* view = new SettingView();
    ASSERT_TRUE(view->init());
    view->autorelease();
    scene->addChild(view, 200);
    // Calls the button's handler directly, with no touch sent.
    view->clickFeedBack(widget(view, "menu2"));
    playPack(20);
}

TEST_F(ExploreTest, Pack2) {
    player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack2");
    playPack(20);
}
TEST_F(ExploreTest, Pack3) {
    player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack3");
    playPack(20);
}
TEST_F(ExploreTest, Pack4) {
    player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack4");
    playPack(20);
}

}  // namespace
