// How the PvP screens read the game server's ranking and message entries: numbers given as
// JSON numbers or as text, the coins at stake, the shown level, avatar and name, and the
// day a message belongs to.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace pvp {

// A decimal integer given as a JSON number or as text; 0 when it does not read as one.
std::int64_t readInteger(const Json::Value& entry, const char* key);
// Robots are the server's stand-in opponents.
bool isRobot(const std::string& playerId);
// The coins a ranking entry stakes: its coins less what it has lost, a robot's less a
// random fifth at most; never below 0.
std::int64_t rankingStake(const Json::Value& entry);
// The coins a message's sender stakes: "owncoin" less "lostcoin", never below 0.
std::int64_t messageStake(const Json::Value& entry);
// The level the entry's experience gives, by the player's own rule.
int levelOf(const Json::Value& entry);
// The avatar picture address, "" when the entry has none.
std::string avatarAddress(const Json::Value& entry);
// The shown name, "" when the entry has none.
std::string displayName(const Json::Value& entry);
// The name cut to 12 bytes and ".." when it is longer.
std::string shortName(const std::string& name);
// Calendar days from the day of `then` to the day of `now`, in local time.
int daysBetween(std::int64_t then, std::int64_t now);

}  // namespace pvp
