/*
 * Builds an empty stage that carries its own timer: after kOverStay the stage creates the hub and
 * replaces itself with it, so the caller only has to show the returned scene.
 */
#include "screens/interim/OverSceneStandIn.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "screens/MainScene.h"

namespace screensinterim {

eng::Scene* createOverScene(bool openStyles) {
    eng::Scene* stage = eng::Scene::create();
    if (!stage) return nullptr;
    stage->runAction(
        eng::Sequence::create(eng::DelayTime::create(kOverStay), eng::CallFunc::create([openStyles] {
                                  eng::Scene* hub = MainScene::createScene(openStyles);
                                  if (!hub) return;
                                  eng::Scene* fade = eng::TransitionFade::create(kOverFadeOut, hub);
                                  // Without a fade the hub is shown directly.
                                  eng::Director::getInstance()->replaceScene(fade ? fade : hub);
                              })));
    eng::Scene* fade = eng::TransitionFade::create(kOverFadeIn, stage);
    return fade ? fade : stage;
}

}  // namespace screensinterim
