/*
 * Turns frame time into progress: step() works out how far an action has come and update() applies
 * it, at 1 for an instant action and from 0 to 1 for an interval.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

// done_ is set before execute(), so an update reached again from inside it returns at once.
void ActionInstant::update(float) {
    if (done_ || !target_) return;
    done_ = true;
    execute();
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

// The first dt is dropped: with a duration of 1, steps of 0.5 give progress 0, 0.5 and 1.
void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    advanceTo(std::min(elapsed_, static_cast<double>(duration_)));
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_;
}

void ActionInterval::advanceTo(double seconds) {
    // A zero duration goes straight to 1, which also avoids dividing by it.
    if (duration_ <= 0 || seconds >= duration_) {
        update(1.0f);
    } else {
        update(static_cast<float>(std::max(0.0, seconds / duration_)));
    }
}

}  // namespace eng
