/*
 * Checks the queue that stands between saving and the disk: which pending writes are made, in what
 * order, and what becomes of those that fail. Most tests use manual mode, where nothing is written
 * until the test calls `runOne` or `drain`, so the steps in between can be observed. File reads,
 * removals and direct writes are mixed in, because they must take account of writes still queued
 * for the same path. The last test ends a child process halfway through a write to see what stays
 * on disk.
 */
#include "engine/services/FileWriteQueue.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using eng::FileUtils;
using eng::FileWriteQueue;
using inkfist_test::LogCapture;
using inkfist_test::TempDir;

class FileWriteQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::resetInstance();
        FileUtils::getInstance()->setWritablePath(writable.path());
        queue().setMode(FileWriteQueue::Mode::Manual);
    }
    // Changing the mode first empties the queue while `made` still exists, since queued producers
    // hold a pointer to this fixture. The hook is process-wide and would otherwise act on the
    // writes of later tests.
    void TearDown() override {
        queue().setMode(FileWriteQueue::Mode::Immediate);
        FileUtils::setAtomicWriteHook({});
        FileUtils::resetInstance();
    }
    static FileWriteQueue& queue() { return FileWriteQueue::shared(); }

    // A write that notes when it is made.
    FileWriteQueue::Producer bytes(const std::string& text) {
        return [this, text]() -> std::optional<std::string> {
            made.push_back(text);
            return text;
        };
    }

    TempDir writable;
    // In background mode the worker thread appends here without a lock, so a test may read it just
    // after a drain, when no write is in progress.
    std::vector<std::string> made;
};

TEST_F(FileWriteQueueTest, OnlyTheNewestPendingWriteOfAFileIsMadeAndWritesKeepTheirOrder) {
    const std::string a = writable.file("a.json");
    const std::string b = writable.file("b.json");
    queue().submit(a, bytes("a1"));
    queue().submit(b, bytes("b1"));
    // The newer write does not take over the place of a1 but goes to the end, so the queue holds
    // b1, a2. Hence the count of 2, and b being written first below.
    queue().submit(a, bytes("a2"));
    EXPECT_EQ(queue().queuedCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(a)) << "nothing is written before the queue runs";

    ASSERT_TRUE(queue().runOne());
    EXPECT_EQ(TempDir::read(b), "b1");
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_TRUE(queue().drain());
    EXPECT_EQ(TempDir::read(a), "a2");
    EXPECT_EQ(made, (std::vector<std::string>{"b1", "a2"})) << "a1 was never made";
    // An empty queue makes `runOne` return false.
    EXPECT_FALSE(queue().runOne());
}

TEST_F(FileWriteQueueTest, ReadingRemovingOrWritingAFileWaitsForItsQueuedWrites) {
    const std::string a = writable.file("a.json");
    const std::string b = writable.file("b.json");
    queue().submit(b, bytes("b1"));
    queue().submit(a, bytes("a1"));
    FileUtils* files = FileUtils::getInstance();
    // The query names the file relative to the writable directory while the write was queued under
    // its absolute path; both must be recognised as the same file.
    EXPECT_TRUE(files->isFileExist("a.json"));
    EXPECT_EQ(made, (std::vector<std::string>{"b1", "a1"})) << "the writes before it go first";

    queue().submit(a, bytes("a2"));
    EXPECT_EQ(files->getStringFromFile(a), "a2");
    queue().submit(a, bytes("a3"));
    EXPECT_TRUE(files->removeFile(a));
    EXPECT_FALSE(std::filesystem::exists(a)) << "a queued write does not bring a removed file back";
    EXPECT_TRUE(queue().drain());
    EXPECT_FALSE(std::filesystem::exists(a));

    queue().submit(a, bytes("a4"));
    // The direct write must end up last. If the queued a4 were still pending afterwards, the drain
    // would overwrite "direct".
    ASSERT_TRUE(files->writeStringToFile("direct", a));
    EXPECT_TRUE(queue().drain());
    EXPECT_EQ(TempDir::read(a), "direct");
}

TEST_F(FileWriteQueueTest, AFailedWriteIsLoggedKeptAndTriedAgainUntilANewerOneReplacesIt) {
    LogCapture log;
    const std::string a = writable.file("a.json");
    int attempts = 0;
    bool cipherWorks = false;
    // Counts its runs and fails on demand by returning no content. It refers to local variables,
    // so the queue must not hold it once this test has ended; the final `setMode` sees to that.
    auto flaky = [&]() -> std::optional<std::string> {
        ++attempts;
        if (!cipherWorks) return std::nullopt;
        return std::string("saved");
    };
    queue().submit(a, flaky);
    EXPECT_FALSE(queue().drain());
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(queue().failedCount(), 1u);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(queue().drain()) << "each drain tries the failed write again";
    EXPECT_EQ(attempts, 2);
    cipherWorks = true;
    EXPECT_TRUE(queue().drain());
    EXPECT_EQ(TempDir::read(a), "saved");
    EXPECT_EQ(queue().failedCount(), 0u);

    cipherWorks = false;
    queue().submit(a, flaky);
    queue().runOne();
    EXPECT_EQ(queue().failedCount(), 1u);
    queue().submit(a, bytes("newer"));
    EXPECT_EQ(queue().failedCount(), 0u) << "the newer write replaces the failed one";
    // If the replaced producer were still kept anywhere, the drain would run it and raise the
    // count.
    const int before = attempts;
    EXPECT_TRUE(queue().drain());
    EXPECT_EQ(attempts, before);
    EXPECT_EQ(TempDir::read(a), "newer");

    // When the queue changes hands (the app ends), a write that still fails is given up.
    cipherWorks = false;
    queue().submit(a, flaky);
    // The mode is the same as before, yet setting it still closes the queue's books: the pending
    // write is tried, fails, and is dropped with a log line instead of being kept.
    queue().setMode(FileWriteQueue::Mode::Manual);
    EXPECT_EQ(queue().failedCount(), 0u);
    EXPECT_NE(log.lines().back().find("given up"), std::string::npos);
    EXPECT_EQ(TempDir::read(a), "newer");
}

TEST_F(FileWriteQueueTest, ImmediateModeWritesAtOnceAndTellsTheResult) {
    queue().setMode(FileWriteQueue::Mode::Immediate);
    const std::string a = writable.file("a.json");
    EXPECT_TRUE(queue().submit(a, bytes("now")));
    EXPECT_EQ(TempDir::read(a), "now");
    LogCapture log;
    // In immediate mode there is no later attempt to wait for, so a missing folder and a producer
    // without content are both reported through the return value. Neither may touch the file
    // already written.
    EXPECT_FALSE(queue().submit(writable.file("no/such/folder/a.json"), bytes("x")));
    EXPECT_FALSE(queue().submit(a, [] { return std::optional<std::string>(); }));
    EXPECT_EQ(TempDir::read(a), "now");
}

TEST_F(FileWriteQueueTest, TheBackgroundWorkerWritesEverythingByTheTimeTheQueueIsDrained) {
    queue().setMode(FileWriteQueue::Mode::Background);
    const std::string a = writable.file("a.json");
    // Submitting may outrun the worker, so any number of the 50 writes may be replaced before they
    // are made. The checks therefore rest on the last one and on the order, not on how many were
    // made.
    for (int i = 0; i < 50; ++i)
        queue().submit(a, bytes("save " + std::to_string(i)));
    EXPECT_TRUE(queue().drain());
    EXPECT_EQ(queue().queuedCount(), 0u);
    EXPECT_EQ(TempDir::read(a), "save 49");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), "save 49");
    // `substr(5)` cuts off "save " and leaves the number. The numbers may have gaps but must
    // strictly rise, as an older save written after a newer one would lose data.
    for (std::size_t i = 1; i < made.size(); ++i)
        EXPECT_LT(std::stoi(made[i - 1].substr(5)), std::stoi(made[i].substr(5)))
            << "never an older one after";
    queue().submit(a, bytes("last"));
    queue().setMode(FileWriteQueue::Mode::Immediate);
    EXPECT_EQ(TempDir::read(a), "last") << "leaving background mode writes what is queued";
}

// The process is ended between the temporary file and the rename, as a kill or a power
// cut would: the file still holds the previous save, whole, and the next write succeeds.
TEST_F(FileWriteQueueTest, AProcessEndedInTheMiddleOfAWriteLeavesThePreviousFileWhole) {
    const std::string save = writable.file("playerInfo.json");
    const std::string previous(100000, 'p');
    ASSERT_TRUE(FileUtils::writeFileAtomically(save, previous));

    // `fork` copies just the calling thread into the child, so a background worker would be
    // missing there. Manual mode lets the child's own `drain` make the write.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // `_exit` skips destructors and exit handlers, so the child's copy of the fixture does not
        // delete the directory that the parent goes on to check. The status 7 tells this exit
        // apart from the 0 below, which would mean that the write went through.
        FileUtils::setAtomicWriteHook([](const std::string&) { _exit(7); });
        queue().submit(save, [] { return std::optional<std::string>(std::string(200000, 'n')); });
        queue().drain();
        _exit(0);  // not reached: the hook ends the process first
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning just for a process that exited by itself, so this is asserted
    // before it is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the child ended in the middle of the write";
    EXPECT_EQ(TempDir::read(save), previous);

    // The child's queue was a copy, so the parent has nothing pending and this write meets the
    // temporary file that the child left behind.
    queue().submit(save, bytes("newest"));
    EXPECT_TRUE(queue().drain());
    EXPECT_EQ(TempDir::read(save), "newest");
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp")) << "the cut-short temporary file is replaced";
}

}  // namespace
