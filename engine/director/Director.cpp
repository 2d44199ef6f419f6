#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/CachePurge.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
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
    RefPtr<Scene> old = std::move(running_);
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    const bool oldIsTransition = dynamic_cast<TransitionScene*>(old.get()) != nullptr;
    if (old) {
        if (transition && !oldIsTransition) {
            transition->takeOverOutScene(old);  // it keeps running until the transition ends
        } else {
            old->onExit();
            old->cleanup();
        }
        old = nullptr;  // released before the next scene enters
    }
    running_ = next;
    eventDispatcher_->setSceneRoot(transition ? nullptr : next.get());
    // The scene a finished transition hands over is already running.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    if (animationStopped_) return;
    deltaTime_ = dt;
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
    if (width <= 0 || height <= 0) {
        log("Director: ignoring design resolution %.1f x %.1f", width, height);
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    updateViewport();
}

void Director::updateViewport() {
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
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
