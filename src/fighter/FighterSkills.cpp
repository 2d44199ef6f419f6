// The skill sets of a fighter: working copies of its books' skills filed by type and
// subtype, the skills the level-up table unlocks, the orderings its choices rely on, and
// the record fill that scales a skill to the fighter's size.
#include <algorithm>

#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
// The attack skills' time level advances by one for every twenty skills in cast-time order.
constexpr std::size_t kSkillsPerTimeLevel = 20;
}  // namespace

// Orders ids by the range the game manager reports, shortest first, and not by the fighter's own
// scaled records. initCommonSkillsAndSort puts attackSkillIds in this order.
bool skillRangeComp(const std::string& a, const std::string& b) {
    GameManager* manager = GameManager::sharedManager();
    return manager->getMaxAttackRange(a) < manager->getMaxAttackRange(b);
}

bool skillSelectScoreComp(SkillInfo* a, SkillInfo* b) {
    return a->selectScore < b->selectScore;
}

bool skillSelectScoreCompReverseOrder(SkillInfo* a, SkillInfo* b) {
    return a->selectScore > b->selectScore;
}

bool skillModifyOrderComp(SkillInfo* a, SkillInfo* b) {
    return a->castTime < b->castTime;
}

bool skillPracticeOrderComp(SkillInfo* a, SkillInfo* b) {
    return a->castTime > b->castTime;
}

// Files a record in the lists that its type and flags call for, with the id as the key that keeps
// duplicates out. False means that the record was null or its id already known; the caller then
// still owns the record and has to delete it.
bool VavareraraRodida::addOneSkillInfoIfNeeded(SkillInfo* record) {
    if (!record || skillMap.count(record->skillId)) return false;
    const std::string& id = record->skillId;
    skillMap[id] = record;
    skillRecords.push_back(record);
    for (const auto& subType : record->subTypes)
        subTypeSkillMap[subType.first].push_back(record);
    allSkillIds.push_back(id);
    const bool special = record->isSpecialSkill;
    if (record->type == SkillTypeAttack && !special) attackSkillIds.push_back(id);
    if (record->type == SkillTypeDefensiveMove && !record->hitParts.empty() && !special &&
        record->satisfySkillBookCategoryRequirement(theSkillBookInfo ? theSkillBookInfo->categoryId
                                                                     : std::string()))
        defensiveSkillIds.push_back(id);
    // The key is the skill that gives way and the value the one that takes its place; a later
    // record that replaces the same skill overwrites the entry.
    if (!record->replacedSkillId.empty()) skillReplaceMap[record->replacedSkillId] = id;
    if (record->canBePracticed && record->type == SkillTypeAttack) practiceSkills.push_back(record);
    if (record->type == SkillTypeHitReaction && !record->hitParts.empty() && !special)
        hitReactionSkillArray.push_back(record);
    if (record->type == SkillTypeGetReady) getReadySkillArray.push_back(record);
    return true;
}

// Returns the filed record, or makes, fills and files a new one. The fighter's lists keep pointing
// at the result, so callers must not delete it.
SkillInfo* VavareraraRodida::addOneSkillInfoWithSkillIdIfNeeded(const std::string& skillId) {
    if (SkillInfo* known = getOneSkillInfoWithSkillId(skillId)) return known;
    auto* record = new SkillInfo();
    setSkillInfoWithSkillName(record, skillId);
    // A record whose fill left another id (a manual choice copied in) may already be filed.
    if (!addOneSkillInfoIfNeeded(record)) {
        SkillInfo* filed = getOneSkillInfoWithSkillId(record->skillId);
        delete record;
        return filed;
    }
    return record;
}

void VavareraraRodida::initSkillsWithSkillBookInfo(SkillBookInfo* book) {
    std::vector<std::string> path;
    addSkillsOfBookAndItsIncludes(book, path);
}

// Included books are filed before the book's own skills, and addOneSkillInfoIfNeeded refuses known
// ids, so for a shared id the included book's copy stays. path holds just the books on the way
// down and is popped on the way back: a book reached through two separate branches is not a loop.
void VavareraraRodida::addSkillsOfBookAndItsIncludes(SkillBookInfo* book, std::vector<std::string>& path) {
    if (!book) return;
    // Books that include each other would recurse without end: a book already on the
    // way down is not entered again.
    if (std::find(path.begin(), path.end(), book->constId) != path.end()) {
        eng::log("skill book %s includes itself through %s; the loop is cut", book->constId.c_str(),
                 path.back().c_str());
        return;
    }
    path.push_back(book->constId);
    PlayerInfo* p = GameManager::sharedManager()->m_pPlayerInfo;
    std::vector<std::string> included;
    GameManager::mySetStringArrayWithJsonData(included, book->jsonData, "includeBookIdArray");
    for (const std::string& includedId : included) {
        if (!p || includedId == book->constId) continue;
        SkillBookInfo* other = nullptr;
        // The main role gets included books from the player's record, and only learned ones; other
        // fighters take the configured book without a learning test.
        if (isMainRole) {
            other = p->getOneSkillBookWithConstId(includedId);
            if (other && other->learningStatus != LearningStatusLearned) other = nullptr;
        } else {
            other = p->getOneSkillBookConstInfoWithConstId(includedId);
        }
        if (other) addSkillsOfBookAndItsIncludes(other, path);
    }
    path.pop_back();
    for (SkillInfo* skill : book->allSkills) {
        if (!skill || skill->checkIfNeedLearn()) continue;
        auto* copy = new SkillInfo();
        copy->initWithSkillInfo(skill);
        if (!addOneSkillInfoIfNeeded(copy)) delete copy;
    }
    for (SkillInfo* pose : book->poseSkills) {
        if (pose) poseSkillIds.push_back(pose->skillId);
    }
    // Written after the skills are filed, so the style's own replacements win over those the
    // records brought in.
    if (theSkillBookInfo) {
        for (const auto& entry : theSkillBookInfo->skillReplaceMap)
            skillReplaceMap[entry.first] = entry.second;
    }
}

void VavareraraRodida::initCommonSkillsAndSort() {
    PlayerInfo* p = GameManager::sharedManager()->m_pPlayerInfo;
    if (p && theSkillBookInfo) {
        // Unlocked skills are learned in the book and filed before the sorts below, so that they
        // take their place in the range and time orders.
        for (const std::string& id : p->getTotalNeedUnlockSkillIdArray()) {
            SkillInfo* bookRecord = theSkillBookInfo->getOneSkillInfoWithId(id);
            if (!bookRecord) continue;
            theSkillBookInfo->learnOneSkillInfo(bookRecord, false);
            auto* copy = new SkillInfo();
            copy->initWithSkillInfo(bookRecord);
            if (!addOneSkillInfoIfNeeded(copy)) delete copy;
        }
    }
    std::sort(attackSkillIds.begin(), attackSkillIds.end(), skillRangeComp);
    // 110 over the single-precision 0.8, 137.49999795109036, taken in double precision.
    footOffsetY = static_cast<float>(static_cast<double>(scale) * (110.0 / static_cast<double>(0.8f)));
    if (delegate) curGroundInfo = delegate->getGroundInfo("floor1");
    std::sort(practiceSkills.begin(), practiceSkills.end(), skillPracticeOrderComp);
    modifySkillTimeLevelAndOpPos();
}

void VavareraraRodida::setSkillInfoWithSkillName(SkillInfo* record, const std::string& name) {
    if (!record || name.empty()) return;
    // A manual choice overrides name and is used once, since it is cleared here; the record then
    // carries the chosen skill's id, which may differ from name. Next in line is the book's
    // record, and the bare id comes last.
    if (manualChosenSkill) {
        record->initWithSkillInfo(manualChosenSkill);
        manualChosenSkill = nullptr;
    } else if (SkillInfo* bookRecord =
                   theSkillBookInfo ? theSkillBookInfo->getOneSkillInfoWithId(name) : nullptr) {
        record->initWithSkillInfo(bookRecord);
    } else {
        record->initWithSkillId(name);
    }
    record->startPosX = getPositionX();
    // The sizes are multiplied in place and rely on the fresh fill above: a range of 300 at
    // roleScale 1.2 becomes 360.
    record->range *= roleScale;
    record->rangeY *= roleScale;
    record->minRange *= roleScale;
    record->bodyMoveDist *= roleScale;
    record->bodyMoveDistY *= roleScale;
}

std::vector<SkillInfo*> VavareraraRodida::getSkillInfoArrayWithSubType(const std::string& subType) const {
    auto it = subTypeSkillMap.find(subType);
    return it == subTypeSkillMap.end() ? std::vector<SkillInfo*>() : it->second;
}

void VavareraraRodida::modifySkillTimeLevelAndOpPos() {
    // A separate list is sorted, so attackSkillIds keeps its range order.
    std::vector<SkillInfo*> attacks;
    for (const std::string& id : attackSkillIds) {
        if (SkillInfo* record = getOneSkillInfoWithSkillId(id)) attacks.push_back(record);
    }
    std::sort(attacks.begin(), attacks.end(), skillModifyOrderComp);
    // Positions 0 to 19 add 0 to the record's own opDeltaTimeLevel and 20 to 39 add 1; with 45
    // attacks the last five get 2. The sum is assigned to castFrame and not added to it, so a
    // second run gives the same result.
    for (std::size_t i = 0; i < attacks.size(); ++i)
        attacks[i]->castFrame =
            attacks[i]->opDeltaTimeLevel + static_cast<std::int32_t>(i / kSkillsPerTimeLevel);
}
