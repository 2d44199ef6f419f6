/*
 * Checks when the Scheduler runs per-frame updates, keyed timers and work queued from another
 * thread, and what happens when callbacks change the schedule while it is being run. The fixture
 * starts a scene, since callbacks of nodes outside a running scene are paused, and the tests then
 * advance time by whole frames of 1/60 s. Stepper logs its name on every update and can run a hook
 * there, which lets a test unschedule or destroy nodes in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineTest.h"

namespace {

using eng::Node;
using eng::Scheduler;

class Stepper : public Node {
  public:
    static Stepper* create(std::vector<std::string>* log, std::string name) {
        auto* node = new Stepper();
        node->log_ = log;
        node->setName(std::move(name));
        return eng::autoreleased(node);
    }
    void update(float dt) override {
        log_->push_back(getName());
        lastDt = dt;
        // The hook is copied before the call because it may clear itself or remove this node; the
        // copy keeps the running closure alive. Nothing touches the node after the call.
        if (auto h = hook) h();
    }
    float lastDt = -1;
    std::function<void()> hook;

  private:
    std::vector<std::string>* log_ = nullptr;
};

class SchedulerTest : public eng::testing::EngineTest {
  protected:
    void SetUp() override {
        // The harness has to be set up before a scene can run in it.
        EngineTest::SetUp();
        scene = runScene();
    }
    Scheduler* scheduler() const { return eng::Director::getInstance()->getScheduler(); }
    eng::Scene* scene = nullptr;
};

TEST_F(SchedulerTest, FrameStepsRunInTheOrderScheduledAndLateOnesStartNextFrame) {
    std::vector<std::string> log;
    auto* b = Stepper::create(&log, "b");
    auto* a = Stepper::create(&log, "a");
    auto* c = Stepper::create(&log, "c");
    // The nodes join the scene as a, b, c but are scheduled as b, a, c, so the log tells schedule
    // order from tree order.
    for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(c)})
        scene->addChild(n);
    b->scheduleUpdate();
    a->scheduleUpdate();
    c->scheduleUpdate();
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));

    // A step added during a frame waits for the next; one removed during a frame is skipped.
    auto* late = Stepper::create(&log, "late");
    scene->addChild(late);
    // "b" steps first, so it acts before c's turn comes. It clears its own hook so that the
    // following frame does not repeat the change.
    b->hook = [&] {
        late->scheduleUpdate();
        c->unscheduleUpdate();
        b->hook = nullptr;
    };
    log.clear();
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    log.clear();
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "late"}));
}

TEST_F(SchedulerTest, TimerThatFallsBehindFiresOncePerWholeInterval) {
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, 0.01f, "fast");
    runFrames(150);  // 2.5 s
    // A frame of about 0.0167 s is longer than the 0.01 s interval, so some frames must fire
    // twice: 2.5 / 0.01 is 250, where one call per frame would give 150. The tolerance allows for
    // float rounding at the end.
    EXPECT_NEAR(fired, 250, 1);
}

TEST_F(SchedulerTest, RepeatAndDelayGiveOnePlusRepeatCalls) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        float afterSeconds;
        int expected;
    };
    // The repeat count is the number of calls after the first. With a delay of 0.5, an interval of
    // 0.1 and two repeats, calls fall near 0.5, 0.6 and 0.7 s: one has happened by 0.55 s and
    // three in the end. An interval of zero means once per frame, hence 60 in one second.
    const Case cases[] = {
        {"once after delay, not yet", 0.0f, 0, 0.5f, 0.45f, 0},
        {"once after delay", 0.0f, 0, 0.5f, 2.0f, 1},
        {"delay then two repeats", 0.1f, 2, 0.5f, 0.55f, 1},
        {"delay then two repeats, all", 0.1f, 2, 0.5f, 5.0f, 3},
        {"every frame forever", 0.0f, Scheduler::kRepeatForever, 0.0f, 1.0f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* node = Node::create();
        scene->addChild(node);
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "t");
        runSeconds(c.afterSeconds);
        EXPECT_EQ(fired, c.expected);
        // Removal also ends the timer, whose closure refers to this iteration's fired counter and
        // must not run after it is gone.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, UnscaledEntriesIgnoreTheTimeScaleWhileScaledOnesStopAtZero) {
    std::vector<std::string> log;
    auto* stepper = Stepper::create(&log, "s");
    scene->addChild(stepper);
    stepper->scheduleUpdate();
    int scaled = 0, unscaled = 0;
    float unscaledDt = 0;
    scene->schedule([&](float) { ++scaled; }, 0.1f, "scaled");
    scene->scheduleUnscaled(
        [&](float dt) {
            ++unscaled;
            unscaledDt = dt;
        },
        0.0f, "unscaled");

    scheduler()->setTimeScale(0.5f);
    runFrames(60);
    // Sixty frames are one real second but half a scaled one, which holds about five intervals of
    // 0.1 s. The unscaled timer still sees full frames of 1/60 s.
    EXPECT_NEAR(scaled, 5, 1);
    EXPECT_EQ(unscaled, 60);
    EXPECT_FLOAT_EQ(stepper->lastDt, 0.5f / 60);
    EXPECT_FLOAT_EQ(unscaledDt, 1.0f / 60);

    scheduler()->setTimeScale(0.0f);
    scaled = unscaled = 0;
    runFrames(60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 60);
    // At scale zero the frame step still receives a dt, and it is zero; the interval timer gathers
    // no time and stays silent.
    EXPECT_EQ(stepper->lastDt, 0.0f);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleOrRescheduleThemselves) {
    int calls = 0;
    scene->schedule(
        [&](float) {
            // The third call removes the timer from inside itself, and the remaining seven frames
            // must not fire it.
            if (++calls == 3) scene->unschedule("self");
        },
        0.0f, "self");
    runFrames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scene->isScheduled("self"));

    // Replacing its own key from inside: the running closure must outlive the call.
    int first = 0, second = 0;
    std::string captured = "kept alive while running";
    scene->schedule(
        [&, captured](float) {
            ++first;
            // Scheduling under the same key replaces the entry now running. The captured string is
            // read afterwards to show that the old closure has not been destroyed yet.
            scene->schedule([&](float) { ++second; }, 0.0f, "swap");
            EXPECT_EQ(captured, "kept alive while running");
        },
        0.0f, "swap");
    runFrames(3);
    EXPECT_EQ(first, 1);
    // The replacement starts in the frame after the swap, so it gets two of the three frames.
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerTest, NodeDroppingItsLastReferenceInsideItsCallbackIsNotFreedMidCall) {
    auto* node = Node::create();
    scene->addChild(node);
    runFrames(1);  // now the parent holds the only reference
    bool ranAfterRemoval = false;
    node->schedule(
        [&, node](float) {
            // Removal cleans up this very timer and drops the node's last reference, yet the next
            // line still reads the node, so the scheduler must hold both until the callback
            // returns.
            node->removeFromParent();
            ranAfterRemoval = node->getParent() == nullptr;
        },
        0.0f, "drop");
    runFrames(2);
    EXPECT_TRUE(ranAfterRemoval);
    expectNoLeakedRefs();
}

TEST_F(SchedulerTest, CallbackDestroyingOtherNodesSkipsTheirPendingEntriesThatFrame) {
    // "killer" runs first and drops the last references to nodes whose timer and frame
    // step come later in the same frame; their freed records must never be read.
    std::vector<std::string> log;
    auto* killer = Node::create();
    auto* timed = Node::create();
    auto* stepping = Stepper::create(&log, "stepping");
    for (Node* n : {killer, timed, static_cast<Node*>(stepping)})
        scene->addChild(n);
    int timedCalls = 0;
    // A delay of one and a half frames is not yet due in the first frame and is due in the second.
    // The first frame can thus release the creation references, which leaves removal to destroy
    // the nodes.
    killer->scheduleOnce(  // first in the timer list, due in the second frame
        [&](float) {
            timed->removeFromParent();
            stepping->removeFromParent();
            log.push_back("killed");
        },
        1.5f * kFrame, "kill");
    timed->schedule([&](float) { ++timedCalls; }, 0.0f, "late");
    stepping->scheduleUpdate();
    runFrames(1);  // the scene holds the only references now
    EXPECT_EQ(timedCalls, 1);
    log.clear();
    timedCalls = 0;
    runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"killed"}));
    // The timed node's entry comes after the killer's in the list, so it must be skipped in the
    // killing frame itself, not just from the next one on.
    EXPECT_EQ(timedCalls, 0);

    // A frame step removing its own node, the last reference to it.
    auto* self = Stepper::create(&log, "self");
    scene->addChild(self);
    self->scheduleUpdate();
    // Later frames must not step a node that removed itself, so two frames log its name once.
    self->hook = [self] { self->removeFromParent(); };
    log.clear();
    runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    killer->removeFromParent();
    expectNoLeakedRefs();
}

TEST_F(SchedulerTest, NodeCallbacksPauseOutsideARunningSceneAndCleanupEndsThem) {
    // The node spends whole frames outside the scene, and the RefPtr keeps it alive through them.
    eng::RefPtr<Node> node(Node::create());
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.0f, "tick");
    runFrames(3);
    EXPECT_EQ(fired, 0) << "not in a running scene yet";

    scene->addChild(node);
    runFrames(3);
    EXPECT_EQ(fired, 3);

    // Without cleanup the entry is kept but paused, so isScheduled stays true while nothing fires.
    node->removeFromParentAndCleanup(false);
    runFrames(3);
    EXPECT_EQ(fired, 3) << "paused while out of the scene";
    EXPECT_TRUE(node->isScheduled("tick"));

    scene->addChild(node);
    // With cleanup the entry is gone, and joining the scene again does not bring it back.
    node->removeFromParent();  // with cleanup
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node);
    runFrames(3);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, WorkQueuedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    std::vector<std::string> order;
    int ran = 0;
    std::thread worker([&] {
        scheduler()->performInMainLoop([&] {
            ++ran;
            order.push_back("queued");
            // Queued while draining: waits one more frame.
            scheduler()->performInMainLoop([&] { order.push_back("requeued"); });
        });
    });
    // Joining first guarantees that the work is queued before the frame and that reading ran here
    // does not race with the worker. It is still zero because the closure waits for the main loop.
    worker.join();
    EXPECT_EQ(ran, 0);
    scene->schedule([&](float) { order.push_back("timer"); }, 0.0f, "timer");
    runFrames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer"}));
    runFrames(1);
    // Queued work is drained ahead of the timers, so "requeued" precedes the second "timer".
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer", "requeued", "timer"}));
}

}  // namespace
