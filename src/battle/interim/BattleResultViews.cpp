/*
 * Turns the outcome of a battle into a result view. A win takes two calls: showWinView boils the
 * rewards down to one value per category and fills the view, and presentWinView shows it later. A
 * defeat view is built and shown in a single call.
 */
#include "battle/interim/BattleResultViews.h"

#include <array>
#include <cmath>
#include <string>

#include "data/GameItemInfo.h"
#include "data/PlayerInfo.h"
#include "screens/BattleLoseView.h"
#include "screens/BattleWinView.h"

namespace battleinterim {

BattleWinView* showWinView(PlayerInfo* player, int coins, int exp, const GameItemList& rewards) {
    int gold = 0;
    std::string skin;
    std::string book;
    std::string weapon;
    std::array<float, 3> colour{0, 0, 0};
    // A later item overwrites an earlier one of its category, and nothing is summed: money items
    // of 50 and 80 hand over 80.
    for (const auto& item : rewards) {
        if (!item) continue;
        if (item->category == "skin") skin = item->realGameItemId;
        if (item->category == "color") colour = {item->colorValue.r, item->colorValue.g, item->colorValue.b};
        if (item->category == "money") gold = static_cast<int>(item->moneyAmount);
        if (item->category == "weapon") weapon = item->id;
        if (item->category == "skillbook") book = item->id;
    }
    BattleWinView* view = BattleWinView::create();
    if (!view) {
        // Without a view the win still brings what the view would have granted.
        if (player) {
            player->addCoin(coins);
            player->addExp(exp);
        }
        return nullptr;
    }
    view->getReward(gold, coins, exp, skin, book, weapon, colour);
    return view;
}

void presentWinView(BattleWinView* view) {
    // showWinView can return none, so its result may be passed on untested.
    if (view) view->show();
}

void showLoseView(PlayerInfo*) {
    if (BattleLoseView* view = BattleLoseView::create()) view->show();
}

}  // namespace battleinterim
