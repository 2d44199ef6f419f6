// Actions that happen at once.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Calls a function with no arguments; the target is not passed, so the function must capture
// whatever it needs.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;

  protected:
    void execute() override;

  private:
    // May be empty, in which case the action does nothing. Objects captured by raw pointer must
    // outlive the action and its clones.
    std::function<void()> fn_;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    Place* clone() const override;

  protected:
    void execute() override;

  private:
    // An absolute value handed to setPosition(), not an offset from where the target stands.
    Vec2 position_;
};

// Has no state of its own, so every instance behaves alike; showing a visible target leaves it
// visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;

  protected:
    void execute() override;
};

// The result depends on the target's visibility at that moment, unlike Show and Hide.
class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;

  protected:
    void execute() override;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;

  protected:
    void execute() override;

  private:
    // Passed on to removeFromParentAndCleanup() and kept by clones.
    bool cleanup_ = true;
};

// Calls the target's setFlippedX (a no-op for nodes that cannot flip).
class FlipX : public ActionInstant {
  public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;

  protected:
    void execute() override;

  private:
    bool flipped_ = false;
};

}  // namespace eng
