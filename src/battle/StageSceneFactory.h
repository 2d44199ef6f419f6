// Hands the player record's scene factory the battle layer's stage scenes.
#pragma once

#include <json/json.h>

#include "data/StageSceneHooks.h"

namespace eng {
class Scene;
}

// The stage scene of a stage kind, in a new autoreleased scene.
eng::Scene* makeStageScene(StageKind stage, Json::Value& config);
// Installs the stage maker and the leaving flag into the data layer's hooks.
void installStageSceneHooks();
