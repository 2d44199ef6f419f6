// What became of each write reaches the game loop: a failed write (a full disk) leaves the
// old file whole and is told with its cause, a written one after it is told as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using eng::FileUtils;
using eng::FileWriteQueue;
using inkfist_test::LogCapture;
using inkfist_test::TempDir;

// Drives the shared write queue with a replaceable writer that can pretend the disk is full, and
// collects the outcomes told for one file. The same write can thus be made to fail, be kept, and
// succeed later without touching the real disk's state.
class FileWriteOutcomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::resetInstance();
        FileUtils::getInstance()->setWritablePath(writable.path());
        queue().setMode(FileWriteQueue::Mode::Immediate);
        // The listener and the writer both capture this fixture while the queue is shared by the
        // whole process, so `TearDown` has to take them out again.
        queue().setListener(file, [this](const FileWriteQueue::Outcome& o) { told.push_back(o); });
        // The disk is full while `full` is set; else the file is written as usual.
        queue().setWriter([this](const std::string& path, const std::string& bytes) -> std::string {
            if (full) return "No space left on device";
            return FileUtils::writeFileAtomically(path, bytes) ? "" : "the write failed";
        });
    }
    void TearDown() override {
        // The mode is changed first, so that a background worker is finished with while the test's
        // writer and listener are still in place. Just after that are they replaced by empty
        // functions.
        queue().setMode(FileWriteQueue::Mode::Immediate);
        queue().setWriter({});
        queue().setListener(file, {});
        FileUtils::resetInstance();
    }
    static FileWriteQueue& queue() { return FileWriteQueue::shared(); }
    // The text is captured by value because a queued producer runs later, possibly on another
    // thread, when the caller's string may be gone.
    static FileWriteQueue::Producer bytes(const std::string& text) {
        return [text]() -> std::optional<std::string> { return text; };
    }
    int countLines(const LogCapture& log, const std::string& part) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    TempDir writable;
    // Built from `writable`, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::string file = writable.file("save.json");
    // Atomic because in background mode the worker reads it through the writer while the test
    // thread sets it. `told` needs no such care, as outcomes are delivered on the thread that
    // drains or asks for them.
    std::atomic<bool> full{false};
    std::vector<FileWriteQueue::Outcome> told;
};

TEST_F(FileWriteOutcomeTest, EveryModeTellsAFailedWriteWithItsCauseAndTheWriteThatSucceedsAfterIt) {
    const FileWriteQueue::Mode modes[] = {FileWriteQueue::Mode::Immediate, FileWriteQueue::Mode::Manual,
                                          FileWriteQueue::Mode::Background};
    for (FileWriteQueue::Mode mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        queue().setMode(mode);
        told.clear();
        full = false;
        // The result of the immediate submit is let through here; the file content checked two
        // lines below decides for that mode as well.
        ASSERT_TRUE(queue().submit(file, bytes("old")) || mode == FileWriteQueue::Mode::Immediate);
        ASSERT_TRUE(queue().drain());
        ASSERT_EQ(TempDir::read(file), "old");
        // Drops the outcome of the "old" write, so that what follows concerns the failing write
        // alone.
        told.clear();

        full = true;
        // `submit` answers a different question per mode: in immediate mode whether the file was
        // written, otherwise whether the write was queued. With a full disk that gives false for
        // the first and true for the other two.
        const bool accepted = queue().submit(file, bytes("new"));
        const bool queued = mode != FileWriteQueue::Mode::Immediate;
        EXPECT_EQ(accepted, queued) << "only an immediate write knows at once";
        EXPECT_EQ(queue().drain(), !queued) << "a queued write that failed is kept for the next drain";
        // The worker may have tried once before the drain, which tries the kept write again.
        ASSERT_FALSE(told.empty()) << "the failure is told once drained, on this thread";
        EXPECT_LE(told.size(), 2u);
        for (const FileWriteQueue::Outcome& outcome : told) {
            EXPECT_FALSE(outcome.written);
            EXPECT_EQ(outcome.cause, "No space left on device");
            EXPECT_EQ(outcome.path, file);
        }
        EXPECT_EQ(TempDir::read(file), "old") << "the old file stays whole";

        full = false;
        // An immediate write that failed is not kept, so it has to be submitted again. In the
        // other modes the drain below runs the kept producer once more.
        if (mode == FileWriteQueue::Mode::Immediate) queue().submit(file, bytes("new"));
        EXPECT_TRUE(queue().drain()) << "the kept write (or the next one) succeeds once space is back";
        ASSERT_FALSE(told.empty());
        // `told` still holds the earlier failures, so the success has to be the last entry.
        EXPECT_TRUE(told.back().written);
        EXPECT_TRUE(told.back().cause.empty());
        EXPECT_EQ(TempDir::read(file), "new");
    }
}

TEST_F(FileWriteOutcomeTest, OutcomesWaitForTheGameLoopAndTheWriterLogsEachCauseOnce) {
    LogCapture log;
    queue().setMode(FileWriteQueue::Mode::Manual);
    full = true;
    queue().submit(file, bytes("a"));
    // The result says that a write was taken from the queue, not that it succeeded: this one
    // fails.
    ASSERT_TRUE(queue().runOne());
    EXPECT_TRUE(told.empty()) << "nothing is told off the game loop";
    queue().deliverOutcomes();
    ASSERT_EQ(told.size(), 1u);
    queue().deliverOutcomes();
    EXPECT_EQ(told.size(), 1u) << "an outcome is told once";

    // Each round submits for the same file and so takes the place of the failed write kept from
    // the round before. With the first attempt that makes 1 + 5 = 6 failures, all told to the
    // listener but logged as a single line.
    for (int save = 0; save < 5; ++save) {
        queue().submit(file, bytes("a"));
        queue().runOne();
    }
    queue().deliverOutcomes();
    EXPECT_EQ(told.size(), 6u) << "every write's outcome";
    EXPECT_EQ(countLines(log, "was not written (No space left on device)"), 1) << "one line for one cause";

    // One success between two failures makes the same cause worth logging again, which raises the
    // count from 1 to 2.
    full = false;
    queue().submit(file, bytes("b"));
    queue().runOne();
    full = true;
    queue().submit(file, bytes("c"));
    queue().runOne();
    EXPECT_EQ(countLines(log, "was not written (No space left on device)"), 2)
        << "the cause is said again after a write went through";
    queue().deliverOutcomes();
    // Six failures, then "b" written and "c" refused: 6 + 2 = 8, with the success at index 6. The
    // file keeps "b" because the failed "c" never replaced it.
    ASSERT_EQ(told.size(), 8u);
    EXPECT_TRUE(told[6].written);
    EXPECT_FALSE(told[7].written);
    EXPECT_EQ(TempDir::read(file), "b");
}

TEST_F(FileWriteOutcomeTest, AContentThatCannotBeMadeIsToldAsNotWritten) {
    queue().setMode(FileWriteQueue::Mode::Manual);
    // The disk is not full here, so the failure comes from the producer alone. In manual mode
    // nothing runs before the drain, which is why exactly one outcome can be expected.
    queue().submit(file, []() -> std::optional<std::string> { return std::nullopt; });
    EXPECT_FALSE(queue().drain());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].written);
    EXPECT_FALSE(told[0].cause.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FileWriteOutcomeTest, ALaunchRemovesOnlyTheGameOwnTemporaryFilesOfItsFolder) {
    // The `removed` column holds the expected result. A name qualifies if it ends in ".tmp" and
    // what precedes that matches one of the patterns: "robotPlayer3.json.tmp" matches "*.json",
    // while "notes.tmp" leaves "notes", which matches neither.
    struct Entry {
        const char* name;
        bool folder;
        bool removed;
    } entries[] = {
        {"playerInfo.json.tmp", false, true},   // a save cut short
        {"robotPlayer3.json.tmp", false, true},  // any data file
        {"UserDefault.xml.tmp", false, true},
        {"playerInfo.json", false, false},       // the whole file it was to replace
        {"notes.tmp", false, false},             // not a name the game writes
        {"playerInfo.json.tmp.old", false, false},
        {".json.tmp", false, false},             // no name before the suffix (a hidden file)
        {"pictures.json.tmp", true, false},      // a folder is nobody's temporary file
    };
    for (const Entry& e : entries) {
        if (e.folder)
            std::filesystem::create_directories(writable.file(e.name));
        else
            std::ofstream(writable.file(e.name)) << "x";
    }
    std::filesystem::create_directories(writable.file("sub"));
    std::ofstream(writable.file("sub/inner.json.tmp")) << "x";

    LogCapture log;
    const std::vector<std::string> removed =
        FileUtils::getInstance()->removeStaleTemporaryFiles({"*.json", "UserDefault.xml"});
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(std::filesystem::exists(writable.file(e.name)), !e.removed);
        // The returned list holds bare file names, not full paths, and each removed file appears
        // once.
        EXPECT_EQ(std::count(removed.begin(), removed.end(), e.name), e.removed ? 1 : 0);
    }
    EXPECT_TRUE(std::filesystem::exists(writable.file("sub/inner.json.tmp"))) << "the folder's own files only";
    // One log line per removed file, matching the three entries marked as removed.
    EXPECT_EQ(countLines(log, "left by a write that was cut short"), 3);
}

}  // namespace
