// The skill shortcuts of the game manager: each forwards to the skill dictionary or reads
// one key of the skill's record there.
#include "gm/GameManager.h"
#include "gm/OC.h"

namespace GM {

// Answers questions about a skill from its id, so callers need not know the configuration's key
// names. Two accessors work on the manager's own skill document, one handing out the document
// itself and the other a copy of one record. The rest ask OC or return a fixed answer, and the
// range tests combine several OC values. Nothing is cached here, so each call looks its value up
// again.
Json::Value* GameManager::getAllSkillConfig() {
    // Points at the member itself: it is never null, the caller must not delete it, and edits
    // through it change the configuration.
    return &m_skillConfigDoc;
}

Json::Value GameManager::getOneSkillInfo(const std::string& id) {
    if (!m_skillConfigDoc.isObject()) return Json::Value();
    // Unlike operator[], find adds no null member for an unknown id, so a lookup leaves the
    // document as it was.
    const Json::Value* record = m_skillConfigDoc.find(id.data(), id.data() + id.size());
    return record ? *record : Json::Value();
}

bool GameManager::hasExclusiveHurt(const std::string& id) {
    return OC::hasExclusiveHurt(id);
}
std::string GameManager::getExclusiveHurt(const std::string& id) {
    return OC::exclusiveHurt(id);
}
bool GameManager::hasExclusiveFanji(const std::string& id) {
    return OC::hasFanjiSkill(id);
}
std::string GameManager::getExclusiveFanji(const std::string& id) {
    return OC::getFanjiSkill(id);
}
std::vector<std::string> GameManager::getExclusiveFanjiHurt(const std::string& id) {
    return OC::getFanjiHurtQueue(id);
}
std::string GameManager::getDefense(const std::string& id) {
    return OC::getDefence(id);
}
// The result is the plain number under the key, not checked against RolePoseState.
int GameManager::stateAtEnd(const std::string& id) {
    return OC::intValueForKey(id, "poseWhenSkillEnd");
}
bool GameManager::isNeedShowHandle(const std::string&) {
    return false;
}
bool GameManager::isDownDefense(const std::string& id) {
    return id == "tiaoti";
}
bool GameManager::isUpDefense(const std::string&) {
    return false;
}
float GameManager::getMaxAttackRange(const std::string& id) {
    return OC::getSkillRange(id);
}
float GameManager::getMaxAttackRangeY(const std::string& id) {
    return OC::floatValueForKey(id, "rangeY");
}
int GameManager::getSkillType(const std::string& id) {
    return OC::intValueForKey(id, "type");
}
// The key's spelling is part of the data format; it has to match the configuration letter for
// letter.
int GameManager::getCastCounterSKillOperationType(const std::string& id) {
    return OC::intValueForKey(id, "conterskillCastOperation");
}

// True when the skill reaches less far than its smallest detect range: a range of 80 with a
// minimum of 120 needs a run-up.
bool GameManager::isRunUPSkill(const std::string& id) {
    return OC::getSkillRange(id) < static_cast<float>(OC::getMinDetectRange(id));
}

// Both bounds are exclusive: with detect ranges 120 and 300, a distance of 121 passes while 120
// and 300 fail.
bool GameManager::isCanRunup(const std::string& id, float distance) {
    return static_cast<float>(OC::getMinDetectRange(id)) < distance &&
           distance < static_cast<float>(OC::getMaxDetectRange(id));
}

bool GameManager::isMutexSkill(const std::string& id) {
    return OC::boolValueForKey(id, "isMutexSkill");
}
float GameManager::getAttackDuration(const std::string& id) {
    return OC::floatValueForKey(id, "castTime");
}
float GameManager::getAttackStartTime(const std::string& id) {
    return OC::floatValueForKey(id, "atkStartTime");
}
// The reach left once the body's own movement is taken off: a range of 200 with a bodyMoveDist of
// 50 gives 150.
float GameManager::getShotRange(const std::string& id) {
    return OC::getSkillRange(id) - OC::floatValueForKey(id, "bodyMoveDist");
}
float GameManager::getMoveRange(const std::string& id) {
    return OC::floatValueForKey(id, "bodyMoveDist");
}
float GameManager::getMoveRangeY(const std::string& id) {
    return OC::floatValueForKey(id, "bodyMoveDistY");
}
std::string GameManager::getDesForResult(const std::string& id) {
    return OC::stringValueForKey(id, "des");
}
// The configuration flags a skill that can strike a fighter in the air with this key.
bool GameManager::canHitFlyEnemy(const std::string& id) {
    return OC::boolValueForKey(id, "canHitFlyEnemy");
}
std::vector<std::string> GameManager::getAllComboVectors() {
    return OC::getAllComboSkills();
}

}  // namespace GM
