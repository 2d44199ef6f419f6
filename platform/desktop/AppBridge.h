// The desktop stand-in of the app's bridge class: device questions answered from the
// desktop settings, ads the host or a test can drive, store and mail calls logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopSettings.h"

namespace desktop {

// The game's native method `appCallback(tag)`. The game lives in another library, so
// whoever links both (the host, a test) installs it.
using NativeAppCallback = std::function<void(const std::string& tag)>;
void setNativeAppCallback(NativeAppCallback callback);

class AppBridge {
  public:
    static void configure(const DesktopSettings& settings);

    static void sendEmail();
    static std::string getDeviceName();
    static std::string getImei();
    static void gotoGoogleplayStore();
    static float getDeviceHeightWidthScale();
    static bool hasRewardAdmob();
    // With the outcome "watched" the ad reports "admob" through the native callback
    // from a platform thread, as the phone does; with "closed" nothing is reported.
    static void showRewardAd();
    static bool hasFullScreenAdmob();
    static void showFullScreenAd();
    static bool isCN();

    // The host's or a test's hand on the ad: sets what the next shown ad does.
    static void setRewardAdOutcome(const std::string& outcome);
    // Reports "admob" now from a platform thread, whatever the outcome setting.
    static void reportRewardWatched();
    // Waits until every report thread has delivered its call.
    static void joinReportThreads();

    // Names of the calls with a visible effect ("sendEmail", "gotoGoogleplayStore",
    // "showRewardAd", "showFullScreenAd"), in call order.
    static std::vector<std::string> getCallLog();
    static void clearCallLog();
};

}  // namespace desktop
