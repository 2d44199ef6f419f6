#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using eng::UserDefault;
using inkfist_test::LogCapture;
using inkfist_test::TempDir;

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::resetInstance();
        UserDefault::resetInstance();
        eng::FileUtils::getInstance()->setWritablePath(dir.path());
        eng::setWallClock([] { return std::int64_t{1700000000}; });
    }
    void TearDown() override {
        UserDefault::resetInstance();
        eng::FileUtils::resetInstance();
        eng::resetClocks();
    }

    // A new process reading the same folder.
    UserDefault* relaunch() {
        UserDefault::resetInstance();
        return UserDefault::getInstance();
    }

    void storeSomeSettings() {
        auto* settings = UserDefault::getInstance();
        settings->setIntegerForKey("_Launched_", 9);
        settings->setBoolForKey("__GameSoundEffect__", false);
        settings->setFloatForKey("_mapLevellayout_", -123.45f);
        settings->setDoubleForKey("precise", 0.1);
        settings->setStringForKey("name", "<\xe4\xb8\xad & >");
        ASSERT_TRUE(settings->flush());
    }

    void expectTheStoredSettings(UserDefault* settings) {
        EXPECT_EQ(settings->getIntegerForKey("_Launched_"), 9);
        EXPECT_FALSE(settings->getBoolForKey("__GameSoundEffect__", true));
        EXPECT_EQ(settings->getFloatForKey("_mapLevellayout_"), -123.45f);
        EXPECT_EQ(settings->getDoubleForKey("precise"), 0.1);
        EXPECT_EQ(settings->getStringForKey("name"), "<\xe4\xb8\xad & >");
    }

    TempDir dir;
};

// The store is written by the file-write queue, as the game's saves are, so a flush in the
// running game costs its frame no disk write; a new process still reads the newest store.
TEST_F(UserDefaultTest, AFlushIsWrittenByTheFileWriteQueue) {
    eng::FileWriteQueue& queue = eng::FileWriteQueue::shared();
    queue.setMode(eng::FileWriteQueue::Mode::Manual);
    storeSomeSettings();
    EXPECT_EQ(queue.queuedCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file(UserDefault::kFileName)));
    expectTheStoredSettings(relaunch());  // its read waits for the queued write
    EXPECT_EQ(queue.queuedCount(), 0u);
    queue.setMode(eng::FileWriteQueue::Mode::Immediate);
}

TEST_F(UserDefaultTest, FlushedValuesSurviveARelaunchAndAbsentKeysGiveTheDefault) {
    storeSomeSettings();
    UserDefault::getInstance()->setIntegerForKey("notFlushed", 5);
    auto* settings = relaunch();
    expectTheStoredSettings(settings);
    EXPECT_EQ(settings->getIntegerForKey("notFlushed", -1), -1);
    EXPECT_TRUE(settings->getBoolForKey("__GameBackgroundMusic__", true));
    EXPECT_EQ(settings->getStringForKey("absent", "fallback"), "fallback");
    EXPECT_EQ(settings->getFilePath(), dir.file(UserDefault::kFileName));
}

TEST_F(UserDefaultTest, ACrashMidWriteStillReadsTheLastGoodState) {
    storeSomeSettings();
    // What an interrupted flush leaves behind: a half-written temporary file beside the store.
    dir.write(std::string(UserDefault::kFileName) + ".tmp", "<?xml version=\"1.0\"?><plist><dict><key>_Lau");
    auto* settings = relaunch();
    expectTheStoredSettings(settings);
    // The next flush goes through despite the leftover.
    settings->setIntegerForKey("_Launched_", 10);
    ASSERT_TRUE(settings->flush());
    EXPECT_EQ(relaunch()->getIntegerForKey("_Launched_"), 10);
}

TEST_F(UserDefaultTest, AnUnreadableFileIsSetAsideAndNeverOverwritten) {
    const std::string damaged = "<plist><dict><key>_Launched_</key><integer>3";
    std::string path = dir.write(UserDefault::kFileName, damaged);
    LogCapture log;
    auto* settings = relaunch();
    EXPECT_EQ(settings->getIntegerForKey("_Launched_", 0), 0);
    EXPECT_TRUE(log.contains("set aside"));

    std::string aside = path + ".unreadable-1700000000";
    EXPECT_EQ(TempDir::read(aside), damaged);
    settings->setIntegerForKey("_Launched_", 1);
    ASSERT_TRUE(settings->flush());
    EXPECT_EQ(TempDir::read(aside), damaged);
    EXPECT_EQ(relaunch()->getIntegerForKey("_Launched_"), 1);

    // A second damaged file in the same second gets its own name.
    dir.write(UserDefault::kFileName, "garbage");
    relaunch();
    EXPECT_EQ(TempDir::read(aside), damaged);
    EXPECT_EQ(TempDir::read(aside + "-2"), "garbage");
}

// A store over the bound counts as one that can't be read, whole as it may be: it is set aside,
// never read past the bound, and the store starts from the defaults.
TEST_F(UserDefaultTest, AFileOverTheBoundIsSetAsideAsAnUnreadableOneIs) {
    const std::string plist = "<plist><dict><key>_Launched_</key><integer>3</integer></dict></plist>";
    const std::uintmax_t bound = eng::kMaxWholeFileBytes;
    const std::string path = dir.write(UserDefault::kFileName, plist + std::string(bound + 1 - plist.size(), ' '));
    LogCapture log;
    auto* settings = relaunch();
    EXPECT_EQ(settings->getIntegerForKey("_Launched_", 0), 0);
    EXPECT_TRUE(log.contains("is unreadable (it is too big (16777217 bytes; such a file holds at most 16 MB)); "
                             "set aside as " + path + ".unreadable-1700000000"));
    EXPECT_EQ(std::filesystem::file_size(path + ".unreadable-1700000000"), bound + 1);
    EXPECT_FALSE(std::filesystem::exists(path));

    // At the bound itself it is read.
    dir.write(UserDefault::kFileName, plist + std::string(bound - plist.size(), ' '));
    EXPECT_EQ(relaunch()->getIntegerForKey("_Launched_", 0), 3);
}

}  // namespace
