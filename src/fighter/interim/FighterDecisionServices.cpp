// Stand-ins for the decision code's services until the decision code brings its own: the
// least each caller relies on (a prepared skill starts once the fighter is free, poses
// compare as equal, fleeing is counted once, the training exchange is closed).
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

void VavareraraRodida::doNextSkillIfPossible(float) {
    if (nextSkillInfo->skillId.empty() || nextSkillInfo->hasExecuted) return;
    if (isBusyDoingCurSkill() || isShowGetHitAnim() || getDead()) return;
    setActState(MotionTypeOtherSkill);
    executeAction(false);
}

float VavareraraRodida::getSkelAnimDiffScore(SkillInfo*, int) {
    return 0;
}

void VavareraraRodida::fleeFromBattle() {
    if (isHero() || teamId == TeamIdPlayer || fleeCounted) return;
    fleeCounted = true;
    PlayerInfo* p = GameManager::sharedManager()->m_pPlayerInfo;
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (level && level->enemiesOnFieldNum > 0) {
        --level->enemiesOnFieldNum;
        if (delegate) delegate->hasKilledOneEnemy();
    }
}

void VavareraraRodida::endSkillTrainLoggingIfNeeded(bool) {
    PlayerInfo* p = GameManager::sharedManager()->m_pPlayerInfo;
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (!delegate || !level || !level->skillTrainLogging) return;
    level->skillTrainLogging = false;
}
