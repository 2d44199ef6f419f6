/*
 * Sorts the items a victory granted into reward slots, and keeps the one set of screen callbacks
 * that the battle and its screens share.
 */
#include "battle/BattleResultScreens.h"

#include <cmath>

BattleWinRewards sortWinRewards(int coins, int exp, const GameItemList& granted) {
    BattleWinRewards rewards;
    rewards.coins = coins;
    rewards.exp = exp;
    for (const auto& item : granted) {
        if (!item) continue;
        if (item->category == "skin") rewards.skinId = item->realGameItemId;
        if (item->category == "color")
            rewards.colour = {item->colorValue.r, item->colorValue.g, item->colorValue.b};
        // The cast cuts towards zero: 12.9 becomes 12. Two money items are not summed.
        if (item->category == "money") rewards.gold = static_cast<int>(item->moneyAmount);
        if (item->category == "weapon") rewards.weaponItemId = item->id;
        if (item->category == "skillbook") rewards.bookItemId = item->id;
    }
    return rewards;
}

BattleResultScreens& battleResultScreens() {
    static BattleResultScreens screens;
    return screens;
}
