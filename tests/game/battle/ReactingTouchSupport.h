// The player's hands the touch tests play with: a script that reacts to what the screen shows
// of the nearest enemy, sending fingers through the engine's touch dispatch only.
#pragma once

#include <cmath>

#include "TouchStageSupport.h"

namespace touchstage {

class ReactingTouchTest : public TouchStageTest {
  protected:
    struct TouchCounts {
        int taps = 0;
        int counters = 0;
        int guards = 0;
        int walks = 0;
    };

    static bool strikes(const VavareraraRodida* fighter) {
        const SkillInfo* skill = fighter->curSkillInfo;
        return skill && skill->type == SkillTypeAttack && skill->isRunning;
    }
    static bool reels(const VavareraraRodida* fighter) {
        return fighter->curSkillInfo && fighter->curSkillInfo->type == SkillTypeHitReaction;
    }

    // Plays the started battle for at most `seconds`; true when it is over. While the
    // nearest enemy strikes, a finger behind the hero guards (and a punch that the hero can
    // counter is answered by a tap, which the battle turns into the counter); a strike just
    // begun is met with the quick jab of cell (2, 3); a reeling enemy within reach takes
    // taps; a far one is walked to by a press ahead of the hero. The tap cells avoid the
    // buttons that sit over the grid's right column.
    bool playByReactingTouches(float seconds, TouchCounts& counts) {
        const eng::Vec2 strikeCells[] = {tapCell(2, 1), tapCell(2, 2), tapCell(3, 1)};
        const eng::Vec2 jabCell = tapCell(2, 3);
        bool guarding = false;
        int guardFrames = 0;
        eng::RefPtr<GameScene> scene = battle;
        return runUntil(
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
                    counts.counters += counterChance;
                    hold(strikeCells[counts.taps++ % 3], 1);
                    runFrames(4);
                } else if (free && strikes(enemy) && enemy->curSkillInfo->elapsedTime < 0.1f &&
                           std::fabs(gap) < 320) {
                    hold(jabCell, 1);
                    ++counts.taps;
                    runFrames(4);
                } else if (strikes(enemy) && std::fabs(gap) < 400) {
                    dispatcher()->dispatchTouchBegan(++finger, behind);
                    guarding = true;
                    guardFrames = 0;
                    ++counts.guards;
                    runFrames(1);
                } else if (std::fabs(gap) > 230) {
                    hold(eng::Vec2(heroAt.x + (gap > 0 ? 500.0f : -500.0f), 700), 20);
                    ++counts.walks;
                } else {
                    runFrames(1);
                }
                return false;
            },
            seconds);
    }
};

}  // namespace touchstage
