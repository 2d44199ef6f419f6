/*
 * Runs keyed timers and frame steps for targets identified by address. timers_ and steps_ own the
 * entries and fix the calling order, while a record per target points to its live entries and
 * holds the pause flag they share. Cancelling marks an entry dead and unlinks it from its record,
 * but the entry stays in its list until sweep() at the end of update(), so a callback may cancel
 * others or itself while the loops run. Work from other threads enters through a separate queue
 * with its own mutex.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

// Exists only while it has a live timer or a step. The pause flag is lost with the last of them,
// so a target scheduled anew takes the flag passed in then.
struct Scheduler::Target {
    void* id = nullptr;
    Ref* owner = nullptr;
    bool paused = false;
    std::vector<Timer*> timers;  // live ones
    Step* step = nullptr;
};

// elapsed holds the time that no firing has used up yet. fired counts the delayed first call too,
// and useDelay stays true until that call is made.
struct Scheduler::Timer {
    Callback fn;
    Target* target;  // valid while !dead
    std::string key;
    double interval;
    double delay;
    double elapsed = 0;
    unsigned repeat;
    unsigned fired = 0;
    bool unscaled;
    bool useDelay;
    bool dead = false;
};

struct Scheduler::Step {
    Callback fn;
    Target* target;  // valid while !dead
    bool unscaled;
    bool dead = false;
};

namespace {
// Holds one reference for the length of a callback; null is accepted, for targets that aren't a
// Ref.
class Keep {
  public:
    explicit Keep(Ref* ref) : ref_(ref) {
        if (ref_) ref_->retain();
    }
    ~Keep() {
        if (ref_) ref_->release();
    }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

  private:
    Ref* ref_;
};
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::Target& Scheduler::targetFor(const ScheduleTarget& target, bool paused) {
    auto& slot = targets_[target.id()];
    if (!slot) {
        slot = std::make_unique<Target>();
        slot->id = target.id();
        // Only a new record takes the paused argument: scheduling more work for a known target
        // leaves its pause state alone.
        slot->paused = paused;
    }
    if (target.owner()) slot->owner = target.owner();
    return *slot;
}

Scheduler::Target* Scheduler::findTarget(void* id) const {
    auto it = targets_.find(id);
    return it == targets_.end() ? nullptr : it->second.get();
}

void Scheduler::forgetTargetIfEmpty(Target& target) {
    if (target.timers.empty() && !target.step) targets_.erase(target.id);
}

void Scheduler::kill(Timer& timer) {
    if (timer.dead) return;
    // The callback and whatever it captured live on until the next sweep(), which lets a timer be
    // cancelled from inside its own call.
    timer.dead = true;
    needsSweep_ = true;
    Target& target = *timer.target;
    // The find can't miss: a timer joins this list when scheduled and leaves it only here, once,
    // thanks to the dead test above.
    target.timers.erase(std::find(target.timers.begin(), target.timers.end(), &timer));
    forgetTargetIfEmpty(target);
}

void Scheduler::kill(Step& step) {
    if (step.dead) return;
    step.dead = true;
    needsSweep_ = true;
    Target& target = *step.target;
    target.step = nullptr;
    forgetTargetIfEmpty(target);
}

void Scheduler::schedule(Callback fn, ScheduleTarget target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key, TimeBase base) {
    if (!fn) return;
    // Has to come before targetFor(): cancelling the target's last entry destroys its record, and
    // a reference fetched earlier would dangle.
    unschedule(key, target);
    Target& record = targetFor(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->fn = std::move(fn);
    timer->target = &record;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->unscaled = base == TimeBase::Unscaled;
    timer->useDelay = delay > 0;
    record.timers.push_back(timer.get());
    timers_.push_back(std::move(timer));
}

void Scheduler::schedule(Callback fn, ScheduleTarget target, float interval, bool paused,
                         const std::string& key, TimeBase base) {
    schedule(std::move(fn), target, interval, kRepeatForever, 0.0f, paused, key, base);
}

void Scheduler::unschedule(const std::string& key, ScheduleTarget target) {
    Target* record = findTarget(target.id());
    if (!record) return;
    for (Timer* timer : record->timers) {
        if (timer->key == key) {
            kill(*timer);  // may forget the record
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, ScheduleTarget target) const {
    const Target* record = findTarget(target.id());
    if (!record) return false;
    return std::any_of(record->timers.begin(), record->timers.end(),
                       [&](const Timer* timer) { return timer->key == key; });
}

void Scheduler::scheduleUpdate(ScheduleTarget target, Callback fn, bool paused, TimeBase base) {
    if (!fn) return;
    Target& record = targetFor(target, paused);
    if (record.step) return;
    auto step = std::make_unique<Step>();
    step->fn = std::move(fn);
    step->target = &record;
    step->unscaled = base == TimeBase::Unscaled;
    record.step = step.get();
    steps_.push_back(std::move(step));
}

void Scheduler::unscheduleUpdate(ScheduleTarget target) {
    Target* record = findTarget(target.id());
    if (record && record->step) kill(*record->step);
}

bool Scheduler::isUpdateScheduled(ScheduleTarget target) const {
    const Target* record = findTarget(target.id());
    return record && record->step;
}

void Scheduler::unscheduleAllForTarget(ScheduleTarget target) {
    Target* record = findTarget(target.id());
    if (!record) return;
    // Killing the last entry forgets the record, so never touch it afterwards.
    std::vector<Timer*> timers = record->timers;
    Step* step = record->step;
    for (Timer* timer : timers)
        kill(*timer);
    if (step) kill(*step);
}

void Scheduler::unscheduleAll() {
    // kill() leaves timers_ and steps_ themselves unchanged, so looping over them here is valid.
    for (auto& timer : timers_)
        kill(*timer);
    for (auto& step : steps_)
        kill(*step);
}

void Scheduler::pauseTarget(ScheduleTarget target) {
    if (Target* record = findTarget(target.id())) record->paused = true;
}

void Scheduler::resumeTarget(ScheduleTarget target) {
    if (Target* record = findTarget(target.id())) record->paused = false;
}

bool Scheduler::isTargetPaused(ScheduleTarget target) const {
    const Target* record = findTarget(target.id());
    return record && record->paused;
}

void Scheduler::performInMainLoop(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queued_.push_back(std::move(fn));
}

void Scheduler::runFunctionsQueuedForMainLoop() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Taken out under the lock and run without it, so a queued function can call
        // performInMainLoop() without a deadlock.
        work.swap(queued_);
    }
    for (auto& fn : work)
        fn();
}

float Scheduler::update(float dt) {
    // A frame time that is negative, not a number or infinite would stall every timer or
    // send the catch-up loop round for ever: it counts as no time at all.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    float scaled = dt * timeScale_;
    // A negative or non-finite time scale shows up in the product and stops the scaled entries,
    // while unscaled ones still get dt.
    if (!std::isfinite(scaled) || scaled < 0) scaled = 0;

    // Entries added during this frame start with the next one.
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        // Reached by index, since a callback that schedules may make the vector move its storage.
        // The timer itself is on the heap and stays where it is.
        Timer* timer = timers_[i].get();
        // dead is tested first, because a dead timer's target may already be destroyed.
        if (timer->dead || timer->target->paused) continue;
        Keep keep(timer->target->owner);
        timer->elapsed += timer->unscaled ? dt : scaled;
        if (timer->useDelay) {
            if (timer->elapsed < timer->delay) continue;
            // What is left over counts towards the intervals. With a delay of 0.5, an interval of
            // 0.25 and a first frame of 1.125, this call leaves 0.625, and the loop below fires
            // twice more and leaves 0.125.
            timer->elapsed -= timer->delay;
            timer->useDelay = false;
            ++timer->fired;
            timer->fn(static_cast<float>(timer->delay));
            if (!timer->dead && timer->repeat != kRepeatForever && timer->fired > timer->repeat) kill(*timer);
        }
        // An interval of 0 takes all the elapsed time as its interval, so the loop fires once with
        // the frame time. If that time is 0 as well, the break at the end of the loop is what
        // stops it.
        const double interval = timer->interval > 0 ? timer->interval : timer->elapsed;
        while (!timer->dead && timer->elapsed >= interval) {
            timer->elapsed -= interval;
            ++timer->fired;
            timer->fn(static_cast<float>(interval));
            // repeat counts the calls after the first: with repeat 2, the third call makes fired 3
            // and ends the timer.
            if (!timer->dead && timer->repeat != kRepeatForever && timer->fired > timer->repeat) kill(*timer);
            if (timer->elapsed <= 0) break;
        }
    }

    // Counted after the timers have run, so a step scheduled by a timer callback is already called
    // in this frame; one scheduled by another step waits for the next.
    const std::size_t stepCount = steps_.size();
    for (std::size_t i = 0; i < stepCount; ++i) {
        Step* step = steps_[i].get();
        if (step->dead || step->target->paused) continue;
        Keep keep(step->target->owner);
        step->fn(step->unscaled ? dt : scaled);
    }

    sweep();
    return scaled;
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    // Reset before the dead entries are destroyed at the end of this function, so a kill() from
    // one of their destructors requests a new sweep.
    needsSweep_ = false;
    // Moving the dead entries out first: destroying a callback may release the last
    // reference to a node, whose destructor unschedules (and so edits these lists).
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<Step>> deadSteps;
    auto split = [](auto& live, auto& dead) {
        // Stable, because the order of the live entries is the order in which they are called.
        auto firstDead =
            std::stable_partition(live.begin(), live.end(), [](const auto& e) { return !e->dead; });
        std::move(firstDead, live.end(), std::back_inserter(dead));
        live.erase(firstDead, live.end());
    };
    split(timers_, deadTimers);
    split(steps_, deadSteps);
}

namespace {
Scheduler* (*gMainLoopProvider)() = nullptr;
}

void setMainLoopSchedulerProvider(Scheduler* (*provider)()) {
    gMainLoopProvider = provider;
}

Scheduler* mainLoopScheduler() {
    return gMainLoopProvider ? gMainLoopProvider() : nullptr;
}

}  // namespace eng
