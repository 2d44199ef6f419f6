/*
 * Gives each test a fresh engine and a repeatable run. Setup drops the singletons, makes a
 * temporary folder, seeds the random source and points both engine clocks at one counter,
 * clockMs_. That counter moves only in advanceClock, which runFrames calls before each main loop,
 * so the other helpers pass time through runFrames too. The touch helpers talk straight to the
 * director's event dispatcher. The leak check compares the live Ref count with the one taken just
 * before setup makes the director.
 */
#include "engine/testing/EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/services/CachePurge.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng::testing {

namespace {
std::filesystem::path makeSandbox() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the name of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "inkfist-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary directory";
        return std::filesystem::temp_directory_path();
    }
    return pattern;
}

// Every test starts from a fresh engine: no director, no queued releases, and no cache
// entry, settings or observer left over from an earlier test's sandbox.
void dropEngineState() {
    // The director goes before the pool, so that releases queued while it shuts down are drained
    // by the clear.
    Director::resetInstance();
    AutoreleasePool::current().clear();
    purgeRegisteredCaches();
    SkeletonData::purgeCache();  // kept by the director's purge
    NotificationCenter::resetInstance();
    AudioEngine::resetInstance();
    UserDefault::resetInstance();
    FileUtils::resetInstance();
}
}  // namespace

void EngineTest::SetUp() {
    dropEngineState();

    sandbox_ = makeSandbox();
    useSandboxFolders();

    seedRandom(kRandomSeed);
    clockMs_ = 0;
    // Both lambdas hold this fixture's pointer, so TearDown has to call resetClocks before the
    // fixture is destroyed.
    setMillisecondClock([this] { return nowMilliseconds(); });
    setWallClock([this] { return kStartWallClockSeconds + nowMilliseconds() / 1000; });

    refsAtStart_ = Ref::liveCount();
    Director::getInstance();
}

void EngineTest::TearDown() {
    dropEngineState();
    resetClocks();
    std::error_code ignored;
    std::filesystem::remove_all(sandbox_, ignored);
}

std::int64_t EngineTest::nowMilliseconds() const {
    // The sum stays a double and is rounded only when read, so frame errors do not pile up: frames
    // of 1/60 s read as 17, 33 and 50 ms.
    return std::llround(clockMs_);
}

void EngineTest::advanceClock(float dt) {
    clockMs_ += static_cast<double>(dt) * 1000.0;
}

void EngineTest::runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        advanceClock(dt);
        Director::getInstance()->mainLoop(dt);
    }
}

void EngineTest::runSeconds(float seconds, float dt) {
    if (dt <= 0) return;
    // The small subtraction keeps float noise from adding a frame: one second at 1/60 stays 60
    // frames even if the division gives 60.000004. A real remainder still rounds up, so 1.2
    // becomes 2.
    runFrames(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

Scene* EngineTest::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    return scene;
}

void EngineTest::tap(const Vec2& location, int touchId) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(touchId, location);
    dispatcher->dispatchTouchEnded(touchId, location);
}

void EngineTest::press(const Vec2& location, int frames, int touchId, float dt) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touchId, location);
    runFrames(frames, dt);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touchId, location);
}

void EngineTest::swipe(const Vec2& from, const Vec2& to, int frames, int touchId, float dt) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touchId, from);
    for (int i = 1; i <= frames; ++i) {
        runFrames(1, dt);
        // With 4 frames the moves land at 0.25, 0.5, 0.75 and 1, so the last one reaches `to`
        // before the touch ends there.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(touchId, Vec2::lerp(from, to, t));
    }
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touchId, to);
}

void EngineTest::expectNoLeakedRefs() {
    dropEngineState();
    EXPECT_EQ(Ref::liveCount(), refsAtStart_) << "Ref objects outlived the test";
    // A test that goes on must not write into the current directory.
    useSandboxFolders();
}

void EngineTest::useSandboxFolders() {
    const std::string dir = sandbox_.string() + "/";
    FileUtils::getInstance()->setWritablePath(dir);
    FileUtils::getInstance()->setResourceRoot(dir);
}

}  // namespace eng::testing
