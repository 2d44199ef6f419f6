// The short transition scene between a battle and the hub: a full-screen picture fades in,
// stays a moment while the engine's caches are purged with nothing of the battle on
// screen, and a new hub fades in. Every way out of a battle goes through it.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class OverScene : public eng::Layer {
  public:
    // Makes the hub the over scene leads to; the screens layer installs it at start-up.
    using HubSceneMaker = eng::Scene* (*)(bool openKungfuPage);
    static void setHubSceneMaker(HubSceneMaker maker);

    static constexpr float kFadeIn = 0.5f;
    static constexpr float kStay = 0.2f;
    static constexpr float kFadeOut = 0.8f;

    // The 0.5 s fade into a new over scene, to hand to replaceScene; openKungfuPage goes
    // on to the hub, which then opens the styles screen on top.
    static eng::Scene* createScene(bool openKungfuPage);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void prepareEnterMainscene();

    eng::Sprite* overPicture = nullptr;  // a child; none when the picture is missing
    bool openKungfuPage = false;

  protected:
    OverScene() = default;
    ~OverScene() override = default;
};
