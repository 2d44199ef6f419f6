/*
 * Supplies three street stages; only the common one extends loading, setting TargetSize
 * afterwards.
 */
#include "battle/stages/PlainStages.h"

INKFIST_STAGE_FACTORIES(ArenaGameScene)
INKFIST_STAGE_FACTORIES(DesertGameScene)
INKFIST_STAGE_FACTORIES(CommonGameScene)


void CommonGameScene::loadLevelData() {
    StreetGameScene::loadLevelData();
    TargetSize = 1;
}
