/*
 * Checks how touches reach ui widgets: who takes them, when a press becomes a click, and what
 * clipping, stacking, scaling and scrolling change about that. Most tests put buttons into the
 * running scene through a shared helper whose listeners record the touch events and clicks, then
 * drive touches with the tap and swipe helpers or directly through the scene's dispatcher. The
 * direct calls allow checks between began, moved and ended. The recorded events and click counts
 * accumulate within a test, so expectations are running totals unless the test clears them first.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

using ui::Button;
using ui::Widget;
using Type = Widget::TouchEventType;

// A button of 200 x 100 centred on (500, 300), recording what it reports.
struct Probe {
    RefPtr<Button> button;
    std::vector<Type> events;
    int clicks = 0;
};

class WidgetTouchTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The picture size gives the button its extent, and the coordinates below depend on it:
        // centred on (500, 300) it covers x 400 to 600 and y 250 to 350.
        writePng("startbtn.png", 200, 100);
        writePng("startbtnOn.png", 200, 100);
        scene_ = runScene();
    }
    // The listeners keep a reference to the Probe, so its address must not change. Each Probe is
    // therefore allocated on its own: a second call may make the vector move its pointers, but not
    // the objects they point to.
    Probe& addButton(Node* parent, const Vec2& position, int z = 0) {
        probes_.push_back(std::make_unique<Probe>());
        Probe& probe = *probes_.back();
        probe.button = Button::create("startbtn.png", "startbtnOn.png");
        probe.button->setPosition(position);
        probe.button->addTouchEventListener([&probe](Ref*, Type type) { probe.events.push_back(type); });
        probe.button->addClickEventListener([&probe](Ref*) { ++probe.clicks; });
        parent->addChild(probe.button, z);
        return probe;
    }
    EventDispatcher* dispatcher() const { return scene_->getEventDispatcher(); }

    Scene* scene_ = nullptr;
    // Holds a reference to each button through its Probe, so a test that checks for leaks has to
    // clear this first.
    std::vector<std::unique_ptr<Probe>> probes_;
};

TEST_F(WidgetTouchTest, ClickFiresOnAnEndInsideAndNotAfterAMoveOff) {
    Probe& probe = addButton(scene_, {500, 300});

    tap({450, 280});
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_EQ(probe.events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));

    probe.events.clear();
    dispatcher()->dispatchTouchBegan(0, {500, 300});
    EXPECT_TRUE(probe.button->isHighlighted());
    EXPECT_EQ(probe.button->getShownFile(), "startbtnOn.png");
    // x 900 is past the right edge at 600, so the highlight and the pressed picture go while the
    // touch is still down.
    dispatcher()->dispatchTouchMoved(0, {900, 300});
    EXPECT_FALSE(probe.button->isHighlighted());
    EXPECT_EQ(probe.button->getShownFile(), "startbtn.png");
    dispatcher()->dispatchTouchEnded(0, {900, 300});
    EXPECT_EQ(probe.clicks, 1) << "no click after the finger left";
    EXPECT_EQ(probe.events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));

    // Back on the button before the end counts again.
    swipe({500, 300}, {510, 310}, 3);
    // (510, 310) is still within the button, so this press adds one click to the earlier one.
    EXPECT_EQ(probe.clicks, 2);
}

TEST_F(WidgetTouchTest, TheClickNeedsTheEndOnTheWidgetEvenWithoutAMoveBeforeIt) {
    // The panel is 500 wide and the button spans x 400 to 600, so only x 400 to 500 can be
    // touched. An end at (550, 320) lies within the button's own rectangle but in the clipped
    // half, and must cancel. Ends at x 700 and 300 miss the button altogether.
    auto* panel = ui::Layout::create();  // clips the right half of the button away
    panel->setContentSize({500, 1000});
    panel->setClippingEnabled(true);
    scene_->addChild(panel);
    Probe& probe = addButton(panel, {500, 300});
    struct Case {
        Vec2 end;
        bool click;
    } cases[] = {{{550, 320}, false}, {{450, 320}, true}, {{700, 300}, false}, {{300, 300}, false}};
    int clicks = 0;
    for (const Case& c : cases) {
        probe.events.clear();
        // Each press starts on the visible half and ends with no move between, so the end position
        // itself has to be tested; the highlight from the start cannot decide the click.
        dispatcher()->dispatchTouchBegan(0, {450, 300});
        dispatcher()->dispatchTouchEnded(0, c.end);
        clicks += c.click ? 1 : 0;
        EXPECT_EQ(probe.clicks, clicks) << c.end.x;
        EXPECT_EQ(probe.events.back(), c.click ? Type::ENDED : Type::CANCELED) << c.end.x;
        EXPECT_FALSE(probe.button->isHighlighted());
    }

    // This press begins and ends on the visible half, where the loop got its click, so only the
    // disabling can hold the click back.
    dispatcher()->dispatchTouchBegan(0, {450, 300});
    probe.button->setEnabled(false);  // disabled while pressed
    dispatcher()->dispatchTouchEnded(0, {450, 300});
    EXPECT_EQ(probe.clicks, clicks) << "a disabled widget gives no click";
}

TEST_F(WidgetTouchTest, TouchesOutsideOrOnDisabledHiddenOrUntouchableWidgetsAreNotTaken) {
    Probe& probe = addButton(scene_, {500, 300});
    struct Case {
        const char* what;
        std::function<void(Button*)> setup;
        Vec2 at;
    } cases[] = {
        {"outside", [](Button*) {}, {601, 300}},
        {"disabled", [](Button* b) { b->setEnabled(false); }, {500, 300}},
        {"touch disabled", [](Button* b) { b->setTouchEnabled(false); }, {500, 300}},
        {"hidden", [](Button* b) { b->setVisible(false); }, {500, 300}},
    };
    for (const Case& c : cases) {
        // One button serves all the cases, so the flags that the previous case switched off are
        // restored before the next setup.
        probe.button->setEnabled(true);
        probe.button->setTouchEnabled(true);
        probe.button->setVisible(true);
        c.setup(probe.button);
        tap(c.at);
        // The events are not cleared between cases, so this also requires that no earlier case
        // left one behind.
        EXPECT_TRUE(probe.events.empty()) << c.what;
        EXPECT_EQ(probe.clicks, 0) << c.what;
    }
    probe.button->setEnabled(false);
    EXPECT_EQ(probe.button->getLook(), Button::Look::DISABLED)
        << "the disabled look (normal picture stands in)";
    EXPECT_EQ(probe.button->getShownFile(), "startbtn.png");
}

TEST_F(WidgetTouchTest, ASwallowingWidgetInFrontHidesTheTouchFromTheOneBehind) {
    Probe& behind = addButton(scene_, {500, 300}, 0);
    // The front button covers x 420 to 620 and the other 400 to 600. They overlap from 420 to 600,
    // which holds x 510, while x 410 reaches only the one behind.
    Probe& front = addButton(scene_, {520, 300}, 1);

    tap({510, 300});
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(behind.clicks, 0);

    front.button->setSwallowTouches(false);  // "lets touches pass on"
    tap({510, 300});
    EXPECT_EQ(front.clicks, 2);
    EXPECT_EQ(behind.clicks, 1);

    tap({410, 300});  // only under the one behind
    EXPECT_EQ(behind.clicks, 2);
    EXPECT_EQ(front.clicks, 2);
}

TEST_F(WidgetTouchTest, AButtonMayRemoveItselfFromItsOwnCallbacks) {
    // No RefPtr is kept here, so removing the button inside its callback may drop a reference that
    // the touch handling still needs.
    Button* button = Button::create("startbtn.png");
    button->setPosition(500, 300);
    scene_->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&clicks](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();
    });
    tap({500, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    tap({500, 300});
    EXPECT_EQ(clicks, 1) << "a removed button takes no touch";

    Button* other = Button::create("startbtn.png");
    other->setPosition(500, 300);
    scene_->addChild(other);
    // Removal on BEGAN comes earlier than in the click case: the rest of the tap arrives when the
    // button has already left the scene.
    other->addTouchEventListener([](Ref* sender, Type type) {
        if (type == Type::BEGAN) static_cast<Node*>(sender)->removeFromParent();
    });
    tap({500, 300});
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    expectNothingLeaked();
}

TEST_F(WidgetTouchTest, HitTestIsInWorldSpaceThroughScaledParents) {
    Node* holder = Node::create();
    holder->setPosition(100, 100);
    holder->setScale(0.5f);
    scene_->addChild(holder);
    // The centre is 100 + 0.5 * 400 = 300 by 100 + 0.5 * 200 = 200, so the button covers x 250 to
    // 350 and y 175 to 225. x 355 would hit only if the parent's scale were ignored.
    Probe& probe = addButton(holder, {400, 200});  // world centre (300, 200), 100 x 50
    EXPECT_TRUE(probe.button->hitTest({345, 220}));
    EXPECT_FALSE(probe.button->hitTest({355, 200}));
    tap({345, 220});
    EXPECT_EQ(probe.clicks, 1);
}

TEST_F(WidgetTouchTest, DraggingAScrollViewFromAButtonScrollsAndCancelsTheClick) {
    auto* view = ui::ScrollView::create();
    view->setContentSize({400, 400});
    view->setInnerContainerSize({400, 1000});
    scene_->addChild(view);
    Probe& probe = addButton(view, {200, 900});  // in the inner container, shown at the top
    // At the top the inner container sits at 400 - 1000 = -600, which shows the button's y 900 at
    // 300.
    ASSERT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    Vec2 onButton = probe.button->getWorldPosition();
    EXPECT_EQ(onButton, Vec2(200, 300));

    swipe(onButton, onButton + Vec2(0, 100), 5);
    EXPECT_EQ(probe.clicks, 0);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -500));

    // The position is asked for again because the drag moved the button up with the content, from
    // y 300 to 400.
    tap(probe.button->getWorldPosition());
    EXPECT_EQ(probe.clicks, 1) << "a tap without a drag still clicks";

    // Outside the view's clipping rectangle the button is not reachable.
    view->jumpToBottom();
    EXPECT_FALSE(view->hitTest(probe.button->getWorldPosition()));
    tap(probe.button->getWorldPosition());
    EXPECT_EQ(probe.clicks, 1);

    // The probes' references would otherwise keep the button alive and count as a leak.
    probes_.clear();
    expectNothingLeaked();
}

TEST_F(WidgetTouchTest, APassingChildScrollsItsViewOnceAndStaysPressedUntilTheContentMoves) {
    auto* view = ui::ScrollView::create();
    view->setContentSize({400, 400});
    view->setInnerContainerSize({400, 1000});
    scene_->addChild(view);
    Probe& probe = addButton(view, {200, 900});
    probe.button->setSwallowTouches(false);  // the view hears the touch itself as well
    std::vector<ui::ScrollView::EventType> scrollEvents;
    view->addEventListener([&](Ref*, ui::ScrollView::EventType type) { scrollEvents.push_back(type); });
    const Vec2 onButton = probe.button->getWorldPosition();

    swipe(onButton, onButton + Vec2(0, 100), 5);
    // The drag can reach the view twice, from the button and from its own touch. Counted once it
    // gives -600 + 100 = -500; counted twice it would give -400.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -500)) << "moved with the finger, not twice as far";
    EXPECT_EQ(probe.clicks, 0);
    EXPECT_EQ(scrollEvents.front(), ui::ScrollView::EventType::SCROLLING_BEGAN);
    EXPECT_EQ(scrollEvents.back(), ui::ScrollView::EventType::SCROLLING_ENDED);

    // Puts the content back at -600, so that the button is again at the position stored in
    // onButton.
    view->jumpToTop();
    struct Case {
        const char* what;
        Vec2 by;
    } still[] = {{"across the scroll direction", {60, 0}}, {"against the end it cannot pass", {0, -40}}};
    // Both swipes end on the button, at (260, 300) and (200, 260). The second would need the
    // content at -640, below its lowest position of -600, so it stays put and the press still ends
    // as a click.
    for (const Case& c : still) {
        const int before = probe.clicks;
        scrollEvents.clear();
        swipe(onButton, onButton + c.by, 4);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600)) << c.what;
        EXPECT_EQ(probe.clicks, before + 1) << c.what << ": the content did not move, so it is a tap";
        EXPECT_TRUE(scrollEvents.empty()) << c.what;
    }

    view->setTouchEnabled(false);  // a viewport switched off
    swipe(onButton, onButton + Vec2(0, 100), 5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600)) << "a view with touch off does not scroll";
    probes_.clear();
    expectNothingLeaked();
}

TEST_F(WidgetTouchTest, ListViewReportsWhichItemATouchSelects) {
    auto* list = ui::ListView::create();
    list->setContentSize({200, 400});
    scene_->addChild(list);
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(Button::create("startbtn.png"));
    std::vector<std::pair<ui::ListView::EventType, std::ptrdiff_t>> events;
    // The index is read while the event is being reported, so the selection must already be set
    // when the listener runs.
    list->addEventListener(
        [&](Ref*, ui::ListView::EventType type) { events.emplace_back(type, list->getCurSelectedIndex()); });

    tap(list->getItem(1)->getWorldPosition());
    using E = ui::ListView::EventType;
    // Indexes count from 0, so the middle of the three items is 1, and both the start and the end
    // of the tap must report it.
    EXPECT_EQ(events, (std::vector<std::pair<E, std::ptrdiff_t>>{{E::ON_SELECTED_ITEM_START, 1},
                                                                 {E::ON_SELECTED_ITEM_END, 1}}));
}

}  // namespace
}  // namespace eng::testing
