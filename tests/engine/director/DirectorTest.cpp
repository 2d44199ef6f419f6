/*
 * Checks the director: fitting the design size to the window, switching scenes at once or by a
 * transition, the order of work in a frame, and stopping or ending the loop. Scenes that log their
 * own enter, finish, exit and release make the order visible as a list of strings. A requested
 * switch waits for the end of a frame, so tests ask for it, run frames and then read the log. A
 * frame is 1/60 s and a transition's first frame shows its start, so one of 0.5 s is over after
 * 31.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Application.h"
#include "engine/services/CachePurge.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace eng;

// Writes its life cycle into a log owned by the test. The entry is made before the base class
// call, so it keeps its place even if that call sets off further events.
class LoggedScene : public Scene {
  public:
    static LoggedScene* create(std::vector<std::string>* log, std::string name) {
        auto* scene = new LoggedScene();
        scene->init();
        scene->log_ = log;
        scene->setName(std::move(name));
        return autoreleased(scene);
    }
    // The log is used even here, so it must live longer than the scene.
    ~LoggedScene() override { log_->push_back("released " + getName()); }
    void onEnter() override {
        log_->push_back("enter " + getName());
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back("finish " + getName());
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Scene::onExit();
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

class DirectorTest : public eng::testing::EngineTest {
  protected:
    Director* director() const { return Director::getInstance(); }
    std::vector<std::string> log;  // outlives the scenes, which the fixture ends first
};

// The smaller of the two ratios is the scale, and what is left over is split evenly into bars. For
// 1920 by 1080 the ratios are 0.9375 and 0.703125; the width becomes 2048 * 0.703125 = 1440, which
// leaves 240 on either side.
TEST_F(DirectorTest, ShowAllFitsTheDesignFrameInsideTheWindow) {
    struct Case {
        Size frame, design;
        float scale;
        Rect viewport;
    };
    const Case cases[] = {
        {{1024, 768}, {2048, 1536}, 0.5f, {0, 0, 1024, 768}},
        {{1920, 1080}, {2048, 1536}, 0.703125f, {240, 0, 1440, 1080}},  // pillarboxed
        {{1080, 2340}, {2048, 4437.33f}, 0.52734375f, {0, 0, 1080, 2340}},
        {{800, 800}, {2048, 1024}, 0.390625f, {0, 200, 800, 400}},  // letterboxed
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame);
        director()->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(director()->getResolutionScale(), c.scale);
        const Rect& v = director()->getViewport();
        EXPECT_NEAR(v.origin.x, c.viewport.origin.x, 0.01);
        EXPECT_NEAR(v.origin.y, c.viewport.origin.y, 0.01);
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 0.01);
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 0.01);
        EXPECT_EQ(director()->getVisibleSize(), c.design);
        EXPECT_EQ(director()->getWinSize(), c.design);
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
    }
    // A design frame from a bad screen ratio is refused; the last good one stays.
    for (float badHeight : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        director()->setDesignResolutionSize(2048, badHeight, ResolutionPolicy::SHOW_ALL);
        // 2048 by 1024 comes from the last row of the table, so the refused sizes changed nothing.
        EXPECT_EQ(director()->getDesignResolutionSize(), Size(2048, 1024));
    }
    director()->setFrameSize({std::numeric_limits<float>::infinity(), 100});
    // An infinite width gives no usable ratio, and the scale falls back to 1.
    EXPECT_EQ(director()->getResolutionScale(), 1.0f);
}

// Scene a is released before b enters, so the two are not both alive through the switch. The timer
// of b stays silent in the frame of the switch, because timers have already run by then.
TEST_F(DirectorTest, ImmediateReplaceSwitchesAfterTheSchedulerAndReleasesTheOldScene) {
    director()->runWithScene(LoggedScene::create(&log, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "finish a"}));
    runFrames(1);
    auto* b = LoggedScene::create(&log, "b");
    b->schedule([&](float) { log.push_back("b ticks"); }, "tick");
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene()->getName(), "a") << "the switch waits for the frame";
    log.clear();
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "released a", "enter b", "finish b"}));
    runFrames(1);
    EXPECT_EQ(log.back(), "b ticks");
    expectNoLeakedRefs();
}

// Runs the same checks over four kinds of transition. The old scene has to live until the end, as
// both pictures may be needed on the way.
TEST_F(DirectorTest, TransitionsKeepBothScenesUntilTheEndThenReleaseTheOldOne) {
    using Factory = std::function<Scene*(float, Scene*)>;
    const std::pair<const char*, Factory> kinds[] = {
        {"move in from the right", [](float t, Scene* s) { return TransitionMoveInR::create(t, s); }},
        {"move in from the left", [](float t, Scene* s) { return TransitionMoveInL::create(t, s); }},
        {"fade through a colour",
         [](float t, Scene* s) { return TransitionFade::create(t, s, Color3B::white()); }},
        {"cross-fade", [](float t, Scene* s) { return TransitionCrossFade::create(t, s); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        log.clear();
        director()->runWithScene(LoggedScene::create(&log, "old"));
        runFrames(1);
        auto* incoming = LoggedScene::create(&log, "new");
        director()->replaceScene(make(0.5f, incoming));
        // Drops the entries of the old scene's own start, so the lists below begin with the
        // transition.
        log.clear();
        runFrames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"enter new"}));
        EXPECT_TRUE(director()->isInTransition());

        runFrames(15);
        EXPECT_EQ(log, (std::vector<std::string>{"enter new"})) << "both scenes exist half way";
        runFrames(15);
        // The old scene exits before the new one hears the end, and its release comes last.
        EXPECT_EQ(log, (std::vector<std::string>{"enter new", "exit old", "finish new", "released old"}));
        EXPECT_EQ(director()->getRunningScene(), incoming);
        EXPECT_FALSE(director()->isInTransition());
        // A transition that moves or hides the incoming scene has to leave it in place and
        // visible.
        EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
        EXPECT_TRUE(incoming->isVisible());

        // Resetting the director ends the running scene, and draining the pool lets go of the
        // remaining references. The next round begins with a new director.
        Director::resetInstance();
        AutoreleasePool::current().clear();
        EXPECT_EQ(log.back(), "released new");
    }
}

// A node whose destruction the test can see.
class WatchedNode : public Node {
  public:
    explicit WatchedNode(bool& freed) : freed_(freed) {}
    ~WatchedNode() override { freed_ = true; }

  private:
    bool& freed_;
};

// Builds a ring of references: the action holds the callback, the callback holds the node, and the
// action is held for that node. Nothing outside the ring can free it, so the director has to let
// go of its actions when it is destroyed.
TEST_F(DirectorTest, ActionsLeftWhenTheDirectorGoesLetTheirNodesGo) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped action" : "running action");
        bool freed = false;
        {
            RefPtr<WatchedNode> node(new WatchedNode(freed));
            // The object was born with one reference and the smart pointer added another; this
            // gives the first one back.
            node->release();
            // Outside any running scene, as a layer is once it has been replaced.
            // Its callback keeps the node, as the battle's come-in shows keep their fighter.
            RefPtr<WatchedNode> kept = node;
            // The delay keeps the callback from running in this test, so the captured pointer is
            // still there when the director goes.
            node->runAction(Sequence::create(DelayTime::create(5), CallFunc::create([kept] {})));
            if (stopped) node->stopAllActions();  // let go of only at the next frame
        }
        // Drains the references the pool holds, so that what still keeps the node is the action
        // alone.
        AutoreleasePool::current().clear();
        Director::resetInstance();
        AutoreleasePool::current().clear();
        EXPECT_TRUE(freed);
        director();  // a fresh director for the next round and the fixture
    }
}

// Ten frames in, the fade is a third of the way and both of its scenes are live. Both must exit
// and be released before the third one enters.
TEST_F(DirectorTest, ReplacingDuringATransitionEndsBothOfItsScenes) {
    director()->runWithScene(LoggedScene::create(&log, "old"));
    runFrames(1);
    director()->replaceScene(TransitionFade::create(0.5f, LoggedScene::create(&log, "new")));
    runFrames(10);
    log.clear();
    director()->replaceScene(LoggedScene::create(&log, "third"));
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"exit old", "exit new", "released old", "released new",
                                             "enter third", "finish third"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "third");
    expectNoLeakedRefs();
}

// Notes which scene the director calls running while its own calls come.
class WatchingScene : public Scene {
  public:
    static WatchingScene* create(std::vector<std::string>* log, std::string name) {
        auto* scene = new WatchingScene();
        scene->init();
        scene->log_ = log;
        scene->setName(std::move(name));
        return autoreleased(scene);
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }

  private:
    void note(const std::string& what) {
        Scene* running = Director::getInstance()->getRunningScene();
        log_->push_back(what + " " + getName() + ", running " + (running ? running->getName() : "none"));
    }
    std::vector<std::string>* log_ = nullptr;
};

// A scene that reacts to the end of its transition may look up the running scene, and must find
// itself there and not the transition. The outgoing scene already sees its successor as running
// when it exits.
TEST_F(DirectorTest, TheSceneATransitionBroughtInIsRunningWhenItHearsTheEnd) {
    director()->runWithScene(WatchingScene::create(&log, "hub"));
    runFrames(1);
    log.clear();
    director()->replaceScene(TransitionMoveInR::create(0.5f, WatchingScene::create(&log, "battle")));
    // 40 frames are more than the 31 the move needs, so the end lies within them.
    runFrames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"exit hub, running battle", "finish battle, running battle"}));

    log.clear();
    director()->replaceScene(WatchingScene::create(&log, "over"));
    runFrames(1);
    // With an immediate switch it is the other way round: the old scene still counts as running
    // while it exits.
    EXPECT_EQ(log, (std::vector<std::string>{"exit battle, running battle", "finish over, running over"}));
}

// The outgoing and incoming scenes are one object, so the usual clean-up of the outgoing one would
// take away the timers of the scene that stays.
TEST_F(DirectorTest, TransitionToTheRunningSceneKeepsItAndItsWork) {
    auto* scene = LoggedScene::create(&log, "same");
    director()->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    runFrames(1);
    log.clear();
    director()->replaceScene(TransitionFade::create(0.25f, scene));
    runFrames(20);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    // One frame before the transition and 20 from its start make 21, so the timer missed none, not
    // even during the fade.
    EXPECT_EQ(ticks, 21) << "never cleaned up";
    EXPECT_EQ(std::count(log.begin(), log.end(), "exit same"), 0);
    expectNoLeakedRefs();
}

// The incoming scene starts one design width to the right, at 2048, and is half way at 1024 after
// 15 more frames.
TEST_F(DirectorTest, MoveInFromTheRightSlidesOnUnscaledTime) {
    director()->setDesignResolutionSize(2048, 1536, ResolutionPolicy::SHOW_ALL);
    runScene();
    auto* incoming = Scene::create();
    director()->replaceScene(TransitionMoveInR::create(0.5f, incoming));
    director()->getScheduler()->setTimeScale(0);  // a frozen game does not hold the change up
    runFrames(1);
    EXPECT_EQ(incoming->getPositionX(), 2048);
    runFrames(15);
    EXPECT_NEAR(incoming->getPositionX(), 1024, 1);
    runFrames(15);
    EXPECT_EQ(director()->getRunningScene(), incoming);
}

// The listener belongs to the outgoing scene, which is still on show in the first frame of the
// cross-fade, yet the tap must not reach it.
TEST_F(DirectorTest, TouchesReachNoSceneDuringATransition) {
    Scene* scene = runScene();
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The comma counts the touch and then returns true, which claims it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    director()->replaceScene(TransitionCrossFade::create(0.5f, Scene::create()));
    runFrames(1);
    tap({10, 10});
    EXPECT_EQ(began, 0);
}

// The timer asks for the new scene while it fires, and the scene still enters in that frame, so
// the switch comes after the timers.
TEST_F(DirectorTest, FrameDoesQueuedWorkThenTimersThenTheSwitch) {
    Scene* scene = runScene();
    director()->getScheduler()->performInMainLoop([&] { log.push_back("queued"); });
    scene->scheduleOnce(
        [&](float) {
            log.push_back("timer");
            director()->replaceScene(LoggedScene::create(&log, "next"));
        },
        0, "once");
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "timer", "enter next", "finish next"}));
}

// A stopped loop skips the whole frame: timers, the frame count and the draining of the pool.
TEST_F(DirectorTest, StoppedLoopDoesNothing) {
    Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    const auto frames = director()->getTotalFrames();
    director()->stopAnimation();
    EXPECT_TRUE(director()->isAnimationStopped());
    // Leaves an unowned node in the pool, so a drain would show as a drop in the live count below.
    Node::create();
    const auto alive = Ref::liveCount();
    runFrames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(Ref::liveCount(), alive) << "the pool is not drained either";
    director()->startAnimation();
    runFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director()->getTotalFrames(), frames + 2);
}

// A timer that catches up on missed intervals could never work off an infinite frame, and
// not-a-number would spoil any sum it enters. Such a frame counts as taking no time.
TEST_F(DirectorTest, FrameTimesThatAreNoTimeAtAllDoNotStallOrHangTheLoop) {
    Scene* scene = runScene();
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, 0.01f, "fast");
    auto* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    // Shows the action's start, so the position is still 0 and later frames count in full.
    runFrames(1);
    const int firedBefore = fired;
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
        director()->mainLoop(bad);
        EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    }
    // A sound frame time can also become infinite through the scale, so the product has to be
    // caught as well.
    director()->getScheduler()->setTimeScale(std::numeric_limits<float>::infinity());
    director()->mainLoop(kFrame);
    director()->getScheduler()->setTimeScale(1);
    EXPECT_EQ(fired, firedBefore);
    EXPECT_EQ(node->getPositionX(), 0);
    runFrames(30);
    // 30 frames are 0.5 s, which holds 50 intervals of 0.01 s, so the timer fires several times in
    // a frame.
    EXPECT_NEAR(fired - firedBefore, 50, 1) << "the timer still keeps time";
    // Half of the 1 s move over 60; the bad frames neither advanced it nor damaged its clock.
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
}

TEST_F(DirectorTest, AfterEndTheLoopDoesNothing) {
    Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director()->end();
    EXPECT_TRUE(director()->isEndRequested());
    runFrames(3);
    EXPECT_EQ(ticks, 0);
}

// Purgers are kept by name: registering a name again replaces the earlier one. They ran in the
// order of their names, since b was registered first and yet comes second.
TEST_F(DirectorTest, PurgeCallsEveryRegisteredPurger) {
    std::vector<std::string> calls;
    registerCachePurger("core-test-b", [&] { calls.push_back("b"); });
    registerCachePurger("core-test-a", [&] { calls.push_back("a"); });
    registerCachePurger("core-test-a", [&] { calls.push_back("a2"); });  // replaces
    director()->purgeCachedData();
    // The purgers write to a local list, so they must be gone before the test returns. The second
    // purge also shows that removed ones stay quiet.
    unregisterCachePurger("core-test-a");
    unregisterCachePurger("core-test-b");
    director()->purgeCachedData();
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));
}

// The smallest application that can be created; its context values give the fifth and sixth
// fields, depth and stencil, something to be read back by.
class App : public Application {
  public:
    void initGLContextAttrs() override { setGLContextAttrs({8, 8, 8, 8, 24, 8, 0}); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Construction sets the global instance and destruction clears it, so a pointer fetched inside the
// block must not be kept beyond it.
TEST_F(DirectorTest, ApplicationIsReachableWhileItLives) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        App app;
        EXPECT_EQ(Application::getInstance(), &app);
        app.initGLContextAttrs();
        EXPECT_EQ(getGLContextAttrs().depth, 24);
        EXPECT_EQ(getGLContextAttrs().stencil, 8);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
