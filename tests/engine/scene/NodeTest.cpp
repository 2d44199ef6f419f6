/*
 * Checks the scene graph's Node: child order and lookup, reference lifetime, transforms, colour
 * cascading, life-cycle calls, cleanup and the default sizes of scenes and layers. Nodes come from
 * create() with an autoreleased reference, so one that nothing else retains dies when the frame
 * ends. Tests that depend on lifetime therefore run a frame first, to leave the parent as sole
 * owner, or hold a RefPtr. Recorder turns enter, finish and exit calls into a list whose order can
 * be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/NotificationCenter.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace eng;

// Records its life-cycle calls (as each begins) into a shared log.
class Recorder : public Node {
  public:
    // The log is borrowed, not owned, so it must outlive the node. The returned reference is
    // autoreleased: add the node to a parent or retain it before the frame ends.
    static Recorder* create(std::vector<std::string>* log, std::string name) {
        auto* node = new Recorder();
        node->log_ = log;
        node->setName(std::move(name));
        return autoreleased(node);
    }
    void onEnter() override {
        // Logging comes before the base call because the base call passes the event on to the
        // children; the other way round, a child's line would precede its parent's.
        log_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back("finish " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public eng::testing::EngineTest {};

std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndFoundByNameOrTag) {
    auto* parent = Node::create();
    parent->addChild(Node::create(), 5, "a");
    parent->addChild(Node::create(), -1, "b");
    parent->addChild(Node::create(), 5, "c");
    parent->addChild(Node::create(), 0, 42);
    parent->getChildByTag(42)->setName("d");
    // "b" at -1 and "d" at 0 come first; "a" and "c" share 5 and keep the order in which they were
    // added.
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "d", "a", "c"}));

    parent->reorderChild(parent->getChildByName("a"), 5);  // arrives again: after "c"
    // Changing the z order on the child itself must re-sort the parent's list too: "b" goes from
    // first to last.
    parent->getChildByName("b")->setLocalZOrder(10);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "c", "a", "b"}));
    EXPECT_EQ(parent->getChildByTag(42)->getName(), "d");
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // "a", "b" and "c" were added without a tag, yet asking for INVALID_TAG must not return one of
    // them.
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);

    parent->removeChildByName("c");
    parent->removeChildByTag(42);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"a", "b"}));

    // A child that already has a parent is not taken twice.
    auto* other = Node::create();
    // The refused call leaves "a" where it was, under its first parent.
    other->addChild(parent->getChildByName("a"));
    EXPECT_EQ(other->getChildrenCount(), 0u);

    // Nor does a node join its own subtree: the tree would become a loop.
    Node* a = parent->getChildByName("a");
    a->addChild(parent);
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, CreatedObjectsLiveOnlyWhileSomethingKeepsThem) {
    Scene* scene = runScene();
    const auto before = Ref::liveCount();
    Node::create();  // not kept
    auto* kept = Node::create();
    scene->addChild(kept);
    // Both nodes still count here, as the autorelease pool holds them until the frame ends. After
    // that the unkept one is gone and the scene's reference keeps the other.
    EXPECT_EQ(Ref::liveCount(), before + 2);
    runFrames(1);
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getParent(), scene);
    // This drops the last reference, so the node is freed at once and kept must not be used
    // afterwards.
    kept->removeFromParent();
    EXPECT_EQ(Ref::liveCount(), before);
    expectNoLeakedRefs();
}

TEST_F(NodeTest, TransformsPlaceAnchorRotateClockwiseAndScale) {
    auto* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    // The anchor sits on the position; the lower-left corner is half the size away.
    EXPECT_TRUE(child->convertToWorldSpace({5, 10}).fuzzyEquals({120, 70}, 1e-4f));
    EXPECT_TRUE(child->convertToWorldSpace({0, 0}).fuzzyEquals({110, 50}, 1e-4f));

    child->setRotation(90);  // clockwise: local +x points down
    // Subtracting two mapped points cancels the translation and leaves the direction: ten local
    // units, doubled by the parent, become 20 downwards.
    const Vec2 right = child->convertToWorldSpace({15, 10}) - child->convertToWorldSpace({5, 10});
    EXPECT_TRUE(right.fuzzyEquals({0, -20}, 1e-3f)) << right.x << "," << right.y;

    const Vec2 world{123.4f, 56.7f};
    EXPECT_TRUE(child->convertToWorldSpace(child->convertToNodeSpace(world)).fuzzyEquals(world, 1e-3f));
    // The AR variant measures from the anchor instead of the lower-left corner, so the anchor
    // itself maps to zero.
    EXPECT_TRUE(child->convertToNodeSpaceAR(child->convertToWorldSpace({5, 10})).fuzzyEquals({0, 0}, 1e-3f));

    // Rotated 90 degrees the 10 x 20 box becomes 20 x 10 around the same centre.
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
    EXPECT_NEAR(box.getMidX(), 10, 1e-3);
    EXPECT_NEAR(box.getMidY(), 10, 1e-3);

    // Ignoring the anchor for the position puts the corner on it.
    child->setRotation(0);
    child->setIgnoreAnchorPointForPosition(true);
    EXPECT_TRUE(child->getBoundingBox().origin.fuzzyEquals({10, 10}, 1e-4f));
    // With the corner at {10, 10} the anchor is at x = 15, and mirroring the span from 10 to 20
    // around it gives the same span.
    child->setScaleX(-1);  // mirrored around the anchor
    EXPECT_TRUE(child->getBoundingBox().origin.fuzzyEquals({10, 10}, 1e-4f));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyThroughCascadingParents) {
    auto* top = Node::create();
    auto* middle = Node::create();
    auto* leaf = Node::create();
    top->addChild(middle);
    middle->addChild(leaf);
    top->setOpacity(128);
    top->setColor({255, 0, 128});
    leaf->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128) << "nothing cascades by default";
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::white());

    top->setCascadeOpacityEnabled(true);
    top->setCascadeColorEnabled(true);
    // The parent's flag decides whether its value reaches a child: the middle node takes the 128
    // from top, while the leaf keeps its own 128 because middle has not enabled cascading.
    EXPECT_EQ(middle->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128) << "the middle node does not pass it on";

    middle->setCascadeOpacityEnabled(true);
    middle->setCascadeColorEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. The leaf's own colour
    // is white, so it shows top's colour unchanged.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getOpacity(), 128) << "its own value is unchanged";
}

TEST_F(NodeTest, EnterAndExitReachTheWholeTreeWhenItJoinsOrLeavesARunningScene) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    auto* parent = Recorder::create(&log, "parent");
    parent->addChild(Recorder::create(&log, "child"));
    EXPECT_TRUE(log.empty()) << "not in a running scene";

    scene->addChild(parent);
    // The whole subtree enters before any of it gets the finish call, and both passes go from
    // parent to child.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter parent", "enter child", "finish parent", "finish child"}));
    EXPECT_TRUE(parent->getChildByName("child")->isRunning());

    log.clear();
    // Joining a parent that is already running notifies the newcomer alone; "parent" and "child"
    // are not entered again.
    parent->addChild(Recorder::create(&log, "late"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter late", "finish late"}));

    log.clear();
    // No frame has run since the nodes were created, so the autorelease pool still holds parent
    // and it can be read after leaving the scene.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit child", "exit late"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, RemovingWithCleanupStopsTheSubtreesActionsAndCallbacks) {
    Scene* scene = runScene();
    // The RefPtr keeps the subtree alive between its removal and its return to the scene.
    RefPtr<Node> parent(Node::create());
    auto* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(MoveBy::create(1, {10, 0}));
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    runFrames(2);
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    // Coming back must not revive what cleanup ended, so ticks stays at the two counted before the
    // removal.
    scene->addChild(parent);
    runFrames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, ADestroyedNodeIsNoLongerAnObserver) {
    Scene* scene = runScene();
    auto* view = Node::create();
    scene->addChild(view);
    runFrames(1);  // the scene holds the only reference
    int calls = 0;
    // The closure holds a plain pointer, which does not keep the view alive; the destructor has to
    // withdraw the observer.
    NotificationCenter::getInstance()->addObserver(view, "_showlevelup_", [view, &calls](Ref*) {
        view->setVisible(false);  // would touch freed memory once the view is gone
        ++calls;
    });
    NotificationCenter::getInstance()->postNotification("_showlevelup_");
    view->removeFromParent();  // its last reference; it never removed its observer
    NotificationCenter::getInstance()->postNotification("_showlevelup_");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(), 0u);
}

TEST_F(NodeTest, ScenesAndLayersFillTheWindow) {
    Director::getInstance()->setFrameSize({1024, 768});
    // Window and design size are both 4:3, so SHOW_ALL leaves no borders, and the sizes below are
    // in design units rather than window pixels.
    Director::getInstance()->setDesignResolutionSize(2048, 1536, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(2048, 1536));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(2048, 1536));
    auto* dim = LayerColor::create(Color4B(0, 0, 0, 150));
    // The colour's fourth component becomes the layer's opacity and the other three its colour.
    // Without an explicit size the layer fills the window.
    EXPECT_EQ(dim->getContentSize(), Size(2048, 1536));
    EXPECT_EQ(dim->getOpacity(), 150);
    auto* box = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(box->getContentSize(), Size(100, 50));
    EXPECT_EQ(box->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(box->getBoundingBox(), Rect(0, 0, 100, 50)) << "the position is its lower-left corner";
}

}  // namespace
