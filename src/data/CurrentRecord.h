// The one way to the player record and to the battle level being played: through the game
// manager, which owns the record. Either may be missing (no record installed yet, no battle).
#pragma once

#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

namespace current {

inline PlayerInfo* player() {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    return gm ? gm->m_pPlayerInfo : nullptr;
}

inline BattleLevelInfo* battleLevel() {
    PlayerInfo* p = player();
    return p ? p->curBattleLevelInfo : nullptr;
}

}  // namespace current
