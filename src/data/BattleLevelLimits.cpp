/*
 * Holds the counts and levels read from a battle level's record to fixed bounds and logs each
 * value it changes, so a bad record can be found by its level id. The same bound on soldiers per
 * level also stops the running queue from growing.
 */
#include "data/BattleLevelLimits.h"

#include "data/BattleLevelInfo.h"
#include "engine/base/Log.h"

namespace levellimits {

// Limits from above only: 12 with a bound of 8 becomes 8, while zero and negative counts pass
// unchanged, so callers must handle those themselves.
std::int32_t atMost(std::int32_t count, std::int32_t bound, const std::string& record, const char* field) {
    if (count <= bound) return count;
    eng::log("%s: \"%s\" %d is above the bound of %d; %d used", record.c_str(), field, count, bound, bound);
    return bound;
}

// Unlike atMost, this holds both ends: a level below the range becomes the lowest one, a level
// above it the highest.
std::int32_t roleLevel(std::int32_t level, const std::string& record, const char* field) {
    if (level >= kMinRoleLevel && level <= kMaxRoleLevel) return level;
    const std::int32_t held = level < kMinRoleLevel ? kMinRoleLevel : kMaxRoleLevel;
    eng::log("%s: \"%s\" %d is outside the levels %d to %d; %d used", record.c_str(), field, level, kMinRoleLevel,
             kMaxRoleLevel, held);
    return held;
}

std::string recordName(const std::string& levelId) {
    return "battle level \"" + levelId + "\"";
}

}  // namespace levellimits

// Expects the id and all these fields to be read already, since it changes them in place and names
// the level in the log.
void BattleLevelInfo::holdCountsToTheirBounds() {
    using namespace levellimits;
    const std::string record = recordName(id);
    totalFriendSoldierNum = atMost(totalFriendSoldierNum, kMaxFellows, record, "totalFriendSoldierNum");
    maxEnemyNum = atMost(maxEnemyNum, kMaxEnemiesOnField, record, "maxEnemyNum");
    maxEnemyNumVariance = atMost(maxEnemyNumVariance, kMaxEnemiesOnField, record, "maxEnemyNumVariance");
    mainRoleThrowingWeaponNum = atMost(mainRoleThrowingWeaponNum, kMaxThrows, record, "mainRoleThrowingWeaponNum");
    totalSoldierNum = atMost(totalSoldierNum, kMaxSoldiersPerLevel, record, "totalSoldierNum");
    totalSoldierWithThrowingWeaponNum =
        atMost(totalSoldierWithThrowingWeaponNum, kMaxSoldiersPerLevel, record, "totalSoldierWithThrowingWeaponNum");
    spawnMultiSoldierTimes = atMost(spawnMultiSoldierTimes, kMaxMultiSpawns, record, "spawnMultiSoldierTimes");
    enemyRoleNum = atMost(enemyRoleNum, kMaxDuelRoles, record, "enemyRoleNum");
    selfRoleNum = atMost(selfRoleNum, kMaxDuelRoles, record, "selfRoleNum");
    expectedMainRoleLevel = roleLevel(expectedMainRoleLevel, record, "expectedMainRoleLevel");
    enemyRoleLevel = roleLevel(enemyRoleLevel, record, "enemyRoleLevel");
    bossLevel = roleLevel(bossLevel, record, "bossLevel");
    soldierLevel = roleLevel(soldierLevel, record, "soldierLevel");
}

// Full means the queue has reached the bound, not passed it, so ask before adding a role.
bool BattleLevelInfo::soldierQueueFull() {
    if (rolesToAdd.size() < static_cast<std::size_t>(levellimits::kMaxSoldiersPerLevel)) return false;
    noteSoldierQueueStopped();
    return true;
}

// The flag belongs to the level object, so repeated calls log one line per object.
void BattleLevelInfo::noteSoldierQueueStopped() {
    if (soldierQueueStopSaid) return;
    soldierQueueStopSaid = true;
    eng::log("%s: its soldiers stop at the bound of %d", levellimits::recordName(id).c_str(),
             levellimits::kMaxSoldiersPerLevel);
}
