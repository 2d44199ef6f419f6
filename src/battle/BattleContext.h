// The player record and the battle level a battle scene works on, reached through the game
// manager; either may be missing in a scene built without a game (tools, tests).
#pragma once

#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

namespace battlecontext {

inline PlayerInfo* player() {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    return gm ? gm->m_pPlayerInfo : nullptr;
}

inline BattleLevelInfo* currentLevel() {
    PlayerInfo* p = player();
    return p ? p->curBattleLevelInfo : nullptr;
}

}  // namespace battlecontext
