// The game clock, the experience formula and the consecutive-day login counter.
#include <algorithm>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"

namespace GM {

// Time is the stored launch time plus the running duration SRE reports. The login counter falls
// back on this clock for a time of 1 or less and keeps its streak in the settings store between
// runs.
std::int64_t GameManager::getCurrentTime() {
    return m_dLaunchTime + SRE::getAppRunDuration();
}

std::int64_t GameManager::getAppRunDuration() {
    return SRE::getAppRunDuration();
}

void GameManager::resetCurrentTime(std::int64_t) {
    SRE::resetAppRunTime();
}

void GameManager::setLaunchTime(std::int64_t) {}

// Levels 1 and 2 both give 100; level 3 gives (150 - 100) * 2 + 100 = 200.
float GameManager::getLevelUpExpNeededForRoleLevel(int level) {
    const std::int64_t l = level;  // wide enough that no level from data can overflow
    return static_cast<float>((50 * l - 100) * (l - 1) + 100);
}

int GameManager::continuousLoginDays(std::int64_t time) {
    if (time <= 1) time = getCurrentTime();
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int day = local.tm_yday;

    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const int lastDayPlusOne = settings->getIntegerForKey("__LaunchDay__", 0);
    int count = 1;
    // Day 41 stores 42, which equals tm_yday one day later. An absent entry reads as 0 and must
    // not match January 1, whose tm_yday is also 0.
    if (lastDayPlusOne >= 1 && day == lastDayPlusOne) {
        // A stored count of 6 or more gives 7, the highest value.
        count = std::min(settings->getIntegerForKey("__LaunchDayCount__", 0), 6) + 1;
    }
    settings->setIntegerForKey("__LaunchDayCount__", count);
    settings->setIntegerForKey("__LaunchDay__", day + 1);
    if (!settings->flush()) eng::log("the settings store could not be written");
    return count;
}

}  // namespace GM
