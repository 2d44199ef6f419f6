// Direct reads of one member of a JSON document that never throw: a member that is absent,
// of the wrong type or out of range reads as 0, false or empty text, and a value that is
// not an object has no members.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace jsonread {

inline const Json::Value& member(const Json::Value& value, const std::string& key) {
    static const Json::Value null;
    if (!value.isObject()) return null;
    const Json::Value* found = value.find(key.data(), key.data() + key.size());
    return found ? *found : null;
}

inline bool isPlain(const Json::Value& value) {
    return !value.isArray() && !value.isObject();
}

inline std::int32_t toInt(const Json::Value& value) {
    if (!(value.isNumeric() || value.isBool()) || !value.isConvertibleTo(Json::intValue)) return 0;
    return value.asInt();
}

inline std::int64_t toInt64(const Json::Value& value) {
    if (value.isInt64() || value.isBool()) return value.asInt64();
    if (value.isDouble()) {
        const double real = value.asDouble();
        if (real > -9.2233720368547758e18 && real < 9.2233720368547758e18)
            return static_cast<std::int64_t>(real);
    }
    return 0;
}

inline float toFloat(const Json::Value& value) {
    return value.isNumeric() || value.isBool() ? value.asFloat() : 0.0f;
}

inline bool toBool(const Json::Value& value) {
    return value.isNumeric() || value.isBool() ? value.asBool() : false;
}

inline std::string toString(const Json::Value& value) {
    return isPlain(value) ? value.asString() : std::string();
}

inline std::int32_t getInt(const Json::Value& v, const std::string& key) {
    return toInt(member(v, key));
}
inline std::int64_t getInt64(const Json::Value& v, const std::string& key) {
    return toInt64(member(v, key));
}
inline float getFloat(const Json::Value& v, const std::string& key) {
    return toFloat(member(v, key));
}
inline bool getBool(const Json::Value& v, const std::string& key) {
    return toBool(member(v, key));
}
inline std::string getString(const Json::Value& v, const std::string& key) {
    return toString(member(v, key));
}

// The member to write into: a value that is not an object becomes an empty object first,
// so writing never throws.
inline Json::Value& writable(Json::Value& value, const std::string& key) {
    if (!value.isObject()) value = Json::Value(Json::objectValue);
    return value[key];
}

}  // namespace jsonread
