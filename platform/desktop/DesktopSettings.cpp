#include "platform/desktop/DesktopSettings.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/base/Log.h"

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

DesktopSettings parseDesktopSettings(const std::string& jsonText) {
    if (auto settings = tryParseDesktopSettings(jsonText)) return *settings;
    eng::log("DesktopSettings: the settings are not a JSON object; using the defaults");
    return DesktopSettings{};
}

std::optional<DesktopSettings> tryParseDesktopSettings(const std::string& jsonText) {
    DesktopSettings settings;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string error;
    bool parsed = false;
    try {
        parsed = reader->parse(jsonText.data(), jsonText.data() + jsonText.size(), &root, &error);
    } catch (const Json::Exception&) {
        parsed = false;  // nesting beyond the reader's limit
    }
    if (!parsed || !root.isObject()) return std::nullopt;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::log("DesktopSettings: cannot read %s; using the defaults", path.c_str());
        return DesktopSettings{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseDesktopSettings(text.str());
}

}  // namespace desktop
