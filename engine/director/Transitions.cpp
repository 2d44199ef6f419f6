/*
 * Runs a scene change as a scene of its own that holds both the incoming and the outgoing scene.
 * onEnter starts the incoming scene and schedules update, which turns elapsed time into a progress
 * from 0 to 1 for the subclass's apply. At 1, finish asks the director to replace the transition
 * with the incoming scene, and onExit then ends the outgoing one. The outgoing scene may be null;
 * the incoming one never is after a successful init.
 */
#include "engine/director/Transitions.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

namespace {
// Truncates: 0.5 gives 127.5, stored as 127.
std::uint8_t byteOf(float fraction) {
    return static_cast<std::uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}
}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    // On failure create deletes the object itself, as it has not been autoreleased yet.
    if (!scene || !Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = scene;
    return true;
}

void TransitionScene::takeOverOutScene(Scene* outgoing) {
    outScene_ = outgoing;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!inScene_->isRunning()) inScene_->onEnter();
    // Sets the starting look before the first update; otherwise a sliding scene could show at its
    // final place first.
    apply(0);
    // Unscaled: a slowed or frozen game must not hold the scene change up.
    getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, false, Scheduler::TimeBase::Unscaled);
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // 0.5 s into a 2 s transition gives 0.25. A duration of 0 skips the division and finishes on
    // the first update.
    const float progress = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    apply(progress);
    if (progress >= 1.0f) finish();
}

void TransitionScene::finish() {
    // onExit reads this flag to tell a completed transition from one replaced midway.
    finished_ = true;
    unscheduleUpdate();
    // Undoes what apply may have left on the incoming scene, which goes on running by itself.
    inScene_->setPosition(0, 0);
    inScene_->setVisible(true);
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Replaced before it finished: the incoming scene goes too.
        inScene_->onExit();
        inScene_->cleanup();
    }
}

// --- move in
TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    auto* transition = new TransitionMoveInR();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    return autoreleased(transition);
}

void TransitionMoveInR::apply(float progress) {
    // With a width of 960 and progress 0.25, x is 720; at 1 it is 0.
    getInScene()->setPosition(Director::getInstance()->getWinSize().width * (1 - progress), 0);
}

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    auto* transition = new TransitionMoveInL();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    return autoreleased(transition);
}

void TransitionMoveInL::apply(float progress) {
    getInScene()->setPosition(-Director::getInstance()->getWinSize().width * (1 - progress), 0);
}

// --- fade through a colour
TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->layer_ = LayerColor::create(Color4B(color, 0));
    // The transition's child list keeps the layer alive; layer_ is a plain pointer to it.
    transition->addChild(transition->layer_);
    return autoreleased(transition);
}

void TransitionFade::apply(float progress) {
    // The scenes swap at 0.5, where the layer's opacity is 255 and hides the change. At 0.25 and
    // at 0.75 it is 127.
    const bool firstHalf = progress < 0.5f;
    if (Scene* out = getOutScene()) out->setVisible(firstHalf);
    getInScene()->setVisible(!firstHalf);
    layer_->setOpacity(byteOf(firstHalf ? progress * 2 : (1 - progress) * 2));
}

// --- cross-fade
TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* transition = new TransitionCrossFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    return autoreleased(transition);
}

void TransitionCrossFade::apply(float progress) {
    if (Scene* out = getOutScene()) {
        // Lets the scene's opacity reach its children, which hold what is seen.
        out->setCascadeOpacityEnabled(true);
        out->setOpacity(byteOf(1 - progress));
    }
}

}  // namespace eng
