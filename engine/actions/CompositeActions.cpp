/*
 * Builds interval actions that drive other actions in order, side by side or repeatedly. Sequence,
 * Spawn and Repeat turn progress into seconds, and their advanceTo() hands each child its own
 * share of progress, then stops it when it finishes. RepeatForever instead steps its child
 * directly. A child's update can stop the composite that runs it, so target_ is checked again
 * afterwards: it is null once the composite has stopped.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Holds a reference to each action kept, so the children live as long as the composite does.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) kept.emplace_back(action);
    }
    return kept;
}

std::vector<FiniteTimeAction*> raw(const Vector<FiniteTimeAction*>& actions) {
    return {actions.begin(), actions.end()};
}

// Children are cloned too, because each one carries its own target and progress and cannot serve
// two composites at once.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions)
        copies.push_back(action->clone());
    return copies;
}
}  // namespace

// --- Sequence
Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->actions_ = keepNonNull(actions);
    double end = 0;
    for (const auto& action : sequence->actions_) {
        // Summed as double to limit rounding: durations 1, 2 and 0.5 give ends of 1, 3 and 3.5.
        end += action->getDuration();
        sequence->ends_.push_back(end);
    }
    sequence->total_ = end;
    sequence->initWithDuration(static_cast<float>(end));
    return autoreleased(sequence);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return createWithVector(raw(actions));
}

Sequence* Sequence::clone() const {
    return createWithVector(clones(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::update(float t) {
    // At full progress total_ is passed as it stands, so no rounding can leave the last action
    // unfinished.
    advanceTo(t >= 1.0f ? total_ : t * total_);
}

void Sequence::advanceTo(double seconds) {
    // The length is kept as a float, which can round below the sum of its actions: the
    // last step then stops short of total_ and must still finish every action in it.
    const bool atEnd = seconds >= total_ || seconds >= getDuration();
    // One long step can finish several actions. With ends of 1, 3 and 3.5, a step from 0.9 to 3.2
    // seconds finishes the first two and leaves the third at 0.4.
    while (next_ < actions_.size()) {
        FiniteTimeAction* action = actions_[next_].get();
        const double start = next_ == 0 ? 0.0 : ends_[next_ - 1];
        const double end = ends_[next_];
        // A zero-length action finishes as soon as it is reached, so the division below never sees
        // an empty span.
        const bool finishes = atEnd || seconds >= end;
        if (!nextStarted_) {
            nextStarted_ = true;
            action->startWithTarget(target_);
        }
        if (!finishes) {
            // The clamp keeps progress from going below 0 when the time lies before this action's
            // start.
            action->update(static_cast<float>(std::max(0.0, (seconds - start) / (end - start))));
            return;
        }
        // Every action gets a final update at exactly 1 before its stop(), even when the step went
        // well past its end.
        action->update(1.0f);
        if (!target_) return;  // the action stopped this sequence
        action->stop();
        ++next_;
        nextStarted_ = false;
    }
}

void Sequence::stop() {
    // Only the action in progress needs stopping: earlier ones were stopped as they finished, and
    // later ones have not started.
    if (nextStarted_ && next_ < actions_.size()) actions_[next_]->stop();
    nextStarted_ = false;
    ActionInterval::stop();
}

// --- Spawn
Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->actions_ = keepNonNull(actions);
    double longest = 0;
    for (const auto& action : spawn->actions_)
        longest = std::max(longest, double(action->getDuration()));
    spawn->total_ = longest;
    spawn->finished_.assign(spawn->actions_.size(), false);
    spawn->initWithDuration(static_cast<float>(longest));
    return autoreleased(spawn);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return createWithVector(raw(actions));
}

Spawn* Spawn::clone() const {
    return createWithVector(clones(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The flags are reset on every start, so the same Spawn can run again, for instance inside a
    // Repeat.
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::update(float t) {
    advanceTo(t >= 1.0f ? total_ : t * total_);
}

void Spawn::advanceTo(double seconds) {
    const bool atEnd = seconds >= total_ || seconds >= getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A finished child has already been stopped and must not be updated again.
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        const double duration = action->getDuration();
        // With children of 1 and 4 seconds, 2 seconds in, the first finishes and the second gets
        // 0.5. A zero-length child finishes at once, so its duration is never a divisor.
        const bool finishes = atEnd || seconds >= duration;
        action->update(finishes ? 1.0f : static_cast<float>(seconds / duration));
        if (!target_) return;  // the action stopped this spawn
        if (finishes) {
            finished_[i] = true;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
    }
    // Marking every child finished keeps a second stop() from reaching them again.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// --- Repeat
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    // Zero times counts as one.
    repeat->times_ = std::max(1u, times);
    // A zero-length action repeats all its times within one step. Repeated "for ever"
    // (2^31 times) because its frames or pictures failed to load, it would hang the loop.
    if (action->getDuration() <= 0 && repeat->times_ > kMaxInstantRepeats) {
        log("Repeat: a zero-length action repeated %u times runs %u times", repeat->times_,
            kMaxInstantRepeats);
        repeat->times_ = kMaxInstantRepeats;
    }
    repeat->innerDuration_ = action->getDuration();
    repeat->initWithDuration(static_cast<float>(repeat->innerDuration_ * repeat->times_));
    return autoreleased(repeat);
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    loopsDone_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    advanceTo(t >= 1.0f ? innerDuration_ * times_ : t * innerDuration_ * times_);
}

void Repeat::advanceTo(double seconds) {
    const double total = innerDuration_ * times_;
    const bool atEnd = seconds >= total || seconds >= getDuration();  // see Sequence::advanceTo
    const double loopsElapsed = innerDuration_ > 0 ? std::floor(seconds / innerDuration_) : 0;
    // For a 0.5 second action repeated 4 times, 1.2 seconds means 2 complete runs. At the end the
    // full count is used, so rounding cannot lose the last run.
    const unsigned loops = atEnd ? times_ : static_cast<unsigned>(std::min<double>(loopsElapsed, times_));
    while (loopsDone_ < loops) {
        inner_->update(1.0f);
        if (!target_) return;  // the inner action stopped this repeat
        inner_->stop();
        ++loopsDone_;
        // Starts again only if another run is due, so the inner action is left stopped after the
        // last one.
        if (loopsDone_ < times_) inner_->startWithTarget(target_);
    }
    if (loopsDone_ < times_) {
        // Progress within the current run: at 1.2 seconds with 2 runs of 0.5 done, it is 0.4. A
        // zero-length action has done all its runs by here, so this never divides by zero.
        inner_->update(static_cast<float>((seconds - loopsDone_ * innerDuration_) / innerDuration_));
    }
}

void Repeat::stop() {
    // Once all runs are done the inner action is already stopped, so it is not stopped twice.
    if (loopsDone_ < times_ && target_) inner_->stop();
    loopsDone_ = times_;
    ActionInterval::stop();
}

// --- RepeatForever
RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    // No duration is set, because step() follows the inner action's own time and isDone() stays
    // false.
    return autoreleased(repeat);
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The inner step may have stopped this action, in which case nothing may be restarted.
    if (!target_ || !inner_->isDone()) return;
    // Carry the time past the end into the next run; at most one restart per frame.
    const double over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    inner_->step(0);
    // A 1 second action that reached 1.03 passes 0.03 on to its next run, so the loop does not
    // drift. The target is checked again because the step above can also stop this action.
    if (target_ && over > 0) inner_->step(static_cast<float>(over));
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

}  // namespace eng
