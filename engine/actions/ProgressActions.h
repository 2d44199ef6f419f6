// The actions that move a progress timer's percentage.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Moves a progress timer's percentage from its current value (or `from`) to `to`.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_ = 0, to_ = 0;
};

class ProgressFromTo : public ProgressTo {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float start_ = 0;
};

}  // namespace eng
