// Stand-ins for the decision code's services until the decision code brings its own: the
// least each caller relies on (poses compare as equal).
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

float VavareraraRodida::getSkelAnimDiffScore(SkillInfo*, int) {
    return 0;
}

