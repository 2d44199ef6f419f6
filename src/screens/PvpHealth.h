// How the PvP screens show the player's PvP health: its percentage, its text and the time
// until it is full again.
#pragma once

#include <cstdint>
#include <string>

class PlayerInfo;

namespace pvp {

// pkHp / pkMaxHp x 100 in single precision; full (100) while the maximum is unknown (0).
float healthPercent(const PlayerInfo& player);
// "45%": the percentage rounded to a whole number.
std::string percentText(float percent);
// "62:05": whole minutes and the seconds left over.
std::string minutesText(std::int64_t seconds);

}  // namespace pvp
