// Stand-ins for the decision code's services until the decision code brings its own: the
// least each caller relies on (poses compare as equal, a runaway is counted once and
// leaves, no throwing weapon to take up).
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

void VavareraraRodida::fleeFromBattle() {
    if (isHero() || teamId == TeamIdPlayer || fleeCounted) return;
    fleeCounted = true;
    PlayerInfo* p = GameManager::sharedManager()->m_pPlayerInfo;
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (level && level->enemiesOnFieldNum > 0) {
        --level->enemiesOnFieldNum;
        if (delegate) delegate->hasKilledOneEnemy();
    }
    const bool targetOnRight = curTarget && curTarget->getPositionX() > getPositionX();
    const float fromX = curTarget ? curTarget->getPositionX() : getPositionX();
    RoleTask* run =
        addOneSimpleMoveTask(eng::Vec2(targetOnRight ? fromX - 3000 : fromX + 3000, getPositionY()));
    if (run) {
        run->keepOnRemoveAll = true;
        // Out of sight, the runaway leaves the battle.
        run->doneCallback = [this]() { setNeedDismissRole(); };
    }
}

// Until the throwing weapons come: nothing to take up.
void VavareraraRodida::equipOneWeapon(const std::string&) {}
