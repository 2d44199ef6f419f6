/*
 * Moves the percentage of a ProgressTimer in a straight line over a duration. Starting picks the
 * first value, either the timer's own or a fixed one, and update blends from it to the goal. A
 * target of another type is accepted, but nothing is changed on it.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/scene/Initialized.h"
#include "engine/scene/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    action->to_ = percentage;
    return initialized(action, action->initWithDuration(duration));
}

ProgressTo* ProgressTo::clone() const {
    return create(getDuration(), to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A target that is not a ProgressTimer gives null here and again in update, which then does
    // nothing.
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    from_ = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget()))
        timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->start_ = fromPercentage;
    action->to_ = toPercentage;
    return initialized(action, action->initWithDuration(duration));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(getDuration(), start_, to_);
}

// The base start fills from_ with the timer's current value, so start_ must replace it afterwards.
// The timer itself changes only at the next update: from 20 to 80, t = 0.5 sets 50.
void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    from_ = start_;
}

}  // namespace eng
