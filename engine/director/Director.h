// The one director: runs the frame loop, owns the scheduler, the action manager and the
// event dispatcher, and switches scenes.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The whole design frame is visible, scaled uniformly to fit the window; letterboxed.
    SHOW_ALL,
};

class Director {
  public:
    static Director* getInstance();
    // Ends the running scene and drops the director; the next getInstance makes a fresh one.
    static void resetInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The first scene starts at once; later calls behave as replaceScene.
    void runWithScene(Scene* scene);
    // Switches at the end of the scheduler part of the next frame. A transition scene
    // (engine/director/Transitions.h) brings the new scene in over its duration.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const;

    // One frame of `dt` seconds: work queued for the main loop, the scheduler (timers,
    // frame steps), the actions, a pending scene switch, then the autorelease pool.
    // Does nothing while the animation is stopped or after end().
    void mainLoop(float dt);
    void mainLoop() { mainLoop(static_cast<float>(animationInterval_)); }

    // The window in pixels, and the design resolution the scenes are laid out in.
    void setFrameSize(const Size& frameSizeInPixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Design points are multiplied by this to give pixels.
    float getResolutionScale() const { return scale_; }
    // Where the design frame lands in the window, in pixels.
    const Rect& getViewport() const { return viewport_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animationStopped_ = true; }
    void startAnimation() { animationStopped_ = false; }
    bool isAnimationStopped() const { return animationStopped_; }
    // The application asks for the loop to end: later frames do nothing, and the host
    // leaves its loop when it sees the request.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // Calls every purger registered with registerCachePurger.
    void purgeCachedData();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    std::uint64_t getTotalFrames() const { return totalFrames_; }
    // The length of the last frame run.
    float getDeltaTime() const { return deltaTime_; }

  private:
    Director();
    ~Director();

    void switchToNextScene();
    void updateViewport();

    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<EventDispatcher> eventDispatcher_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scale_ = 1.0f;
    Rect viewport_;

    double animationInterval_ = 1.0 / 60.0;
    bool animationStopped_ = false;
    bool endRequested_ = false;
    std::uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
};

}  // namespace eng
