// The transition scene between a finished battle and a new hub, until the battle flow
// brings its own: a short stop on an empty stage, then a cross-fade into the hub.
#pragma once

namespace eng {
class Scene;
}

namespace screensinterim {

constexpr float kOverFadeIn = 0.5f;
constexpr float kOverStay = 0.2f;
constexpr float kOverFadeOut = 0.8f;

// The scene to hand to replaceScene, already wrapped in its 0.5 s fade; `openStyles`
// goes on to the hub, which then opens the styles screen.
eng::Scene* createOverScene(bool openStyles);

}  // namespace screensinterim
