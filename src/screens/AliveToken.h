// Answers of the game server and the ad platform come when they come: the screen that asked
// may be gone by then. A screen holds one token; its completions hold a watch of it, which
// has expired once the screen is gone.
#pragma once

#include <memory>

class AliveToken {
  public:
    using Watch = std::weak_ptr<const int>;
    Watch watch() const { return token_; }
    static bool isGone(const Watch& watch) { return watch.expired(); }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};
