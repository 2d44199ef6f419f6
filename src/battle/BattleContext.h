// The player record and the battle level a battle scene works on; either may be missing in a
// scene built without a game (tools, tests).
#pragma once

#include "data/CurrentRecord.h"

namespace battlecontext {

using current::player;

inline BattleLevelInfo* currentLevel() {
    return current::battleLevel();
}

}  // namespace battlecontext
