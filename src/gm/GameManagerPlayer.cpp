// The manager owns the one player record.
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

namespace GM {

// Owns the single player record: installing another deletes the one held, and destruction deletes
// the last.
GameManager::~GameManager() {
    delete m_pPlayerInfo;
}

void GameManager::initPlayerInfo(PlayerInfo* info) {
    if (info) {
        // Reinstalling the held record must not delete it, or the kept pointer would dangle.
        if (info != m_pPlayerInfo) delete m_pPlayerInfo;
        m_pPlayerInfo = info;
        return;
    }
    PlayerInfo* created = new PlayerInfo();
    delete m_pPlayerInfo;
    m_pPlayerInfo = created;
    m_pPlayerInfo->loadJsonDataForDebug();
}

}  // namespace GM
