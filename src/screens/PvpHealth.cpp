/*
 * Turns the player's PvP health and a number of seconds into the figures and texts shown on
 * screen.
 */
#include "screens/PvpHealth.h"

#include "data/PlayerInfo.h"
#include "engine/base/Log.h"

namespace pvp {

float healthPercent(const PlayerInfo& player) {
    // Keeps a zero or negative maximum out of the division.
    if (!(player.pkMaxHp > 0)) return 100.0f;
    return player.pkHp / player.pkMaxHp * 100.0f;
}

std::string percentText(float percent) {
    return eng::formatString("%.0f%s", static_cast<double>(percent), "%");
}

std::string minutesText(std::int64_t seconds) {
    return eng::formatString("%02ld:%02ld", static_cast<long>(seconds / 60), static_cast<long>(seconds % 60));
}

}  // namespace pvp
