/*
 * Builds a hub layer on its layout file and keeps track of the one most recently initialised. init
 * records the layer in currentHub, getCurrent reads it, and the destructor clears it.
 */
#include "app/interim/MainScene.h"

#include "app/interim/MenuViews.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"

namespace appinterim {

namespace {
// Does not own the hub: the scene graph does, so the destructor must reset this or getCurrent
// would return a dead layer.
MainScene* currentHub = nullptr;
}

eng::Scene* MainScene::createScene(bool showKungfuView) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("MainScene");
    if (MainScene* hub = MainScene::create()) scene->addChild(hub);
    if (showKungfuView) {
        if (KungfuView* styles = KungfuView::create()) scene->addChild(styles, kKungfuViewZOrder);
    }
    return scene;
}

MainScene* MainScene::getCurrent() {
    return currentHub;
}

MainScene* MainScene::create() {
    auto* hub = new MainScene();
    if (hub->init()) {
        hub->autorelease();
        return hub;
    }
    delete hub;
    return nullptr;
}

bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    setName("MainScene");
    rootLayout_ = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (rootLayout_)
        addChild(rootLayout_);
    else
        eng::log("the hub shows without its layout %s", kLayoutFile);
    currentHub = this;
    return true;
}

MainScene::~MainScene() {
    // A new hub may be initialised before the old one is destroyed; the test keeps the old one
    // from clearing the new one's entry.
    if (currentHub == this) currentHub = nullptr;
}

}  // namespace appinterim
