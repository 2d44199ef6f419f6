// A real sample level won by touches alone: the street level entered through the player
// record's scene factory, with the sample fighters, skills and enemy queue, the hero under
// manual control, a seeded random source, 1/60 s frames and fingers sent through the
// engine's touch dispatch only; the battle's own result check ends it, and the result
// view's close button leads back to the hub.
#include <gtest/gtest.h>

#include <cmath>

#include "TouchStageSupport.h"
#include "screens/LevelUpView.h"
#include "screens/MainScene.h"

namespace {

bool strikes(const VavareraraRodida* fighter) {
    const SkillInfo* skill = fighter->curSkillInfo;
    return skill && skill->type == SkillTypeAttack && skill->isRunning;
}

bool reels(const VavareraraRodida* fighter) {
    return fighter->curSkillInfo && fighter->curSkillInfo->type == SkillTypeHitReaction;
}

class TouchSampleLevelTest : public touchstage::TouchStageTest {
  protected:
    // A seed whose enemy queue (four random soldiers, some with weapons) this script beats
    // with the hero hardly touched. It wins about one seed in ten: against two armed soldiers
    // closing in from both sides the hero guards against one and is struck by the other.
    static constexpr std::uint32_t kSeed = 23;
};

TEST_F(TouchSampleLevelTest, TheStreetLevelIsWonByTouchesAloneAndTheViewLeadsHome) {
    startLevel("mapLevel_0001", kSeed);
    eng::RefPtr<GameScene> scene = battle;
    ASSERT_NE(scene->clickSkillOpGrid, nullptr);
    ASSERT_EQ(GM::AtkMode, GM::HandleModeManual);
    BattleLevelInfo* level = player()->curBattleLevelInfo;

    // The player's hands, reacting to what the screen shows of the nearest enemy: while it
    // strikes, a finger behind the hero guards (and a punch that the hero can counter is
    // answered by a tap, which the battle turns into the counter); a strike just begun is
    // met with the quick jab of cell (2, 3); a reeling enemy within reach takes taps; a far
    // one is walked to by a press ahead of the hero. The tap cells avoid the buttons that
    // sit over the grid's right column.
    const eng::Vec2 strikeCells[] = {tapCell(2, 1), tapCell(2, 2), tapCell(3, 1)};
    const eng::Vec2 jabCell = tapCell(2, 3);
    int taps = 0, counters = 0, guards = 0, walks = 0;
    bool guarding = false;
    int guardFrames = 0;
    const bool over = runUntil(
        [&] {
            if (scene->battleOver) return true;
            VavareraraRodida* enemy = scene->getBestFTGPlayer(hero.get());
            if (!enemy) return false;
            const float gap = enemy->getPositionX() - hero->getPositionX();
            const eng::Vec2 heroAt = hero->getParent()->convertToWorldSpace(hero->getPosition());
            const eng::Vec2 behind(heroAt.x + (gap > 0 ? -400.0f : 400.0f), heroAt.y + 100);
            const bool free = hero->canAcceptManualCommand();
            const bool counterChance = free && strikes(enemy) && scene->counterPromptShown;
            if (guarding) {
                // Held past the tap time, so that lifting it is no tap.
                if (++guardFrames > 90 || (guardFrames > 10 && (!strikes(enemy) || counterChance))) {
                    dispatcher()->dispatchTouchEnded(finger, behind);
                    guarding = false;
                }
                runFrames(1);
            } else if (free && (counterChance || (reels(enemy) && std::fabs(gap) < 260))) {
                counters += counterChance;
                hold(strikeCells[taps++ % 3], 1);
                runFrames(4);
            } else if (free && strikes(enemy) && enemy->curSkillInfo->elapsedTime < 0.1f &&
                       std::fabs(gap) < 320) {
                hold(jabCell, 1);
                ++taps;
                runFrames(4);
            } else if (strikes(enemy) && std::fabs(gap) < 400) {
                dispatcher()->dispatchTouchBegan(++finger, behind);
                guarding = true;
                guardFrames = 0;
                ++guards;
                runFrames(1);
            } else if (std::fabs(gap) > 230) {
                hold(eng::Vec2(heroAt.x + (gap > 0 ? 500.0f : -500.0f), 700), 20);
                ++walks;
            } else {
                runFrames(1);
            }
            return false;
        },
        240);
    ASSERT_TRUE(over) << "killed " << scene->killedEnemyCount << ", hero hp " << hero->curHP;
    EXPECT_EQ(level->battleResult, 1) << "hero hp " << hero->curHP;
    EXPECT_EQ(level->enemiesToAddNum, 0) << "the whole queue came";
    EXPECT_GT(hero->curHP, 0);
    EXPECT_GT(taps, 0);
    EXPECT_GT(counters, 0);
    EXPECT_GT(guards, 0);
    EXPECT_GT(walks, 0);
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
