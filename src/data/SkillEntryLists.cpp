// The attack and event lists the skill dictionary builds from a skill's record.
#include "data/SkillInfo.h"
#include "gm/OC.h"

namespace GM {

namespace {

// The object test comes first because find works on objects; a list, a text or a null gives
// nullptr. The result points into the record and lives no longer than it.
const Json::Value* memberOf(const Json::Value& record, const char* key) {
    if (!record.isObject()) return nullptr;
    return record.find(key, key + std::char_traits<char>::length(key));
}

// A JSON null passes as a scalar, so readText turns a null member into an empty text.
bool isScalar(const Json::Value* value) {
    return value && !value->isArray() && !value->isObject();
}

void readText(std::string& dest, const Json::Value& element, const char* key) {
    const Json::Value* member = memberOf(element, key);
    if (isScalar(member)) dest = member->asString();
}

// Null is accepted here and reads as 0, and a truth value as 0 or 1; a text such as "2" leaves
// dest at its default.
void readNumber(float& dest, const Json::Value& element, const char* key) {
    const Json::Value* member = memberOf(element, key);
    if (member && (member->isNumeric() || member->isBool() || member->isNull())) dest = member->asFloat();
}

// Appends the plain elements and skips nested lists and objects, so positions in dest can differ
// from those in the JSON list.
void readTexts(std::vector<std::string>& dest, const Json::Value& element, const char* key) {
    const Json::Value* member = memberOf(element, key);
    if (!member || !member->isArray()) return;
    for (const Json::Value& text : *member) {
        if (isScalar(&text)) dest.push_back(text.asString());
    }
}

// The list member of a configured skill, or nothing.
const Json::Value* listOf(const Json::Value& record, const std::string& key) {
    if (!record.isObject() || record.empty()) return nullptr;
    const Json::Value* list = memberOf(record, key.c_str());
    return list && list->isArray() && !list->empty() ? list : nullptr;
}

}  // namespace

// An element without "range" still adds an entry of defaults, so the result is as long as the JSON
// list. atkList in SkillInfo.cpp differs: it drops entries with a range below 0.1.
std::vector<std::shared_ptr<AtkInfo>> OC::getAtkInfoArray(const std::string& id, const std::string& key) {
    std::vector<std::shared_ptr<AtkInfo>> result;
    // list points into the document behind record, so record has to stay in scope until the loop
    // ends.
    const SharedDocument record = getSharedSkillInfoWithSkillID(id);
    const Json::Value* list = listOf(record.get(), key);
    if (!list) return result;
    for (const Json::Value& element : *list) {
        auto info = std::make_shared<AtkInfo>();
        if (memberOf(element, "range")) {
            readNumber(info->range, element, "range");
            readNumber(info->rangeY, element, "rangeY");
            readNumber(info->castTime, element, "castTime");
            readNumber(info->bodyMoveDist, element, "bodyMoveDist");
            readNumber(info->bodyMoveDistY, element, "bodyMoveDistY");
        }
        result.push_back(std::move(info));
    }
    return result;
}

// Makes new entries at each call, apart from the cached ones that SkillInfo objects share, so
// changing them does not touch a skill.
std::vector<std::shared_ptr<EventInfo>> OC::getEventInfoArray(const std::string& id) {
    std::vector<std::shared_ptr<EventInfo>> result;
    const SharedDocument record = getSharedSkillInfoWithSkillID(id);
    const Json::Value* list = listOf(record.get(), "eventArrayInfo");
    if (!list) return result;
    for (const Json::Value& element : *list) {
        auto event = std::make_shared<EventInfo>();
        readText(event->name, element, "name");
        readText(event->customData, element, "customData");
        readText(event->soundName, element, "soundName");
        readText(event->getHitEffect, element, "getHitEffect");
        readText(event->bonusEffect, element, "bonusEffect");
        readText(event->skillToDoWhenNotHit, element, "skillToDoWhenNotHit");
        readNumber(event->checkRadius, element, "checkRadius");
        readNumber(event->damage, element, "damage");
        readNumber(event->defense, element, "defense");
        readNumber(event->dodge, element, "dodge");
        readNumber(event->bonusEffectValue, element, "bonusEffectValue");
        readTexts(event->atkSkels, element, "atkSkels");
        readTexts(event->targetSkels, element, "targetSkels");
        readTexts(event->defParts, element, "defParts");
        readTexts(event->usedParts, element, "usedParts");
        readTexts(event->targetParts, element, "targetParts");
        readTexts(event->getHitEffectForCounterSkill, element, "getHitEffectForCounterSkill");
        // These three flags test presence alone: a member holding false or null sets the flag too.
        event->mustHitForContinue = memberOf(element, "mustHitForContinue") != nullptr;
        event->isSilentAtk = memberOf(element, "isSilentAtk") != nullptr;
        event->canBeFinalHit = memberOf(element, "canBeFinalHit") != nullptr;
        result.push_back(std::move(event));
    }
    return result;
}

}  // namespace GM
