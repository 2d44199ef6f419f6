// Actions change a node's state over time; the action manager steps the running ones.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;

    // Called when the action starts running on `target` (again, for a restarted action).
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; the target is cleared.
    virtual void stop();
    // Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies the state at progress `t` (0 = start, 1 = end; easing may leave [0, 1]).
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;  // set while running; the action manager keeps the node alive during steps
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

  private:
    friend class ActionManager;
    std::uint64_t runSerial_ = 0;  // non-zero while the manager runs this action
};

// An action with a known length.
class FiniteTimeAction : public Action {
  public:
    FiniteTimeAction* clone() const override = 0;
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

  protected:
    float duration_ = 0;
};

// Happens at once: its effect is applied once per run.
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return done_; }

  protected:
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

// Runs over `duration` seconds. The first step after a start shows the start state,
// later steps add their frame time; at the end it lands exactly on its end value.
class ActionInterval : public FiniteTimeAction {
  public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

  protected:
    // Moves the action to `seconds` since its start (clamped to the duration by step).
    // Composite actions override it to work in seconds rather than through progress.
    virtual void advanceTo(double seconds);

    bool initWithDuration(float duration);

  private:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

}  // namespace eng
