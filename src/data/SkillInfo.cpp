/*
 * Turns a skill's JSON record into typed fields, derived values and shared attack and event
 * entries, and writes the saved learning state back into that record. Tables pair JSON keys with
 * struct fields; the same tables drive the reading (store) and the report of wrongly typed members
 * (wrongTypeOf), which keeps the two in step. initWithSkillId fixes the order: resetData, the
 * document and id, readConfigMembers, then the values worked out from what was read. The entries
 * come from a static cache in entriesOf, so several skills can point at the same ones. The timing
 * queries compare those entries with elapsedTime.
 */
#include "data/SkillInfo.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "data/JsonRead.h"
#include "gm/GameManager.h"
#include "gm/OC.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

// Indexed by the record's "staminaCost", which is a step and not the cost itself: step 2 costs 20.
constexpr float kStaminaCostTable[] = {0, 10, 20, 30, 40};

// The members that initWithSkillId and the entries of a record read by key, each into values
// of its own.
constexpr const char* kHitPartsKey = "getHitPartArray";
constexpr const char* kSubTypesKey = "subTypeArray";
constexpr const char* kHitAnglesKey = "getHitAngleArray";
constexpr const char* kGridCellKey = "opGridPosArray";
constexpr const char* kStaminaCostKey = "staminaCost";
// These three lists are not in kConfigFields, so the walk in readConfigMembers passes them over
// and entriesOf reads them instead.
constexpr const char* kAtkStartKey = "atkStartInfoArray";
constexpr const char* kAtkKey = "atkInfoArray";
constexpr const char* kEventsKey = "eventArrayInfo";

const Json::Value* memberOf(const Json::Value& record, std::string_view key) {
    return record.isObject() ? record.find(key.data(), key.data() + key.size()) : nullptr;
}

// Gives one text per element, so positions match the JSON list; a value that is not a list gives
// no texts.
std::vector<std::string> textList(const Json::Value& value) {
    std::vector<std::string> texts;
    if (!value.isArray()) return texts;
    for (const Json::Value& element : value)
        texts.push_back(jsonread::toString(element));
    return texts;
}

// A number that only a number sets: a truth value, like any other type, leaves it as it was.
template <class Record>
struct StrictNumber {
    // The wrapper gives the variant an alternative distinct from a plain float pointer, which is
    // how store and wrongTypeOf tell the strict rule from the ordinary one.
    float Record::*field;
};

// A field of a record that one member is read into. The field's type says what the member
// must hold: a number or a truth value for a number or a truth value, a value that is not a
// list or an object for a text, a list for a list of texts. A member of another type, like
// an absent one, leaves the field as it was; the records are read into fields that hold
// their defaults.
template <class Record>
using Field = std::variant<float Record::*, std::int32_t Record::*, bool Record::*, std::string Record::*,
                           std::vector<std::string> Record::*, StrictNumber<Record>>;

template <class Record>
struct MemberField {
    std::string_view key;
    Field<Record> field;
};

// Decides whether store may write a field of type T. A null holds none of these types, so it
// leaves the default in place, and a number given as text, such as "2", does not count as a
// number.
template <class T>
bool holds(const Json::Value& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return !value.isNull() && jsonread::isPlain(value);
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return value.isArray();
    else
        return value.isNumeric() || value.isBool();
}

// Expects that holds<T> has already accepted the value; store calls the two in that order.
template <class T>
T readAs(const Json::Value& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return jsonread::toString(value);
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return textList(value);
    else if constexpr (std::is_same_v<T, float>)
        return jsonread::toFloat(value);
    else if constexpr (std::is_same_v<T, bool>)
        return jsonread::toBool(value);
    else
        return jsonread::toInt(value);
}

// Completes the sentence "... is not" in the messages of addWrongFields, so the words have to
// follow the rules in holds.
template <class T>
const char* typeWords() {
    if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return "a list";
    else if constexpr (std::is_same_v<T, bool>)
        return "a truth value";
    else
        return "a number";
}

// Visits the field pointer, so its type picks the test and the conversion at compile time. A value
// that fails the test changes nothing.
template <class Record>
void store(Record& record, const Field<Record>& field, const Json::Value& value) {
    std::visit(
        [&](auto pointer) {
            // Has to be tested first: StrictNumber is a struct around the pointer, and
            // record.*pointer would not compile for it.
            if constexpr (std::is_same_v<decltype(pointer), StrictNumber<Record>>) {
                if (value.isNumeric()) record.*pointer.field = value.asFloat();
            } else {
                using T = std::remove_cvref_t<decltype(record.*pointer)>;
                if (holds<T>(value)) record.*pointer = readAs<T>(value);
            }
        },
        field);
}

// What the member should hold, when it holds something else; nothing when it is absent (null
// reads as absent) or of the field's type.
template <class Record>
const char* wrongTypeOf(const Field<Record>& field, const Json::Value& value) {
    if (value.isNull()) return nullptr;
    return std::visit(
        [&](auto pointer) -> const char* {
            if constexpr (std::is_same_v<decltype(pointer), StrictNumber<Record>>) {
                return value.isNumeric() ? nullptr : "a number";
            } else {
                using T = std::remove_cvref_t<decltype(std::declval<Record&>().*pointer)>;
                return holds<T>(value) ? nullptr : typeWords<T>();
            }
        },
        field);
}

// Walks the table, not the JSON, so unknown members are ignored. When json is not an object
// memberOf finds nothing, and the record keeps its defaults.
template <class Record, std::size_t N>
void readFields(Record& record, const Json::Value& json, const MemberField<Record> (&fields)[N]) {
    for (const MemberField<Record>& member : fields)
        if (const Json::Value* value = memberOf(json, member.key)) store(record, member.field, *value);
}

// The members of a skill record that readConfigMembers reads, walking the record's members.
const MemberField<SkillInfo> kConfigFields[] = {
    {"type", &SkillInfo::type},
    {"range", &SkillInfo::range},
    {"rangeY", &SkillInfo::rangeY},
    {"minRange", &SkillInfo::minRange},
    {"castTime", &SkillInfo::castTime},
    {"atkStartTime", &SkillInfo::atkStartTime},
    {"defStartTime", &SkillInfo::defStartTime},
    {"bodyMoveDist", &SkillInfo::bodyMoveDist},
    {"bodyMoveDistY", &SkillInfo::bodyMoveDistY},
    {"opDeltaX", &SkillInfo::opDeltaX},
    {"opDeltaY", &SkillInfo::opDeltaY},
    {"priority", &SkillInfo::priority},
    {"chName", &SkillInfo::chName},
    {"skillPack", &SkillInfo::skillPack},
    {"replacedSkillId", &SkillInfo::replacedSkillId},
    {"getHitBonusEffect", &SkillInfo::getHitBonusEffect},
    {"tagsArray", &SkillInfo::tagsArray},
    {"counteredSkillTagsArray", &SkillInfo::counteredSkillTagsArray},
    {"requiredItemTagArray", &SkillInfo::requiredItemTagArray},
    {"requiredSkillBookCategoryArray", &SkillInfo::requiredSkillBookCategoryArray},
    {"opReqType", &SkillInfo::opReqType},
    {"targetDirection", &SkillInfo::targetDirection},
    {"opDeltaTimeLevel", &SkillInfo::opDeltaTimeLevel},
    {"poseWhenSkillStart", &SkillInfo::poseWhenSkillStart},
    {"poseWhenSkillEnd", &SkillInfo::poseWhenSkillEnd},
    {"needUnlock", &SkillInfo::needUnlock},
    {"unstoppable", &SkillInfo::unstoppable},
    {"canBePracticed", &SkillInfo::canBePracticed},
    {"isSpecialSkill", &SkillInfo::isSpecialSkill},
    {"disableSlowMotion", &SkillInfo::disableSlowMotion},
    {"useItemStartRange", &SkillInfo::useItemStartRange},
    {"useItemStartRangeY", &SkillInfo::useItemStartRangeY},
    {"useItemEndRange", &SkillInfo::useItemEndRange},
    {"useItemEndRangeY", &SkillInfo::useItemEndRangeY},
};

// Used by atkList to read an entry and by addWrongEntries to check one; a member added here gets
// both.
const MemberField<AtkInfo> kAtkFields[] = {
    {"range", &AtkInfo::range},
    {"rangeY", &AtkInfo::rangeY},
    {"castTime", &AtkInfo::castTime},
    {"bodyMoveDist", &AtkInfo::bodyMoveDist},
    {"bodyMoveDistY", &AtkInfo::bodyMoveDistY},
};

// "checkRadius" is the strict one: a truth value there leaves -1, while for "damage" it would be
// taken as a number.
const MemberField<EventInfo> kEventFields[] = {
    {"name", &EventInfo::name},
    {"customData", &EventInfo::customData},
    {"soundName", &EventInfo::soundName},
    {"checkRadius", StrictNumber<EventInfo>{&EventInfo::checkRadius}},  // -1 without one
    {"damage", &EventInfo::damage},
    {"atkSkels", &EventInfo::atkSkels},
    {"targetSkels", &EventInfo::targetSkels},
    {"defense", &EventInfo::defense},
    {"dodge", &EventInfo::dodge},
    {"defParts", &EventInfo::defParts},
    {"usedParts", &EventInfo::usedParts},
    {"targetParts", &EventInfo::targetParts},
    {"getHitEffect", &EventInfo::getHitEffect},
    {"getHitEffectForCounterSkill", &EventInfo::getHitEffectForCounterSkill},
    {"bonusEffect", &EventInfo::bonusEffect},
    {"bonusEffectValue", &EventInfo::bonusEffectValue},
    {"isSilentAtk", &EventInfo::isSilentAtk},
    {"mustHitForContinue", &EventInfo::mustHitForContinue},
    {"skillToDoWhenNotHit", &EventInfo::skillToDoWhenNotHit},
    {"canBeFinalHit", &EventInfo::canBeFinalHit},
};

// Reads each element into an entry that starts from the defaults, then keeps it only if its range
// is large enough. Positions in the result can therefore differ from those in the JSON list.
AtkInfoList atkList(const Json::Value& value) {
    AtkInfoList list;
    if (!value.isArray()) return list;
    for (const Json::Value& element : value) {
        auto entry = std::make_shared<AtkInfo>();
        readFields(*entry, element, kAtkFields);
        // An entry without a usable "range" still has 0 here and is dropped, as is one with 0.05;
        // 0.5 is kept.
        if (entry->range >= 0.1f) list.push_back(std::move(entry));
    }
    return list;
}

// Unlike atkList this drops nothing: an element that is not an object becomes an event of defaults
// with an empty name.
EventInfoList eventList(const Json::Value& value) {
    EventInfoList list;
    if (!value.isArray()) return list;
    for (const Json::Value& element : value) {
        auto event = std::make_shared<EventInfo>();
        readFields(*event, element, kEventFields);
        list.push_back(std::move(event));
    }
    return list;
}

// Quoted as the record names it.
std::string quoted(std::string_view key) {
    std::string text;
    text += '"';
    text += key;
    text += '"';
    return text;
}

// Adds one message for each member of the wrong type. `where` is put in front as it stands, so it
// brings its own trailing space: `"eventArrayInfo"[2] ` followed by `"damage" is not a number`.
// For members of the record itself it is empty.
template <class Record, std::size_t N>
void addWrongFields(std::vector<std::string>& wrong, const std::string& where, const Json::Value& json,
                    const MemberField<Record> (&fields)[N]) {
    for (const MemberField<Record>& member : fields) {
        const Json::Value* value = memberOf(json, member.key);
        // expected stays null for an absent member and for one of the right type, so neither adds
        // a message.
        if (const char* expected = value ? wrongTypeOf(member.field, *value) : nullptr)
            wrong.push_back(where + quoted(member.key) + " is not " + expected);
    }
}

// A list of entries each read member by member: not a list reads as none, an entry that is
// not an object as one of defaults.
template <class Record, std::size_t N>
void addWrongEntries(std::vector<std::string>& wrong, const Json::Value& record, std::string_view key,
                     const MemberField<Record> (&fields)[N]) {
    const Json::Value* list = memberOf(record, key);
    // A null list counts as absent, in line with wrongTypeOf, and is not reported.
    if (!list || list->isNull()) return;
    if (!list->isArray()) {
        wrong.push_back(quoted(key) + " is not a list");
        return;
    }
    // The index counts elements of the JSON list, including those atkList would drop, so a message
    // points at the place in the record.
    for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
        const std::string where = quoted(key) + "[" + std::to_string(i) + "] ";
        if (!(*list)[i].isObject())
            wrong.push_back(where + "is not an object");
        else
            addWrongFields(wrong, where, (*list)[i], fields);
    }
}

// The members read by key through the skill dictionary while a battle runs (the game
// manager's skill shortcuts, the counter and defence lookups) that no field above holds,
// with a field of the type each is read as. The dictionary's reads take the same types as
// the fields: a text is anything but a list or an object, a number a number or a truth value.
struct KeyedReads {
    // No KeyedReads is filled here; the fields exist so that the table can state an expected type
    // through a member pointer.
    std::int32_t number = 0;
    std::string text;
};
const MemberField<KeyedReads> kKeyedReads[] = {
    {"detectMaxRange", &KeyedReads::number},
    {"detectMinRange", &KeyedReads::number},
    {"conterskillCastOperation", &KeyedReads::number},
    {"isMutexSkill", &KeyedReads::number},
    {"canHitFlyEnemy", &KeyedReads::number},
    {"knockUpFromBeginning", &KeyedReads::number},
    {"getHitEffect", &KeyedReads::text},
    {"specialAttack", &KeyedReads::text},
    {"specialDefence", &KeyedReads::text},
    {"specialCounterAttack", &KeyedReads::text},
    {"counerAttackTargetActions", &KeyedReads::text},
};

// The lists of texts and the number that initWithSkillId reads itself.
struct OwnReads {
    // Like KeyedReads, this serves the type check alone. initWithSkillId reads the same keys with
    // GameManager's helpers.
    std::vector<std::string> texts;
    std::int32_t number = 0;
};
const MemberField<OwnReads> kOwnReads[] = {
    {kHitPartsKey, &OwnReads::texts},
    {kSubTypesKey, &OwnReads::texts},
    {kHitAnglesKey, &OwnReads::texts},
    {kGridCellKey, &OwnReads::texts},
    {kStaminaCostKey, &OwnReads::number},
};

// The attack and event entries of a configuration record, kept while the record lives.
// Every skill set up from one record reads the same entries (a book's skills at each
// restore, a fighter's working copies at each hit), and reading the event list was most of
// setting a skill up. Entries are never written once read, so the skills share them. Skills
// are set up on the game loop only.
struct RecordEntries {
    // Weak, so the cache does not keep a document alive; once the document is gone, lock() gives
    // null and the entry no longer matches.
    std::weak_ptr<const Json::Value> record;
    AtkInfoList atkStart;
    AtkInfoList atk;
    EventInfoList events;
};

// Returns the entries for this document, reading them when the cache holds none for it. There is
// one slot per skill id, so two differing documents under one id displace each other's entries.
// The caller should copy the lists at once, since the next call may refill the slot, and the
// uncached one is refilled at each use.
const RecordEntries& entriesOf(const std::string& skillId, const SharedDocument& record) {
    static std::unordered_map<std::string, RecordEntries> cache;
    static RecordEntries uncached;
    RecordEntries& entry = record.identity() ? cache[skillId] : uncached;
    // The identity test cannot be dropped: without an identity, an empty watch would also give
    // null, compare equal and return stale entries. Comparing through lock() instead of a
    // remembered address keeps a new document placed at a freed address from matching the old one.
    if (!record.identity() || entry.record.lock().get() != record.identity()) {
        const Json::Value& document = record.get();
        entry.record = record.watch();
        entry.atkStart = atkList(jsonread::member(document, kAtkStartKey));
        entry.atk = atkList(jsonread::member(document, kAtkKey));
        entry.events = eventList(jsonread::member(document, kEventsKey));
    }
    return entry;
}

// Reads the decimal digits at the front and ignores the rest: "12a" gives 12, and a text without
// leading digits gives 0.
int leadingInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
// As leadingInt, but with a fraction: "45.5x" gives 45.5 and "x" gives 0. The decimal point
// follows the C locale.
float leadingNumber(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// Writes the saved keys into the document. A document that holds them already is left as it
// is: every save writes them, and a write would end the sharing with the fighters' copies
// of the record and copy the whole entry on the way out of each battle.
void writeSavedKeys(SharedDocument& document, const Json::Value& saved) {
    const Json::Value& current = document.get();
    // A document that is not an object starts as different, and `same &&` then keeps isMember from
    // being called on it.
    bool same = current.isObject();
    // Compares the saved keys alone, whatever else the document holds. JSON values of different
    // types are unequal, so a count stored as a real number leads to a write even when the amounts
    // agree.
    for (const std::string& key : saved.getMemberNames())
        same = same && current.isMember(key) && current[key] == saved[key];
    if (same) return;
    // From here on target is used and current is not, because writable() may move this record to a
    // copy of its own.
    Json::Value& target = document.writable();
    for (const std::string& key : saved.getMemberNames())
        jsonread::writable(target, key) = saved[key];
}

}  // namespace

// Brings jsonData up to date and returns a separate object with just the four members, so anything
// else in jsonData stays out of the result.
Json::Value SkillUsageInfo::getJsonData() {
    jsonread::writable(jsonData, "selfSkillId") = selfSkillId;
    jsonData["enemySkillId"] = enemySkillId;
    jsonData["enemyRelativePosX"] = enemyRelativePosX;
    jsonData["resultScore"] = resultScore;
    Json::Value data(Json::objectValue);
    data["selfSkillId"] = selfSkillId;
    data["enemySkillId"] = enemySkillId;
    data["enemyRelativePosX"] = enemyRelativePosX;
    data["resultScore"] = resultScore;
    return data;
}

// Sets the fields but leaves jsonData as it was; the next getJsonData call brings it into line.
void SkillUsageInfo::updateWithJsonData(Json::Value& data) {
    selfSkillId = jsonread::getString(data, "selfSkillId");
    enemySkillId = jsonread::getString(data, "enemySkillId");
    enemyRelativePosX = jsonread::getFloat(data, "enemyRelativePosX");
    resultScore = jsonread::getFloat(data, "resultScore");
}

// Clears what the last configuration set. This is needed because the reads leave a field alone
// when its member is absent, so a value of the previous skill would otherwise show through.
// skillId, jsonData, learningStatus, finishCallback, targetRole and the cool-downs are not
// touched.
void SkillInfo::resetData() {
    chName.clear();
    replacedSkillId.clear();
    skillPack.clear();
    eventArrayInfo.clear();
    atkStartInfoArray.clear();
    atkInfoArray.clear();
    hitParts.clear();
    hitAngles.clear();
    getHitBonusEffect.clear();
    bodyMoveDist = bodyMoveDistY = 0;
    range = rangeY = minRange = 0;
    castTime = atkStartTime = defStartTime = 0;
    changesPose = false;
    requiredSkillBookCategoryArray.clear();
    tagsArray.clear();
    counteredSkillTagsArray.clear();
    requiredItemTagArray.clear();
    useItemStartRange = useItemStartRangeY = useItemWidth = useItemEndRange = useItemEndRangeY = 0;
    type = SkillTypeOther;
    subTypes.clear();
    canBePracticed = isSpecialSkill = needUnlock = false;
    poseWhenSkillEnd = poseWhenSkillStart = 0;
    disableSlowMotion = unstoppable = false;
    targetDirection = 0;
    priority = opDeltaX = opDeltaY = 0;
    opDeltaTimeLevel = 0;
    castFrame = 0;
    staminaCost = 0;
    opGridPos = opGridCell = eng::Vec2();
    opGridKind = 0;
    opReqType = 0;
    opEndCount = 0;
    manualCastCount = 0;
    elapsedTime = 0;
    chainFlag = false;
    scores = SkillChoiceScores();
}

// Sets the skill up from the dictionary. The steps depend on each other: the derived values
// further down need the fields and events that readConfigMembers fills in. id may be this object's
// own skillId, since resetData does not clear that.
void SkillInfo::initWithSkillId(const std::string& id) {
    GM::OC::logStart("重制技能信息");
    resetData();
    GM::OC::logEnd();
    // An empty id leaves a cleared skill that still has its former skillId and jsonData.
    if (id.empty()) return;
    GM::OC::logStart("获取技能json数据");
    // Both jsonData and skillId have to be set before readConfigMembers, which walks the one and
    // looks up the cached entries under the other.
    jsonData = GM::OC::getSharedSkillInfoWithSkillID(id);
    skillId = id;
    GM::OC::logEnd();
    GM::OC::logStart("基础数据提取赋值");
    readConfigMembers();
    GM::OC::logEnd();

    GM::OC::logStart("时间数组进行赋值");
    // Events are picked out by name, so this has to follow the filling of eventArrayInfo.
    changesPose = std::any_of(eventArrayInfo.begin(), eventArrayInfo.end(),
                              [](const auto& event) { return event->name == "changePoseState"; });
    opEndCount =
        static_cast<std::int32_t>(std::count_if(eventArrayInfo.begin(), eventArrayInfo.end(),
                                                [](const auto& event) { return event->name == "opEnd"; }));
    GM::OC::logEnd();

    GM::OC::logStart("受击部位数据进行赋值");
    // One buffer serves all the list reads below and is emptied between them, so that texts of one
    // list do not carry over to the next.
    std::vector<std::string> texts;
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, kHitPartsKey))
        for (const std::string& text : texts)
            hitParts.push_back(leadingInt(text));
    GM::OC::logEnd();
    GM::OC::logStart("子类型数据进行赋值");
    texts.clear();
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, kSubTypesKey))
        for (const std::string& text : texts)
            subTypes[text] = 1;
    GM::OC::logEnd();
    GM::OC::logStart("受击部位数据进行赋值");
    texts.clear();
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, kHitAnglesKey))
        for (const std::string& text : texts)
            hitAngles.push_back(leadingNumber(text));

    // Zero stands for "not set" and stays zero instead of becoming -50. A start of 100 and an end
    // of 250 become 50 and 200, with a width of 150. Setting the skill up again does not subtract
    // twice, as resetData and the read restore the configured values first.
    if (useItemStartRange != 0) useItemStartRange -= 50;
    if (useItemEndRange != 0) useItemEndRange -= 50;
    useItemWidth = useItemEndRange - useItemStartRange;

    hasExecuted = false;
    finishedFlag = false;
    isRunning = true;
    scores.choiceRound = 0;
    coolDownLeft = 0;
    // Relies on type having been read above; skills other than attacks get no cool-down.
    coolDownTime = type == SkillTypeAttack ? 0.5f : 0.0f;
    GM::OC::logEnd();

    GM::OC::logStart("操作位置数据进行赋值");
    texts.clear();
    // The return value is not used: the number of texts decides below, which is why texts must
    // start out empty.
    GameManager::mySetStringArrayWithJsonData(texts, jsonData, kGridCellKey);
    // Exactly two texts make a cell, column first: "3" and "2" give (3, 2). Three texts, or a
    // single one other than "special", count as no cell.
    if (texts.size() == 2) {
        opGridCell =
            eng::Vec2(static_cast<float>(leadingInt(texts[0])), static_cast<float>(leadingInt(texts[1])));
        opGridKind = 0;
    } else {
        opGridKind = texts.size() == 1 && texts[0] == "special" ? 1 : 2;
    }
    GM::OC::logEnd();

    GM::OC::logStart("其余数据进行赋值");
    castFrame = GM::toIntSaturated<std::int32_t>(castTime);
    // Columns and rows count from 1, so a zero in either means no cell, and opGridPos stays at the
    // origin where resetData put it.
    if (opGridCell.x != 0 && opGridCell.y != 0) {
        const double size = opReqType == 0 ? 152.0 : 139.0;
        // Subtracting 1 and adding 0.5 gives the middle of the cell. Cell (3, 2) with size 152
        // lies at 2.5 * 152 = 380 and 1.5 * 152 = 228; with size 139 it lies at 347.5 and 208.5.
        opGridPos = eng::Vec2(static_cast<float>((opGridCell.x - 1 + 0.5) * size),
                              static_cast<float>((opGridCell.y - 1 + 0.5) * size));
    }
    // Starts at step 0, which costs nothing. A configured 7 is clamped to step 4 and costs 40, and
    // -1 is clamped to step 0.
    int costIndex = 0;
    GameManager::mySetIntValueWithJsonData(costIndex, jsonData, kStaminaCostKey);
    // The table has five steps; a configured index outside it takes the nearest step.
    staminaCost = kStaminaCostTable[std::clamp(costIndex, 0, 4)];
    GM::OC::logEnd();
}

// Stores "type" into a scratch skill through the same table row and rules as a real one, so the
// answer agrees with initWithSkillId. A "type" given as text leaves SkillTypeOther and gives
// false.
bool SkillInfo::isAttackRecord(const Json::Value& record) {
    SkillInfo read;
    const Json::Value* type = memberOf(record, "type");
    if (!type) return false;
    for (const MemberField<SkillInfo>& member : kConfigFields)
        if (member.key == "type") store(read, member.field, *type);
    return read.type == SkillTypeAttack;
}

// Uses the same key and helper as initWithSkillId, so it agrees with isOfSubType on a skill made
// from the record, without setting one up.
bool SkillInfo::recordHasSubType(const Json::Value& record, const std::string& subType) {
    std::vector<std::string> subTypes;
    GameManager::mySetStringArrayWithJsonData(subTypes, record, kSubTypesKey);
    return std::find(subTypes.begin(), subTypes.end(), subType) != subTypes.end();
}

// Expects the fields to hold their defaults already, because absent or wrongly typed members are
// left alone. A document that is not an object returns early, before the entries are looked up.
void SkillInfo::readConfigMembers() {
    if (!jsonData.isObject()) return;
    for (auto it = jsonData.begin(); it != jsonData.end(); ++it) {
        const char* end = nullptr;
        // Takes the key as a pointer range, which avoids building a string for each member of the
        // record.
        const char* begin = it.memberName(&end);
        const std::string_view key(begin, static_cast<std::size_t>(end - begin));
        for (const MemberField<SkillInfo>& member : kConfigFields) {
            if (member.key != key) continue;
            store(*this, member.field, *it);
            break;
        }
    }
    // The vectors are copied but their elements are shared pointers. Clearing a list here leaves
    // the cache intact, while writing to an entry would change it for every skill that shares it.
    const RecordEntries& entries = entriesOf(skillId, jsonData);
    atkStartInfoArray = entries.atkStart;
    atkInfoArray = entries.atk;
    eventArrayInfo = entries.events;
}

// Covers per-use state that resetData leaves alone: the callback, target, cool-downs, run flags
// and learning status. In turn it keeps skillId, jsonData, the texts and the entry lists.
void SkillInfo::basicInit() {
    finishCallback = nullptr;
    range = 0;
    castTime = atkStartTime = defStartTime = 0;
    elapsedTime = startPosX = 0;
    changesPose = isStarted = false;
    useItemStartRange = useItemStartRangeY = useItemEndRange = useItemEndRangeY = 0;
    type = SkillTypeOther;
    canBePracticed = isSpecialSkill = needUnlock = false;
    unstoppable = false;
    targetDirection = 0;
    priority = opDeltaX = opDeltaY = 0;
    opDeltaTimeLevel = 0;
    hasExecuted = finishedFlag = isRunning = prepareFlag = isCounterUse = chainFlag = castAtOnce = false;
    targetRole = nullptr;
    coolDownLeft = coolDownTime = 0;
    scores = SkillChoiceScores();
    learningStatus = LearningStatusNotLearned;
    castFrame = 0;
    staminaCost = 0;
    opGridPos = opGridCell = eng::Vec2();
    opGridKind = 0;
    opReqType = 0;
    manualCastCount = 0;
}

// Copies everything, including the callback, the target and the running state; a null or the skill
// itself is ignored.
void SkillInfo::initWithSkillInfo(SkillInfo* other) {
    if (other && other != this) *this = *other;
}

// Rebuilds the skill from the dictionary by id, then lays the other's saved and per-use state over
// it. That order is needed because initWithSkillId resets much of what is copied afterwards. The
// callback, target and cool-downs are not taken over.
void SkillInfo::initWithSkillInfo2(SkillInfo* other) {
    if (!other || other == this) return;
    initWithSkillId(other->skillId);
    jsonData = other->jsonData;
    // A copy, because updateWithJsonData may write to jsonData while it still has its argument to
    // read.
    Json::Value saved = jsonData.get();
    updateWithJsonData(saved);
    elapsedTime = other->elapsedTime;
    startPosX = other->startPosX;
    isStarted = other->isStarted;
    hasExecuted = other->hasExecuted;
    finishedFlag = other->finishedFlag;
    isRunning = other->isRunning;
    prepareFlag = other->prepareFlag;
    isCounterUse = other->isCounterUse;
    castAtOnce = other->castAtOnce;
    unstoppable = other->unstoppable;
    scores = other->scores;
    // The other's live status takes precedence over the one just read from the document.
    learningStatus = other->learningStatus;
    // Copied after the set-up, so values the other skill holds now replace those derived from the
    // configuration.
    castFrame = other->castFrame;
    opGridPos = other->opGridPos;
}

// Returns just the three saved members, the same ones updateWithJsonData reads back, and brings
// the record's own document into line with them.
Json::Value SkillInfo::getJsonData() {
    Json::Value data(Json::objectValue);
    data["name"] = skillId;
    data["learningStatus"] = learningStatus;
    data["manualCastCount"] = manualCastCount.value();
    writeSavedKeys(jsonData, data);
    return data;
}

void SkillInfo::updateWithJsonData(Json::Value& data) {
    skillId = jsonread::getString(data, "name");
    learningStatus = jsonread::getInt(data, "learningStatus");
    // Cleared first, so that data without a count does not keep the previous one.
    manualCastCount = 0;
    GameManager::mySetIntValueWithJsonData(manualCastCount, data, "manualCastCount");
    // Built from the fields and not from data, so other members of data do not get into the
    // configuration document.
    Json::Value saved(Json::objectValue);
    saved["name"] = skillId;
    saved["learningStatus"] = learningStatus;
    saved["manualCastCount"] = manualCastCount.value();
    writeSavedKeys(jsonData, saved);
}

// Adds the configured offsets to the grid point: 380 with an opDeltaX of 20 gives 400. Without a
// cell the offsets stand alone. A castFrame of 1 gives a holdLevelF of 1.5, halfway to the next
// level.
OpInfoStruct SkillInfo::getStandardOpInfo() const {
    OpInfoStruct op;
    op.dx = opGridPos.x + opDeltaX;
    op.dy = opGridPos.y + opDeltaY;
    op.holdTime = castTime;
    op.holdLevel = castFrame;
    op.holdLevelF = static_cast<float>(castFrame) + 0.5f;
    return op;
}

// All conditions must hold, so a single exemption is enough: a required item, the "throwWeapon"
// subtype, a special skill or one that needs unlocking. A status of LearningStatusLearning still
// counts as not learned.
bool SkillInfo::checkIfNeedLearn() const {
    return type == SkillTypeAttack && learningStatus != LearningStatusLearned &&
           requiredItemTagArray.empty() && !isOfSubType("throwWeapon") && !isSpecialSkill && !needUnlock;
}

bool SkillInfo::isOfSubType(const std::string& subType) const {
    return subTypes.count(subType) > 0;
}

// An empty list sets no restriction; otherwise one matching category is enough.
bool SkillInfo::satisfySkillBookCategoryRequirement(const std::string& category) const {
    return requiredSkillBookCategoryArray.empty() ||
           std::find(requiredSkillBookCategoryArray.begin(), requiredSkillBookCategoryArray.end(),
                     category) != requiredSkillBookCategoryArray.end();
}

namespace {
// Returns the first match in list order, not the smallest time, so the entries need to be in time
// order for it to be the next one. With times 0.2 and 0.5, an elapsed time of 0.3 gives the
// second, and so does exactly 0.5. The pointer is not owned by the caller and lasts as long as a
// list holds the entry.
AtkInfo* firstNotBefore(const AtkInfoList& list, float elapsed) {
    for (const auto& entry : list)
        if (!(entry->castTime < elapsed)) return entry.get();
    return nullptr;
}
}  // namespace

// Null once elapsedTime has passed the last entry.
AtkInfo* SkillInfo::getNextAtkStartInfo() const {
    return firstNotBefore(atkStartInfoArray, elapsedTime);
}
AtkInfo* SkillInfo::getNextAtkEndInfo() const {
    return firstNotBefore(atkInfoArray, elapsedTime);
}

// A result of 0 can mean that the entry is due right now or that none is left; getNextAtkStartInfo
// tells the two apart. An entry at 0.5 with 0.3 elapsed gives 0.2.
float SkillInfo::getTimeLeftForNextAtkEvent() const {
    const AtkInfo* next = getNextAtkStartInfo();
    return next ? next->castTime - elapsedTime : 0.0f;
}

// Checks without setting up a skill. Messages come in table order: the record's own members first,
// then the entries of the three lists.
std::vector<std::string> SkillInfo::membersOfTheWrongType(const Json::Value& record) {
    if (!record.isObject()) return {"is not an object"};
    std::vector<std::string> wrong;
    addWrongFields(wrong, "", record, kConfigFields);
    addWrongFields(wrong, "", record, kOwnReads);
    addWrongFields(wrong, "", record, kKeyedReads);
    addWrongEntries(wrong, record, kAtkStartKey, kAtkFields);
    addWrongEntries(wrong, record, kAtkKey, kAtkFields);
    addWrongEntries(wrong, record, kEventsKey, kEventFields);
    return wrong;
}
