// The typed member reads every JSON-backed record goes through. A member whose type the
// destination cannot take reads as absent, so outside data never throws out of a read.
#include <limits>

#include "gm/GameManager.h"

namespace GM {

namespace {

// The type test comes first because JsonCpp's find throws on an array or a scalar. The result
// points into json, so it lasts only as long as that value stays unchanged.
const Json::Value* findMember(const Json::Value& json, const std::string& key) {
    if (!json.isObject()) return nullptr;
    return json.find(key.data(), key.data() + key.size());
}

// Null counts as a scalar here, so the text reads below take it as empty text.
bool isScalar(const Json::Value& value) {
    return !value.isArray() && !value.isObject();
}

// Present, not null, not empty text, and a number or truth value.
const Json::Value* findNumber(const Json::Value& json, const std::string& key) {
    const Json::Value* member = findMember(json, key);
    if (!member || member->isNull()) return nullptr;
    // Text is refused even when it spells a number, since JsonCpp's number conversions throw on
    // strings.
    if (!member->isNumeric() && !member->isBool()) return nullptr;
    return member;
}

// An array member replaces the list whole (elements of another type are left out); a
// scalar or null member empties it; an object or an absent member leaves it untouched.
template <class T, class Takes, class Read>
bool replaceListWithArray(std::vector<T>& dest, const Json::Value& json, const std::string& key,
                          const Takes& takes, const Read& read) {
    const Json::Value* member = findMember(json, key);
    if (!member || member->isObject()) return false;
    // Clearing before the array test is what lets a scalar or null member empty the list and still
    // report true.
    dest.clear();
    if (!member->isArray()) return true;
    for (const Json::Value& element : *member) {
        // Skipped elements leave no gap, so later ones move up: as strings, ["a", [1], "b"] gives
        // "b" index 1.
        if (takes(element)) dest.push_back(read(element));
    }
    return true;
}

}  // namespace

bool GameManager::mySetStringValueWithJsonData(std::string& dest, const Json::Value& json,
                                               const std::string& key) {
    const Json::Value* member = findMember(json, key);
    if (!member || !isScalar(*member)) return false;
    // Numbers and truth values become their text, 5 giving "5"; null gives "" and still returns
    // true.
    dest = member->asString();
    return true;
}

bool GameManager::mySetIntValueWithJsonData(int& dest, const Json::Value& json, const std::string& key) {
    const Json::Value* member = findNumber(json, key);
    // Rules out values asInt would throw on: 3000000000 returns false and leaves dest alone, while
    // 2.7 passes and is stored as 2.
    if (!member || !member->isConvertibleTo(Json::intValue)) return false;
    dest = member->asInt();
    return true;
}

bool GameManager::mySetInt64ValueWithJsonData(std::int64_t& dest, const Json::Value& json,
                                              const std::string& key) {
    const Json::Value* member = findNumber(json, key);
    if (!member) return false;
    // Takes reals with a fraction or beyond 64 bits; 2.7 is stored as 2 and -2.7 as -2, while 1e19
    // fails the range test below. Whole reals in range go on to asInt64.
    if (member->isDouble() && !member->isInt64()) {
        const double real = member->asDouble();
        // Cut toward zero as the integer read does, but only inside the 64-bit range.
        if (!(real > -9.2233720368547758e18 && real < 9.2233720368547758e18)) return false;
        dest = static_cast<std::int64_t>(real);
        return true;
    }
    if (!member->isInt64() && !member->isBool()) return false;
    dest = member->asInt64();
    return true;
}

// Unlike the plain integer reads, a number too large does not count as absent. An unsigned value
// past the signed range is carried as the largest int64 into the clamp; the signed test has to
// come first, because small counts satisfy both.
bool GameManager::mySetIntValueWithJsonData(SavedCount& dest, const Json::Value& json,
                                            const std::string& key) {
    const Json::Value* member = findNumber(json, key);
    if (!member) return false;
    std::int64_t read = 0;
    if (member->isInt64())
        read = member->asInt64();
    else if (member->isUInt64())
        read = std::numeric_limits<std::int64_t>::max();
    else if (member->isBool())
        read = member->asBool() ? 1 : 0;
    else
        read = toIntSaturated<std::int64_t>(member->asDouble());
    dest = clampRead<std::int64_t>(read, 0, SavedCount::kMax, key.c_str());
    return true;
}

bool GameManager::mySetFloatValueWithJsonData(float& dest, const Json::Value& json, const std::string& key) {
    const Json::Value* member = findNumber(json, key);
    if (!member) return false;
    dest = member->asFloat();
    return true;
}

bool GameManager::mySetBoolValueWithJsonData(bool& dest, const Json::Value& json, const std::string& key) {
    const Json::Value* member = findNumber(json, key);
    if (!member) return false;
    // Any number other than zero reads as true, so 0.5 is true and 0 is false.
    dest = member->asBool();
    return true;
}

bool GameManager::mySetStringArrayWithJsonData(std::vector<std::string>& dest, const Json::Value& json,
                                               const std::string& key) {
    // Null elements pass isScalar and become empty texts: ["a", null, 3] gives "a", "" and "3".
    return replaceListWithArray(dest, json, key, isScalar, [](const Json::Value& v) { return v.asString(); });
}

bool GameManager::mySetFloatArrayWithJsonData(std::vector<float>& dest, const Json::Value& json,
                                              const std::string& key) {
    // Null elements are kept as 0 while texts are dropped, so [1, null, "x", true] gives 1, 0, 1.
    return replaceListWithArray(
        dest, json, key, [](const Json::Value& v) { return v.isNumeric() || v.isBool() || v.isNull(); },
        [](const Json::Value& v) { return v.asFloat(); });
}

void GameManager::updateIntValueMapWithJsonData(std::map<std::string, int>& map, const Json::Value& object) {
    if (!object.isObject()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string name = it.name();
        // Names already in the map keep their value; this call only adds missing ones.
        if (map.count(name)) continue;
        const Json::Value& value = *it;
        // There is no null check as in findNumber, so a null member adds its name with 0. Texts,
        // lists and numbers outside int range are skipped.
        if (value.isConvertibleTo(Json::intValue)) map[name] = value.asInt();
    }
}

}  // namespace GM
