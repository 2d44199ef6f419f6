// Scene transitions. A transition is a scene that brings `scene` in over `duration`
// seconds of unscaled frame time: the new scene gets onEnter at the start and
// onEnterTransitionDidFinish at the end; the old scene gets onExit at the end and is
// released with the transition. Touches reach no scene while a transition runs.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace eng {

class LayerColor;

class TransitionScene : public Scene {
  public:
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* scene);
    // The look at `progress` (0 to 1) of the way.
    virtual void apply(float progress) = 0;

  private:
    friend class Director;
    void takeOverOutScene(Scene* outgoing);
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// The new scene slides in from the right edge.
class TransitionMoveInR : public TransitionScene {
  public:
    static TransitionMoveInR* create(float duration, Scene* scene);

  protected:
    void apply(float progress) override;
};

// The new scene slides in from the left edge.
class TransitionMoveInL : public TransitionScene {
  public:
    static TransitionMoveInL* create(float duration, Scene* scene);

  protected:
    void apply(float progress) override;
};

// The old scene fades out to a colour over the first half, the new scene fades in from
// it over the second.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    LayerColor* getColorLayer() const { return layer_; }

  protected:
    void apply(float progress) override;

  private:
    LayerColor* layer_ = nullptr;  // a child
};

// The old scene fades out over the new one.
class TransitionCrossFade : public TransitionScene {
  public:
    static TransitionCrossFade* create(float duration, Scene* scene);

  protected:
    void apply(float progress) override;
};

}  // namespace eng
