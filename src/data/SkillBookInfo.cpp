/*
 * Builds a style from its configuration record, lays the saved progress over it and moves it
 * through learning and upgrading. The configuration comes first, because it creates the skills and
 * may set a learning status that the save then overrides. Timers are stored as absolute end times
 * and settled when a save is read or an update method is called, so nothing counts down in
 * between. Changes of status are passed on to the current player, whose book information is
 * refreshed and, for the start and finish methods, saved.
 */
#include "data/SkillBookInfo.h"

#include <cmath>

#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/OC.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

using current::player;

// An index outside the list gives 0, so a level past the end of the configured costs is free and
// takes no time.
float costAt(const std::vector<float>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return 0;
    return list[static_cast<std::size_t>(index)];
}

std::int64_t now() {
    return GameManager::sharedManager()->getCurrentTime();
}

}  // namespace

SkillBookInfo::SkillBookInfo(const std::string& id) {
    updateWithJsonConstDataId(id);
}

// attackSkills, basicSkills, poseSkills, learnedSkills and skillMap point to the same objects as
// allSkills, so the skills are deleted through allSkills alone.
SkillBookInfo::~SkillBookInfo() {
    for (SkillInfo* skill : allSkills)
        delete skill;
    for (SkillUsageInfo* usage : usageRing)
        delete usage;
}

// The ids are joined as they come: a skill named in the array and again by a pack appears twice in
// the result.
std::vector<std::string> SkillBookInfo::skillIdsOfCompleteBook(
    const Json::Value& record, const std::function<std::vector<std::string>(const std::string&)>& skillsOfPack) {
    std::vector<std::string> ids;
    GameManager::mySetStringArrayWithJsonData(ids, record, "skillIdArray");
    std::vector<std::string> packs;
    GameManager::mySetStringArrayWithJsonData(packs, record, "skillPackIdArray");
    for (const std::string& pack : packs) {
        const std::vector<std::string> ofPack = skillsOfPack(pack);
        ids.insert(ids.end(), ofPack.begin(), ofPack.end());
    }
    return ids;
}

std::vector<std::string> SkillBookInfo::basicSkillIdsOf(const Json::Value& record) {
    std::vector<std::string> ids;
    GameManager::mySetStringArrayWithJsonData(ids, record, "basicSkillIdArray");
    return ids;
}

void SkillBookInfo::updateWithJsonConstDataId(const std::string& id) {
    jsonData = GameManager::sharedManager()->getSkillBookConstInfo(id);
    configLoaded = true;
    // Reading through a const reference keeps JsonCpp's lookups from adding null members to the
    // record.
    const Json::Value& record = jsonData;  // the copy just taken; nothing below writes it

    GameManager::mySetStringValueWithJsonData(animJsonFile, record, "anim_json_file");
    GameManager::mySetStringValueWithJsonData(animAtlasFile, record, "anim_atlas_file");
    GameManager::mySetStringValueWithJsonData(defaultWeaponItemId, record, "defaultWeaponItemId");
    GameManager::mySetStringValueWithJsonData(roleAvatar, record, "roleAvatar");
    GameManager::mySetStringValueWithJsonData(constId, record, "id");
    GameManager::mySetStringValueWithJsonData(bookName, record, "bookName");
    displayName = GM::Local::localString(bookName);
    GameManager::mySetIntValueWithJsonData(isComplete, record, "isComplete");
    GameManager::mySetStringValueWithJsonData(categoryId, record, "categoryId");
    GameManager::mySetStringValueWithJsonData(showRoleId, record, "showRoleId");
    GameManager::mySetFloatArrayWithJsonData(upgradeCoinCostArray, record, "upgradeCoinCostArray");
    GameManager::mySetFloatArrayWithJsonData(upgradeTimeCostArray, record, "upgradeTimeCostArray");

    if (isComplete != 0) {
        // The skill dictionary is built by its first pack request; the skills named before
        // the packs must not be read from a dictionary that is still empty.
        GM::OC::cacheAllSkillDict("common");
        GameManager::mySetIntValueWithJsonData(learningStatus, record, "learningStatus");
        childBookIdArray.clear();
        GameManager::mySetStringArrayWithJsonData(childBookIdArray, record, "childBookIdArray");

        const auto skillsOfPack = [](const std::string& pack) {
            return GM::OC::getAllSkillNamesWithTypeAndPack(-1, pack);
        };
        for (const std::string& skillId : skillIdsOfCompleteBook(record, skillsOfPack)) {
            SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId);
            // attackSkills is the pool addOneUnlearnedSkillIfPossible draws from; skills of other
            // types are reached through allSkills and skillMap.
            if (skill && skill->type == SkillTypeAttack) attackSkills.push_back(skill);
        }

        std::vector<std::string> ids;
        GameManager::mySetStringArrayWithJsonData(ids, record, "poseSkillIdArray");
        for (const std::string& skillId : ids)
            if (SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId)) poseSkills.push_back(skill);

        basicSkills.clear();
        for (const std::string& skillId : basicSkillIdsOf(record)) {
            if (SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId)) {
                basicSkills.push_back(skill);
                // The status is set directly instead of through learnOneSkillInfo, which keeps
                // basic skills out of learnedSkills and so out of the saved list. Reading the
                // configuration marks them learned again.
                skill->learningStatus = LearningStatusLearned;
            }
        }

        const Json::Value& replace = jsonread::member(record, "skillReplaceJson");
        if (replace.isObject())
            for (auto it = replace.begin(); it != replace.end(); ++it)
                skillReplaceMap[it.name()] = jsonread::toString(*it);
    } else {
        GameManager::mySetIntValueWithJsonData(skillSetTotalNum, record, "skillSetTotalNum");
        GameManager::mySetIntValueWithJsonData(skillSetIndex, record, "skillSetIndex");
        GameManager::mySetStringValueWithJsonData(parentBookId, record, "parentBookId");
    }

    // The label depends on the size of the set as well as the position: volume 2 of 3 is "中", but
    // volume 2 of 2 is "下". With another total the label is left as it was.
    if (skillSetTotalNum == 3) {
        if (skillSetIndex == 1)
            volumeLabel = "上";
        else if (skillSetIndex == 2)
            volumeLabel = "中";
        else if (skillSetIndex == 3)
            volumeLabel = "下";
    } else if (skillSetTotalNum == 2) {
        if (skillSetIndex == 1)
            volumeLabel = "上";
        else if (skillSetIndex == 2)
            volumeLabel = "下";
    }
}

// Besides returning the saved keys, this merges them into jsonData, which is what save() writes;
// that is why it is not const.
Json::Value SkillBookInfo::getJsonData() {
    Json::Value data(Json::objectValue);
    data["constId"] = constId;
    data["learningStatus"] = learningStatus;
    data["curLevel"] = curLevel;
    data["learnedSkillInfoArray"] = GameManager::getJsonDataWithArray(learnedSkills);
    data["skillUsageInfoArray"] = GameManager::getJsonDataWithArray(usageRing);
    data["endTime"] = static_cast<Json::Int64>(endTime);
    data["curSkillUsageInfoIndex"] = curSkillUsageInfoIndex;
    data["upgradingStatus"] = upgradingStatus;
    data["upgradingEndTime"] = static_cast<Json::Int64>(upgradingEndTime);
    // JsonCpp accepts a string key on an object or null, not on an array or a plain value, so
    // another kind is replaced before the merge.
    if (!jsonData.isObject()) jsonData = Json::Value(Json::objectValue);
    for (auto it = data.begin(); it != data.end(); ++it)
        jsonData[it.name()] = *it;
    return data;
}

void SkillBookInfo::updateWithJsonData(Json::Value& data) {
    const std::string savedId = jsonread::getString(data, "constId");
    // The configuration is read again when none is loaded or the save names another style. It has
    // to happen before the fields below are set, since it can write learningStatus too.
    if (!configLoaded || savedId != constId) updateWithJsonConstDataId(savedId);

    learningStatus = jsonread::getInt(data, "learningStatus");
    curLevel = GM::clampRead(jsonread::getInt(data, "curLevel"), 0, kMaxSavedLevel, "curLevel");
    upgradingStatus = jsonread::getInt(data, "upgradingStatus");
    endTime = GM::clampRead<std::int64_t>(jsonread::getInt64(data, "endTime"), 0,
                                          PlayerInfo::kLatestSavedTime, "endTime");
    upgradingEndTime = GM::clampRead<std::int64_t>(jsonread::getInt64(data, "upgradingEndTime"), 0,
                                                   PlayerInfo::kLatestSavedTime, "upgradingEndTime");

    // The members are handed on in place: the records only read them.
    if (jsonread::member(data, "learnedSkillInfoArray").isArray()) {
        for (Json::Value& element : data["learnedSkillInfoArray"]) {
            const std::string skillId = jsonread::getString(element, "name");
            if (skillId.empty()) continue;  // names no skill
            // A saved skill the configuration does not name still gets an object here, but it does
            // not join attackSkills.
            SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId);
            skill->updateWithJsonData(element);
            // Done after the element is read, so the skill ends up learned whatever status the
            // element held.
            learnOneSkillInfo(skill, true);
        }
    }

    // A ring position outside the ring would index past it on the next record.
    curSkillUsageInfoIndex = jsonread::getInt(data, "curSkillUsageInfoIndex");
    if (curSkillUsageInfoIndex < 0 || curSkillUsageInfoIndex >= usageCapacity) curSkillUsageInfoIndex = 0;
    if (jsonread::member(data, "skillUsageInfoArray").isArray()) {
        Json::Value& usages = data["skillUsageInfoArray"];
        // Entries past the ring's capacity are ignored: with a capacity of 100, a saved array of
        // 130 gives its first 100.
        const Json::ArrayIndex count =
            std::min<Json::ArrayIndex>(usages.size(), static_cast<Json::ArrayIndex>(usageCapacity));
        // Records already in the ring are reused, and new ones are made just for the shortfall.
        while (usageRing.size() < count)
            usageRing.push_back(new SkillUsageInfo());
        for (Json::ArrayIndex i = 0; i < count; ++i)
            usageRing[i]->updateWithJsonData(usages[i]);
    }

    // Settles timers that ran out while the game was closed, using one reading of the clock for
    // both. The comparison is strict: an end time of 1000 is still running at 1000 and done at
    // 1001. A finished upgrade adds a single level, however long ago it ended.
    const std::int64_t current = now();
    if (learningStatus == LearningStatusLearning && endTime < current) {
        learningStatus = LearningStatusLearned;
        refreshPlayerBooks();
    }
    if (upgradingStatus == 1 && upgradingEndTime < current) {
        upgradingStatus = 0;
        curLevel = std::min(curLevel + 1, kMaxSavedLevel);
        refreshPlayerBooks();
    }
}

// Returns the existing object for a known id, so pointers held in the other lists stay valid and
// progress is not split between two objects. A new skill goes into allSkills, which owns it, and
// into skillMap, which finds it. The result is not null.
SkillInfo* SkillBookInfo::addOneSkillInfoWithIdIfNeeded(const std::string& skillId) {
    if (SkillInfo* found = getOneSkillInfoWithId(skillId)) return found;
    auto* skill = new SkillInfo();
    skill->initWithSkillId(skillId);
    allSkills.push_back(skill);
    skillMap[skillId] = skill;
    return skill;
}

SkillInfo* SkillBookInfo::getOneSkillInfoWithId(const std::string& skillId) const {
    auto it = skillMap.find(skillId);
    return it == skillMap.end() ? nullptr : it->second;
}

// With appendToLearned false the skill is marked learned but not listed, so getJsonData does not
// write it among the learned skills.
void SkillBookInfo::learnOneSkillInfo(SkillInfo* skill, bool appendToLearned) {
    if (!skill) return;
    // A skill is listed once, however often it is learned again.
    if (appendToLearned &&
        std::find(learnedSkills.begin(), learnedSkills.end(), skill) == learnedSkills.end())
        learnedSkills.push_back(skill);
    skill->learningStatus = LearningStatusLearned;
}

// Learns one random attack skill among those whose checkIfNeedLearn agrees, and returns null when
// there is none. The random number is reduced by the number of candidates: 7 with 3 candidates
// picks index 1.
SkillInfo* SkillBookInfo::addOneUnlearnedSkillIfPossible() {
    std::vector<SkillInfo*> candidates;
    for (SkillInfo* skill : attackSkills)
        if (skill->checkIfNeedLearn()) candidates.push_back(skill);
    if (candidates.empty()) return nullptr;
    SkillInfo* pick = candidates.size() == 1 ? candidates[0] : candidates[eng::random() % candidates.size()];
    learnOneSkillInfo(pick, true);
    return pick;
}

SkillInfo* SkillBookInfo::getOneBasicSkillInfoWithGridPos(eng::Vec2 cell, int opReqType) const {
    for (SkillInfo* skill : basicSkills) {
        if (std::fabs(skill->opGridCell.x - cell.x) > 0.001f ||
            std::fabs(skill->opGridCell.y - cell.y) > 0.001f)
            continue;
        // A skill of type 2 answers requests for 0 and 1 as well, while a request for 2 is met by
        // type 2 alone.
        if (skill->opReqType == opReqType || (skill->opReqType == 2 && (opReqType == 0 || opReqType == 1)))
            return skill;
    }
    return nullptr;
}

std::string SkillBookInfo::getOneBasicSkillIdWithGridPos(eng::Vec2 cell, int opReqType) const {
    const SkillInfo* skill = getOneBasicSkillInfoWithGridPos(cell, opReqType);
    return skill ? skill->skillId : std::string();
}

// Entry 0 of both cost lists belongs to learning the book; upgrade costs are looked up by level.
// The fraction is dropped, so 99.9 costs 99.
float SkillBookInfo::getTotalLearningCoinCost() const {
    return std::trunc(costAt(upgradeCoinCostArray, 0));
}
float SkillBookInfo::getTotalLearningTime() const {
    return costAt(upgradeTimeCostArray, 0) * 60;
}
// The index is the level being left: going from level 1 to 2 costs entry 1.
int SkillBookInfo::getUpgradeCost(int level) const {
    return GM::toIntSaturated<int>(costAt(upgradeCoinCostArray, level == -1 ? curLevel : level));
}
// The list holds minutes, so an entry of 1.5 gives 90 seconds.
float SkillBookInfo::getUpgradingTimeCost(int level) const {
    return costAt(upgradeTimeCostArray, level == -1 ? curLevel : level) * 60;
}

// Without a current player the payment and the save are skipped, but the timer still starts. The
// save comes last so that it follows the new status and end time.
void SkillBookInfo::startLearning() {
    if (PlayerInfo* p = player()) p->spendCoin(GM::toIntSaturated<int>(getTotalLearningCoinCost()));
    endTime = GM::addSaturated(now(), GM::toIntSaturated<std::int64_t>(getTotalLearningTime()));
    learningStatus = LearningStatusLearning;
    refreshPlayerBooks();
    savePlayer();
}

// Ends learning at once without looking at endTime. The old end time can stay, since it is read
// against the clock only while the status is learning.
void SkillBookInfo::finishLearning() {
    learningStatus = LearningStatusLearned;
    refreshPlayerBooks();
    savePlayer();
}

// Cost and duration both come from the level being left, as curLevel rises only when the upgrade
// ends. At level 3 with a time entry of 10, the end is 600 seconds from now.
void SkillBookInfo::startUpgrading() {
    if (PlayerInfo* p = player()) p->spendCoin(getUpgradeCost(curLevel));
    upgradingEndTime =
        GM::addSaturated(now(), GM::toIntSaturated<std::int64_t>(getUpgradingTimeCost(curLevel)));
    upgradingStatus = 1;
    refreshPlayerBooks();
    savePlayer();
}

// Raises the level whether or not the timer has run out. Clearing upgradingStatus keeps
// updateSkillBookUpgradingStatus from adding a second level for the same upgrade.
void SkillBookInfo::finishUpgrading() {
    upgradingStatus = 0;
    curLevel = std::min(curLevel + 1, kMaxSavedLevel);
    refreshPlayerBooks();
    savePlayer();
}

void SkillBookInfo::upgradeLevel() {
    // Paid before the level rises, because the price is looked up by the current level.
    if (PlayerInfo* p = player()) p->spendCoin(getUpgradeCost(curLevel));
    curLevel = std::min(curLevel + 1, kMaxSavedLevel);
    savePlayer();
}

// Meant to be called repeatedly: once the status has changed, the first test fails and further
// calls do nothing. The player is refreshed but not saved here.
void SkillBookInfo::updateSkillBookLearningStatus() {
    if (learningStatus == LearningStatusLearning && endTime < now()) {
        learningStatus = LearningStatusLearned;
        refreshPlayerBooks();
    }
}

// Works like the learning check; resetting the status ensures that one timer gives one level.
void SkillBookInfo::updateSkillBookUpgradingStatus() {
    if (upgradingStatus == 1 && upgradingEndTime < now()) {
        upgradingStatus = 0;
        curLevel = std::min(curLevel + 1, kMaxSavedLevel);
        refreshPlayerBooks();
    }
}

float SkillBookInfo::getCurAtk() const {
    return getDamageFactor(curLevel);
}
// Grows by a quarter per level from 1 at level 1: level 5 gives 2 and level 9 gives 3.
float SkillBookInfo::getDamageFactor(int level) {
    return static_cast<float>(1 + 0.25 * (level - 1));
}
// The next level's factor less the current one: at level 4 this is 2 - 1.75 = 0.25.
float SkillBookInfo::getDeltaAtkForNextLevel() const {
    return static_cast<float>(1 + 0.25 * curLevel) - static_cast<float>(1 + 0.25 * (curLevel - 1));
}
float SkillBookInfo::getCurDef() const {
    return static_cast<float>(getGuardFactor(curLevel));
}
// Level 1 gives 50 and level 9 gives 210.
int SkillBookInfo::getGuardFactor(int level) const {
    return 20 * level + 30;
}
// Equals the step per level in getGuardFactor, so the two must be changed together.
float SkillBookInfo::getDeltaDefForNextLevel() const {
    return 20;
}
int SkillBookInfo::getSpeedFactor(int level) const {
    return 5 * level + 20;
}
// At or above, not equal: a save may hold a level up to kMaxSavedLevel, well past maxLevel.
bool SkillBookInfo::checkIsMAXLevel() const {
    return curLevel >= maxLevel;
}

// Appends until the ring is full, then replaces the record at the current position and deletes the
// old one, so pointers to ring records must not be kept. Starting empty with a capacity of 100,
// the 100th record returns the position to 0 and the 101st replaces the first. A null record
// changes nothing.
void SkillBookInfo::addOneSkillUsageInfo(SkillUsageInfo* usage) {
    if (!usage) return;
    if (static_cast<int>(usageRing.size()) < usageCapacity) {
        usageRing.push_back(usage);
    } else {
        delete usageRing[static_cast<std::size_t>(curSkillUsageInfoIndex)];
        usageRing[static_cast<std::size_t>(curSkillUsageInfoIndex)] = usage;
    }
    curSkillUsageInfoIndex += 1;
    if (curSkillUsageInfoIndex >= usageCapacity) curSkillUsageInfoIndex = 0;
}

// Writes jsonData as it stands; fields changed since the last getJsonData call are not in it.
void SkillBookInfo::save() {
    GameManager::sharedManager()->saveJsonDataToFile("SkillBookInfo.json", jsonData);
}

// Fills jsonData alone; the fields are not read back from it here.
void SkillBookInfo::load() {
    GameManager::sharedManager()->loadJsonDataFromFile("SkillBookInfo.json", &jsonData);
}

// Does nothing without a current player, so a book can change status before there is one.
void SkillBookInfo::refreshPlayerBooks() {
    if (PlayerInfo* p = player()) p->updateBooksInfo();
}

void SkillBookInfo::savePlayer() {
    if (PlayerInfo* p = player()) p->saveJsonData();
}
