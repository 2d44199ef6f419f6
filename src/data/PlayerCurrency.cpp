// Coins, gold, experience and the player level derived from it.
#include <algorithm>
#include <limits>

#include "data/PlayerInfo.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

constexpr const char* kMainUiNotification = "_needUpdateMainUI_";

// Callers add in 64 bits and narrow here, so a full balance of 2147483647 plus 1 stays there
// instead of overflowing.
std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void postMainUi() {
    eng::NotificationCenter::getInstance()->postNotification(kMainUiNotification);
}

// The cost of the step from level - 1 to this level, which is why the sums below start at 2.
std::int64_t needForLevel(int level) {
    return static_cast<std::int64_t>(GameManager::sharedManager()->getLevelUpExpNeededForRoleLevel(level));
}

}  // namespace

void PlayerInfo::addCoin(int n) {
    coin = clampToInt32(static_cast<std::int64_t>(coin) + n);
    addToRecordCount("RD09", n);
    postMainUi();
}

void PlayerInfo::spendCoin(int n) {
    // Overspending isn't refused: spending 50 out of 30 leaves 0, and the record count is still
    // given the full 50.
    coin = clampToInt32(std::max<std::int64_t>(static_cast<std::int64_t>(coin) - n, 0));
    addToRecordCount("RD11", n);
    postMainUi();
}

void PlayerInfo::addGold(int n) {
    gold = clampToInt32(static_cast<std::int64_t>(gold) + n);
    addToRecordCount("RD10", n);
    postMainUi();
}

void PlayerInfo::spendGold(int n) {
    gold = clampToInt32(std::max<std::int64_t>(static_cast<std::int64_t>(gold) - n, 0));
    addToRecordCount("RD12", n);
    postMainUi();
}

void PlayerInfo::lostCoin(int n) {
    // A loss never takes the balance below 1000: losing 500 out of 1200 leaves 1000, and a balance
    // already at or under that is untouched.
    if (n < 1 || coin <= 1000) return;
    coin = clampToInt32(std::max<std::int64_t>(static_cast<std::int64_t>(coin) - n, 1000));
    postMainUi();
    saveJsonData();
}

void PlayerInfo::addTaskRewardCoins() {
    addCoin(1000);
    saveJsonData();
}

int PlayerInfo::levelForExp(std::int64_t exp) {
    // The needs are whole numbers, so integer sums give what the single-precision walk
    // gives below 2^24 and stay exact above it. Every need met: the top level.
    std::int64_t remaining = std::max<std::int64_t>(exp, 0);
    for (int level = 2; level <= kMaxLevel; ++level) {
        remaining -= needForLevel(level);
        // Meeting a need exactly reaches the level. With needs of 100 and 150 for levels 2 and 3,
        // 249 experience is level 2 and 250 is level 3.
        if (remaining < 0) return level - 1;
    }
    return kMaxLevel;
}

// The experience at which a level begins: 0 for level 1 or lower, and the top level's total for
// anything above it.
std::int64_t PlayerInfo::totalExpForLevel(int level) {
    std::int64_t total = 0;
    for (int n = 2; n <= std::min(level, kMaxLevel); ++n)
        total += needForLevel(n);
    return total;
}

int PlayerInfo::getLevel() const {
    return levelForExp(curExp);
}

int PlayerInfo::getExpForDisplay() const {
    const int level = getLevel();
    if (level == 1) return clampToInt32(curExp);
    // Shows progress inside the level: with those needs, 249 experience displays as 149 out of
    // 150.
    return clampToInt32(curExp - totalExpForLevel(level));
}

int PlayerInfo::getLevelUpExpForDisplay() const {
    return static_cast<int>(needForLevel(getLevel() + 1));
}

void PlayerInfo::addExp(int n) {
    // A negative n can lower the level, but experience stops at 0.
    setExp(std::clamp<std::int64_t>(curExp + n, 0, kMaxSavedExp));
}

void PlayerInfo::setLevel(int level) {
    // Lands on the start of the level, so progress inside the current one is dropped.
    setExp(totalExpForLevel(level));
}

SkinInfo PlayerInfo::getRandomSkinInfo() {
    static constexpr int kParts[] = {8, 9, 11, 13};
    // Separate statements fix the order of the draws, which function arguments would not; parts
    // may repeat, giving 64 combinations.
    const int body = kParts[eng::random() % 4];
    const int leg = kParts[eng::random() % 4];
    const int arm = kParts[eng::random() % 4];
    return SkinInfo(body, leg, arm);
}
