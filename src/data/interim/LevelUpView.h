// The view that announces a new player level. Showing it pays the level's 100 coins and
// saves the player once its pop-in is over.
#pragma once

#include "engine/scene/Node.h"

class LevelUpView : public eng::Node {
  public:
    static constexpr float kPopInSeconds = 0.4f;  // 0.2 + 0.1 + 0.1

    // Posts "_showlevelup_"; autoreleased.
    static LevelUpView* create(int level);
    // Adds the view to the running scene at z-order 999; without a running scene there is
    // nothing to pop in and the coins are paid at once.
    void show();

    int getLevel() const { return level_; }

  private:
    explicit LevelUpView(int level);
    void payReward();

    int level_;
};
