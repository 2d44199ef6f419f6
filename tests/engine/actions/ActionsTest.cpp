/*
 * Checks the action system by running real frames on nodes in a live scene and looking at the node
 * afterwards. The fixture supplies a running scene with one node, and the tests start actions on
 * it, step frames and compare positions, opacity, callbacks or the number of running actions.
 * Frame counts carry the timing: a frame is 1/60 s, and the first frame of an action shows its
 * start, so an action of 0.5 s needs 31 frames. Several tests also end with a check for leaked
 * references, which needs the fixture's node out of the scene first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace eng;

// Stores the flip state in an override, so that a flip action has something to act on; the plain
// node used elsewhere ignores flips.
class Flippable : public Node {
  public:
    static Flippable* create() { return autoreleased(new Flippable()); }
    void setFlippedX(bool flipped) override { flipped_ = flipped; }
    bool isFlippedX() const override { return flipped_; }

  private:
    bool flipped_ = false;
};

class ActionsTest : public eng::testing::EngineTest {
  protected:
    // The base set-up has to come first, as the scene is started on the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Runs frames until the node has no running action (or a limit is hit).
    int runUntilIdle(int limit = 1000) {
        int frames = 0;
        while (node->getNumberOfRunningActions() > 0 && frames < limit) {
            runFrames(1);
            ++frames;
        }
        return frames;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// One row of the end value table. The action is made by a function rather than stored, because
// actions are autoreleased: one created with the table would not outlive the frames run for an
// earlier row.
struct EndValueCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

TEST_F(ActionsTest, IntervalActionsLandExactlyOnTheirEndValue) {
    const float d = 0.37f;  // not a whole number of frames
    const EndValueCase cases[] = {
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, 0.7f); },
         [&] {
             return MoveTo::create(d, {0.3f, -12.9f});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, -12.9f)); }},
        {"MoveBy", [](Node* n) { n->setPosition(10, 20); },
         [&] {
             return MoveBy::create(d, {0.3f, -5});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10.3f, 15)); }},
        {"ScaleTo", [](Node* n) { n->setScale(0.1f); }, [&] { return ScaleTo::create(d, 0.7f, -1.3f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.7f);
             EXPECT_EQ(n->getScaleY(), -1.3f);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [&] { return ScaleBy::create(d, 1.5f); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 3.0f); }},
        {"RotateTo", [](Node* n) { n->setRotation(350); }, [&] { return RotateTo::create(d, 10); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [&] { return RotateBy::create(d, -400); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -370.0f); }},
        {"FadeTo", [](Node* n) { n->setOpacity(10); }, [&] { return FadeTo::create(d, 77); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"FadeOut", [](Node*) {}, [&] { return FadeOut::create(d); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [&] { return FadeIn::create(d); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"TintTo", [](Node*) {}, [&] { return TintTo::create(d, 1, 2, 3); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(1, 2, 3)); }},
        {"TintBy clamps",
         [](Node* n) {
             n->setColor({100, 100, 100});
         },
         [&] { return TintBy::create(d, 200, -50, -300); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 50, 0)); }},
        {"BezierTo", [](Node*) {},
         [&] {
             return BezierTo::create(d, {{5, 90}, {40, -30}, {0.3f, 0.1f}});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 0.1f)); }},
        {"BezierBy", [](Node* n) { n->setPosition(1, 1); },
         [&] {
             // The control and end points are offsets from the start, so (1, 1) plus (2, 3) ends
             // at (3, 4).
             return BezierBy::create(d, {{5, 90}, {40, -30}, {2, 3}});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 4)); }},
        {"EaseBackOut(ScaleTo)", [](Node*) {}, [&] { return EaseBackOut::create(ScaleTo::create(d, 0.7f)); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 0.7f); }},
        {"EaseInOut(MoveTo)", [](Node*) {},
         [&] {
             return EaseInOut::create(MoveTo::create(d, {0.1f, 0.2f}), 3);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.2f)); }},
        {"Sequence of two", [](Node*) {},
         [&] {
             // The second move is relative and has to start from where the first one landed: (1,
             // 1) plus (0.1, 0).
             return Sequence::create(MoveTo::create(d, {1, 1}),
                                     EaseOut::create(MoveBy::create(d, {0.1f, 0}), 3));
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1.1f, 1)); }},
        {"Repeat", [](Node*) {}, [&] { return Repeat::create(RotateBy::create(d, 7), 3); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 21.0f); }},
        // Lengths whose float sum rounds below the sum of the actions.
        {"Sequence 0.2 + 0.3", [](Node*) {},
         [] {
             return Sequence::create(MoveTo::create(0.2f, {1, 1}), MoveTo::create(0.3f, {0.3f, -12.9f}));
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, -12.9f)); }},
        {"Repeat 0.45 x 7", [](Node*) {},
         [] {
             return Repeat::create(MoveBy::create(0.45f, {0.1f, 0}), 7);
         },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 0.7f, 1e-5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one node, so the properties they touch go back to a known state before the
        // row's own preparation.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(255);
        node->setColor(Color3B::white());
        c.prepare(node);
        node->runAction(c.make());
        int frames = runUntilIdle();
        // The longest row is 7 times 0.45 s, or 3.15 s, which is about 190 frames. Reaching 200
        // means that an action ran on past its length.
        EXPECT_LT(frames, 200);
        c.check(node);
    }
}

TEST_F(ActionsTest, ProgressInBetweenFollowsTheShape) {
    node->runAction(MoveTo::create(1.0f, {100, 0}));
    runFrames(31);  // the first frame shows the start, then 30 frames = 0.5 s
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);

    node->stopAllActions();
    node->setScale(1);
    node->runAction(EaseBackOut::create(ScaleTo::create(1.0f, 2.0f)));
    float highest = 0;
    // 70 frames cover the 61 that one second needs, with some to spare for settling.
    for (int i = 0; i < 70; ++i) {
        runFrames(1);
        // The overshoot lies somewhere inside the run, so the peak is collected frame by frame;
        // the end value alone would not show it.
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 2.05f) << "overshoots";
    EXPECT_EQ(node->getScale(), 2.0f) << "and settles";

    node->setRotation(350);
    node->runAction(RotateTo::create(1.0f, 10));
    runFrames(31);
    // The short way from 350 to 10 is +20 degrees, so half way is 360. The long way would pass 180
    // instead.
    EXPECT_NEAR(node->getRotation(), 360, 0.01) << "takes the short way";
}

// The log records the order of callbacks across a delay, a parallel group and a repeated instant
// step, and shows that no step fires early or twice.
TEST_F(ActionsTest, SequenceRunsInOrderAndInstantStepsFireOnce) {
    std::vector<std::string> log;
    auto mark = [&](std::string what) { return CallFunc::create([&log, what] { log.push_back(what); }); };
    node->runAction(Sequence::create(mark("start"), DelayTime::create(0.5f), mark("half"),
                                     Spawn::create(mark("spawn"), MoveBy::create(0.25f, {10, 0})),
                                     Repeat::create(mark("rep"), 3), nullptr));
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Together with the frame before, 29/60 s of the 0.5 s delay has passed; one more frame
    // completes it.
    runFrames(29);
    EXPECT_EQ(log.size(), 1u) << "still in the delay";
    runFrames(1);
    // The delay's end, the next callback and the start of the group fall into the same frame,
    // while the repeat waits for the group's 0.25 s move.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "spawn"}));
    runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "spawn", "rep", "rep", "rep"}));
    EXPECT_EQ(node->getPositionX(), 10);
}

// If a sequence took the rounded float sum as its length, it could end just before its last child
// was due, and the callback would be lost.
TEST_F(ActionsTest, CallbackAfterActionsWhoseFloatSumRoundsDownStillFires) {
    struct Case {
        float a, b;
    };
    for (const Case c : {Case{0.2f, 0.3f}, Case{0.1f, 0.25f}, Case{0.2f, 0.45f}, Case{0.1f, 0.15f}}) {
        SCOPED_TRACE(c.a + c.b);
        int fired = 0;
        node->runAction(Sequence::create(DelayTime::create(c.a), DelayTime::create(c.b),
                                         CallFunc::create([&] { ++fired; })));
        // Runs beside the first sequence on the same node, so one firing plus three repeats makes
        // the expected 4.
        node->runAction(Repeat::create(Sequence::create(DelayTime::create(c.a), DelayTime::create(c.b),
                                                        CallFunc::create([&] { ++fired; })),
                                       3));
        runUntilIdle();
        EXPECT_EQ(fired, 4);
    }
}

TEST_F(ActionsTest, ZeroLengthActionRepeatedForEverDoesNotHangTheFrame) {
    // What a frame animation repeated 2147483647 times becomes when its pictures are missing.
    unsigned calls = 0;
    // A callback takes no time, so a repeat that worked through its count within the frame would
    // call it two thousand million times. The repeat stops at its own limit and then counts as
    // finished.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 2147483647u));
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, Repeat::kMaxInstantRepeats);
}

TEST_F(ActionsTest, RepeatForeverCarriesOverAndKeepsRunning) {
    int loops = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f), CallFunc::create([&] { ++loops; }))));
    // One frame for the start and 60 more give 1 s. A loop lasts 0.2 s, so about 5 are due, with
    // one either way for the frame on which a loop closes.
    runFrames(1 + 60);
    EXPECT_NEAR(loops, 5, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The node, and with it the sequence now being stepped, loses its owner in the middle of a step.
// Both ways of removal are tried, and the later steps must not run.
TEST_F(ActionsTest, SequenceWhoseCallbackRemovesItsOwnNodeFinishesCleanly) {
    for (bool useRemoveSelf : {false, true}) {
        SCOPED_TRACE(useRemoveSelf ? "RemoveSelf" : "CallFunc");
        auto* doomed = Node::create();
        scene->addChild(doomed);  // the parent holds the only reference
        bool after = false;
        // The cast gives both branches of the conditional a common type, which two different
        // action classes would not have.
        FiniteTimeAction* remove = useRemoveSelf ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                                 : CallFunc::create([doomed] { doomed->removeFromParent(); });
        doomed->runAction(Sequence::create(DelayTime::create(0.1f), remove,
                                           CallFunc::create([&] { after = true; }),
                                           MoveBy::create(1, {1, 1})));
        runFrames(20);
        EXPECT_FALSE(after) << "the removal stopped the rest of the sequence";
        EXPECT_EQ(scene->getChildrenCount(), 1u);
    }
    // The fixture's own node would otherwise still be alive and count in the leak check.
    node->removeFromParent();
    expectNoLeakedRefs();
}

// Destroys a node while the frame's walk over the acting nodes is under way, so its entry has to
// be skipped rather than stepped.
TEST_F(ActionsTest, CallbackDestroyingAnotherNodeSkipsItsActionsThatFrame) {
    auto* victim = Node::create();
    scene->addChild(victim);
    // This frame drains the autorelease pool; until then the pool would keep the victim alive
    // after its removal.
    runFrames(1);  // the scene holds the only reference
    // Started first, so it steps before the victim's actions in the same frame.
    node->runAction(CallFunc::create([victim] { victim->removeFromParent(); }));
    victim->runAction(MoveBy::create(1, {10, 0}));
    victim->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create()));
    runFrames(3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    node->removeFromParent();
    expectNoLeakedRefs();
}

TEST_F(ActionsTest, TagsStopAndFind) {
    auto* move = MoveBy::create(1, {100, 0});
    move->setTag(11);
    node->runAction(move);
    auto* fade = FadeOut::create(1);
    fade->setTag(12);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(11), move);
    EXPECT_EQ(node->getActionByTag(99), nullptr);

    node->stopActionByTag(11);
    EXPECT_EQ(node->getActionByTag(11), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(10);
    // The move was stopped before any frame ran, so the node has not left the start, while the
    // fade with the other tag goes on.
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_LT(node->getOpacity(), 255);

    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// 40 frames are about 0.65 s of a 1.5 s blink, so it is stopped midway and has to put the
// visibility back itself.
TEST_F(ActionsTest, StoppedBlinkRestoresVisibility) {
    node->runAction(Blink::create(1.5f, 5));
    bool sawHidden = false;
    for (int i = 0; i < 40; ++i) {
        runFrames(1);
        sawHidden |= !node->isVisible();
    }
    EXPECT_TRUE(sawHidden);
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, InstantActions) {
    auto* flippable = Flippable::create();
    scene->addChild(flippable);
    // Instant steps take no time, so the whole sequence is done after the single frame below.
    flippable->runAction(Sequence::create(Place::create({7, 8}), Hide::create(), FlipX::create(true)));
    node->runAction(Sequence::create(ToggleVisibility::create(), FlipX::create(true)));
    runFrames(1);
    EXPECT_EQ(flippable->getPosition(), Vec2(7, 8));
    EXPECT_FALSE(flippable->isVisible());
    EXPECT_TRUE(flippable->isFlippedX());
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(node->isFlippedX()) << "a plain node cannot flip";
    node->runAction(Show::create());
    runFrames(1);
    EXPECT_TRUE(node->isVisible());
}

// The node starts outside the scene, where its actions are held but do not advance; joining the
// scene sets them going.
TEST_F(ActionsTest, ActionsPauseOutsideTheSceneFollowTheTimeScaleAndDieWithCleanup) {
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveBy::create(1, {60, 0}));
    runFrames(30);
    EXPECT_EQ(loose->getPositionX(), 0) << "not running";

    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    scene->addChild(loose);
    runFrames(1 + 30);
    // 30 frames at half speed are 0.25 s of a 1 s move over 60, which gives 15.
    EXPECT_NEAR(loose->getPositionX(), 15, 0.01) << "half speed";

    // The smart pointer still holds the node, so its actions go because of the removal and not
    // because the node died.
    loose->removeFromParent();  // cleanup
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CloneRunsIndependently) {
    auto* original = Sequence::create(MoveBy::create(0.2f, {10, 0}), ScaleTo::create(0.2f, 3));
    auto* other = Node::create();
    scene->addChild(other);
    node->runAction(original);
    other->runAction(original->clone());
    runUntilIdle();
    // The wait above watches the fixture's node alone; these frames give the clone on the other
    // node room to finish too.
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(other->getPositionX(), 10);
    EXPECT_EQ(other->getScale(), 3);
}

}  // namespace
