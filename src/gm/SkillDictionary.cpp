// The skill dictionary: copies of every skill record by id and the ids of each pack,
// built once at the first pack request; the keyed reads with their defaults.
#include <limits>
#include <map>

#include "engine/base/Log.h"
#include "gm/GameManager.h"
#include "gm/OC.h"

namespace GM {

namespace {

struct SkillTables {
    // Shared with the skill records set up from it, which copy a record only to write into it.
    std::map<std::string, SharedDocument> skillDict;
    // Ids by pack, in the order the build met them. This map being empty is also what marks the
    // tables as not yet built.
    std::map<std::string, std::vector<std::string>> skillPackDict;
    std::vector<std::string> comboList;
};

SkillTables& tables() {
    static SkillTables skills;
    return skills;
}

// A static null, so that callers can hold a reference even when there is no record.
const Json::Value& nullRecord() {
    static const Json::Value null;
    return null;
}

// The dictionary's entry, or nothing for an id it lacks.
const SharedDocument* entryOf(const std::string& id) {
    // Uses find rather than operator[], so asking for an unknown id adds no entry to the
    // dictionary.
    const auto& dict = tables().skillDict;
    auto found = dict.find(id);
    return found == dict.end() ? nullptr : &found->second;
}

// The dictionary's record, or null for an id it lacks.
const Json::Value& recordOf(const std::string& id) {
    const SharedDocument* entry = entryOf(id);
    return entry ? entry->get() : nullRecord();
}

// An empty object counts as missing just as null does, so both take the defaults meant for an
// unknown skill.
bool isMissing(const Json::Value& record) {
    return record.isNull() || (record.isObject() && record.empty());
}

// The object test comes first because JsonCpp's find fails on arrays and scalars. A member that is
// present but null still gives a non-null pointer; only an absent one gives nullptr.
const Json::Value* memberOf(const Json::Value& record, const std::string& key) {
    if (!record.isObject()) return nullptr;
    return record.find(key.data(), key.data() + key.size());
}

// Booleans count as numbers, so true reads as 1 where data uses a flag in place of a number.
bool isNumber(const Json::Value* value) {
    return value && (value->isNumeric() || value->isBool());
}

// The typed reads: an absent member, a null record or a member of another type gives the
// type's default.
std::string readText(const Json::Value& record, const std::string& key) {
    const Json::Value* member = memberOf(record, key);
    // Arrays and objects are turned away because asString throws on them. Numbers convert (12
    // gives "12") and null gives an empty text.
    if (!member || member->isArray() || member->isObject()) return {};
    return member->asString();
}

double readNumber(const Json::Value& record, const std::string& key) {
    const Json::Value* member = memberOf(record, key);
    return isNumber(member) ? member->asDouble() : 0.0;
}

int readInt(const Json::Value& record, const std::string& key) {
    const Json::Value* member = memberOf(record, key);
    // asInt throws outside the int range, so the convertible test must come first. 3000000000
    // therefore reads as 0 rather than the largest int, while 2.7 reads as 2.
    if (!isNumber(member) || !member->isConvertibleTo(Json::intValue)) return 0;
    return member->asInt();
}

bool readBool(const Json::Value& record, const std::string& key) {
    const Json::Value* member = memberOf(record, key);
    // A nonzero number is true, so 0.5 counts as set; the text "true" is not a number and reads as
    // false.
    return isNumber(member) && member->asBool();
}

std::string packOf(const Json::Value& record) {
    const std::string pack = readText(record, "skillPack");
    return pack.empty() ? "common" : pack;
}

// Cut toward zero, held inside the integer range (a number from data can be anything).
int toInt(double value) {
    // The ends are tested before the cast, since casting a double beyond the int range is
    // undefined. 1e12 gives 2147483647, and -3.9 gives -3.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Without the member, the range is widened by the offset: a range of 50 gives 60 for the maximum
// and 40 for the minimum. An unknown skill has range 0 and so gives 10 and -10. A member that is
// present replaces the sum entirely, even when it is 0, and one that is not a number, such as
// "80", gives 0.
int detectRange(const std::string& id, const char* key, float offset) {
    const float range = OC::getSkillRange(id);
    const Json::Value& record = recordOf(id);
    const Json::Value* member = memberOf(record, key);
    if (isMissing(record) || !member || member->isNull()) return toInt(range + offset);
    return toInt(isNumber(member) ? member->asDouble() : 0.0);
}

// The data may write a missing link as the word "null", which is treated like an empty text.
bool isLinkToSkill(const std::string& text) {
    return !text.empty() && text != "null";
}

}  // namespace

// The keyed reads look only in the dictionary and do not build it, so until this has run they
// answer with their defaults for every id.
std::vector<std::string> OC::cacheAllSkillDict(const std::string& pack) {
    SkillTables& skills = tables();
    if (skills.skillPackDict.empty()) {
        const Json::Value* document = GameManager::sharedManager()->getAllSkillConfig();
        if (document->isObject()) {
            for (auto it = document->begin(); it != document->end(); ++it) {
                const std::string id = it.name();
                // The record is copied out of the configuration, so a later change to the live
                // document shows here only after a reset and a new build.
                skills.skillDict[id] = *it;
                skills.skillPackDict[packOf(*it)].push_back(id);
            }
        }
        eng::log("预处理技能表 - %lu", static_cast<unsigned long>(skills.skillPackDict.size()));
    }
    // For a pack without skills, operator[] files an empty list under that name and returns it.
    return skills.skillPackDict[pack];
}

std::string OC::packOfSkillRecord(const Json::Value& record) {
    return packOf(record);
}

// Type -1 answers from the built dictionary, the other types from the live configuration. A record
// without a type reads as 0 and so is listed under type 0, and one without a pack is found under
// "common".
std::vector<std::string> OC::getAllSkillNamesWithTypeAndPack(int type, std::string pack) {
    if (type == -1) return cacheAllSkillDict(pack);
    std::vector<std::string> ids;
    const Json::Value* document = GameManager::sharedManager()->getAllSkillConfig();
    if (document->isObject()) {
        for (auto it = document->begin(); it != document->end(); ++it) {
            if (readInt(*it, "type") == type && packOf(*it) == pack) ids.push_back(it.name());
        }
    }
    eng::log("技能数量：%lu", static_cast<unsigned long>(ids.size()));
    return ids;
}

// Shared documents already handed out keep their records alive, but references into the old tables
// end here.
void OC::resetSkillDict() {
    tables() = SkillTables();
}

Json::Value OC::getSkillInfoWithSkillID(const std::string& id) {
    const Json::Value& record = recordOf(id);
    return isMissing(record) ? Json::Value() : record;
}

// The returned copy shares the entry's document. As the dictionary holds it too, a writable() call
// on the copy clones the record first and leaves the entry as it was.
SharedDocument OC::getSharedSkillInfoWithSkillID(const std::string& id) {
    const SharedDocument* entry = entryOf(id);
    return entry && !isMissing(entry->get()) ? *entry : SharedDocument();
}

bool OC::boolValueForKey(const std::string& id, const std::string& key) {
    return readBool(recordOf(id), key);
}
int OC::intValueForKey(const std::string& id, const std::string& key) {
    return readInt(recordOf(id), key);
}
float OC::floatValueForKey(const std::string& id, const std::string& key) {
    return static_cast<float>(readNumber(recordOf(id), key));
}
std::string OC::stringValueForKey(const std::string& id, const std::string& key) {
    return readText(recordOf(id), key);
}

float OC::getSkillRange(const std::string& id) {
    const Json::Value& record = recordOf(id);
    return isMissing(record) ? 0.0f : static_cast<float>(readNumber(record, "range"));
}

int OC::getMaxDetectRange(const std::string& id) {
    return detectRange(id, "detectMaxRange", 10.0f);
}
int OC::getMinDetectRange(const std::string& id) {
    return detectRange(id, "detectMinRange", -10.0f);
}

// The default of 3600 is for a missing record only; a record that lacks the member gives 0. The
// speed-up cost below follows the same rule with 20.
int OC::getSkillLearnTime(const std::string& id) {
    const Json::Value& record = recordOf(id);
    return isMissing(record) ? 3600 : toInt(readNumber(record, "learnCostTime"));
}

int OC::getSkillspeedupLearnCost(const std::string& id) {
    const Json::Value& record = recordOf(id);
    return isMissing(record) ? 20 : toInt(readNumber(record, "speedupLearnCost"));
}

std::string OC::getSkillHitEffect(const std::string& id) {
    return readText(recordOf(id), "getHitEffect");
}

// Only a value that reads as 1 counts: true and 1 do, 2 does not.
bool OC::getIfSkillIsUnstoppable(const std::string& id) {
    return readInt(recordOf(id), "unstoppable") == 1;
}

bool OC::hasExclusiveHurt(const std::string& id) {
    return isLinkToSkill(exclusiveHurt(id));
}
std::string OC::exclusiveHurt(const std::string& id) {
    return readText(recordOf(id), "specialAttack");
}

// Three outcomes: no member gives an empty text, a member that is blank, null or a container gives
// "skill_0009", and other values give their own text.
std::string OC::getDefence(const std::string& id) {
    const Json::Value& record = recordOf(id);
    if (!memberOf(record, "specialDefence")) return {};
    const std::string defence = readText(record, "specialDefence");
    return defence.empty() ? "skill_0009" : defence;
}

bool OC::hasFanjiSkill(const std::string& id) {
    return isLinkToSkill(getFanjiSkill(id));
}
std::string OC::getFanjiSkill(const std::string& id) {
    return readText(recordOf(id), "specialCounterAttack");
}

// Splits at each comma without trimming, and keeps empty pieces: "a,,b" gives "a", "" and "b". The
// piece after the last comma is added once the loop ends, so the result has at least one item, and
// an absent member gives a single empty one.
std::vector<std::string> OC::getFanjiHurtQueue(const std::string& id) {
    const std::string text = readText(recordOf(id), "counerAttackTargetActions");
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    items.push_back(text.substr(start));
    return items;
}

bool OC::needFlyAtStart(const std::string& id) {
    return readBool(recordOf(id), "knockUpFromBeginning");
}

// An unknown skill or one without a name shows as its id, so the result is empty only for an empty
// id.
std::string OC::chName(const std::string& id) {
    const Json::Value& record = recordOf(id);
    const std::string name = isMissing(record) ? std::string() : readText(record, "chName");
    return name.empty() ? id : name;
}

std::vector<std::string> OC::getAllComboSkills() {
    return tables().comboList;
}

}  // namespace GM
