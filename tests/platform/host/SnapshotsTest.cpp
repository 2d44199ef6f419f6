// The host's snapshots are written as the game writes its saves: a write that fails partway
// (a full disk) keeps the picture already there byte for byte, leaves no file where there
// was none and no temporary file behind, and counts as a snapshot not written.
#include "Snapshots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A disk that fills up halfway: the first half reaches the file, then the write is refused.
bool fullHalfway(int fd, std::string_view bytes) {
    const std::size_t room = bytes.size() / 2;
    if (::write(fd, bytes.data(), room) != static_cast<ssize_t>(room)) return false;
    errno = ENOSPC;
    return false;
}

class SnapshotsTest : public eng::testing::EngineTest {
  protected:
    void TearDown() override {
        setSnapshotByteSink({});
        EngineTest::TearDown();
    }
};

TEST_F(SnapshotsTest, AWriteThatFailsKeepsThePictureThereAndCountsAsUnwritten) {
    eng::Director::getInstance()->setDesignResolutionSize(160, 100, eng::ResolutionPolicy::SHOW_ALL);
    runScene();
    const fs::path kept = sandbox() / "battle.png";
    const fs::path fresh = sandbox() / "later.png";
    const std::string previous = "\x89PNG\r\n\x1a\n a whole earlier picture";
    std::ofstream(kept, std::ios::binary) << previous;
    const std::vector<SnapshotRequest> requests = {{1, kept.string()}, {1, fresh.string()}};
    const int unwrittenBefore = unwrittenSnapshotCount({}, 0);

    setSnapshotByteSink(fullHalfway);
    testing::internal::CaptureStdout();
    takeSnapshots(requests, 1);
    const std::string said = testing::internal::GetCapturedStdout();

    EXPECT_EQ(contentOf(kept), previous);
    EXPECT_FALSE(fs::exists(fresh)) << "a torn or empty file was left where there was none";
    EXPECT_FALSE(fs::exists(eng::FileUtils::temporaryPathFor(kept.string())));
    EXPECT_FALSE(fs::exists(eng::FileUtils::temporaryPathFor(fresh.string())));
    EXPECT_NE(said.find("snapshot " + kept.string() + " could not be written (No space left on device)"),
              std::string::npos)
        << said;
    EXPECT_EQ(unwrittenSnapshotCount(requests, 1) - unwrittenBefore, 2);

    // With room on the disk again the same snapshots replace and make the files whole.
    setSnapshotByteSink({});
    takeSnapshots(requests, 1);
    for (const fs::path& file : {kept, fresh}) {
        const std::string written = contentOf(file);
        ASSERT_GT(written.size(), 16u) << file;
        EXPECT_EQ(written.substr(0, 8), "\x89PNG\r\n\x1a\n") << file;
        EXPECT_EQ(written.substr(written.size() - 8, 4), "IEND") << file;
    }
    EXPECT_EQ(unwrittenSnapshotCount(requests, 1) - unwrittenBefore, 2);
}

// A snapshot is no reason to put a picture in the place of a FIFO or a device (a link to one
// followed): such a path is left as it is and the snapshot counts as not written.
TEST_F(SnapshotsTest, ASnapshotOverWhatIsNotARegularFileIsNotWritten) {
    eng::Director::getInstance()->setDesignResolutionSize(160, 100, eng::ResolutionPolicy::SHOW_ALL);
    runScene();
    const fs::path fifo = sandbox() / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path device = sandbox() / "device.png";
    fs::create_symlink("/dev/null", device);
    const std::vector<SnapshotRequest> requests = {{1, fifo.string()}, {1, device.string()}};
    const int unwrittenBefore = unwrittenSnapshotCount({}, 0);

    testing::internal::CaptureStdout();
    takeSnapshots(requests, 1);
    const std::string said = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(device)));
    EXPECT_NE(said.find("snapshot " + fifo.string() + " could not be written (it is a FIFO, not a regular file)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("snapshot " + device.string() + " could not be written (it is a device, not a regular file)"),
              std::string::npos)
        << said;
    EXPECT_EQ(unwrittenSnapshotCount(requests, 1) - unwrittenBefore, 2);
}

}  // namespace
}  // namespace host
