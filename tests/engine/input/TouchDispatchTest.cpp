/*
 * Tests which listeners hear a touch, in what order, and what happens when listeners or nodes
 * vanish on the way. Listeners built by the fixture append their name and phase to a shared log; a
 * test drives touches through tap, swipe, press or the dispatcher and then compares the whole log.
 * A begin is offered to listeners in turn, and the answer to it decides who hears the moves and
 * the end. Tests with several parts clear the log between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace eng;

class TouchDispatchTest : public eng::testing::EngineTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since runScene needs a running engine.
        EngineTest::SetUp();
        scene = runScene();
    }
    EventDispatcher* dispatcher() const { return Director::getInstance()->getEventDispatcher(); }

    // A listener that logs "<name> <phase>" and claims (or not) every touch.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // name and claims are captured by copy, because the callbacks run after listen has
        // returned.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return listener;
    }
    Node* child(Node* parent, int z = 0) {
        auto* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchDispatchTest, FrontMostSwallowingClaimerTakesTheTouchAndItsEnd) {
    Node* back = child(scene);
    Node* front = child(scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("back", true, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("front", true, true), front);
    // Both nodes have z 0, so the one added later is in front. Two steps give two moves, and back
    // stays silent because front both claims and swallows.
    swipe({0, 0}, {10, 0}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "front moved", "front moved", "front ended"}));
}

TEST_F(TouchDispatchTest, OrderIsNegativeFixedThenFrontToBackThenPositiveFixed) {
    Node* behind = child(scene, -1);
    Node* base = child(scene, 0);
    Node* onTop = child(base, 0);         // a child draws over its parent
    Node* underParent = child(base, -1);  // unless its z is negative
    Node* raised = child(scene, 5);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed+1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-2", false, false), -2);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-1", false, false), -1);
    // Listeners are added in an order unlike the expected one, so position in the tree must
    // decide, not time of adding. Drawing goes behind, underParent, base, onTop, raised; dispatch
    // walks that backwards.
    for (auto [name, node] : {std::pair<const char*, Node*>{"behind", behind},
                              {"base", base},
                              {"onTop", onTop},
                              {"underParent", underParent},
                              {"raised", raised}}) {
        dispatcher()->addEventListenerWithSceneGraphPriority(listen(name, false, false), node);
    }
    // No listener claims the touch, so each one logs its began and none logs an end.
    tap({0, 0});
    EXPECT_EQ(log,
              (std::vector<std::string>{"fixed-2 began", "fixed-1 began", "raised began", "onTop began",
                                        "base began", "underParent began", "behind began", "fixed+1 began"}));
}

TEST_F(TouchDispatchTest, InvisibleDisabledAndDetachedNodesHearNothing) {
    Node* hidden = child(scene);
    hidden->setVisible(false);
    Node* underHidden = child(hidden);
    Node* detached = Node::create();
    Node* visible = child(scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("hidden", true, false), hidden);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("underHidden", true, false), underHidden);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("detached", true, false), detached);
    // Shares a node with the visible listener, so only its own switch can be what keeps it quiet.
    auto* disabled = listen("disabled", true, false);
    disabled->setEnabled(false);
    dispatcher()->addEventListenerWithSceneGraphPriority(disabled, visible);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("visible", true, false), visible);
    tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"visible began", "visible ended"}));

    log.clear();
    dispatcher()->setEnabled(false);
    tap({0, 0});
    EXPECT_TRUE(log.empty());

    // Switched off in the middle of a touch: the claimer hears a cancel, then nothing.
    dispatcher()->setEnabled(true);
    dispatcher()->dispatchTouchBegan(3, {0, 0});
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchTouchEnded(3, {0, 0});
    dispatcher()->setEnabled(true);
    // Touch 3 is no longer in progress after the cancel, so this second end reaches nobody even
    // with the dispatcher on again.
    dispatcher()->dispatchTouchEnded(3, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"visible began", "visible cancelled"}));
}

TEST_F(TouchDispatchTest, OnlyClaimersHearTheRestAndNonSwallowingOnesShareIt) {
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("front", true, false), child(scene));
    // Set to swallow but refuses the touch: swallowing takes effect only together with a claim, so
    // back still hears the begin.
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("middle", false, true), child(scene, -1));
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("back", true, false), child(scene, -2));
    press({1, 1}, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "middle began", "back began", "front ended",
                                             "back ended"}));
}

TEST_F(TouchDispatchTest, TouchKeepsItsStartPreviousAndDelta) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> deltas;
    Vec2 start, previous;
    int id = -1;
    // The comma stores the id and then returns true, which claims the touch so that the moves and
    // the end arrive.
    listener->onTouchBegan = [&](Touch* t, Event*) { return id = t->getID(), true; };
    listener->onTouchMoved = [&](Touch* t, Event*) { deltas.push_back(t->getDelta()); };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    swipe({0, 0}, {30, 60}, 3, 7);
    EXPECT_EQ(id, 7);
    ASSERT_EQ(deltas.size(), 3u);
    // Three even steps from (0, 0) to (30, 60) are (10, 20) each; the second goes from (10, 20) to
    // (20, 40). The tolerance allows for float rounding.
    EXPECT_TRUE(deltas[1].fuzzyEquals({10, 20}, 1e-4f));
    EXPECT_EQ(start, Vec2(0, 0));
    EXPECT_TRUE(previous.fuzzyEquals({30, 60}, 1e-4f)) << "the end came where the last move was";

    // A begin for a touch still in progress cancels the lost one first.
    log.clear();
    // The first listener, at priority 1, claims this touch too but does not swallow it, so l at 2
    // is reached.
    dispatcher()->addEventListenerWithFixedPriority(listen("l", true, false), 2);
    dispatcher()->dispatchTouchBegan(1, {0, 0});
    dispatcher()->dispatchTouchBegan(1, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"l began", "l cancelled", "l began"}));
}

TEST_F(TouchDispatchTest, ListenersAndNodesMayGoAwayDuringDispatch) {
    Node* front = child(scene);
    Node* back = child(scene, -1);
    auto* backListener = listen("back", true, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(backListener, back);
    auto* frontListener = EventListenerTouchOneByOne::create();
    frontListener->onTouchBegan = [&, front](Touch*, Event*) {
        log.push_back("front began");
        // back sits behind front, so its turn has not come yet when it is taken out in the middle
        // of the same begin.
        dispatcher()->removeEventListener(backListener);
        front->removeFromParent();  // drops the last reference to its own node
        // front is used here after leaving the tree, so the node has to stay alive until this
        // callback returns.
        log.push_back(front->getParent() ? "attached" : "detached");
        return true;
    };
    frontListener->onTouchEnded = [&](Touch*, Event*) { log.push_back("front ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(frontListener, front);
    runFrames(1);  // the scene holds the only reference to the nodes now
    tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "detached"}))
        << "the back listener went before its turn; the front one went with its node";

    // A claimer removing itself on a move hears nothing more.
    log.clear();
    auto* once = listen("once", true, false);
    once->onTouchMoved = [&, once](Touch*, Event*) {
        log.push_back("once moved");
        // The listener removes itself while its own callback runs. The swipe makes three moves,
        // but only the first is logged, and no end follows.
        dispatcher()->removeEventListener(once);
    };
    dispatcher()->addEventListenerWithFixedPriority(once, 1);
    swipe({0, 0}, {5, 5}, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"once began", "once moved"}));
    dispatcher()->removeAllEventListeners();

    // Both claim; the first one's end destroys the second's node, which then hears nothing.
    log.clear();
    Node* first = child(scene);
    // At z -1 it is behind first, so the end reaches first before it and the node can be gone by
    // its own turn.
    Node* second = child(scene, -1);
    auto* firstListener = listen("first", true, false);
    firstListener->onTouchEnded = [&, second](Touch*, Event*) {
        log.push_back("first ended");
        second->removeFromParent();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(firstListener, first);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("second", true, false), second);
    runFrames(1);
    tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "second began", "first ended"}));
    // Restarts the engine, so it comes after the last use of the dispatcher and the nodes.
    expectNoLeakedRefs();
}

}  // namespace
