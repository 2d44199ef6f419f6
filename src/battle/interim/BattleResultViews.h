// The victory and defeat views as far as the battle needs them until the battle-flow
// screens bring them: the victory grants the coins and experience it is given; the defeat
// view shows nothing and leaves the continue to the player record.
#pragma once

class PlayerInfo;

namespace battleinterim {

void showWinView(PlayerInfo* player, int coins, int exp);
void showLoseView(PlayerInfo* player);

}  // namespace battleinterim
