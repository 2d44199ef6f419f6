#include "battle/stages/PlainStages.h"

#define INKFIST_STAGE_FACTORIES(Name)                    \
    eng::Scene* Name::createScene(Json::Value& config) { \
        return createStageScene<Name>(config);           \
    }                                                    \
    Name* Name::create(Json::Value& config) {            \
        return createStage<Name>(config);                \
    }

INKFIST_STAGE_FACTORIES(ArenaGameScene)
INKFIST_STAGE_FACTORIES(DesertGameScene)
INKFIST_STAGE_FACTORIES(CommonGameScene)

#undef INKFIST_STAGE_FACTORIES

void CommonGameScene::loadLevelData() {
    StreetGameScene::loadLevelData();
    TargetSize = 1;
}
