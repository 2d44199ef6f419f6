/*
 * Shows one full-screen picture and then replaces itself with a new hub. createScene wraps the
 * layer in a fade; the end of that fade starts a short wait, after which prepareEnterMainscene
 * purges the engine's caches and asks the installed maker for the hub. setHubSceneMaker has to be
 * called before that moment, or the over scene stays.
 */
#include "battle/OverScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

OverScene::HubSceneMaker& hubMaker() {
    static OverScene::HubSceneMaker maker = nullptr;
    return maker;
}

}  // namespace

void OverScene::setHubSceneMaker(HubSceneMaker maker) {
    hubMaker() = maker;
}

eng::Scene* OverScene::createScene(bool openKungfuPage) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    auto* layer = new OverScene();
    if (layer->init()) {
        layer->openKungfuPage = openKungfuPage;
        scene->addChild(layer);
    }
    layer->release();  // the scene keeps it, or it goes now
    eng::Scene* fade = eng::TransitionCrossFade::create(kFadeIn, scene);
    return fade ? fade : scene;
}

bool OverScene::init() {
    if (!eng::Layer::init()) return false;
    overPicture = eng::Sprite::create("public/over.jpg");
    if (!overPicture) {
        eng::log("OverScene: picture \"public/over.jpg\" is missing, the way to the hub shows nothing");
        return true;
    }
    overPicture->setAnchorPoint(eng::Vec2(0, 0));
    overPicture->setPosition(0, 0);
    addChild(overPicture);
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const eng::Size picture = overPicture->getContentSize();
    // The two axes scale apart, so the picture fills the window whatever its shape: 1000 by 500 in
    // a 1500 by 500 window gets 1.5 and 1. The test keeps a zero size out of the division.
    if (picture.width > 0 && picture.height > 0)
        overPicture->setScale(window.width / picture.width, window.height / picture.height);
    return true;
}

void OverScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Without the picture the layer itself waits, so the way to the hub never stalls.
    eng::Node* waiter = overPicture ? static_cast<eng::Node*>(overPicture) : this;
    waiter->runAction(eng::Sequence::create(eng::DelayTime::create(kStay),
                                            eng::CallFunc::create([this] { prepareEnterMainscene(); })));
}

void OverScene::prepareEnterMainscene() {
    eng::Director* director = eng::Director::getInstance();
    // Purged before the maker runs, so nothing the hub loads is thrown away again.
    director->purgeCachedData();
    if (!hubMaker()) {
        eng::log("OverScene: no hub maker installed, staying on the over scene");
        return;
    }
    eng::Scene* hub = hubMaker()(openKungfuPage);
    if (!hub) {
        eng::log("OverScene: the hub could not be made");
        return;
    }
    eng::Scene* fade = eng::TransitionCrossFade::create(kFadeOut, hub);
    // If the fade could not be made, the hub comes in without one.
    director->replaceScene(fade ? fade : hub);
}
