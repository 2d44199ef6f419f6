// Reads of one member of a JSON object that never throw: a member that is absent or of
// another type gives the fallback, and a value that is not an object has no members.
// For the engine's own file formats and the tools that write them.
#pragma once

#include <json/json.h>

#include <algorithm>
#include <string>

namespace eng::json {

inline const Json::Value& at(const Json::Value& object, const char* key) {
    static const Json::Value none;
    return object.isObject() ? object[key] : none;
}

inline float number(const Json::Value& object, const char* key, float fallback) {
    const Json::Value& value = at(object, key);
    return value.isNumeric() ? value.asFloat() : fallback;
}

// Out-of-range numbers take the nearest int.
inline int integer(const Json::Value& object, const char* key, int fallback) {
    const Json::Value& value = at(object, key);
    if (value.isInt()) return value.asInt();
    if (!value.isNumeric()) return fallback;
    return static_cast<int>(std::clamp(value.asDouble(), -2147483648.0, 2147483647.0));
}

inline std::string text(const Json::Value& object, const char* key, const std::string& fallback = {}) {
    const Json::Value& value = at(object, key);
    return value.isString() ? value.asString() : fallback;
}

inline bool flag(const Json::Value& object, const char* key, bool fallback) {
    const Json::Value& value = at(object, key);
    return value.isBool() ? value.asBool() : fallback;
}

// The member when it is an array (or an object), else an empty value to walk.
inline const Json::Value& array(const Json::Value& object, const char* key) {
    static const Json::Value none(Json::arrayValue);
    const Json::Value& value = at(object, key);
    return value.isArray() ? value : none;
}

inline const Json::Value& dictionary(const Json::Value& object, const char* key) {
    static const Json::Value none(Json::objectValue);
    const Json::Value& value = at(object, key);
    return value.isObject() ? value : none;
}

}  // namespace eng::json
