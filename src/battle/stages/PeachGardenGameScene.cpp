/*
 * Adds a petal layer to the loaded street stage and passes it each new focus page, so the petals
 * keep up with the view.
 */
#include "battle/stages/PeachGardenGameScene.h"

#include "battle/LeafLayer.h"

namespace {
constexpr int kLeafDepth = 116;  // behind the near scenery, in front of fighters and most props
}

INKFIST_STAGE_FACTORIES(PeachGardenGameScene)

void PeachGardenGameScene::loadLevelData() {
    StreetGameScene::loadLevelData();
    petalLayer = LeafLayer::create({"peachgarden/petal1.png", "peachgarden/petal2.png"});
    if (!petalLayer || !baseLayer) return;
    petalLayer->setIgnoreAnchorPointForPosition(false);
    petalLayer->setAnchorPoint(eng::Vec2(0.5f, 0));
    petalLayer->setPosition(getContentSize().width * 0.5f, 0);
    baseLayer->addChild(petalLayer, kLeafDepth);
}

void PeachGardenGameScene::currentFocusPageChanged(int page) {
    // Creating the layer can fail, which leaves the pointer null, and the stage then runs without
    // petals.
    if (petalLayer) petalLayer->fixedLauncherCenter(page);
}
