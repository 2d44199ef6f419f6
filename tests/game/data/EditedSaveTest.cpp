// An edited or damaged save and a configuration reload: numbers brought into range when read,
// statistics that are not an object, saves that fail or must wait for a damaged file to be
// set aside, and records that live on across a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/JsonRead.h"
#include "gm/AES.h"
#include "gm/GameTypes.h"
#include "gm/InactiveFacades.h"

using datatest::parse;

namespace {

namespace fs = std::filesystem;

// The lowest 64-bit number goes straight to levelForExp below, because a restore raises a negative
// curExp to 0 before any level is worked out from it.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// The top that coin, gold and the int-sized statistics are held to. It is also the largest single
// gain these tests hand to addExp.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
// What the log says when a restored record is given the starting style.
constexpr const char* kStartingStyleGiven = "the save holds no learned style";

// Runs each test on the sample configuration and adds three tools: restarting the game on a given
// save, blocking a file name so that a write or rename onto it fails, and counting log lines.
// Tests about the log compare a count taken before a restore with one taken after it, so lines
// logged earlier do not disturb the result.
class EditedSaveTest : public datatest::DataTest {
  protected:
    // The base set-up comes first because the configuration is written through its file helpers.
    // The sample tables must be loaded before startPlayer or makePlayer builds a record from them.
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
    }
    // The handler is a static of the server facade and outlives the test that sets it. One test
    // installs a lambda holding a reference to its own local variable, so the handler is cleared
    // here before another test could call it.
    void TearDown() override {
        GM::Server::pvpRankBeginHandler = nullptr;
        DataTest::TearDown();
    }
    // The name the save (or another data file) is set aside under at the test's clock.
    std::string setAsideName(const std::string& file) const {
        // The name carries the clock's current value, so it only matches the game's choice while
        // the clock stands still between the two. Moving the clock gives the next damaged file
        // another name.
        return writablePath() + file + ".unreadable-" + std::to_string(wallClock());
    }
    // A folder in the way of a file's name: renaming or writing a file onto it fails.
    void blockWith(const std::string& fullPath) {
        // A regular file already at this path would make create_directories throw, so callers
        // remove it first or choose an unused name.
        fs::create_directories(fullPath);
        // The file inside keeps the folder from being empty, so a plain remove cannot clear the
        // way either. Tests lift the block with remove_all.
        writeFileAt(fullPath + "/in-the-way", "x");
    }
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete when this returns.
    static void writeFileAt(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The game started again on the save, restored by the launch screen's steps or whole.
    PlayerInfo* restoreSave(const std::string& save, bool launchSteps) {
        // The order matters: the game is restarted first, then the configuration and the save are
        // put in place, and only then is a record built that reads them. A caller can use this
        // repeatedly within one test, once for each case.
        relaunch();
        useSampleConfig();
        writeWritableDataFile("playerInfo.json", parse(save));
        if (!launchSteps) return startPlayer();
        PlayerInfo* p = makePlayer();
        // The launch path builds the tables with makePlayer and then runs the ten steps 0 to 9 in
        // order, where startPlayer makes one call to loadPlayerCustomJsonData. Both paths must
        // leave the same record, which is why several tests run their cases through each.
        for (int step = 0; step <= 9; ++step)
            p->loadJsonDatasStep(step);
        // If the save had not been read, the record would be that of a new player and the later
        // expectations would check the wrong thing.
        EXPECT_FALSE(p->isNewUser);
        return p;
    }
    // Counts lines, not occurrences: a line holding the text twice counts once. The result is
    // signed, so differences between two counts can be compared with plain ints.
    std::ptrdiff_t linesWith(const std::string& text) const {
        return std::count_if(logLines().begin(), logLines().end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

// Puts the lowest and highest numbers into one save, then plays on with the result. Both halves
// matter: a value may be read into its range and still overflow in the sums made from it, such as
// the next level's experience or the enemies' bonus level.
TEST_F(EditedSaveTest, ExtremeNumbersAreHeldToTheirRangesAndTheGamePlaysOn) {
    // The book combines two edges. Its level is already the largest int, and its upgrade ended at
    // the lowest possible time, so the restore finds the upgrade finished and has a level to add.
    // Without a ceiling that sum would overflow.
    writeWritableDataFile("playerInfo.json", parse(R"({
        "curExp": -9223372036854775808, "pkFullHpTime": -9223372036854775808,
        "curGameRound": 2147483647, "curBattleLevelIndex": 2147483647, "battleLoseTime": 2147483647,
        "bonusUsableSkillBookNum": 2147483647,
        "skillBookInfoMap": {"whole_book_0001": {"constId": "whole_book_0001", "learningStatus": 2,
            "curLevel": 2147483647, "upgradingStatus": 1, "upgradingEndTime": -9223372036854775808,
            "endTime": 9223372036854775807}}})"));
    PlayerInfo* p = startPlayer();
    EXPECT_EQ(p->curExp, 0);
    EXPECT_EQ(p->pkFullHpTime, 0);
    // The lowest time is read as 0, which lies before the test's clock, so recovery counts as
    // complete and health is full.
    EXPECT_EQ(p->pkHp, p->pkMaxHp) << "a full-health time long past";
    EXPECT_EQ(p->curGameRound, PlayerInfo::kMaxGameRound);
    EXPECT_LE(p->battleLoseTime, 3);
    // The limit is one style plus the bonus, so a bonus left at 2147483647 would overflow in this
    // very sum. Held to kMaxBonusSkillBooks, it stays a small number.
    EXPECT_EQ(p->getMaxKungfuCount(), 1 + PlayerInfo::kMaxBonusSkillBooks);
    SkillBookInfo* book = p->getOneSkillBookWithConstId("whole_book_0001");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->curLevel, SkillBookInfo::kMaxSavedLevel) << "the finished upgrade stops at the top";
    EXPECT_EQ(book->endTime, PlayerInfo::kLatestSavedTime);
    EXPECT_TRUE(loggedLineContaining("curGameRound: 2147483647 is out of range"));

    // What follows from the values is worked out without overflowing.
    EXPECT_GT(p->getCurBattleEnemyBonusRoleLevel(), 0);
    // The saved level index was 2147483647, so loading the current level also shows that the index
    // leads to no reading past the sequence. It comes before battleLose so that the loss is
    // counted with a level loaded.
    p->loadCurBattleLevelInfo();
    p->battleLose();
    // Experience was read as 0, so this one gain of 2147483647 must carry the player to the
    // highest level without passing it.
    p->addExp(kIntMax);
    EXPECT_EQ(p->getLevel(), PlayerInfo::kMaxLevel);
    EXPECT_EQ(PlayerInfo::levelForExp(kInt64Min), 1);
    EXPECT_TRUE(p->saveJsonData());
}

// The mirror of the test above: numbers at the top where that one had the lowest, and negative
// ones where it had the largest. The negative round, losses and bonus become 0, while experience
// and the recovery time stop at their own ceilings.
TEST_F(EditedSaveTest, TheLargestSavedNumbersStayInRange) {
    writeWritableDataFile("playerInfo.json", parse(R"({"curExp": 9223372036854775807,
        "pkFullHpTime": 9223372036854775807, "curGameRound": -5, "battleLoseTime": -7,
        "bonusUsableSkillBookNum": -2147483648})"));
    PlayerInfo* p = startPlayer();
    EXPECT_EQ(p->curExp, PlayerInfo::kMaxSavedExp);
    EXPECT_EQ(p->pkFullHpTime, PlayerInfo::kLatestSavedTime);
    // The recovery time is held to a moment still ahead of the clock, so some waiting is left. A
    // difference that had overflowed could come out negative here.
    EXPECT_GT(p->pkRecoverSeconds, 0);
    EXPECT_EQ(p->curGameRound, 0);
    EXPECT_EQ(p->battleLoseTime, 0);
    EXPECT_EQ(p->bonusUsableSkillBookNum, 0);
    // Experience already stands at its ceiling, so a further gain must leave it there and not wrap
    // round to a negative number.
    p->addExp(kIntMax);
    EXPECT_EQ(p->curExp, PlayerInfo::kMaxSavedExp);
    EXPECT_EQ(p->getLevel(), PlayerInfo::kMaxLevel);
}

// Sends each case's number through nine places at once: the seven keys below, one level's wins and
// the statistic RD02. It then checks the record, the log and the save written back. A new count of
// the same kind belongs in the key list, which also raises the expected number of log lines.
TEST_F(EditedSaveTest, CountsAreHeldBetweenZeroAndTheIntMaximumAndCountsInRangeWriteBackAsRead) {
    const std::vector<std::string> keys = {"curWinningStreak",  "pkWinTimes",         "pkLossTimes",
                                           "trainSkillTimes",   "trainSkillLoopTime", "curTrainSkillIndex",
                                           "lastTestSkillIndex"};
    struct Case {
        const char* what;
        // Kept as a Json::Value so that each case fixes how the number is stored: int, signed or
        // unsigned 64-bit, or real. The reader meets these kinds separately, and a conversion that
        // suits one may throw or overflow on another.
        Json::Value number;  // every count of the save, a level's wins and a statistic
        std::int64_t read;
        const char* logged;  // empty: nothing said
    };
    // The edges are taken from both sides: 2147483647 passes unchanged and 2147483648 is lowered
    // by one. The lowest 64-bit number is written as a subtraction because its digits without the
    // sign do not fit a signed 64-bit literal. The real 1e300 fits no integer type, so it must be
    // compared before it is converted.
    const Case cases[] = {
        {"in range", Json::Value(41), 41, ""},
        {"0", Json::Value(0), 0, ""},
        {"the top", Json::Value(2147483647), 2147483647, ""},
        {"negative", Json::Value(-3), 0, "-3 is out of range, 0 used"},
        {"the lowest 64-bit number", Json::Value(Json::Int64(-9223372036854775807LL - 1)), 0,
         "is out of range, 0 used"},
        {"past the top", Json::Value(Json::Int64(2147483648LL)), 2147483647, "2147483648 is out of range"},
        {"the largest unsigned number", Json::Value(Json::UInt64(18446744073709551615ULL)), 2147483647,
         "is out of range, 2147483647 used"},
        {"a huge real", Json::Value(1e300), 2147483647, "is out of range, 2147483647 used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value save(Json::objectValue);
        for (const std::string& key : keys)
            save[key] = c.number;
        // The entry carries its id as well as its wins, in the form of a saved level, so that the
        // wins reach the level's record.
        save["totalBattleLevelInfoMap"]["mapLevel_0001"]["id"] = "mapLevel_0001";
        save["totalBattleLevelInfoMap"]["mapLevel_0001"]["winTimes"] = c.number;
        save["record"]["RD02"] = c.number;
        // A boolean beside the counters shows that holding the statistics to a range passes over
        // members that are not numbers.
        save["record"]["RD303"] = true;
        const auto said = linesWith("is out of range");
        PlayerInfo* p = restoreSave(save.toStyledString(), false);
        EXPECT_EQ(p->curWinningStreak, c.read);
        EXPECT_EQ(p->pkWinTimes, c.read);
        EXPECT_EQ(p->pkLossTimes, c.read);
        EXPECT_EQ(p->trainSkillTimes, c.read);
        EXPECT_EQ(p->trainSkillLoopTime, c.read);
        EXPECT_EQ(p->curTrainSkillIndex, c.read);
        EXPECT_EQ(p->lastTestSkillIndex, c.read);
        ASSERT_NE(p->getOneBattleLevelInfo("mapLevel_0001"), nullptr);
        EXPECT_EQ(p->getOneBattleLevelInfo("mapLevel_0001")->winTimes, c.read);
        // Seven keys, the level's wins and RD02 make nine lines for a number out of range, and
        // none for one in range. More than nine would mean that a count was read and complained of
        // twice.
        EXPECT_EQ(linesWith("is out of range") - said,
                  *c.logged ? static_cast<std::ptrdiff_t>(keys.size()) + 2 : 0)
            << "each count said once";
        if (*c.logged) {
            EXPECT_TRUE(loggedLineContaining("pkWinTimes: ")) << "naming the count";
            EXPECT_TRUE(loggedLineContaining(c.logged));
        }

        // Saving and deciphering the file again shows that the corrected value reaches the disk,
        // so the next start finds nothing to correct.
        ASSERT_TRUE(p->saveJsonData());
        const Json::Value saved = savedDocument();
        for (const std::string& key : keys)
            EXPECT_EQ(saved[key].asInt64(), c.read) << key;
        EXPECT_EQ(saved["totalBattleLevelInfoMap"]["mapLevel_0001"]["winTimes"].asInt64(), c.read);
        EXPECT_EQ(saved["record"]["RD02"].asInt64(), c.read);
        EXPECT_TRUE(saved["record"]["RD303"].asBool()) << "a statistic that is no number stays as it was";
        if (!*c.logged) {
            // Json::Value equality compares the kind of the value as well as the number, so this
            // is stricter than the asInt64 check above: 41 must come back as an integer of the
            // same kind, not as an unsigned number or a real.
            EXPECT_EQ(saved["record"]["RD02"], c.number) << "a statistic in range is written as it was read";
        }
    }
}

// The running totals of the statistics (battle seconds, kicked items, coins and gold gained and
// spent) are written as unsigned 64-bit numbers, the other counters as ints: each is held to its
// own range, and what is no counter is left as the save holds it.
TEST_F(EditedSaveTest, EachStatisticIsHeldToTheRangeItIsWrittenIn) {
    // RD09 and RD02 hold the same 5000000000 on purpose. RD09 is a running total and keeps it,
    // while RD02 is an int counter and is lowered to 2147483647. RD99 and RD303 hold numbers that
    // would be out of range for an int counter but belong to none.
    writeWritableDataFile("playerInfo.json", parse(R"({"record": {
        "RD01": 18446744073709551615, "RD09": 5000000000, "RD11": -4, "RD12": 1e300,
        "RD02": 5000000000, "RD17": -1, "RD99": -7, "RD303": 5000000000}})"));
    const auto said = linesWith("is out of range");
    PlayerInfo* p = startPlayer();
    EXPECT_EQ(linesWith("is out of range") - said, 4) << "RD11, RD12, RD02 and RD17 were out of their range";
    // Held by reference, so the expectations after the calls below see the counters change in the
    // record itself.
    Json::Value& record = p->getRecordData();
    EXPECT_EQ(record["RD01"].asUInt64(), 18446744073709551615ULL) << "a running total at its top stays";
    EXPECT_EQ(record["RD09"].asUInt64(), 5000000000ULL) << "a running total past the int range stays";
    EXPECT_EQ(record["RD11"].asUInt64(), 0u);
    EXPECT_EQ(record["RD12"].asUInt64(), 18446744073709551615ULL);
    EXPECT_EQ(record["RD02"].asInt64(), kIntMax);
    EXPECT_EQ(record["RD17"].asInt64(), 0);
    EXPECT_EQ(record["RD99"].asInt64(), -7) << "no counter: left as the save holds it";
    EXPECT_EQ(record["RD303"].asInt64(), 5000000000LL) << "a guide flag: left as the save holds it";

    // From here the counters move from the edges they were read at. In plain unsigned arithmetic
    // RD12 plus 3 would wrap to 2 and RD01 plus 60 to 59. RD02 plus 1 would overflow an int, and
    // RD17 would fall from 0 to -5.
    p->addCoin(7);
    p->spendGold(3);
    p->addToRecordCount("RD01", 60);
    p->addToRecordCount("RD02", 1);
    p->addToRecordCount("RD17", -5);
    EXPECT_EQ(record["RD09"].asUInt64(), 5000000007ULL);
    EXPECT_EQ(record["RD12"].asUInt64(), 18446744073709551615ULL) << "stops at the unsigned top";
    EXPECT_EQ(record["RD01"].asUInt64(), 18446744073709551615ULL);
    EXPECT_EQ(record["RD02"].asInt64(), kIntMax) << "stops at the int top";
    EXPECT_EQ(record["RD17"].asInt64(), 0) << "never below 0";

    ASSERT_TRUE(p->saveJsonData());
    const Json::Value saved = savedDocument()["record"];
    // 5000000007 does not fit an int, so the written total must still be readable as an unsigned
    // 64-bit number after the round trip through the file.
    EXPECT_TRUE(saved["RD09"].isUInt64());
    EXPECT_EQ(saved["RD09"].asUInt64(), 5000000007ULL);
    EXPECT_EQ(saved["RD02"].asInt64(), kIntMax);
}

// Money is held between 0 and the int maximum like the other counts, but the control mode is not
// moved to the nearest valid value: 3 and -1 both become automatic, as does a save that names no
// mode.
TEST_F(EditedSaveTest, MoneyAndTheControlModeAreHeldToWhatTheGameKnows) {
    struct Case {
        const char* save;
        std::int32_t coin, gold;
        int mode;
        const char* logged;  // empty: nothing said
    };
    // A case may put two numbers out of range and name only one in the log column. In the third,
    // coin 9999999999 becomes 2147483647 and gold -2147483648 becomes 0, and only the coin's line
    // is looked for.
    const Case cases[] = {
        {R"({"coin": 120, "gold": 7, "recentAtkMode": 1})", 120, 7, GM::HandleModeSemiAuto, ""},
        {R"({"coin": -5, "gold": 3, "recentAtkMode": 2})", 0, 3, GM::HandleModeManual, "coin: -5 is out of range"},
        {R"({"coin": 9999999999, "gold": -2147483648})", kIntMax, 0, GM::HandleModeAuto,
         "coin: 9999999999 is out of range"},
        {R"({"gold": 9223372036854775807})", 0, kIntMax, GM::HandleModeAuto, "gold: 9223372036854775807 is"},
        {R"({"recentAtkMode": 3})", 0, 0, GM::HandleModeAuto, "recentAtkMode: 3 is no control mode"},
        {R"({"recentAtkMode": -1})", 0, 0, GM::HandleModeAuto, "recentAtkMode: -1 is no control mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        relaunch();
        useSampleConfig();
        // 7 is none of the modes expected below, so the later check passes only if the restore
        // itself sets the global mode, even for a save without recentAtkMode.
        GM::AtkMode = 7;
        writeWritableDataFile("playerInfo.json", parse(c.save));
        PlayerInfo* p = startPlayer();
        EXPECT_EQ(p->coin, c.coin);
        EXPECT_EQ(p->gold, c.gold);
        EXPECT_EQ(p->recentAtkMode, c.mode);
        EXPECT_EQ(GM::AtkMode, c.mode);
        if (*c.logged) {
            EXPECT_TRUE(loggedLineContaining(c.logged));
        }
        // The mode and the coins are read back from the file too, so a corrected value replaces
        // the edited one in the save.
        EXPECT_TRUE(p->saveJsonData());
        EXPECT_EQ(savedDocument()["recentAtkMode"].asInt(), c.mode);
        EXPECT_EQ(savedDocument()["coin"].asInt(), c.coin);
    }
}

// Tries a number, a string, an array and a boolean where the statistics object belongs. Only the
// statistics are given up, while the rest of the save, here the coins, is still restored.
TEST_F(EditedSaveTest, StatisticsThatAreNotAnObjectStartAfresh) {
    for (const char* record : {"5", "\"text\"", "[1, 2]", "true"}) {
        SCOPED_TRACE(record);
        relaunch();
        useSampleConfig();
        writeWritableDataFile("playerInfo.json",
                              parse(std::string(R"({"coin": 3, "record": )") + record + "}"));
        PlayerInfo* p = startPlayer();
        EXPECT_EQ(p->coin, 3) << "the save is restored";
        // Json::Value throws when a string key is used on a value that is neither an object nor
        // null. This write therefore succeeds only if the restore has already replaced the bad
        // value.
        ASSERT_NO_THROW(p->getRecordData()["RD303"] = true);
        ASSERT_NO_THROW(p->addCoin(10));
        EXPECT_TRUE(p->getRecordData().isObject());
        // The total starts from nothing, so the 10 coins just gained are all it holds. The 3 coins
        // in the save do not count as gained.
        EXPECT_EQ(p->getRecordData()["RD09"].asInt(), 10);
        EXPECT_TRUE(p->saveJsonData());
        EXPECT_TRUE(savedDocument()["record"]["RD303"].asBool());
    }
}

// The two ways a save is restored: all at once (loadPlayerCustomJsonData) and in the launch
// screen's steps.
TEST_F(EditedSaveTest, ASaveWithoutALearnedStyleGetsTheStartingStyleOnEitherRestore) {
    struct Case {
        const char* save;
        bool given;            // the starting style comes with the restore
        const char* keptBook;  // a book read from the save, as it was read (with its status)
        int keptStatus;
    };
    // The cases differ in whether a learned style exists, not in whether the save holds styles at
    // all. Status 1 is not enough and neither is owning a book with status 0, so the starting
    // style is given in both. Only the last save, with a status 2 book, goes without it.
    const Case cases[] = {
        {"{}", true, "", 0},
        {R"({"curExp": 9223372036854775807, "coin": 40})", true, "", 0},
        // A style still being learned is no style to fight with, even when named as in use.
        {R"({"coin": 40, "usingSkillBookConstId": "whole_book_0003", "skillBookInfoMap": {"whole_book_0003":
            {"constId": "whole_book_0003", "learningStatus": 1, "endTime": 1772449200}}})",
         true, "whole_book_0003", 1},
        // The starting style owned but not learned: learned now, its level kept.
        {R"({"coin": 40, "skillBookInfoMap": {"whole_book_0001": {"constId": "whole_book_0001",
            "learningStatus": 0, "curLevel": 3}}})",
         true, "whole_book_0001", 2},
        {R"({"coin": 40, "usingSkillBookConstId": "whole_book_0002", "skillBookInfoMap": {"whole_book_0002":
            {"constId": "whole_book_0002", "learningStatus": 2}}})",
         false, "whole_book_0002", 2},
    };
    const bool launchSteps[] = {false, true};
    for (const bool steps : launchSteps) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(steps ? "launch steps: " : "whole restore: ") + c.save);
            // The document is const, so looking up a missing member inserts nothing and yields
            // null, whose size is 0. That lets the size check below work for saves without any
            // skillBookInfoMap.
            const Json::Value read = parse(c.save);
            const auto saidBefore = linesWith(kStartingStyleGiven);
            PlayerInfo* p = restoreSave(c.save, steps);
            EXPECT_EQ(linesWith(kStartingStyleGiven) - saidBefore, c.given ? 1 : 0);

            // A plain check with continue is used here because an ASSERT would leave the whole
            // test and skip the remaining cases.
            if (!p->usingSkillBookInfo) {
                ADD_FAILURE() << "no style in use";
                continue;
            }
            EXPECT_EQ(p->usingSkillBookInfo->learningStatus, LearningStatusLearned);
            if (c.given) {
                EXPECT_EQ(p->usingSkillBookInfo->constId, "whole_book_0001");
                // The starting style comes with its book as an owned item, so the grant has to add
                // both. A style without its item would leave the record half granted.
                EXPECT_NE(p->getOneOwnedGameItemInfoWithId("item_skill_book_sl"), nullptr);
            }
            // The rest of the record as read: nothing else of the new player's.
            EXPECT_EQ(p->coin, jsonread::getInt(read, "coin"));
            EXPECT_EQ(p->curExp, read.isMember("curExp") ? PlayerInfo::kMaxSavedExp : 0);
            EXPECT_EQ(p->getOneOwnedGameItemInfoWithId("item_skin_0001_1"), nullptr);
            // The grant adds one book unless the save already held whole_book_0001. The empty save
            // ends with 0 + 1 books, the one with whole_book_0003 with 1 + 1, and the one with
            // whole_book_0001 with 1 + 0, since that entry is updated in place.
            EXPECT_EQ(
                p->skillBookInfoMap.size(),
                read["skillBookInfoMap"].size() + (c.given && std::string(c.keptBook) != "whole_book_0001"));
            if (*c.keptBook) {
                SkillBookInfo* kept = p->getOneSkillBookWithConstId(c.keptBook);
                ASSERT_NE(kept, nullptr);
                EXPECT_EQ(kept->learningStatus, c.keptStatus);
                // Only the save with whole_book_0001 at level 3 gets here. Learning the style as
                // part of the grant must not reset that level.
                if (read["skillBookInfoMap"][c.keptBook].isMember("curLevel")) {
                    EXPECT_EQ(kept->curLevel, read["skillBookInfoMap"][c.keptBook]["curLevel"].asInt());
                }
            }
            EXPECT_TRUE(p->saveJsonData());
            EXPECT_EQ(savedDocument()["usingSkillBookConstId"].asString(), p->usingSkillBookInfo->constId);
        }
    }
}

// Covers each way the name in use can fail to lead to a learned style, then the entries
// themselves. The order of choice is the named style if it is learned, else the first learned one
// in the table's order, else the starting style. Whichever applies, the style in use is an owned
// record that the table knows.
TEST_F(EditedSaveTest, EveryRestoredRecordFightsWithALearnedStyleOfTheTable) {
    struct Case {
        const char* what;
        const char* save;
        const char* used;      // the style in use after the restore
        const char* rejected;  // an entry the log names as neither learned nor used; kept in the save
    };
    // whole_book_0002 learned, beside what each case names as in use.
    const std::string learned = R"("whole_book_0002": {"constId": "whole_book_0002", "learningStatus": 2})";
    // Builds a save around the learned whole_book_0002. The first argument is pasted in after the
    // coins and so starts with its own comma. The second goes in front of the learned entry, and
    // its separating comma is added only when it is not empty.
    auto withBooks = [&learned](const std::string& inUse, const std::string& books = "") {
        return "{\"coin\": 40" + inUse + ", \"skillBookInfoMap\": {" + books + (books.empty() ? "" : ", ") +
               learned + "}}";
    };
    // The cases below point into these strings with c_str, so the array has to outlive them and
    // stay unchanged. They are paired by index: a save inserted in the middle shifts the ones
    // after it.
    const std::string saves[] = {
        withBooks(""),
        withBooks(R"(, "usingSkillBookConstId": "")"),
        withBooks(R"(, "usingSkillBookConstId": 5)"),
        withBooks(R"(, "usingSkillBookConstId": ["whole_book_0002"])"),
        withBooks(R"(, "usingSkillBookConstId": "whole_book_9999")"),
        withBooks(R"(, "usingSkillBookConstId": "whole_book_0004")"),
        withBooks(R"(, "usingSkillBookConstId": "whole_book_0003")",
                  R"("whole_book_0003": {"constId": "whole_book_0003", "learningStatus": 1, "endTime": 4102444800})"),
        // Two learned and none named: the first in the table's order.
        withBooks("", R"("whole_book_0005": {"constId": "whole_book_0005", "learningStatus": 2})"),
        R"({"usingSkillBookConstId": "whole_book_9999", "skillBookInfoMap":
            {"whole_book_9999": {"constId": "whole_book_9999", "learningStatus": 2, "curLevel": 4}}})",
        R"({"usingSkillBookConstId": "whole_book_0001", "skillBookInfoMap": {"whole_book_0001": 5}})",
        R"({"usingSkillBookConstId": "whole_book_0002", "skillBookInfoMap": {"whole_book_0002": {"learningStatus": 2}}})",
        R"({"usingSkillBookConstId": "whole_book_0002", "skillBookInfoMap":
            {"whole_book_0002": {"constId": "", "learningStatus": 2}}})",
        R"({"usingSkillBookConstId": "whole_book_0002", "skillBookInfoMap":
            {"whole_book_0002": {"constId": 2, "learningStatus": 2}}})",
        R"({"usingSkillBookConstId": "whole_book_0002", "skillBookInfoMap":
            {"whole_book_0002": {"constId": "whole_book_0003", "learningStatus": 2}}})",
        withBooks(R"(, "usingSkillBookConstId": "whole_book_0002")"),
    };
    // Up to saves[7] a learned whole_book_0002 exists and is chosen. From saves[8] to saves[13]
    // the only entry is rejected, so whole_book_0001 is given. In saves[9] the rejected entry and
    // the starting style share an id, and this case is treated apart when the save is compared.
    const Case cases[] = {
        {"no style named in use", saves[0].c_str(), "whole_book_0002", ""},
        {"an empty name", saves[1].c_str(), "whole_book_0002", ""},
        {"a number", saves[2].c_str(), "whole_book_0002", ""},
        {"an array", saves[3].c_str(), "whole_book_0002", ""},
        {"an unknown style", saves[4].c_str(), "whole_book_0002", ""},
        {"a style not owned", saves[5].c_str(), "whole_book_0002", ""},
        {"a style still being learned", saves[6].c_str(), "whole_book_0002", ""},
        {"two learned, none named", saves[7].c_str(), "whole_book_0002", ""},
        {"a learned style the table lacks", saves[8].c_str(), "whole_book_0001", "whole_book_9999"},
        {"an entry that is no record", saves[9].c_str(), "whole_book_0001", "whole_book_0001"},
        {"an entry without its id", saves[10].c_str(), "whole_book_0001", "whole_book_0002"},
        {"an entry with an empty id", saves[11].c_str(), "whole_book_0001", "whole_book_0002"},
        {"an entry whose id is a number", saves[12].c_str(), "whole_book_0001", "whole_book_0002"},
        {"an entry naming another style", saves[13].c_str(), "whole_book_0001", "whole_book_0002"},
        {"the control: a learned style named", saves[14].c_str(), "whole_book_0002", ""},
    };
    const bool launchSteps[] = {false, true};
    for (const bool steps : launchSteps) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(steps ? "launch steps: " : "whole restore: ") + c.what);
            const Json::Value read = parse(c.save);
            // The last case needs no correction, so it is the one where no line about the style in
            // use may appear. It is recognised by the start of its description, which therefore
            // has to keep these words.
            const bool control = std::string(c.what).rfind("the control", 0) == 0;
            const auto settledBefore = linesWith("style in use");
            const auto rejectedBefore = linesWith("neither learned nor used");
            const auto grantedBefore = linesWith("the starting style is given: whole_book_0001");
            PlayerInfo* p = restoreSave(c.save, steps);
            ASSERT_NE(p->usingSkillBookInfo, nullptr);
            EXPECT_EQ(p->usingSkillBookInfo->constId, c.used);
            EXPECT_EQ(p->usingSkillBookInfo->learningStatus, LearningStatusLearned);
            // Compares pointers, not ids: the style in use must be the very record in the owned
            // map. With a separate copy, a later upgrade of one would not show in the other.
            EXPECT_EQ(p->getOneSkillBookWithConstId(c.used), p->usingSkillBookInfo) << "an owned style";
            EXPECT_FALSE(p->usingSkillBookInfo->animJsonFile.empty()) << "a style with a skeleton";
            EXPECT_EQ(linesWith("style in use") - settledBefore, control ? 0 : 1);
            EXPECT_EQ(linesWith("the starting style is given: whole_book_0001") - grantedBefore,
                      std::string(c.used) == "whole_book_0001" ? 1 : 0)
                << "a style given is named";
            EXPECT_EQ(linesWith("neither learned nor used") - rejectedBefore, *c.rejected ? 1 : 0);
            // Holds for the whole map, not just the style in use. An entry stored under
            // whole_book_0002 but naming whole_book_0003 must not be filed at all, as lookups by
            // id would then return the wrong style.
            for (const auto& [id, book] : p->skillBookInfoMap) {
                ASSERT_NE(book, nullptr) << id;
                EXPECT_EQ(book->constId, id) << "owned under its own id";
            }
            if (*c.rejected) {
                EXPECT_TRUE(loggedLineContaining(std::string("style entry \"") + c.rejected + "\""));
            }

            EXPECT_TRUE(p->saveJsonData());
            // The save is compared with the document as first read: rejecting an entry keeps it
            // out of play but must not erase it from the player's file.
            const Json::Value saved = savedDocument();
            EXPECT_EQ(saved["usingSkillBookConstId"].asString(), c.used);
            // An entry the table lacks is written back as it was read; one the restore
            // replaced by the starting style is the starting style's record now.
            if (*c.rejected && std::string(c.rejected) != c.used) {
                EXPECT_EQ(saved["skillBookInfoMap"][c.rejected], read["skillBookInfoMap"][c.rejected]);
            }
            EXPECT_EQ(saved["skillBookInfoMap"][c.used]["constId"].asString(), c.used);
        }
    }
}

// Blocks the save's own name, so that writing fails for a reason that can be lifted again. The
// failure must show in the return value and the log while listeners hear nothing, and it must
// leave no state behind that stops the next attempt.
TEST_F(EditedSaveTest, AFailedSaveIsReportedWithoutTheNotificationAndTheNextOneWrites) {
    PlayerInfo* p = startPlayer();
    const std::string save = writablePath() + PlayerInfo::kSaveFileName;
    // The regular file has to go first, because a folder cannot be created where a file of that
    // name stands.
    fs::remove(save);
    blockWith(save);
    // Created after the record has started, so only posts caused by the two saves below are
    // counted.
    datatest::NotificationCount updates("updatePlayerInfoNotif");
    p->coin = 77;
    EXPECT_FALSE(p->saveJsonData());
    EXPECT_EQ(updates.count, 0);
    EXPECT_TRUE(loggedLineContaining("could not be saved"));
    // The same failure seen one layer down: the enciphering writer reports it by returning false,
    // without throwing.
    EXPECT_FALSE(GM::AES::setString("{}", save));

    fs::remove_all(save);
    EXPECT_TRUE(p->saveJsonData()) << "the next save tries again";
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(savedDocument()["coin"].asInt(), 77);
}

// When the damaged file can be neither read nor moved away, the record refuses to save, since
// writing would destroy the only copy of the player's data. The hold lasts until a later save
// manages to move the file.
TEST_F(EditedSaveTest, ADamagedSaveThatCannotBeSetAsideIsNeverOverwritten) {
    writeWritableFile("playerInfo.json", "damaged, not enciphered");
    // The block must stand before the player starts, because reading the save is what tries to
    // move it. The clock is not moved in this test, so the same name is tried again by the later
    // save.
    blockWith(setAsideName("playerInfo.json"));
    PlayerInfo* p = startPlayer();
    EXPECT_TRUE(p->isSaveHeldBack());
    EXPECT_FALSE(p->saveJsonData());
    EXPECT_EQ(readFile(writablePath() + "playerInfo.json"), "damaged, not enciphered");

    // Once it can be set aside, the next save does so and then writes.
    fs::remove_all(setAsideName("playerInfo.json"));
    EXPECT_TRUE(p->saveJsonData());
    EXPECT_FALSE(p->isSaveHeldBack());
    EXPECT_EQ(readFile(setAsideName("playerInfo.json")), "damaged, not enciphered");
    // The old content was plain text. That the file now deciphers to an object shows a new save
    // was written after the old one moved away.
    EXPECT_TRUE(savedDocument().isObject());
}

// Goes through the launch screen's own sequence, including the stepwise loading of the skill
// books, instead of makePlayer. A hold set only by the whole restore would let the first save
// after a normal launch overwrite the damaged file.
TEST_F(EditedSaveTest, TheLaunchStepsHoldTheSaveBackToo) {
    writeWritableFile("playerInfo.json", "damaged");
    blockWith(setAsideName("playerInfo.json"));
    gm()->initPlayerInfo(nullptr);
    player()->initSkillBookConstData();
    // The walk is an index into the list of book ids, and each call has to move it on or this loop
    // would not end. The books must be complete before the save's steps run, since the saved
    // styles are matched against them.
    while (player()->skillBookConfigWalk < player()->skillBookConfigIds.size())
        player()->loadSkillBookConstDataStep(0);
    for (int step = 0; step <= 9; ++step)
        player()->loadJsonDatasStep(step);
    EXPECT_TRUE(player()->isSaveHeldBack());
    EXPECT_EQ(readFile(writablePath() + "playerInfo.json"), "damaged");
}

// The statistics file follows the same rule as the save but has its own hold. The first half lets
// the file be moved and then written anew, and the second blocks the move and expects the bytes to
// stay.
TEST_F(EditedSaveTest, AnUnreadableStatisticsFileIsSetAsideNotReplaced) {
    writeWritableFile(PlayerInfo::kDebugFileName, "not statistics");
    PlayerInfo* p = startPlayer();
    EXPECT_FALSE(p->loadJsonDataForDebug());
    EXPECT_EQ(readFile(setAsideName(PlayerInfo::kDebugFileName)), "not statistics");
    p->saveJsonDataForDebug();
    EXPECT_TRUE(fs::is_regular_file(writablePath() + PlayerInfo::kDebugFileName));

    // Where it cannot be set aside, it is not written over.
    advanceWallClock(5);
    writeWritableFile(PlayerInfo::kDebugFileName, "still not statistics");
    // The clock was moved by 5 so that this name differs from the one used above. That one is now
    // a regular file, and creating the blocking folder over it would throw.
    blockWith(setAsideName(PlayerInfo::kDebugFileName));
    EXPECT_FALSE(p->loadJsonDataForDebug());
    EXPECT_TRUE(p->isDebugFileHeldBack());
    p->saveJsonDataForDebug();
    EXPECT_EQ(readFile(writablePath() + PlayerInfo::kDebugFileName), "still not statistics");
}

// A reload builds new records for the levels in the table, while the record in play still points
// at the old ones. The test checks that the current level and the whole sequence are led over to
// the new records, and that the battle can then go on.
TEST_F(EditedSaveTest, AConfigurationReloadInTheMiddleOfASequenceKeepsItsRecords) {
    PlayerInfo* p = startPlayer();
    p->generateNewBattleLevelInfoArrayWithArg(1, 1);
    p->loadCurBattleLevelInfo();
    ASSERT_NE(p->curBattleLevelInfo, nullptr);
    // The id is copied as a string because the record it belongs to is replaced by the reload.
    // Reading it through the old pointer afterwards would not be valid.
    const std::string playing = p->curBattleLevelInfo->id;

    // A difficulty made from a base level stays as it was made: the table holds it already.
    BattleLevelInfo* made = p->getOneBattleLevelInfo("mapLevel_0001_2");
    ASSERT_NE(made, nullptr);
    // Remembered so that the later check can tell a level that kept its reward from one computed
    // again from the changed base level.
    const int madeCoins = made->coinReward;
    Json::Value config = datatest::sampleConfig(5);
    config["mapLevel_0001"]["coinReward"] = 4321;
    // Two steps are needed: this writes the file and loads the document into the game manager, and
    // loadConstJsonData then rebuilds the player's tables from it.
    setConfig(5, config);
    p->loadConstJsonData();

    ASSERT_NE(p->curBattleLevelInfo, nullptr);
    EXPECT_EQ(p->curBattleLevelInfo, p->getOneBattleLevelInfo(playing)) << "re-pointed to the new record";
    // A single pointer left behind would go unnoticed until the battle reached that level, so the
    // full sequence is compared with the table.
    for (BattleLevelInfo* level : p->battleLevelSequence)
        EXPECT_EQ(level, p->getOneBattleLevelInfo(level->id)) << level->id;
    EXPECT_EQ(p->getOneBattleLevelInfo("mapLevel_0001")->coinReward, 4321);
    EXPECT_EQ(p->getOneBattleLevelInfo("mapLevel_0001_2"), made);
    EXPECT_EQ(made->coinReward, madeCoins);
    EXPECT_EQ(made->diffLevel, 2);
    EXPECT_NO_THROW(p->restartBattle());
    // After the restart the current level is the second entry of the sequence, counted from 0.
    // Comparing ids through the sequence shows that the restart works on the re-pointed records.
    EXPECT_EQ(p->curBattleLevelInfo->id, p->battleLevelSequence[1]->id);
    p->battleWin();
    EXPECT_NE(p->curBattleLevelInfo, nullptr);
}

// An answer can arrive after the player record that asked for it has been replaced. The callback
// must notice this before touching the record, and the log line shows that it took that path.
TEST_F(EditedSaveTest, ThePvpStartAnswerForAReplacedRecordIsDropped) {
    GM::Server::Answer pending;
    // Keeps the answer instead of calling it, so that the test decides when the reply arrives. The
    // lambda refers to the local above, which is why TearDown clears the handler.
    GM::Server::pvpRankBeginHandler = [&pending](const std::string&, GM::Server::Answer answer) {
        pending = std::move(answer);
    };
    startPlayer()->sendStartPkRequest("opponent");
    ASSERT_TRUE(pending);
    gm()->initPlayerInfo(nullptr);  // the record the request came from is gone
    // Code 0 with an empty object is passed, so the reply reads as an ordinary answer and the
    // missing record is the reason to drop it.
    ASSERT_NO_THROW(pending(0, "{}"));
    EXPECT_TRUE(loggedLineContaining("is gone; it is dropped"));
}

}  // namespace
