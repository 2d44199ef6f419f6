// The one whole-file read: never past the bound, and nothing but a regular file, which a FIFO
// with no writer or an endless device would otherwise make a read that never ends.
#include "engine/services/WholeFileRead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "tests/engine/services/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using eng::WholeFile;
using inkfist_test::TempDir;

// The read of `path`, or nothing when it is still waiting after a while: then a writer opens
// the FIFO there and lets it go, so the test ends either way.
std::optional<WholeFile> readUnlessItWaits(const std::string& path) {
    auto reading = std::async(std::launch::async, [path] { return eng::readWholeFile(path); });
    if (reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return reading.get();
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    reading.wait();
    return std::nullopt;
}

TEST(WholeFileReadTest, AFileIsReadWholeUpToTheBoundAndNotAByteBeyond) {
    TempDir dir;
    const std::uintmax_t bound = eng::kMaxWholeFileBytes;
    // Sparse: the files cost the disk next to nothing.
    const std::string atTheBound = dir.write("at.json", "{");
    fs::resize_file(atTheBound, bound);
    const std::string overTheBound = dir.write("over.json", "{");
    fs::resize_file(overTheBound, bound + 1);
    const std::string huge = dir.write("huge.xml", "<");
    fs::resize_file(huge, 3ull * 1024 * 1024 * 1024);

    const WholeFile at = eng::readWholeFile(atTheBound);
    ASSERT_EQ(at.outcome, WholeFile::Outcome::Read) << eng::whyNotRead(at);
    EXPECT_EQ(at.text.size(), bound);
    EXPECT_EQ(at.text.front(), '{');
    EXPECT_EQ(eng::whyNotRead(at), "");

    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {overTheBound, "is too big (16777217 bytes; such a file holds at most 16 MB)"},
        {huge, "is too big (3221225472 bytes; such a file holds at most 16 MB)"},
    };
    for (const Case& c : cases) {
        const WholeFile file = eng::readWholeFile(c.path);
        EXPECT_EQ(file.outcome, WholeFile::Outcome::TooBig) << c.path;
        EXPECT_TRUE(file.text.empty()) << c.path;
        EXPECT_EQ(eng::whyNotRead(file), c.reason);
    }
}

// A file whose size says less than it holds, as one that grows while it is read, is read only
// to a byte past the bound: /proc's files say they hold nothing.
TEST(WholeFileReadTest, TheBoundHoldsForAFileThatHoldsMoreThanItsSizeSays) {
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    const WholeFile status = eng::readWholeFile("/proc/self/status", 10);
    EXPECT_EQ(status.outcome, WholeFile::Outcome::TooBig);
    EXPECT_EQ(eng::whyNotRead(status, 10), "is too big (11 or more bytes; such a file holds at most 10 bytes)");
    const WholeFile whole = eng::readWholeFile("/proc/self/status");
    ASSERT_EQ(whole.outcome, WholeFile::Outcome::Read);
    EXPECT_EQ(whole.text.rfind("Name:", 0), 0u) << whole.text;
}

TEST(WholeFileReadTest, WhatIsNotARegularFileIsRefusedWithoutWaitingOrReading) {
    TempDir dir;
    const std::string fifo = dir.file("answers.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.file("folder.json"));
    fs::create_symlink("/dev/zero", dir.file("zeros.json"));
    fs::create_symlink(fifo, dir.file("to-the-fifo.json"));
    struct Case {
        std::string path;
        WholeFile::Outcome outcome;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, WholeFile::Outcome::NotARegularFile, "is a FIFO, not a regular file"},
        {dir.file("to-the-fifo.json"), WholeFile::Outcome::NotARegularFile, "is a FIFO, not a regular file"},
        {"/dev/zero", WholeFile::Outcome::NotARegularFile, "is a device, not a regular file"},
        {dir.file("zeros.json"), WholeFile::Outcome::NotARegularFile, "is a device, not a regular file"},
        {dir.file("folder.json"), WholeFile::Outcome::NotARegularFile, "is a folder, not a file"},
        {dir.file("missing.json"), WholeFile::Outcome::Unreadable, "cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        const std::optional<WholeFile> file = readUnlessItWaits(c.path);
        ASSERT_TRUE(file) << c.path << ": the read waits";
        EXPECT_EQ(file->outcome, c.outcome) << c.path;
        EXPECT_EQ(eng::whyNotRead(*file), c.reason) << c.path;
    }
    EXPECT_EQ(eng::notARegularFile(fifo), "a FIFO");
    EXPECT_EQ(eng::notARegularFile(dir.file("zeros.json")), "a device");
    EXPECT_EQ(eng::notARegularFile(dir.file("folder.json")), "a folder");
    EXPECT_EQ(eng::notARegularFile(dir.write("plain.json", "{}")), std::nullopt);
    EXPECT_EQ(eng::notARegularFile(dir.file("missing.json")), std::nullopt);
}

}  // namespace
