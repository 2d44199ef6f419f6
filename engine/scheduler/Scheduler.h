// Frame steps and keyed timers, stepped once per frame by the director.
//
// Scaled entries receive the frame time multiplied by the global time scale; unscaled
// ones (the battle's 60 Hz step, slow-motion timers, transitions) receive the raw frame
// time. Everything here runs on the loop thread except performInMainLoop.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Identifies the owner of scheduled work. A Ref owner is retained while its callbacks
// run, so a callback that drops the last reference to its own node stays safe.
class ScheduleTarget {
  public:
    template <class T>
    ScheduleTarget(T* object) : id_(const_cast<void*>(static_cast<const void*>(object))) {
        if constexpr (std::is_base_of_v<Ref, std::remove_cv_t<T>>)
            owner_ = const_cast<std::remove_cv_t<T>*>(object);
    }
    void* id() const { return id_; }
    Ref* owner() const { return owner_; }

  private:
    void* id_;
    Ref* owner_ = nullptr;
};

class Scheduler : public Ref {
  public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    enum class TimeBase { Scaled, Unscaled };

    Scheduler();
    ~Scheduler() override;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // A keyed timer: after `delay` seconds it fires, then every `interval` seconds, for
    // 1 + `repeat` calls in all (kRepeatForever: until unscheduled). An interval of 0
    // fires once per frame. A timer that falls behind fires once per whole interval
    // elapsed. Scheduling a key the target already uses replaces that timer.
    void schedule(Callback fn, ScheduleTarget target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key, TimeBase base = TimeBase::Scaled);
    void schedule(Callback fn, ScheduleTarget target, float interval, bool paused, const std::string& key,
                  TimeBase base = TimeBase::Scaled);
    void unschedule(const std::string& key, ScheduleTarget target);
    bool isScheduled(const std::string& key, ScheduleTarget target) const;

    // The target's frame step, called every frame in the order the steps were scheduled.
    // A target has at most one; scheduling another while one exists does nothing.
    void scheduleUpdate(ScheduleTarget target, Callback fn, bool paused, TimeBase base = TimeBase::Scaled);
    void unscheduleUpdate(ScheduleTarget target);
    bool isUpdateScheduled(ScheduleTarget target) const;

    void unscheduleAllForTarget(ScheduleTarget target);
    void unscheduleAll();

    // A paused target's timers and frame step are skipped (their time does not advance).
    void pauseTarget(ScheduleTarget target);
    void resumeTarget(ScheduleTarget target);
    bool isTargetPaused(ScheduleTarget target) const;

    // Queues work for the start of the next frame; callable from any thread.
    void performInMainLoop(std::function<void()> fn);
    // Runs the work queued so far (the director calls it first thing in a frame). Work
    // queued while it runs waits for the next call.
    void runFunctionsQueuedForMainLoop();

    // One frame: timers, then frame steps. Returns the scaled frame time it used.
    float update(float dt);

  private:
    struct Target;
    struct Timer;
    struct Step;

    Target& targetFor(const ScheduleTarget& target, bool paused);
    Target* findTarget(void* id) const;
    void kill(Timer& timer);
    void kill(Step& step);
    void forgetTargetIfEmpty(Target& target);
    void sweep();

    float timeScale_ = 1.0f;
    bool needsSweep_ = false;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Step>> steps_;
    std::unordered_map<void*, std::unique_ptr<Target>> targets_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queued_;
};

// The scheduler of the game loop, for work handed to it from below the director (the file
// services' reports); the director installs where it is. Nothing without a director.
void setMainLoopSchedulerProvider(Scheduler* (*provider)());
Scheduler* mainLoopScheduler();

}  // namespace eng
