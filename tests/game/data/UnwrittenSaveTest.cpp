// A save the disk refuses: the old save stays whole, the player record knows its newest
// progress is not on disk and says so once per cause, the next save and the trip to the
// background try again, and the state clears once a save is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "DataTestSupport.h"
#include "app/AppDelegate.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "gm/GameManager.h"

namespace {

using eng::FileWriteQueue;

class UnwrittenSaveTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        // The disk answers with `refusal` while it is set, else writes as usual.
        queue().setWriter([this](const std::string& path, const std::string& bytes) -> std::string {
            if (!refusal.empty()) return refusal;
            return eng::FileUtils::writeFileAtomically(path, bytes) ? "" : "the write failed";
        });
    }
    void TearDown() override {
        queue().setMode(FileWriteQueue::Mode::Immediate);
        queue().setWriter({});
        DataTest::TearDown();
    }
    static FileWriteQueue& queue() { return FileWriteQueue::shared(); }
    int linesSaying(const std::string& part) const {
        return static_cast<int>(std::count_if(logLines().begin(), logLines().end(),
                                              [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    // Set before the worker runs and read by it only inside a write the test waits for.
    std::string refusal;
};

TEST_F(UnwrittenSaveTest, ARefusedSaveIsKnownSaidOncePerCauseAndClearedByTheNextWrittenOne) {
    const FileWriteQueue::Mode modes[] = {FileWriteQueue::Mode::Immediate, FileWriteQueue::Mode::Manual,
                                          FileWriteQueue::Mode::Background};
    for (FileWriteQueue::Mode mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        queue().setMode(mode);
        PlayerInfo* p = startPlayer();
        p->coin = 3;
        ASSERT_TRUE(p->saveJsonData());
        queue().drain();
        ASSERT_FALSE(p->isNewestProgressUnwritten());
        const int saidBefore = linesSaying("could not be saved");
        const int fullBefore = linesSaying("could not be saved (No space left on device)");

        refusal = "No space left on device";
        p->coin = 77;
        const bool queued = mode != FileWriteQueue::Mode::Immediate;
        EXPECT_EQ(p->saveJsonData(), queued) << "a queued save cannot know yet";
        queue().drain();
        EXPECT_TRUE(p->isNewestProgressUnwritten());
        EXPECT_EQ(p->getUnwrittenSaveCause(), "No space left on device");
        EXPECT_EQ(savedDocument()["coin"].asInt(), 3) << "the old save stays whole";
        for (int save = 0; save < 4; ++save) {
            p->saveJsonData();
            queue().drain();
        }
        EXPECT_EQ(linesSaying("could not be saved (No space left on device)") - fullBefore, 1);

        refusal = "Read-only file system";
        p->saveJsonData();
        queue().drain();
        EXPECT_EQ(p->getUnwrittenSaveCause(), "Read-only file system");
        EXPECT_EQ(linesSaying("could not be saved") - saidBefore, 2) << "a new cause is said";

        refusal.clear();
        EXPECT_TRUE(p->saveJsonData());
        queue().drain();
        EXPECT_FALSE(p->isNewestProgressUnwritten());
        EXPECT_EQ(p->getUnwrittenSaveCause(), "");
        EXPECT_EQ(savedDocument()["coin"].asInt(), 77);

        refusal = "No space left on device";
        p->saveJsonData();
        queue().drain();
        EXPECT_EQ(linesSaying("could not be saved") - saidBefore, 3) << "said again after a save went through";
        refusal.clear();
        p->saveJsonData();
        queue().drain();
        EXPECT_FALSE(p->isNewestProgressUnwritten());
    }
}

TEST_F(UnwrittenSaveTest, EnteringTheBackgroundWritesTheRefusedSaveOnceSpaceIsBack) {
    const bool gameEnteredCases[] = {true, false};  // saved anew there, or only the kept write
    for (bool entered : gameEnteredCases) {
        SCOPED_TRACE(entered);
        queue().setMode(FileWriteQueue::Mode::Manual);
        PlayerInfo* p = startPlayer();
        GM::GameManager::sharedManager()->m_bGameEntered = entered;
        auto app = std::make_unique<AppDelegate>();
        queue().drain();
        refusal = "No space left on device";
        p->coin = 41;
        p->saveJsonData();
        queue().drain();
        ASSERT_TRUE(p->isNewestProgressUnwritten());

        refusal.clear();
        app->applicationDidEnterBackground();
        EXPECT_FALSE(p->isNewestProgressUnwritten());
        EXPECT_EQ(savedDocument()["coin"].asInt(), 41);
        app.reset();
    }
}

TEST_F(UnwrittenSaveTest, ASaveRefusedBecauseTheUnreadableOneCannotBeSetAsideIsKnownToo) {
    writeWritableFile(PlayerInfo::kSaveFileName, "damaged, not enciphered");
    // A folder where the unreadable save would be set aside: the rename fails.
    const std::string aside = writablePath() + PlayerInfo::kSaveFileName + ".unreadable-" + std::to_string(wallClock());
    std::filesystem::create_directories(aside + "/in-the-way");
    PlayerInfo* p = startPlayer();
    ASSERT_TRUE(p->isSaveHeldBack());
    EXPECT_FALSE(p->saveJsonData());
    EXPECT_TRUE(p->isNewestProgressUnwritten());
    EXPECT_FALSE(p->getUnwrittenSaveCause().empty());

    std::filesystem::remove_all(aside);
    EXPECT_TRUE(p->saveJsonData());
    EXPECT_FALSE(p->isNewestProgressUnwritten());
}

}  // namespace
