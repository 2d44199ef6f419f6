// How much one battle-level record (and the player's unlocks that feed a battle) may ask
// for. The configuration is read from the writable folder first, so its counts are
// outside data: each count that sizes work or memory has an upper bound here, far above
// anything a real level needs, and a record over it is logged by name and held to it.
#pragma once

#include <cstdint>
#include <string>

namespace levellimits {

// Soldiers one entry of "soldierConfigJson" queues ("number", or "amount" of the count).
inline constexpr std::int32_t kMaxSoldiersPerEntry = 100;
// Soldiers one battle queues, over every entry and wave.
inline constexpr std::int32_t kMaxSoldiersPerLevel = 200;
// Waves of a group entry (its "number").
inline constexpr std::int32_t kMaxWavesPerGroup = 50;
// Enemies on the field at once ("maxEnemyNum", and "maxEnemyNumVariance" on top).
inline constexpr std::int32_t kMaxEnemiesOnField = 50;
// Fellows at the hero's side ("totalFriendSoldierNum", the unlocked "maxFellowNum").
inline constexpr std::int32_t kMaxFellows = 30;
// Throwing weapons of the hero or of one soldier, and the soldiers that get one.
inline constexpr std::int32_t kMaxThrows = 99;
// Extra spawns past the field's limit ("spawnMultiSoldierTimes").
inline constexpr std::int32_t kMaxMultiSpawns = 50;
// Duel opponents ("enemyRoleNum") and duel fighters of the player ("selfRoleNum").
inline constexpr std::int32_t kMaxDuelRoles = 50;
// The levels a record gives its fighters: wide enough for any curve, narrow enough that
// the fighters' level arithmetic never leaves the integers.
inline constexpr std::int32_t kMinRoleLevel = -100000;
inline constexpr std::int32_t kMaxRoleLevel = 100000;

// The count held to `bound` at most; above it, one log line names the record, the field
// and the bound.
std::int32_t atMost(std::int32_t count, std::int32_t bound, const std::string& record, const char* field);
// How the log names a battle level's record.
std::string recordName(const std::string& levelId);
// The level held to [kMinRoleLevel, kMaxRoleLevel], logged the same way when outside.
std::int32_t roleLevel(std::int32_t level, const std::string& record, const char* field);

}  // namespace levellimits
