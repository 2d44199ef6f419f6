// The battle-flow screens a settled battle hands over to. They live above the battle, so
// the screens install them here (`BattleWinView::installBattleResultScreens`); a battle
// run without them (tools, tests of the battle alone) logs once and still grants what a
// victory view would have granted.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "data/BattleLevelInfo.h"

// What the victory view shows and grants: gold, coins and experience, and the ids of the
// won skin, skill book and weapon (empty: none) and the won colour (all 0: none).
struct BattleWinRewards {
    int gold = 0;
    int coins = 0;
    int exp = 0;
    std::string skinId;
    std::string bookItemId;
    std::string weaponItemId;
    std::array<float, 3> colour{0, 0, 0};
};

// The granted items sorted into the view's slots by their "category": "skin" (its
// "realGameItemId"), "color" (its colour), "money" (its amount, whole), "weapon" and
// "skillbook" (the item's id); the last item of a kind wins, other kinds are not shown.
BattleWinRewards sortWinRewards(int coins, int exp, const GameItemList& granted);

struct BattleResultScreens {
    // Builds the victory view and hands it the rewards, which it grants; returns the call
    // that shows it (empty when no view could be built).
    std::function<std::function<void()>(const BattleWinRewards&)> prepareWinView;
    // The trial's victory view for the lent style.
    std::function<void(const std::string& skillBookId)> showTrialWinView;
    std::function<void()> showLoseView;
};

BattleResultScreens& battleResultScreens();
