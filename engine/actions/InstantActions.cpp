/*
 * Carries out one-off changes to a node, or a function call, when an action executes. Each
 * create() stores what execute() will need, and clone() passes the same values to create() for an
 * independent copy. Apart from CallFunc, execute() uses the target without a check, so the action
 * must have been started on a node.
 */
#include "engine/actions/InstantActions.h"

#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = new CallFunc();
    action->fn_ = std::move(fn);
    return autoreleased(action);
}
CallFunc* CallFunc::clone() const {
    // Copies the function with its captures; captured pointers still refer to the same objects.
    return create(fn_);
}
void CallFunc::execute() {
    // An empty std::function would throw when called, so it is treated as nothing to do.
    if (!fn_) return;
    // The function may stop this action and drop the last reference to it.
    RefPtr<CallFunc> self(this);
    fn_();
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}
Place* Place::clone() const {
    return create(position_);
}
void Place::execute() {
    target_->setPosition(position_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::execute() {
    target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::execute() {
    // Reads the visibility when it runs, not when it was created, so running it twice restores the
    // first state.
    target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::execute() {
    // Nothing touches the target or this action after the removal, which may release them.
    target_->removeFromParentAndCleanup(cleanup_);
}

FlipX* FlipX::create(bool flipped) {
    auto* action = new FlipX();
    action->flipped_ = flipped;
    return autoreleased(action);
}
FlipX* FlipX::clone() const {
    return create(flipped_);
}
void FlipX::execute() {
    // Sets the given state rather than toggling it, so repeating the action changes nothing more.
    target_->setFlippedX(flipped_);
}

}  // namespace eng
