#include <cstdlib>
#include <ctime>
#include <string>

#include "data/OpInfoStruct.h"
#include "data/SkillInfo.h"
#include "engine/services/Clock.h"
#include "engine/services/UserDefault.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

// Midday UTC of a calendar date, so the local day is the same in every time zone the
// tests run in (they fix TZ to UTC anyway).
std::int64_t noonOf(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    return static_cast<std::int64_t>(timegm(&date));
}

class ClockAndTextsTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        GameTest::SetUp();
    }
    GM::GameManager* manager() { return GM::GameManager::sharedManager(); }
};

TEST_F(ClockAndTextsTest, GameClockIsLaunchTimePlusRunTimeAndFollowsTheWallClockAcrossLaunches) {
    const std::int64_t launch = wallClock();
    manager();
    advanceWallClock(2);
    EXPECT_EQ(manager()->getCurrentTime(), launch + 2);
    EXPECT_EQ(manager()->getAppRunDuration(), 2);

    advanceWallClock(1000);  // the app is closed for a while
    relaunch();
    EXPECT_EQ(manager()->getCurrentTime(), launch + 1002);
    EXPECT_EQ(manager()->getAppRunDuration(), 0);

    advanceWallClock(5);
    manager()->resetCurrentTime(123456);
    advanceWallClock(3);
    EXPECT_EQ(manager()->getCurrentTime(), launch + 1002 + 3);
}

// The launch time and the run clock's base come from one reading of the wall clock: were
// they read apart, a second ticking over between them would put the game clock behind.
TEST_F(ClockAndTextsTest, GameClockMatchesTheWallClockWhenTheSecondTicksDuringCreation) {
    GM::GameManager::destroyManager();
    std::int64_t ticking = wallClock();
    eng::setWallClock([&ticking] { return ticking++; });
    GM::GameManager* created = manager();
    const std::int64_t now = ticking + 10;
    eng::setWallClock([now] { return now; });
    EXPECT_EQ(created->getCurrentTime(), now);
}

TEST_F(ClockAndTextsTest, ExperienceNeededPerLevel) {
    const struct {
        int level;
        float need;
    } cases[] = {{1, 100}, {2, 100}, {3, 200}, {4, 400}, {5, 700}, {10, 3700}, {70, 234700}};
    for (const auto& c : cases)
        EXPECT_EQ(manager()->getLevelUpExpNeededForRoleLevel(c.level), c.need) << c.level;
}

TEST_F(ClockAndTextsTest, LoginDaysCountConsecutiveDaysUpToSeven) {
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 3, 1)), 1);
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 3, 2)), 2);
    for (int day = 3; day <= 9; ++day)
        manager()->continuousLoginDays(noonOf(2026, 3, day));
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 3, 10)), 7);
    // A second call on the same day starts again at 1.
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 3, 10)), 1);
    // A gap of a day starts again.
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 3, 12)), 1);
    // Across the end of a month the count goes on.
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 3, 31)), 1);
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 4, 1)), 2);
    // The turn of the year restarts it.
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2026, 12, 31)), 1);
    EXPECT_EQ(manager()->continuousLoginDays(noonOf(2027, 1, 1)), 1);
}

TEST_F(ClockAndTextsTest, LoginDaysWithoutATimeUseTheGameClockAndPersist) {
    setWallClock(noonOf(2026, 5, 4));
    EXPECT_EQ(manager()->continuousLoginDays(0), 1);
    advanceWallClock(86400);
    relaunch();
    EXPECT_EQ(manager()->continuousLoginDays(1), 2);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("__LaunchDayCount__"), 2);
}

TEST_F(ClockAndTextsTest, TimeStrings) {
    EXPECT_EQ(manager()->getTimeString(3725, true), "01:02:05");
    EXPECT_EQ(manager()->getTimeString(3725, false), "01:02");
    EXPECT_EQ(manager()->getTimeString(100 * 3600, false), "100:00");
    EXPECT_EQ(manager()->getTimeString(0, true), "00:00:00");
}

TEST_F(ClockAndTextsTest, AgeOfATimestamp) {
    setWallClock(noonOf(2026, 1, 20));
    const std::int64_t now = manager()->getCurrentTime();
    const struct {
        std::int64_t timestamp;
        const char* text;
    } cases[] = {
        {now - 30, "刚刚"},
        {0, "刚刚"},
        {60, "刚刚"},
        {now - 60, "1分钟前"},
        {now - 3599, "59分钟前"},
        {now - 7200, "2小时前"},
        {now - 86400 * 3, "3天前"},
        {now - 2678399, "30天前"},        // 31 days less a second
        {noonOf(2025, 12, 10), "1月前"},  // 41 days back across New Year
        {noonOf(2025, 11, 10), "2月前"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager()->localStringForTime(c.timestamp), c.text) << c.timestamp;
}

TEST_F(ClockAndTextsTest, BookNameStandsOneCharacterPerLine) {
    EXPECT_EQ(manager()->getStringForBookName("太极拳"), "太\n极\n拳");
    EXPECT_EQ(manager()->getStringForBookName("刀法"), "刀\n\n法");
    EXPECT_EQ(manager()->getStringForBookName("拳"), "拳");
    EXPECT_EQ(manager()->getStringForBookName(""), "");
}

TEST_F(ClockAndTextsTest, BookLevelClampsToOneToNine) {
    EXPECT_EQ(manager()->getStringForBookLevel(0), "第一级");
    EXPECT_EQ(manager()->getStringForBookLevel(3), "第三级");
    EXPECT_EQ(manager()->getStringForBookLevel(12), "第九级");
}

TEST_F(ClockAndTextsTest, SmallHelpers) {
    EXPECT_EQ(manager()->getStringForBattleControlMode(GM::HandleModeManual), "手动模式");
    EXPECT_EQ(manager()->getStringForBattleControlMode(GM::HandleModeSemiAuto), "半自动模式");
    EXPECT_EQ(manager()->getStringForBattleControlMode(0), "自动模式");
    EXPECT_EQ(manager()->getStringForBattleControlMode(7), "自动模式");
    EXPECT_EQ(manager()->getRandomBookId(), "book_0004");
    EXPECT_EQ(manager()->getRandomBookId(), "book_0005");
    EXPECT_EQ(manager()->getRandomBookId(), "book_0004");
    EXPECT_EQ(manager()->getStorageLength(), "1 M");
}

// The distance of a swipe from the skill's own cell and offset, 5 points per 100; a command
// without a direction scores 0 whatever its swipe.
TEST_F(ClockAndTextsTest, ManualCommandScoreMeasuresTheSwipeAgainstTheSkill) {
    SkillInfo skill;
    skill.opGridPos = eng::Vec2(100, 0);
    skill.opDeltaX = 30;
    skill.opDeltaY = 40;
    OpInfoStruct op;
    op.dx = 100;
    op.dy = 0;
    op.direction = 1;
    EXPECT_FLOAT_EQ(manager()->compareAndGetTheScoreForManualOpInfoAndSkillInfo(op, &skill), 2.5f);
    op.dx = 130;
    op.dy = 40;
    EXPECT_FLOAT_EQ(manager()->compareAndGetTheScoreForManualOpInfoAndSkillInfo(op, &skill), 0.0f);
    op.dx = -500;
    op.dy = 0;
    op.direction = 0;
    EXPECT_FLOAT_EQ(manager()->compareAndGetTheScoreForManualOpInfoAndSkillInfo(op, &skill), 0.0f);
}

}  // namespace
