// The press bounce of a button.
#pragma once

#include "engine/actions/Action.h"

class UIButtonAction {
  public:
    // Not started: scale to 0.6k, 0.9k, 0.7k (0.1 s each), then back to k with an
    // overshoot in 0.1 s.
    static eng::ActionInterval* createBtnClick(float k);
};
