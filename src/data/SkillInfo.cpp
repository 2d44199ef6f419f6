#include "data/SkillInfo.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "data/JsonRead.h"
#include "gm/GameManager.h"
#include "gm/OC.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

constexpr float kStaminaCostTable[] = {0, 10, 20, 30, 40};

std::vector<std::string> textList(const Json::Value& value) {
    std::vector<std::string> texts;
    if (!value.isArray()) return texts;
    for (const Json::Value& element : value)
        texts.push_back(jsonread::toString(element));
    return texts;
}

AtkInfoList atkList(const Json::Value& value) {
    AtkInfoList list;
    if (!value.isArray()) return list;
    for (const Json::Value& element : value) {
        auto entry = std::make_shared<AtkInfo>();
        entry->range = jsonread::getFloat(element, "range");
        entry->rangeY = jsonread::getFloat(element, "rangeY");
        entry->castTime = jsonread::getFloat(element, "castTime");
        entry->bodyMoveDist = jsonread::getFloat(element, "bodyMoveDist");
        entry->bodyMoveDistY = jsonread::getFloat(element, "bodyMoveDistY");
        if (entry->range >= 0.1f) list.push_back(std::move(entry));
    }
    return list;
}

EventInfoList eventList(const Json::Value& value) {
    EventInfoList list;
    if (!value.isArray()) return list;
    for (const Json::Value& element : value) {
        auto event = std::make_shared<EventInfo>();
        event->name = jsonread::getString(element, "name");
        event->customData = jsonread::getString(element, "customData");
        event->soundName = jsonread::getString(element, "soundName");
        if (jsonread::member(element, "checkRadius").isNumeric())
            event->checkRadius = jsonread::getFloat(element, "checkRadius");
        event->damage = jsonread::getFloat(element, "damage");
        event->atkSkels = textList(jsonread::member(element, "atkSkels"));
        event->targetSkels = textList(jsonread::member(element, "targetSkels"));
        event->defense = jsonread::getFloat(element, "defense");
        event->dodge = jsonread::getFloat(element, "dodge");
        event->defParts = textList(jsonread::member(element, "defParts"));
        event->usedParts = textList(jsonread::member(element, "usedParts"));
        event->targetParts = textList(jsonread::member(element, "targetParts"));
        event->getHitEffect = jsonread::getString(element, "getHitEffect");
        event->getHitEffectForCounterSkill =
            textList(jsonread::member(element, "getHitEffectForCounterSkill"));
        event->bonusEffect = jsonread::getString(element, "bonusEffect");
        event->bonusEffectValue = jsonread::getFloat(element, "bonusEffectValue");
        event->isSilentAtk = jsonread::getBool(element, "isSilentAtk");
        event->mustHitForContinue = jsonread::getBool(element, "mustHitForContinue");
        event->skillToDoWhenNotHit = jsonread::getString(element, "skillToDoWhenNotHit");
        event->canBeFinalHit = jsonread::getBool(element, "canBeFinalHit");
        list.push_back(std::move(event));
    }
    return list;
}

// The attack and event entries of a configuration record, kept while the record lives.
// Every skill set up from one record reads the same entries (a book's skills at each
// restore, a fighter's working copies at each hit), and reading the event list was most of
// setting a skill up. Entries are never written once read, so the skills share them. Skills
// are set up on the game loop only.
struct RecordEntries {
    std::weak_ptr<const Json::Value> record;
    AtkInfoList atkStart;
    AtkInfoList atk;
    EventInfoList events;
};

const RecordEntries& entriesOf(const std::string& skillId, const SharedDocument& record) {
    static std::unordered_map<std::string, RecordEntries> cache;
    static RecordEntries uncached;
    RecordEntries& entry = record.identity() ? cache[skillId] : uncached;
    if (!record.identity() || entry.record.lock().get() != record.identity()) {
        const Json::Value& document = record.get();
        entry.record = record.watch();
        entry.atkStart = atkList(jsonread::member(document, "atkStartInfoArray"));
        entry.atk = atkList(jsonread::member(document, "atkInfoArray"));
        entry.events = eventList(jsonread::member(document, "eventArrayInfo"));
    }
    return entry;
}

int leadingInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
float leadingNumber(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// Writes the saved keys into the document. A document that holds them already is left as it
// is: every save writes them, and a write would end the sharing with the fighters' copies
// of the record and copy the whole entry on the way out of each battle.
void writeSavedKeys(SharedDocument& document, const Json::Value& saved) {
    const Json::Value& current = document.get();
    bool same = current.isObject();
    for (const std::string& key : saved.getMemberNames())
        same = same && current.isMember(key) && current[key] == saved[key];
    if (same) return;
    Json::Value& target = document.writable();
    for (const std::string& key : saved.getMemberNames())
        jsonread::writable(target, key) = saved[key];
}

}  // namespace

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

void SkillUsageInfo::updateWithJsonData(Json::Value& data) {
    selfSkillId = jsonread::getString(data, "selfSkillId");
    enemySkillId = jsonread::getString(data, "enemySkillId");
    enemyRelativePosX = jsonread::getFloat(data, "enemyRelativePosX");
    resultScore = jsonread::getFloat(data, "resultScore");
}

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

void SkillInfo::initWithSkillId(const std::string& id) {
    GM::OC::logStart("重制技能信息");
    resetData();
    GM::OC::logEnd();
    if (id.empty()) return;
    GM::OC::logStart("获取技能json数据");
    jsonData = GM::OC::getSharedSkillInfoWithSkillID(id);
    skillId = id;
    GM::OC::logEnd();
    GM::OC::logStart("基础数据提取赋值");
    readConfigMembers();
    GM::OC::logEnd();

    GM::OC::logStart("时间数组进行赋值");
    changesPose = std::any_of(eventArrayInfo.begin(), eventArrayInfo.end(),
                              [](const auto& event) { return event->name == "changePoseState"; });
    opEndCount =
        static_cast<std::int32_t>(std::count_if(eventArrayInfo.begin(), eventArrayInfo.end(),
                                                [](const auto& event) { return event->name == "opEnd"; }));
    GM::OC::logEnd();

    GM::OC::logStart("受击部位数据进行赋值");
    std::vector<std::string> texts;
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, "getHitPartArray"))
        for (const std::string& text : texts)
            hitParts.push_back(leadingInt(text));
    GM::OC::logEnd();
    GM::OC::logStart("子类型数据进行赋值");
    texts.clear();
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, "subTypeArray"))
        for (const std::string& text : texts)
            subTypes[text] = 1;
    GM::OC::logEnd();
    GM::OC::logStart("受击部位数据进行赋值");
    texts.clear();
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, "getHitAngleArray"))
        for (const std::string& text : texts)
            hitAngles.push_back(leadingNumber(text));

    if (useItemStartRange != 0) useItemStartRange -= 50;
    if (useItemEndRange != 0) useItemEndRange -= 50;
    useItemWidth = useItemEndRange - useItemStartRange;

    hasExecuted = false;
    finishedFlag = false;
    isRunning = true;
    scores.choiceRound = 0;
    coolDownLeft = 0;
    coolDownTime = type == SkillTypeAttack ? 0.5f : 0.0f;
    GM::OC::logEnd();

    GM::OC::logStart("操作位置数据进行赋值");
    texts.clear();
    GameManager::mySetStringArrayWithJsonData(texts, jsonData, "opGridPosArray");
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
    if (opGridCell.x != 0 && opGridCell.y != 0) {
        const double size = opReqType == 0 ? 152.0 : 139.0;
        opGridPos = eng::Vec2(static_cast<float>((opGridCell.x - 1 + 0.5) * size),
                              static_cast<float>((opGridCell.y - 1 + 0.5) * size));
    }
    int costIndex = 0;
    GameManager::mySetIntValueWithJsonData(costIndex, jsonData, "staminaCost");
    // The table has five steps; a configured index outside it takes the nearest step.
    staminaCost = kStaminaCostTable[std::clamp(costIndex, 0, 4)];
    GM::OC::logEnd();
}

void SkillInfo::readConfigMembers() {
    if (!jsonData.isObject()) return;
    for (auto it = jsonData.begin(); it != jsonData.end(); ++it) {
        const char* end = nullptr;
        const char* begin = it.memberName(&end);
        const std::string_view key(begin, static_cast<std::size_t>(end - begin));
        const Json::Value& value = *it;
        if (key == "type")
            type = jsonread::toInt(value);
        else if (key == "range")
            range = jsonread::toFloat(value);
        else if (key == "rangeY")
            rangeY = jsonread::toFloat(value);
        else if (key == "minRange")
            minRange = jsonread::toFloat(value);
        else if (key == "castTime")
            castTime = jsonread::toFloat(value);
        else if (key == "atkStartTime")
            atkStartTime = jsonread::toFloat(value);
        else if (key == "defStartTime")
            defStartTime = jsonread::toFloat(value);
        else if (key == "bodyMoveDist")
            bodyMoveDist = jsonread::toFloat(value);
        else if (key == "bodyMoveDistY")
            bodyMoveDistY = jsonread::toFloat(value);
        else if (key == "opDeltaX")
            opDeltaX = jsonread::toFloat(value);
        else if (key == "opDeltaY")
            opDeltaY = jsonread::toFloat(value);
        else if (key == "priority")
            priority = jsonread::toFloat(value);
        else if (key == "chName")
            chName = jsonread::toString(value);
        else if (key == "skillPack")
            skillPack = jsonread::toString(value);
        else if (key == "replacedSkillId")
            replacedSkillId = jsonread::toString(value);
        else if (key == "getHitBonusEffect")
            getHitBonusEffect = jsonread::toString(value);
        else if (key == "tagsArray")
            tagsArray = textList(value);
        else if (key == "counteredSkillTagsArray")
            counteredSkillTagsArray = textList(value);
        else if (key == "requiredItemTagArray")
            requiredItemTagArray = textList(value);
        else if (key == "requiredSkillBookCategoryArray")
            requiredSkillBookCategoryArray = textList(value);
        else if (key == "opReqType")
            opReqType = jsonread::toInt(value);
        else if (key == "targetDirection")
            targetDirection = jsonread::toInt(value);
        else if (key == "opDeltaTimeLevel")
            opDeltaTimeLevel = jsonread::toInt(value);
        else if (key == "poseWhenSkillStart")
            poseWhenSkillStart = jsonread::toInt(value);
        else if (key == "poseWhenSkillEnd")
            poseWhenSkillEnd = jsonread::toInt(value);
        else if (key == "needUnlock")
            needUnlock = jsonread::toBool(value);
        else if (key == "unstoppable")
            unstoppable = jsonread::toBool(value);
        else if (key == "canBePracticed")
            canBePracticed = jsonread::toBool(value);
        else if (key == "isSpecialSkill")
            isSpecialSkill = jsonread::toBool(value);
        else if (key == "disableSlowMotion")
            disableSlowMotion = jsonread::toBool(value);
        else if (key == "useItemStartRange")
            useItemStartRange = jsonread::toFloat(value);
        else if (key == "useItemStartRangeY")
            useItemStartRangeY = jsonread::toFloat(value);
        else if (key == "useItemEndRange")
            useItemEndRange = jsonread::toFloat(value);
        else if (key == "useItemEndRangeY")
            useItemEndRangeY = jsonread::toFloat(value);
    }
    const RecordEntries& entries = entriesOf(skillId, jsonData);
    atkStartInfoArray = entries.atkStart;
    atkInfoArray = entries.atk;
    eventArrayInfo = entries.events;
}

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

void SkillInfo::initWithSkillInfo(SkillInfo* other) {
    if (other && other != this) *this = *other;
}

void SkillInfo::initWithSkillInfo2(SkillInfo* other) {
    if (!other || other == this) return;
    initWithSkillId(other->skillId);
    jsonData = other->jsonData;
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
    learningStatus = other->learningStatus;
    castFrame = other->castFrame;
    opGridPos = other->opGridPos;
}

Json::Value SkillInfo::getJsonData() {
    Json::Value data(Json::objectValue);
    data["name"] = skillId;
    data["learningStatus"] = learningStatus;
    data["manualCastCount"] = manualCastCount;
    writeSavedKeys(jsonData, data);
    return data;
}

void SkillInfo::updateWithJsonData(Json::Value& data) {
    skillId = jsonread::getString(data, "name");
    learningStatus = jsonread::getInt(data, "learningStatus");
    manualCastCount = jsonread::getInt(data, "manualCastCount");
    Json::Value saved(Json::objectValue);
    saved["name"] = skillId;
    saved["learningStatus"] = learningStatus;
    saved["manualCastCount"] = manualCastCount;
    writeSavedKeys(jsonData, saved);
}

OpInfoStruct SkillInfo::getStandardOpInfo() const {
    OpInfoStruct op;
    op.dx = opGridPos.x + opDeltaX;
    op.dy = opGridPos.y + opDeltaY;
    op.holdTime = castTime;
    op.holdLevel = castFrame;
    op.holdLevelF = static_cast<float>(castFrame) + 0.5f;
    return op;
}

bool SkillInfo::checkIfNeedLearn() const {
    return type == SkillTypeAttack && learningStatus != LearningStatusLearned &&
           requiredItemTagArray.empty() && !isOfSubType("throwWeapon") && !isSpecialSkill && !needUnlock;
}

bool SkillInfo::isOfSubType(const std::string& subType) const {
    return subTypes.count(subType) > 0;
}

bool SkillInfo::satisfySkillBookCategoryRequirement(const std::string& category) const {
    return requiredSkillBookCategoryArray.empty() ||
           std::find(requiredSkillBookCategoryArray.begin(), requiredSkillBookCategoryArray.end(),
                     category) != requiredSkillBookCategoryArray.end();
}

namespace {
AtkInfo* firstNotBefore(const AtkInfoList& list, float elapsed) {
    for (const auto& entry : list)
        if (!(entry->castTime < elapsed)) return entry.get();
    return nullptr;
}
}  // namespace

AtkInfo* SkillInfo::getNextAtkStartInfo() const {
    return firstNotBefore(atkStartInfoArray, elapsedTime);
}
AtkInfo* SkillInfo::getNextAtkEndInfo() const {
    return firstNotBefore(atkInfoArray, elapsedTime);
}

float SkillInfo::getTimeLeftForNextAtkEvent() const {
    const AtkInfo* next = getNextAtkStartInfo();
    return next ? next->castTime - elapsedTime : 0.0f;
}
