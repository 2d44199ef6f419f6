#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/services/CachePurge.h"
#include "engine/services/FrameGate.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/NodeHosts.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

namespace {
Director* gDirector = nullptr;

template <class T>
RefPtr<T> adopt() {
    RefPtr<T> ref(new T());
    ref->release();  // the RefPtr holds the only reference
    return ref;
}

// Every node hands its work to the director's loop; installed before main whenever the
// director is linked in, as anything that runs nodes needs it.
[[maybe_unused]] const bool gNodeHostsInstalled = [] {
    NodeHostsProvider provider;
    provider.hosts = [] {
        Director* director = Director::getInstance();
        return NodeHosts{director->getScheduler(), director->getActionManager(),
                         director->getEventDispatcher()};
    };
    provider.winSize = [] { return Director::getInstance()->getWinSize(); };
    setNodeHostsProvider(provider);
    setMainLoopSchedulerProvider([] { return Director::getInstance()->getScheduler(); });
    return true;
}();
}  // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

void Director::resetInstance() {
    Director* director = gDirector;
    gDirector = nullptr;
    delete director;
}

Director::Director()
    : scheduler_(adopt<Scheduler>()),
      actionManager_(adopt<ActionManager>()),
      eventDispatcher_(adopt<EventDispatcher>()) {}

Director::~Director() {
    eventDispatcher_->setSceneRoot(nullptr);
    next_ = nullptr;
    if (RefPtr<Scene> running = std::move(running_)) {
        running->onExit();
        running->cleanup();
    }
    // Nodes hold the action manager, and a running action holds its node: actions left on
    // nodes outside the running scene (one a callback kept) would keep both alive.
    actionManager_->releaseAllActions();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    switchToNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    next_ = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::switchToNextScene() {
    RefPtr<Scene> next = std::move(next_);
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    auto* endingTransition = dynamic_cast<TransitionScene*>(running_.get());
    if (running_) {
        if (transition && transition->getInScene() == running_.get()) {
            // Brought in again: it stays running under the transition, with its work.
        } else if (transition && !endingTransition) {
            transition->takeOverOutScene(running_);  // it keeps running until the transition ends
        } else if (endingTransition && endingTransition->isFinished() &&
                   endingTransition->getInScene() == next.get()) {
            // The scene brought in hears that its transition is over as the running scene,
            // so what it shows then lands in the scene that stays.
            RefPtr<Scene> ending = std::move(running_);
            running_ = next;
            eventDispatcher_->setSceneRoot(next.get());
            ending->onExit();
            ending->cleanup();
        } else {
            // Still the running scene while it exits.
            running_->onExit();
            running_->cleanup();
        }
    }
    running_ = next;  // the old scene is released before the next one enters
    eventDispatcher_->setSceneRoot(transition ? nullptr : next.get());
    // The scene a finished transition hands over is already running.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    if (animationStopped_ || endRequested_) return;
    deltaTime_ = std::isfinite(dt) && dt > 0 ? dt : 0.0f;  // the scheduler takes bad times as 0 too
    // The workers take new work only after the frame, so they never cut into it.
    struct FrameRunning {
        FrameRunning() { FrameGate::shared().frameBegins(); }
        ~FrameRunning() { FrameGate::shared().frameEnds(); }
    } const running;
    scheduler_->runFunctionsQueuedForMainLoop();
    const float scaled = scheduler_->update(dt);
    actionManager_->update(scaled);
    if (next_) switchToNextScene();
    AutoreleasePool::current().clear();
    ++totalFrames_;
}

void Director::setFrameSize(const Size& frameSizeInPixels) {
    frameSize_ = frameSizeInPixels;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) {
        log("Director: ignoring design resolution %.1f x %.1f", width, height);
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    updateViewport();
}

void Director::updateViewport() {
    const auto usable = [](const Size& s) {
        return s.width > 0 && s.height > 0 && std::isfinite(s.width) && std::isfinite(s.height);
    };
    if (!usable(designSize_) || !usable(frameSize_)) {
        scale_ = 1.0f;
        viewport_ = {0, 0, frameSize_.width, frameSize_.height};
        return;
    }
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    const float w = designSize_.width * scale_, h = designSize_.height * scale_;
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Size Director::getWinSize() const {
    return designSize_.width > 0 ? designSize_ : frameSize_;
}

Size Director::getVisibleSize() const {
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return {};
}

void Director::purgeCachedData() {
    purgeRegisteredCaches();
}

}  // namespace eng
