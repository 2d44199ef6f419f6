// The computer fighters' skill-training log and the debug statistics file.
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/Clock.h"
#include "gm/GameManager.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

// Records how the computer fighters' skills fare, in JSON documents. For each attack it stores
// which skill sequences succeeded or failed, with a list of solutions that wears out under
// failures; for each pair of skills it keeps the last few time differences and scores their mean.
// A separate debug document counts battles, candidate skills and used skills. The skill counters
// change only memory until one of the save methods writes the document, and loadJsonDataForDebug
// should come first, as it sets up the document and the mark that holds writes back.
constexpr const char* kBattleCount = "测试次数";
constexpr const char* kSkillUse = "技能使用记录";
constexpr const char* kCandidateCount = "候选次数";
constexpr const char* kUsedCount = "使用次数";
// Number of slots in the ring of time differences kept for one pair of skills.
constexpr int kLogSize = 5;

// An object member to write into; a member of another type becomes an empty object.
Json::Value& objectMember(Json::Value& node, const std::string& key) {
    Json::Value& child = jsonread::writable(node, key);
    // Whatever non-object value stood here is dropped, so callers can add members without checking
    // the type first.
    if (!child.isObject()) child = Json::Value(Json::objectValue);
    return child;
}

}  // namespace

void PlayerInfo::trainNextSkill() {
    trainSkillTimes = 0;
    curTrainSkillIndex = GM::addSaturated(curTrainSkillIndex, 1);
    // With trainSkillCount 4, index 3 goes to 4, wraps to 0 and counts one more full loop.
    if (curTrainSkillIndex >= trainSkillCount) {
        curTrainSkillIndex = 0;
        trainSkillLoopTime = GM::addSaturated(trainSkillLoopTime, 1);
    }
    saveJsonData();
}

void PlayerInfo::addOneSkillTrainingLogWithSkillInfoArray(Json::Value* doc, SkillInfo* attack,
                                                          const std::vector<SkillInfo*>& sequence, int count,
                                                          bool success) {
    // A count of at least one guarantees that ids.back() exists below, and the size check keeps
    // the loop inside the sequence.
    if (!doc || !attack || count <= 0 || sequence.size() < static_cast<std::size_t>(count)) return;
    std::vector<std::string> ids;
    std::string key;
    for (int i = 0; i < count; ++i) {
        const std::string id =
            sequence[static_cast<std::size_t>(i)] ? sequence[static_cast<std::size_t>(i)]->skillId : "";
        ids.push_back(id);
        key += id;
    }
    // The ids form a path below the attack with the result at its end: attack A met with b then c
    // is stored as A, b, c = success. A shorter result lying on that path gives way to an object.
    Json::Value* node = &objectMember(*doc, attack->skillId);
    for (int i = 0; i + 1 < count; ++i)
        node = &objectMember(*node, ids[static_cast<std::size_t>(i)]);
    (*node)[ids.back()] = success;

    Json::Value& attackNode = objectMember(*doc, attack->skillId);
    if (success) {
        Json::Value solution(Json::objectValue);
        solution["skillSeq"] = GameManager::getJsonDataWithSimpleValueArray(ids);
        // A success sets the validity to 3 again. Failures of the same sequence then take it to 2
        // and to 1, and the third in a row removes the solution.
        solution["solutionValidTime"] = 3;
        objectMember(attackNode, "solutions")[key] = solution;
        return;
    }
    Json::Value& solutions = jsonread::writable(attackNode, "solutions");
    if (!solutions.isObject() || !solutions.isMember(key)) {
        // Removes the null member, so that a failure for an attack without solutions leaves no
        // empty entry behind.
        if (solutions.isNull()) attackNode.removeMember("solutions");
        return;
    }
    const int valid = jsonread::getInt(solutions[key], "solutionValidTime");
    if (valid > 1)
        jsonread::writable(solutions[key], "solutionValidTime") = valid - 1;
    else
        solutions.removeMember(key);
}

Json::Value PlayerInfo::getSolutionJsonData(Json::Value* doc, SkillInfo* attack) {
    if (!doc || !attack) return Json::Value();
    // The solutions are returned by value, so changing the result does not change the document.
    return jsonread::member(jsonread::member(*doc, attack->skillId), "solutions");
}

bool PlayerInfo::checkIfDefSkillIdArrayIsValid(Json::Value* doc, SkillInfo* attack,
                                               const std::vector<std::string>& sequence) {
    if (!doc || !attack) return true;
    const Json::Value* node = &jsonread::member(*doc, attack->skillId);
    if (node->isNull()) return true;
    for (const std::string& id : sequence) {
        // An untried path counts as valid, so that new sequences get their chance; only a stored
        // result can refuse one.
        if (!node->isObject() || !node->isMember(id)) return true;
        node = &(*node)[id];
        // A result met before the end of the sequence decides for all of it: if b alone is stored
        // as false, b then c is refused as well.
        if (!node->isObject()) return jsonread::toBool(*node);
    }
    return true;
}

void PlayerInfo::addOneSkillTrainingLogWithSkillInfo(SkillInfo* skill, SkillInfo* enemySkill, float start,
                                                     float end) {
    if (!skill || !enemySkill) return;
    Json::Value& node = objectMember(objectMember(skillTrainingDoc, skill->skillId), enemySkill->skillId);
    int index = jsonread::getInt(node, "curIndex");
    int count = jsonread::getInt(node, "curLogNum");
    Json::Value& data = node["data"];
    if (!data.isArray()) data = Json::Value(Json::arrayValue);
    if (count > kLogSize) {
        if (index > kLogSize - 1) index = 0;
        count = kLogSize;
        // Removing at position 5 again and again keeps the first five entries and cuts off the
        // tail.
        while (data.size() > static_cast<Json::ArrayIndex>(kLogSize)) {
            Json::Value removed;
            data.removeIndex(kLogSize, &removed);
        }
    }
    // A saved position outside the five slots would write past the log.
    if (index < 0 || index >= kLogSize) index = 0;
    // Fills the gap up to the slot with zeros: with one entry stored and position 3, two zeros are
    // added before slot 3 is written.
    while (data.size() < static_cast<Json::ArrayIndex>(index))
        data.append(0.0);
    data[static_cast<Json::ArrayIndex>(index)] = end - start;
    // After slot 4 the position returns to 0, so the sixth value replaces the first while the
    // count stays at 5.
    index = index < kLogSize - 1 ? index + 1 : 0;
    if (count < kLogSize) count += 1;
    node["curIndex"] = index;
    node["curLogNum"] = count;
}

SkillTrainingLogScore PlayerInfo::getSkillTrainingLogScore(SkillInfo* skill, SkillInfo* enemySkill) {
    SkillTrainingLogScore result;
    if (!skill || !enemySkill) return result;
    const Json::Value& node =
        jsonread::member(jsonread::member(skillTrainingDoc, skill->skillId), enemySkill->skillId);
    const Json::Value& data = jsonread::member(node, "data");
    // Fewer than three stored values give no score, and hasScore is left as the default result has
    // it.
    if (!data.isArray() || data.size() < 3) return result;
    // The saved count is limited to the entries present, so a count larger than the array cannot
    // lead to reads past its end.
    const int count = std::min<int>(jsonread::getInt(node, "curLogNum"), static_cast<int>(data.size()));
    if (count <= 0) return result;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += jsonread::toFloat(data[static_cast<Json::ArrayIndex>(i)]);
    const double mean = sum / count;
    result.hasScore = true;
    // The score is ten times the mean: 0.2, 0.3 and 0.4 average 0.3 and score 3. A mean of exactly
    // 0 scores 10.
    result.score = mean == 0 ? 10.0f : static_cast<float>(10 * mean);
    return result;
}

bool PlayerInfo::loadJsonDataForDebug() {
    const bool read =
        GameManager::sharedManager()->loadJsonDataFromFile(kDebugFileName, &debugDoc) && debugDoc.isObject();
    if (!read) {
        // Like the save: an unreadable file is kept, never replaced by the fresh one.
        debugFileHeldBack = setAsideUnreadableFile(kDebugFileName) == SetAside::Failed;
        debugDoc = Json::Value(Json::objectValue);
        debugDoc[kBattleCount] = 0;
    }
    return read;
}

void PlayerInfo::saveJsonDataForDebug() {
    jsonread::writable(debugDoc, kBattleCount) =
        GM::addSaturated(jsonread::getInt(debugDoc, kBattleCount), 1);
    writeDebugFile();
}

void PlayerInfo::addAndSaveOneDebugInfo(const std::string& key, const std::string& text) {
    jsonread::writable(debugDoc, key) = text;
    writeDebugFile();
}

bool PlayerInfo::writeDebugFile() {
    if (debugFileHeldBack) {
        // Each write tries again to move the unreadable file away; until that works nothing is
        // written and the statistics stay in memory.
        if (setAsideUnreadableFile(kDebugFileName) == SetAside::Failed) {
            eng::log("%s is not written: the unreadable one is still in its place", kDebugFileName);
            return false;
        }
        debugFileHeldBack = false;
    }
    return GameManager::sharedManager()->saveJsonDataToFile(kDebugFileName, debugDoc);
}

void PlayerInfo::initOneSkillLogWithSkillInfoIfNeeded(SkillInfo* skill, const std::string& roleKey) {
    if (!skill) return;
    Json::Value& counts =
        objectMember(objectMember(objectMember(debugDoc, kSkillUse), roleKey), skill->chName);
    // Both counters are made integers here, which lets the two counting methods use asInt directly
    // after calling this.
    for (const char* key : {kCandidateCount, kUsedCount})
        if (!counts[key].isInt()) counts[key] = jsonread::getInt(counts, key);
}

void PlayerInfo::addOneSkillCandidateLogWithSkillInfo(SkillInfo* skill, const std::string& roleKey) {
    if (!skill) return;
    initOneSkillLogWithSkillInfoIfNeeded(skill, roleKey);
    Json::Value& counts = debugDoc[kSkillUse][roleKey][skill->chName];
    counts[kCandidateCount] = counts[kCandidateCount].asInt() + 1;
}

void PlayerInfo::addOneSkillUsedLogWithSkillInfo(SkillInfo* skill, const std::string& roleKey) {
    if (!skill) return;
    initOneSkillLogWithSkillInfoIfNeeded(skill, roleKey);
    Json::Value& counts = debugDoc[kSkillUse][roleKey][skill->chName];
    counts[kUsedCount] = counts[kUsedCount].asInt() + 1;
}

void PlayerInfo::beginTimeTest() {
    timeTestStart = eng::currentMilliseconds();
}

void PlayerInfo::endTimeTest(const std::string&) {}
