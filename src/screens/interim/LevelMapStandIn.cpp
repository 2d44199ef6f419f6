/*
 * Builds the map node, deleting it if init fails, and answers the guided-step check by doing
 * nothing.
 */
#include "screens/interim/LevelMapStandIn.h"

namespace screensinterim {

LevelMapStandIn* LevelMapStandIn::create() {
    auto* map = new LevelMapStandIn();
    if (map->init()) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

void checkHubGuidedSteps(eng::Node*) {}

}  // namespace screensinterim
