/*
 * Turns a JSON object into settings, with two ways of treating members that can't be used. Both go
 * through readMembers, which puts the default in place of a bad member and notes it. The lenient
 * path (loadDesktopSettings, parseDesktopSettings, settingsFromObject) logs the notes and carries
 * on; the strict path (readSettingsFile, usableSettings) gives no settings and hands back a
 * reason.
 */
#include "platform/desktop/DesktopSettings.h"

#include <json/json.h>

#include <vector>

#include "engine/base/Log.h"
#include "platform/desktop/JsonObjectFile.h"

namespace desktop {

namespace {

// What the desktop can't use of the settings, member by member: "\"isCN\" is not true or false".
using Unusable = std::vector<std::string>;

// Each reader leaves the field alone when the value has another type, and says so.
void readFloat(const Json::Value& root, const char* key, float& field, Unusable& unusable) {
    // An absent key is no fault and keeps the default silently; a key present with null counts as
    // a wrong type.
    if (!root.isMember(key)) return;
    if (root[key].isNumeric())
        field = root[key].asFloat();
    else
        unusable.push_back(eng::formatString("\"%s\" is not a number", key));
}

void readBool(const Json::Value& root, const char* key, bool& field, Unusable& unusable) {
    if (!root.isMember(key)) return;
    if (root[key].isBool())
        field = root[key].asBool();
    else
        unusable.push_back(eng::formatString("\"%s\" is not true or false", key));
}

void readString(const Json::Value& root, const char* key, std::string& field, Unusable& unusable) {
    if (!root.isMember(key)) return;
    if (root[key].isString())
        field = root[key].asString();
    else
        unusable.push_back(eng::formatString("\"%s\" is not a text", key));
}

// The settings the object gives, every member the desktop can't use left at its default and
// said in `unusable`, in the order of the fields.
DesktopSettings readMembers(const Json::Value& root, Unusable& unusable) {
    const DesktopSettings defaults;
    DesktopSettings settings;
    readFloat(root, "screenRatio", settings.screenRatio, unusable);
    // A value of the wrong type has left the default in the field, which passes this check, so one
    // bad member isn't noted twice. A number out of range, such as 0.05, has been stored by now
    // and is put back to the default.
    if (!isUsableScreenRatio(settings.screenRatio)) {
        unusable.push_back(unusableScreenRatio(root).value_or("\"screenRatio\" is out of range"));
        settings.screenRatio = defaults.screenRatio;
    }
    readBool(root, "isCN", settings.isCN, unusable);
    readString(root, "deviceName", settings.deviceName, unusable);
    readString(root, "imei", settings.imei, unusable);
    readBool(root, "hasRewardAd", settings.hasRewardAd, unusable);
    readBool(root, "hasFullScreenAd", settings.hasFullScreenAd, unusable);
    readString(root, "rewardAdOutcome", settings.rewardAdOutcome, unusable);
    // The comparison is exact, so "Watched" is refused too.
    if (settings.rewardAdOutcome != "watched" && settings.rewardAdOutcome != "closed") {
        unusable.push_back("\"rewardAdOutcome\" is neither \"watched\" nor \"closed\"");
        settings.rewardAdOutcome = defaults.rewardAdOutcome;
    }
    // Named, never shown: the key is a secret.
    readString(root, "dataFileKey", settings.dataFileKey, unusable);
    return settings;
}

}  // namespace

// Both ends are allowed; NaN fails the comparisons and is refused.
bool isUsableScreenRatio(float ratio) {
    return ratio >= DesktopSettings::kMinScreenRatio && ratio <= DesktopSettings::kMaxScreenRatio;
}

std::optional<std::string> unusableScreenRatio(const Json::Value& root) {
    const Json::Value& ratio = root["screenRatio"];
    // Compares as float, as readMembers does, so both agree at the ends: 0.1 in the file becomes
    // exactly kMinScreenRatio and passes, whereas the double 0.1 lies just below the widened 0.1f
    // and would fail. An absent key reads as null, which is not numeric.
    if (!ratio.isNumeric() || isUsableScreenRatio(ratio.asFloat())) return std::nullopt;
    return eng::formatString("\"screenRatio\" is %g, not from %g to %g", ratio.asDouble(),
                             static_cast<double>(DesktopSettings::kMinScreenRatio),
                             static_cast<double>(DesktopSettings::kMaxScreenRatio));
}

// The defaults replace everything only when the text holds no JSON object; a single bad member
// costs just that member.
DesktopSettings parseDesktopSettings(const std::string& jsonText) {
    if (auto settings = tryParseDesktopSettings(jsonText)) return *settings;
    eng::log("DesktopSettings: the settings are not a JSON object; using the defaults");
    return DesktopSettings{};
}

// Having a result doesn't mean each member was usable: bad ones are logged and defaulted by
// settingsFromObject. The parser's reason is dropped here.
std::optional<DesktopSettings> tryParseDesktopSettings(const std::string& jsonText) {
    std::string reason;
    const std::optional<Json::Value> root = parseJsonObject(jsonText, reason);
    if (!root) return std::nullopt;
    return settingsFromObject(*root);
}

DesktopSettings settingsFromObject(const Json::Value& root) {
    Unusable unusable;
    DesktopSettings settings = readMembers(root, unusable);
    for (const std::string& member : unusable)
        eng::log("DesktopSettings: %s; using the default", member.c_str());
    return settings;
}

// All or nothing: one bad member refuses the whole object. `reason` is written only on failure.
std::optional<DesktopSettings> usableSettings(const Json::Value& root, std::string& reason) {
    Unusable unusable;
    DesktopSettings settings = readMembers(root, unusable);
    if (unusable.empty()) return settings;
    // The first, as the parser names only the first fault of a text.
    reason = "is not usable: " + unusable.front();
    return std::nullopt;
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

// `reason` comes from whichever step fails, the reading or the member check; nothing is logged
// here, so telling the user is left to the caller.
std::optional<DesktopSettings> readSettingsFile(const std::string& path, std::string& reason) {
    const std::optional<Json::Value> document = readJsonObjectFile(path, reason);
    if (!document) return std::nullopt;
    return usableSettings(*document, reason);
}

}  // namespace desktop
