// Counter skills are matched to an attacking skill by tag expressions: the attacker's
// "tags" object against the candidate's "counteredSkillTags".
#include "gm/GameManager.h"
#include "gm/OC.h"

namespace GM {

namespace {

// Only the tag's name matters, not its value: {"fire": false} still has the tag "fire".
bool hasTag(const Json::Value& tags, const std::string& tag) {
    return tags.isObject() && tags.find(tag.data(), tag.data() + tag.size()) != nullptr;
}

// Containers are excluded before asString, which throws on them. A number is matched by its text,
// so 5 looks for a tag named "5".
bool elementIsPresentTag(const Json::Value& element, const Json::Value& tags) {
    return !element.isArray() && !element.isObject() && hasTag(tags, element.asString());
}

bool isEmptyExpression(const Json::Value& expression) {
    return expression.isNull() || ((expression.isArray() || expression.isObject()) && expression.empty());
}

const Json::Value& memberOrNull(const Json::Value& record, const char* key) {
    static const Json::Value null;
    if (!record.isObject()) return null;
    const Json::Value* member = record.find(key, key + std::char_traits<char>::length(key));
    return member ? *member : null;
}

// What counters the candidate when its type fits and it names something; else null.
Json::Value counterExpressionOf(const std::string& candidate, int type) {
    // Holding the shared document in a local keeps the record alive while the expression below
    // refers into it.
    const SharedDocument record = OC::getSharedSkillInfoWithSkillID(candidate);
    // Type -1 accepts candidates of every type.
    if (type != -1 && OC::intValueForKey(candidate, "type") != type) return Json::Value();
    const Json::Value& expression = memberOrNull(record.get(), "counteredSkillTags");
    return isEmptyExpression(expression) ? Json::Value() : expression;
}

// Each member must pass: "or" needs one of its listed tags, and another member needs a tag of its
// own name, whatever its value. {"melee": 1, "or": ["fire", "ice"]} passes for an attack tagged
// melee and ice, but not for one tagged only ice. An empty "or" list fails the whole expression.
bool passesObjectForm(const Json::Value& expression, const Json::Value& tags) {
    if (!expression.isObject()) return false;
    for (auto it = expression.begin(); it != expression.end(); ++it) {
        if (it.name() == "or") {
            if (!it->isArray()) return false;
            bool any = false;
            for (const Json::Value& element : *it)
                any = any || elementIsPresentTag(element, tags);
            if (!any) return false;
        } else if (!hasTag(tags, it.name())) {
            return false;
        }
    }
    return true;
}

}  // namespace

// One passing element is enough, and an empty array fails. Nested arrays are any-of again and
// nested objects all-of, so ["fire", {"melee": 1, "low": 1}] means fire, or both melee and low.
bool OC::checkCounterSkillTagsArray(Json::Value expression, Json::Value tags) {
    if (!expression.isArray() || !tags.isObject()) return false;
    for (const Json::Value& element : expression) {
        bool passed = false;
        if (element.isArray()) {
            passed = checkCounterSkillTagsArray(element, tags);
        } else if (element.isObject()) {
            passed = checkCounterSkillTagsDict(element, tags);
        } else {
            passed = elementIsPresentTag(element, tags);
        }
        if (passed) return true;
    }
    return false;
}

// Each member must pass, so an empty object passes for any tags object. The name of a member
// holding an array or object is ignored, since its contents decide.
bool OC::checkCounterSkillTagsDict(Json::Value expression, Json::Value tags) {
    if (!expression.isObject() || !tags.isObject()) return false;
    for (auto it = expression.begin(); it != expression.end(); ++it) {
        bool passed = false;
        if (it->isArray()) {
            passed = checkCounterSkillTagsArray(*it, tags);
        } else if (it->isObject()) {
            passed = checkCounterSkillTagsDict(*it, tags);
        } else {
            // For a plain member the name is the tag sought and the value is not looked at.
            passed = hasTag(tags, it.name());
        }
        if (!passed) return false;
    }
    return true;
}

namespace {

// The candidates whose counter expression of the type exists and passes the attack's tags.
template <class Passes>
std::vector<std::string> countersPassing(const std::string& attackSkillId,
                                         const std::vector<std::string>& candidates, int type,
                                         const Passes& passes) {
    // Kept for the whole loop because tags refers into this document. An unknown attacking skill
    // gives null tags, which both callers' tests reject, so the result is empty.
    const SharedDocument attack = OC::getSharedSkillInfoWithSkillID(attackSkillId);
    const Json::Value& tags = memberOrNull(attack.get(), "tags");
    std::vector<std::string> passed;
    for (const std::string& candidate : candidates) {
        const Json::Value expression = counterExpressionOf(candidate, type);
        // Candidates are appended as met, so the result keeps their order and any repeats.
        if (!expression.isNull() && passes(expression, tags)) passed.push_back(candidate);
    }
    return passed;
}

}  // namespace

std::vector<std::string> OC::getCounterSkillIdArrayIfPossible(std::string attackSkillId,
                                                              std::vector<std::string>& candidates,
                                                              int type) {
    // Takes expressions whose outermost form is an array; a candidate with an object there is
    // never returned.
    return countersPassing(attackSkillId, candidates, type,
                           [](const Json::Value& expression, const Json::Value& tags) {
                               return checkCounterSkillTagsArray(expression, tags);
                           });
}

std::vector<std::string> OC::getCounterSkillIdArrayIfPossible2(std::string attackSkillId,
                                                               std::vector<std::string>& candidates,
                                                               int type) {
    // Takes expressions whose outermost form is an object. Unlike checkCounterSkillTagsDict, it
    // gives lists a meaning only under "or": {"x": ["fire"]} asks here for a tag named x, there
    // for fire.
    return countersPassing(attackSkillId, candidates, type,
                           [](const Json::Value& expression, const Json::Value& tags) {
                               return tags.isObject() && passesObjectForm(expression, tags);
                           });
}

}  // namespace GM
