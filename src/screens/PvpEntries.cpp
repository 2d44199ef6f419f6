/*
 * Turns the server's JSON entries into the values that the PvP map and message page show. Numbers
 * pass through one reader that takes JSON numbers and text alike, and both stake functions end in
 * the same saturating subtraction, so a stake is never negative. Day differences come from turning
 * two local calendar dates into day numbers. Nothing is kept between calls, though a robot's stake
 * draws on the random generator.
 */
#include "screens/PvpEntries.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"

namespace pvp {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Counting years from March puts the leap day last, so one formula covers the month lengths.
    // 1970-01-01 becomes year 1969, era 4, year 369 of the era and day 306, which add up to 719468
    // and give 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::int64_t localDay(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return daysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::string firstNonEmpty(const Json::Value& entry, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = jsonread::getString(entry, key);
        if (!text.empty()) return text;
    }
    return {};
}

// max(0, coins - deduction), saturating where the server's numbers would overflow.
std::int64_t stakeAfter(std::int64_t coins, std::int64_t deduction) {
    std::int64_t stake = 0;
    // The true result lies above the range only for a negative deduction and below it only for a
    // positive one.
    if (__builtin_sub_overflow(coins, deduction, &stake))
        stake = deduction < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return std::max<std::int64_t>(0, stake);
}

}  // namespace

std::int64_t readInteger(const Json::Value& entry, const char* key) {
    const Json::Value& value = jsonread::member(entry, key);
    if (!value.isString()) return jsonread::toInt64(value);
    const std::string text = value.asString();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Leading digits are enough: "12x" gives 12, while empty text, "x12" or a number beyond 64
    // bits gives 0.
    return error == std::errc() && end != text.data() ? number : 0;
}

bool isRobot(const std::string& playerId) {
    return playerId.find("cpu_") != std::string::npos;
}

std::int64_t rankingStake(const Json::Value& entry) {
    const std::int64_t coins = readInteger(entry, "coin");
    std::int64_t deduction = 0;
    if (isRobot(jsonread::getString(entry, "uuid"))) {
        const double u = static_cast<double>(eng::random()) / 4294967296.0;
        // With 1000 coins and u = 0.5 the deduction is 100 and the stake 900. Each call draws
        // afresh, so a caller has to keep the result to have one steady stake.
        deduction = static_cast<std::int64_t>(0.2 * u * static_cast<double>(coins));
    } else {
        deduction = readInteger(entry, "lostcoin");
    }
    return stakeAfter(coins, deduction);
}

std::int64_t messageStake(const Json::Value& entry) {
    const std::int64_t coins = readInteger(entry, "owncoin");
    return stakeAfter(coins, readInteger(entry, "lostcoin"));
}

int levelOf(const Json::Value& entry) {
    return PlayerInfo::levelForExp(readInteger(entry, "exp"));
}

std::string avatarAddress(const Json::Value& entry) {
    return firstNonEmpty(entry, {"fbavatar", "wxavatar"});
}

std::string displayName(const Json::Value& entry) {
    return firstNonEmpty(entry, {"fbname", "wxname", "name"});
}

std::string shortName(const std::string& name) {
    return name.size() > 12 ? name.substr(0, 12) + ".." : name;
}

int daysBetween(std::int64_t then, std::int64_t now) {
    // Dates are compared, not elapsed hours: from 23:59 to 00:01 the next day counts as 1.
    return static_cast<int>(localDay(now) - localDay(then));
}

}  // namespace pvp
