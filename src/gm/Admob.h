// Rewarded and full-screen video ads through the platform bridge, with the one pending
// reward completion.
#pragma once

#include <functional>
#include <string>

namespace GM {

class Admob {
  public:
    // Drops the pending reward completion without running it, then asks the platform.
    static bool hasRewardAd();
    // The completion becomes the pending one; it runs with true on the game loop when the
    // platform reports the watched ad.
    static void showRewardAd(std::function<void(bool)> completion);
    // False while a reward completion is pending.
    static bool hasFullscreenAd();
    static void showFullscreenAd(std::function<void()> completion);
    static void setLeaveForShare() {}

    // The game-loop half of the platform's "admob" report.
    static void rewardAdWatched();
};

// Native methods of the platform's AppBridge, callable from any thread.
void appCallback(const std::string& tag);
std::string getconstid();

}  // namespace GM
