#include "platform/desktop/DesktopSettings.h"

#include <json/json.h>


#include "engine/base/Log.h"
#include "platform/desktop/JsonObjectFile.h"

namespace desktop {

namespace {

// Each reader leaves the field alone (with a log line) when the value has another type.
void readFloat(const Json::Value& root, const char* key, float& field) {
    if (!root.isMember(key)) return;
    if (root[key].isNumeric()) {
        field = root[key].asFloat();
    } else {
        eng::log("DesktopSettings: \"%s\" is not a number; using the default", key);
    }
}

void readBool(const Json::Value& root, const char* key, bool& field) {
    if (!root.isMember(key)) return;
    if (root[key].isBool()) {
        field = root[key].asBool();
    } else {
        eng::log("DesktopSettings: \"%s\" is not true or false; using the default", key);
    }
}

void readString(const Json::Value& root, const char* key, std::string& field) {
    if (!root.isMember(key)) return;
    if (root[key].isString()) {
        field = root[key].asString();
    } else {
        eng::log("DesktopSettings: \"%s\" is not a text; using the default", key);
    }
}

}  // namespace

bool isUsableScreenRatio(float ratio) {
    return ratio >= DesktopSettings::kMinScreenRatio && ratio <= DesktopSettings::kMaxScreenRatio;
}

std::optional<std::string> unusableScreenRatio(const Json::Value& root) {
    const Json::Value& ratio = root["screenRatio"];
    if (!ratio.isNumeric() || isUsableScreenRatio(ratio.asFloat())) return std::nullopt;
    return eng::formatString("\"screenRatio\" is %g, not from %g to %g", ratio.asDouble(),
                             static_cast<double>(DesktopSettings::kMinScreenRatio),
                             static_cast<double>(DesktopSettings::kMaxScreenRatio));
}

DesktopSettings parseDesktopSettings(const std::string& jsonText) {
    if (auto settings = tryParseDesktopSettings(jsonText)) return *settings;
    eng::log("DesktopSettings: the settings are not a JSON object; using the defaults");
    return DesktopSettings{};
}

std::optional<DesktopSettings> tryParseDesktopSettings(const std::string& jsonText) {
    std::string reason;
    const std::optional<Json::Value> root = parseJsonObject(jsonText, reason);
    if (!root) return std::nullopt;
    return settingsFromObject(*root);
}

DesktopSettings settingsFromObject(const Json::Value& root) {
    DesktopSettings settings;
    readFloat(root, "screenRatio", settings.screenRatio);
    if (!isUsableScreenRatio(settings.screenRatio)) {
        eng::log("DesktopSettings: \"screenRatio\" must lie from %g to %g; using the default",
                 static_cast<double>(DesktopSettings::kMinScreenRatio),
                 static_cast<double>(DesktopSettings::kMaxScreenRatio));
        settings.screenRatio = DesktopSettings{}.screenRatio;
    }
    readBool(root, "isCN", settings.isCN);
    readString(root, "deviceName", settings.deviceName);
    readString(root, "imei", settings.imei);
    readBool(root, "hasRewardAd", settings.hasRewardAd);
    readBool(root, "hasFullScreenAd", settings.hasFullScreenAd);
    readString(root, "rewardAdOutcome", settings.rewardAdOutcome);
    if (settings.rewardAdOutcome != "watched" && settings.rewardAdOutcome != "closed") {
        eng::log("DesktopSettings: \"rewardAdOutcome\" must be \"watched\" or \"closed\"; using the default");
        settings.rewardAdOutcome = DesktopSettings{}.rewardAdOutcome;
    }
    readString(root, "dataFileKey", settings.dataFileKey);
    return settings;
}

DesktopSettings loadDesktopSettings(const std::string& path) {
    std::string reason;
    const std::optional<Json::Value> root = readJsonObjectFile(path, reason);
    if (!root) {
        eng::log("DesktopSettings: cannot read the settings from %s, which %s; using the defaults", path.c_str(),
                 reason.c_str());
        return DesktopSettings{};
    }
    return settingsFromObject(*root);
}

std::optional<DesktopSettings> readSettingsFile(const std::string& path, std::string& reason) {
    const std::optional<Json::Value> document = readJsonObjectFile(path, reason);
    if (!document) return std::nullopt;
    // A screen the renderer cannot draw would fail every snapshot and capture.
    if (const std::optional<std::string> ratio = unusableScreenRatio(*document)) {
        reason = "is not usable: " + *ratio;
        return std::nullopt;
    }
    return settingsFromObject(*document);
}

}  // namespace desktop
