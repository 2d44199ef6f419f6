#include "battle/interim/BattleResultViews.h"

#include "data/PlayerInfo.h"

namespace battleinterim {

void showWinView(PlayerInfo* player, int coins, int exp) {
    if (!player) return;
    player->addCoin(coins);
    player->addExp(exp);
}

void showLoseView(PlayerInfo*) {}

}  // namespace battleinterim
