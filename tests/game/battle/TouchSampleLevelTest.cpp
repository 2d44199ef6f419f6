// A real sample level won by touches alone: the street level entered through the player
// record's scene factory, with the sample fighters, skills and enemy queue, the hero under
// manual control, a seeded random source, 1/60 s frames and fingers sent through the
// engine's touch dispatch only; the battle's own result check ends it, and the result
// view's close button leads back to the hub.
#include <gtest/gtest.h>

#include "ReactingTouchSupport.h"
#include "screens/LevelUpView.h"
#include "screens/MainScene.h"

namespace {

class TouchSampleLevelTest : public touchstage::ReactingTouchTest {
  protected:
    // A seed whose enemy queue (four random soldiers, one at a time, some with weapons) this
    // script beats. It wins about two seeds in three: the hero's counters answer every form
    // the soldiers strike with, and it loses when it reels from a blow it could not answer
    // and the next one lands before it is free again.
    static constexpr std::uint32_t kSeed = 3;
};

TEST_F(TouchSampleLevelTest, TheStreetLevelIsWonByTouchesAloneAndTheViewLeadsHome) {
    startLevel("mapLevel_0001", kSeed);
    eng::RefPtr<GameScene> scene = battle;
    ASSERT_NE(scene->clickSkillOpGrid, nullptr);
    ASSERT_EQ(GM::AtkMode, GM::HandleModeManual);
    BattleLevelInfo* level = player()->curBattleLevelInfo;

    TouchCounts counts;
    const bool over = playByReactingTouches(240, counts);
    ASSERT_TRUE(over) << "killed " << scene->killedEnemyCount << ", hero hp " << hero->curHP;
    EXPECT_EQ(level->battleResult, 1) << "hero hp " << hero->curHP;
    EXPECT_EQ(level->enemiesToAddNum, 0) << "the whole queue came";
    EXPECT_GT(hero->curHP, 0);
    EXPECT_GT(counts.taps, 0);
    EXPECT_GT(counts.counters, 0);
    EXPECT_GT(counts.guards, 0);
    EXPECT_GT(counts.walks, 0);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual) << "no touch fell on the control-mode button";

    // The result: a level-up view over the victory view is closed first, then the victory
    // view's close button leads through the over scene into a new hub.
    BattleWinView* won = nullptr;
    eng::ui::Widget* close = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            won = shown<BattleWinView>();
            close = won ? widget(won, "close") : nullptr;
            // Shown, and grown to its size: the view pops up from nothing.
            return close && close->isVisible() && close->hitTest(centreOf(close));
        },
        15));
    if (LevelUpView* levelUp = shown<LevelUpView>()) {
        tapWidget(widget(levelUp, "okBtn"));
        runFrames(1);
    }
    tapWidget(close);
    scene = nullptr;
    battle = nullptr;
    hero = nullptr;
    ASSERT_TRUE(
        runUntil([this] { return MainScene::getCurrent() && running()->getName() == "MainScene"; }, 5));
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
}

}  // namespace
