/*
 * Exercises three engine features through the UiTest fixture: a video player's events, screen
 * captures written to disk, and menu items that answer touches. Video and capture tests act first
 * and then step time with runFrames() or runSeconds(), because a video's length and a capture's
 * callback need frames to pass. Two capture tests switch the shared FileWriteQueue to Manual to
 * look at the state between queuing and writing. They must set it back to Immediate, since the
 * queue outlives the test.
 */
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/ImageHeader.h"
#include "engine/ui/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/scene/VideoPlayer.h"
#include "engine/scene/Layer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class PlayerCaptureMenuTest : public UiTest {};

TEST_F(PlayerCaptureMenuTest, VideoReportsCompletionOnFinishOrAfterItsLength) {
    writeFile("res/levelOneDemoVideo.mp4", "video");
    Scene* scene = runScene();
    VideoPlayer* player = VideoPlayer::create();
    scene->addChild(player);
    std::vector<VideoPlayer::EventType> events;
    player->addEventListener([&](Ref*, VideoPlayer::EventType e) { events.push_back(e); });

    // Nothing was written at this path, so play() returns false and sends no event, not even
    // PLAYING.
    player->setFileName("res/levelup/12.m4v");
    EXPECT_FALSE(player->play()) << "a missing video does not play";
    EXPECT_TRUE(events.empty());

    player->setFileName("res/levelOneDemoVideo.mp4");
    ASSERT_TRUE(player->play());
    runFrames(10);
    EXPECT_TRUE(player->isPlaying()) << "no length set: only finish() ends it";
    player->finish();
    EXPECT_EQ(events, (std::vector<VideoPlayer::EventType>{VideoPlayer::EventType::PLAYING,
                                                           VideoPlayer::EventType::COMPLETED}));

    // Drops the first run's two events, so the size check below counts the second run alone.
    events.clear();
    // Stepping 0.6 s passes the 0.5 s length, so COMPLETED arrives without a call to finish().
    player->setDuration(0.5f);
    player->play();
    runSeconds(0.6f);
    EXPECT_FALSE(player->isPlaying());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), VideoPlayer::EventType::COMPLETED);
}

TEST_F(PlayerCaptureMenuTest, CaptureWritesAPictureAndReportsOnTheNextFrame) {
    // The picture is drawn at the design size: without one there is nothing to draw.
    Director::getInstance()->setDesignResolutionSize(64, 36, ResolutionPolicy::SHOW_ALL);
    runScene();
    int calls = 0;
    bool success = false;
    std::string written;
    // The callback holds references to the locals above, so the frame that delivers it has to run
    // before they go out of scope.
    utils::captureScreen(
        [&](bool ok, const std::string& file) {
            ++calls;
            success = ok;
            written = file;
        },
        "specialBattle.png");
    EXPECT_EQ(calls, 0) << "never inside the call";
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    // The relative name given to the capture comes back as a full path under the writable
    // directory.
    EXPECT_EQ(written, FileUtils::getInstance()->getWritablePath() + "specialBattle.png");
    // Reading a size from the header shows that the file holds a picture, not merely that it
    // exists.
    EXPECT_TRUE(readImageSize(FileUtils::getInstance()->getDataFromFile(written)).has_value());

    // The flag is still true from the first capture, so it turns false only if this callback runs
    // and reports the failure to write into a missing directory.
    utils::captureScreen([&](bool ok, const std::string&) { success = ok; }, "no/such/dir/shot.png");
    runFrames(1);
    EXPECT_FALSE(success);
}

TEST_F(PlayerCaptureMenuTest, ACaptureNobodyWaitsForIsDrawnNowAndEncodedByTheFileWriteQueue) {
    Director::getInstance()->setDesignResolutionSize(64, 36, ResolutionPolicy::SHOW_ALL);
    Scene* scene = runScene();
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255));
    scene->addChild(red);
    FileWriteQueue& writes = FileWriteQueue::shared();
    // Manual mode holds jobs until runOne(), which opens the gap between drawing and writing that
    // this test looks into.
    writes.setMode(FileWriteQueue::Mode::Manual);
    const std::string queued = FileUtils::getInstance()->getWritablePath() + "stage.png";

    // A null callback selects the queued path: the picture is drawn during the call, while
    // encoding and writing wait in the queue.
    utils::captureScreen(nullptr, "stage.png");
    EXPECT_EQ(writes.queuedCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(queued)) << "neither encoded nor written inside the call";
    // The same screen captured the waiting way, for comparison; then the screen changes.
    bool written = false;
    // This capture completes while the queue is still held, so the waiting path does not depend on
    // runOne().
    utils::captureScreen([&](bool ok, const std::string&) { written = ok; }, "now.png");
    runFrames(1);
    ASSERT_TRUE(written);
    // Turns the layer blue after both captures but before the queued one is encoded. If the queued
    // job drew the scene afresh, stage.png would come out blue and differ from the red now.png.
    red->setColor(Color3B(0, 0, 255));
    EXPECT_FALSE(std::filesystem::exists(queued));

    EXPECT_TRUE(writes.runOne());
    writes.setMode(FileWriteQueue::Mode::Immediate);
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(std::filesystem::exists(queued));
    EXPECT_EQ(files->getDataFromFile(queued), files->getDataFromFile("now.png"))
        << "the picture of the screen as it was when it was drawn";
}

TEST_F(PlayerCaptureMenuTest, ACaptureNobodyWaitsForAndCannotDrawQueuesNothing) {
    // Nothing runs, so there is nothing to draw.
    FileWriteQueue& writes = FileWriteQueue::shared();
    // A job queued by mistake would stay in the held queue and show up in the count.
    writes.setMode(FileWriteQueue::Mode::Manual);
    utils::captureScreen(nullptr, "nothing.png");
    EXPECT_EQ(writes.queuedCount(), 0u);
    writes.setMode(FileWriteQueue::Mode::Immediate);
}

TEST_F(PlayerCaptureMenuTest, MenuActivatesTheItemATouchEndsOn) {
    writePng("btn.png", 100, 50);
    writePng("btnSel.png", 100, 50);
    Scene* scene = runScene();
    int first = 0, second = 0;
    MenuItemImage* a = MenuItemImage::create("btn.png", "btnSel.png", [&](Ref*) { ++first; });
    MenuItemImage* b = MenuItemImage::create("btn.png", "btnSel.png", [&](Ref*) { ++second; });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(MenuItemImage::create("missing.png", "btnSel.png", nullptr), nullptr);
    // The items are 100 wide and 200 apart, so they cannot overlap and a touch point belongs to
    // one of them at most.
    a->setPosition(100, 100);
    b->setPosition(300, 100);
    Menu* menu = Menu::create({a, b});
    scene->addChild(menu);

    auto* dispatcher = scene->getEventDispatcher();
    dispatcher->dispatchTouchBegan(0, {100, 100});
    EXPECT_EQ(a->getShownImage(), a->getSelectedImage());
    // Selection follows the finger: leaving the first item restores its normal image, and the end
    // on the second item activates that one, although the touch began elsewhere.
    dispatcher->dispatchTouchMoved(0, {300, 100});
    EXPECT_EQ(a->getShownImage(), a->getNormalImage());
    dispatcher->dispatchTouchEnded(0, {300, 100});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    b->setEnabled(false);
    tap({300, 100});
    EXPECT_EQ(second, 1) << "a disabled item takes nothing";

    // An end reported without a move before it counts where it lands.
    dispatcher->dispatchTouchBegan(0, {100, 100});
    // The first item is still selected when this end arrives, so the end has to test its own
    // position before activating anything.
    dispatcher->dispatchTouchEnded(0, {600, 100});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(a->getShownImage(), a->getNormalImage());
}

}  // namespace
}  // namespace eng::testing
