// What the desktop stand-ins answer in place of the phone: screen shape, language,
// device, ads, and the data-file key. Loaded from a small JSON file, e.g.
//   {"screenRatio": 0.75, "isCN": true, "hasRewardAd": true, "rewardAdOutcome": "closed"}
#pragma once

#include <json/json.h>

#include <optional>
#include <string>

#include "engine/render/Canvas.h"

namespace desktop {

struct DesktopSettings {
    static constexpr const char* kDefaultDataFileKey = "InkfistDataKey16";
    // The game lays its frame out 2048 points wide and 2048 x the ratio high. Below the least
    // ratio the frame has almost no height; snapshots and screen captures draw it a pixel a
    // point, at most Canvas::kMaxSide pixels a side, so above the greatest it can't be drawn.
    static constexpr float kMinScreenRatio = 0.1f;
    static constexpr float kMaxScreenRatio = static_cast<float>(eng::Canvas::kMaxSide) / 2048.0f;

    // Screen height divided by screen width (a 16:9 phone held sideways).
    float screenRatio = 0.5625f;
    bool isCN = false;
    std::string deviceName = "Desktop";
    std::string imei = "000000000000000";
    bool hasRewardAd = false;
    bool hasFullScreenAd = false;
    // "watched": a shown rewarded ad reports that it was watched to the end;
    // "closed": it is closed early and reports nothing.
    std::string rewardAdOutcome = "watched";
    // A secret: never logged or shown.
    std::string dataFileKey = kDefaultDataFileKey;
};

// Missing keys keep their defaults; a missing or unreadable file, or a value of the wrong
// type, gives the defaults with a log line.
DesktopSettings loadDesktopSettings(const std::string& path);
DesktopSettings parseDesktopSettings(const std::string& jsonText);
bool isUsableScreenRatio(float ratio);
// The settings' "screenRatio" when it is a number outside the usable range, said as
// "\"screenRatio\" is 5, not from 0.1 to 4"; nothing when it is absent, usable or no number.
std::optional<std::string> unusableScreenRatio(const Json::Value& root);
// Nothing when the text is not a JSON object, for callers that must not fall back silently.
std::optional<DesktopSettings> tryParseDesktopSettings(const std::string& jsonText);
// The settings an object gives (read by readJsonObjectFile), each bad value logged and left
// at its default.
DesktopSettings settingsFromObject(const Json::Value& root);
// The settings an object gives when the desktop can use every member it knows; else nothing,
// and in `reason` the first member that has another type or a value out of its range, named
// ("is not usable: \"dataFileKey\" is not a text"; the key itself is never shown).
std::optional<DesktopSettings> usableSettings(const Json::Value& root, std::string& reason);
// The settings of a file the user named, which must not fall back quietly: nothing, and the
// reason in `reason` (a phrase that follows the file's name, e.g. "is not usable: ..."), when
// it can't be read (or is not a regular file), holds no JSON object, or holds a member the
// desktop can't use (see usableSettings).
std::optional<DesktopSettings> readSettingsFile(const std::string& path, std::string& reason);

}  // namespace desktop
