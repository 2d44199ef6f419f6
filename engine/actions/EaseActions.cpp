/*
 * Runs an interval action with its progress bent by a curve. The wrapper takes the inner action's
 * duration and passes start, update and stop on to it, while each subclass supplies ease(). The
 * inner action is driven only through update(), so its own clock plays no part.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action finishes at exactly 1 whatever rounding the
    // curve has.
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

void ActionEase::stop() {
    // Checked before the base stop() clears the target, so the inner action is stopped only while
    // running.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseIn();
    ease->initWithAction(action);
    ease->rate_ = rate;
    return autoreleased(ease);
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}
float EaseIn::ease(float t) const {
    // Rate 2 turns 0.5 into 0.25, a slow start.
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    return autoreleased(ease);
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
float EaseOut::ease(float t) const {
    // Rate 2 turns 0.25 into 0.5. Rate 0 falls back to linear, since 1 / rate would divide by
    // zero.
    return rate_ == 0 ? t : std::pow(t, 1.0f / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseInOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    return autoreleased(ease);
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}
float EaseInOut::ease(float t) const {
    // Doubling gives each half its own 0-1 range: at rate 2, 0.25 becomes 0.125 and 0.75 becomes
    // 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* ease = new EaseBackOut();
    ease->initWithAction(action);
    return autoreleased(ease);
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}
float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // Shifting to -1..0 makes the curve start at 0 and end at 1; halfway it is already about
    // 1.088.
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

}  // namespace eng
