// The file-write worker takes new work only between the director's frames, and a wait of the
// loop inside a frame lets it work at once.
#include "engine/services/FrameGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using eng::Director;
using eng::FileUtils;
using eng::FileWriteQueue;
using eng::FrameGate;
using inkfist_test::TempDir;

class FrameGateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::resetInstance();
        FileUtils::getInstance()->setWritablePath(writable.path());
        FileWriteQueue::shared().setMode(FileWriteQueue::Mode::Background);
    }
    void TearDown() override {
        FileWriteQueue::shared().setMode(FileWriteQueue::Mode::Immediate);
        FileUtils::resetInstance();
        Director::resetInstance();
    }
    // Runs `work` inside one frame of the director's loop.
    static void inAFrame(std::function<void()> work) {
        Director* director = Director::getInstance();
        director->getScheduler()->performInMainLoop(std::move(work));
        director->mainLoop(1.0f / 60);
    }
    static void waitUntilQueued(std::size_t count) {
        while (FileWriteQueue::shared().queuedCount() != count)
            std::this_thread::yield();
    }

    TempDir writable;
};

TEST_F(FrameGateTest, TheGateIsClosedOnlyWhileAFrameRunsAndNoWaitHoldsItOpen) {
    FrameGate& gate = FrameGate::shared();
    EXPECT_FALSE(gate.closed()) << "no frame running: tests and tools see no change";
    bool closedInFrame = false, closedWhileWaiting = true, closedAfterTheWait = false;
    inAFrame([&] {
        closedInFrame = gate.closed();
        {
            const FrameGate::Opening waiting;
            const FrameGate::Opening nested;
            closedWhileWaiting = gate.closed();
        }
        closedAfterTheWait = gate.closed();
    });
    EXPECT_TRUE(closedInFrame);
    EXPECT_FALSE(closedWhileWaiting);
    EXPECT_TRUE(closedAfterTheWait);
    EXPECT_FALSE(gate.closed()) << "open again once the frame has ended";
}

// The worker is busy with a first write when the frame begins; it finishes that one during
// the frame, but the second, asked for in the frame, waits for the frame to end.
TEST_F(FrameGateTest, AWriteAskedForInAFrameStartsOnlyAfterTheFrame) {
    FileWriteQueue& queue = FileWriteQueue::shared();
    std::promise<void> firstStarted, firstMayEnd;
    std::shared_future<void> mayEnd = firstMayEnd.get_future().share();
    std::atomic<bool> secondMade{false};
    queue.submit(writable.file("first.txt"), [&firstStarted, mayEnd]() -> std::optional<std::string> {
        firstStarted.set_value();
        mayEnd.wait();
        return std::string("first");
    });
    firstStarted.get_future().wait();
    bool secondMadeInFrame = true;
    inAFrame([&] {
        queue.submit(writable.file("second.txt"), [&secondMade]() -> std::optional<std::string> {
            secondMade = true;
            return std::string("second");
        });
        firstMayEnd.set_value();
        // The first write done, the worker tests the gate under the queue's lock before it
        // can take the second: with one write left queued it has decided.
        waitUntilQueued(1);
        secondMadeInFrame = secondMade.load();
    });
    EXPECT_FALSE(secondMadeInFrame);
    waitUntilQueued(0);  // woken by the frame's end, with no wait of the loop
    EXPECT_TRUE(secondMade.load());
    EXPECT_EQ(TempDir::read(writable.file("first.txt")), "first");
    EXPECT_EQ(TempDir::read(writable.file("second.txt")), "second");
}

TEST_F(FrameGateTest, EveryWaitOfTheLoopInsideAFrameCompletes) {
    FileWriteQueue& queue = FileWriteQueue::shared();
    const struct {
        const char* name;
        std::function<std::string(const std::string& path)> wait;
    } waits[] = {
        {"settle", [](const std::string& path) {
             FileWriteQueue::shared().settle(path);
             return TempDir::read(path);
         }},
        {"drain", [](const std::string& path) {
             EXPECT_TRUE(FileWriteQueue::shared().drain());
             return TempDir::read(path);
         }},
        {"a read through FileUtils", [](const std::string& path) {
             return FileUtils::getInstance()->getStringFromFile(path);
         }},
    };
    for (const auto& wait : waits) {
        const std::string path = writable.file(std::string(wait.name) + ".txt");
        std::string read;
        inAFrame([&] {
            queue.submit(path, [] { return std::optional<std::string>("new"); });
            read = wait.wait(path);
        });
        EXPECT_EQ(read, "new") << wait.name;
    }
}

}  // namespace
