// The hand-over from a settled battle to its result views.
#pragma once

#include "data/BattleLevelInfo.h"

class PlayerInfo;
class BattleWinView;

namespace battleinterim {

// Builds the victory view and hands it the win: the coins and experience, and the reward
// items the level earned (the last skin, colour, money, weapon and skill book of them).
// Autoreleased: the scene presents it in the same frame, once it has moved on in the level
// sequence and saved. None when the view cannot be built.
BattleWinView* showWinView(PlayerInfo* player, int coins, int exp, const GameItemList& rewards);
void presentWinView(BattleWinView* view);
// Builds the defeat view and shows it on the battle scene.
void showLoseView(PlayerInfo* player);

}  // namespace battleinterim
