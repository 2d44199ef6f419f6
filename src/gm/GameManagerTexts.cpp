// Text helpers shared by the screens and fighters, and the forwarders to the facades.
#include <ctime>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/OC.h"

namespace GM {

namespace {

// Fills the first "%d" of a localised format with the number. The format comes from a
// language table, so it is never handed to printf.
std::string fillNumber(const std::string& format, long long number) {
    // Only the first placeholder is filled, and a translation without one comes back unchanged.
    // The + 2 below skips the two characters of "%d".
    const std::size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 2);
}

// localtime_r writes into the caller's own tm, so two results can be held side by side, as the
// month count in localStringForTime needs.
std::tm localCalendar(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace

// Hours do not wrap at a day: 90061 seconds gives "25:01:01", or "25:01" without seconds, the
// remainder being dropped rather than rounded.
std::string GameManager::getTimeString(std::int64_t seconds, bool withSeconds) {
    const long long hours = seconds / 3600;
    const long long minutes = (seconds % 3600) / 60;
    if (!withSeconds) return eng::formatString("%02lld:%02lld", hours, minutes);
    return eng::formatString("%02lld:%02lld:%02lld", hours, minutes, static_cast<long long>(seconds % 60));
}

std::string GameManager::localStringForTime(std::int64_t timestamp) {
    const std::int64_t now = getCurrentTime();
    const std::int64_t age = now - timestamp;
    // A timestamp ahead of the clock has a negative age and so also reads as just now, as does an
    // unset 0.
    if (timestamp < 61 || age < 60) return Local::localString("刚刚");
    if (age <= 3599) return fillNumber(Local::localString("%d分钟前"), age / 60);
    if (age <= 86399) return fillNumber(Local::localString("%d小时前"), age / 3600);
    // From 31 days (2678400 seconds) on, the age is told in months; below that, whole days are
    // counted, so 30 is the largest day count.
    if (age > 2678399) {
        const std::tm then = localCalendar(timestamp);
        const std::tm today = localCalendar(now);
        // Counts calendar months and ignores the day of the month: from November to the next
        // February is 12 * 1 + (1 - 10) = 3.
        const int months = 12 * (today.tm_year - then.tm_year) + (today.tm_mon - then.tm_mon);
        return fillNumber(Local::localString("%d月前"), months);
    }
    return fillNumber(Local::localString("%d天前"), age / 86400);
}

std::string GameManager::getStringForBookName(const std::string& name) {
    // The length is in bytes, so names of up to two three-byte characters get the wider gap. A
    // 12-byte name takes separators at 9, 6 and 3; an empty or one-character name takes none.
    const std::size_t length = name.size();
    const std::string separator = length <= 8 ? "\n\n" : "\n";
    std::string result = name;
    // Each character is three bytes: working from the end keeps earlier positions valid.
    for (std::size_t i = 1; i + 1 <= length / 3; ++i)
        result.insert(length - 3 * i, separator);
    return result;
}

std::string GameManager::getStringForBookLevel(int level) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // Held to 1-9 so the index below stays inside the nine numerals: level 0 reads as 1 and level
    // 12 as 9.
    const int clamped = level < 1 ? 1 : (level > 9 ? 9 : level);
    return Local::localString(std::string("第") + kNumerals[clamped - 1] + "级");
}

// Any value other than the two tested reads as automatic, unknown modes included.
std::string GameManager::getStringForBattleControlMode(int mode) {
    if (mode == HandleModeManual) return "手动模式";
    if (mode == HandleModeSemiAuto) return "半自动模式";
    return "自动模式";
}

std::string GameManager::getRandomBookId() {
    // The ids alternate rather than being drawn at random: a new manager gives book_0004 first,
    // then book_0005, then book_0004 again.
    const bool second = m_nextBookIdIsSecond;
    m_nextBookIdIsSecond = !m_nextBookIdIsSecond;
    return second ? "book_0005" : "book_0004";
}

void GameManager::testMsg(bool, const std::string&) {}

int GameManager::getDirectoryContentSize(const std::string& folder) {
    return OC::contentsSizeAtPath(folder);
}

std::string GameManager::getStorageLength() {
    return OC::getDocumentStorageSize();
}

void GameManager::clearLocalRecord() {
    OC::clearVideos();
}

void GameManager::resetNewGame() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setFloatForKey("_mapLevellayout_", 0.0f);
    // A failed flush is only logged; the clearing below goes ahead regardless.
    if (!settings->flush()) eng::log("the settings store could not be written");
    OC::clearAllData();
}

void GameManager::reportAppError() {
    OC::reportAction();
}

void GameManager::feedbackAdvice() {
    OC::feedbackAction();
}

void GameManager::contactUS() {
    OC::contactAction();
}

}  // namespace GM
