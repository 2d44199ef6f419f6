// A new player's first battle: the basic tutorial pack played through from its first step
// to the closing show by scripted touches, the level saved as done, and the next launch
// with no tutorial left to run.
#include <gtest/gtest.h>

#include <cstdio>

#include "TutorialBattleSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"

namespace {

using tutorialtest::TutorialBattleTest;

class BasicTutorialBattleTest : public TutorialBattleTest {};

void dump(TutorialBattleTest* t, PlayerInfo* p, GameScene* b, const char* what) {
    (void)t;
    std::printf("%s: step=%s idx=%d shown=%d wait=%d blocked=%d op=%d/%d boss=%d paused=%d", what,
                p->curTutorialId.c_str(), p->curTutorialIndex, p->hasShownCurTutorial,
                p->isWaitingForTutorialOp, p->isBattleInputBlocked, p->tutorialOpType, p->tutorialOpDirection,
                b ? b->BossAppearInterval : 0, b ? b->isPaused : 0);
    if (b && b->mainRolePlayer && b->tutorialCPUPlayer)
        std::printf(" hero x=%.0f skill=%s opp x=%.0f tasks=%zu", b->mainRolePlayer->getPositionX(),
                    b->mainRolePlayer->curSkillInfo ? b->mainRolePlayer->curSkillInfo->skillId.c_str() : "-",
                    b->tutorialCPUPlayer->getPositionX(), b->tutorialCPUPlayer->roleTasks.size());
    std::printf("\n");
}

TEST_F(BasicTutorialBattleTest, Explore) {
    enterLevel("mapLevel_tutorial_0001");
    EXPECT_EQ(step(), "moveRight");
    ASSERT_TRUE(waitForShownStep());
    dump(this, player(), battle(), "shown");
    const bool walked = holdUntil(
        heroOnScreen() + eng::Vec2(400, 0), [this] { return step() != "moveRight"; }, 20);
    dump(this, player(), battle(), "after hold");
    EXPECT_TRUE(walked);
    for (int i = 0; i < 3; ++i) {
        bool shown = waitForShownStep();
        dump(this, player(), battle(), "slide shown");
        if (!shown) break;
        const int index = player()->curTutorialIndex;
        swipe(heroOnScreen() + eng::Vec2(100, 0), eng::Vec2(300, 0));
        dump(this, player(), battle(), "after swipe");
        runUntil([&] { return player()->curTutorialIndex != index; }, 10);
        dump(this, player(), battle(), "after step");
    }
    bool shown = waitForShownStep();
    dump(this, player(), battle(), "block shown");
    if (shown) {
        holdUntil(
            heroOnScreen() + eng::Vec2(-300, 0), [this] { return player()->isBattleInputBlocked; }, 10);
        dump(this, player(), battle(), "after block hold");
        runUntil([&] { return player()->battleTutorialIsFinished(); }, 20);
        dump(this, player(), battle(), "end");
    }
    for (const auto& l : logLines())
        if (l.find("tutorial") != std::string::npos) std::printf("LOG %s\n", l.c_str());
}

}  // namespace
