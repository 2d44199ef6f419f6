// Easing wrappers: run an interval action with its progress reshaped.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionEase : public ActionInterval {
  public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

// Rate-shaped easing: t^rate.
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 1;
};

// t^(1/rate).
class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 1;
};

// Eases in over the first half and out over the second.
class EaseInOut : public ActionEase {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 1;
};

// Overshoots the end a little and settles back on it.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

  protected:
    float ease(float t) const override;
};

}  // namespace eng
