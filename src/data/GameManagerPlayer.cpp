// The manager owns the one player record; the record's layer says how one is deleted.
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

namespace GM {

namespace {
void deleteRecord(PlayerInfo* record) {
    delete record;
}
}  // namespace

void GameManager::initPlayerInfo(PlayerInfo* info) {
    m_deletePlayerInfo = &deleteRecord;
    if (info) {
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
