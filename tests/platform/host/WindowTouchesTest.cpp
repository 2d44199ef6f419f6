// The host window's mouse as a finger: window pixels to design points through the show-all
// fit, and presses, drags and releases as the engine's touches, without any display.
#include "WindowTouches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace host {
namespace {

// The shape is 16 to 9, as is a 1024x576 window, so such a window has no bars and one window pixel
// is exactly two design points.
const eng::Size kDesign(2048, 1152);

TEST(WindowToDesign, MapsThroughTheShowAllFitAndRefusesTheBars) {
    struct Case {
        double x, y;
        int width, height;
        std::optional<eng::Vec2> expected;
    };
    // Window rows count down from the top, design points up from the bottom. In the 1024x776
    // window the fit is min(1024/2048, 776/1152) = 0.5, so the picture takes 576 rows and leaves
    // bars of 100 above and below. Row 388 is then row 288 of the picture, 576 points up, while
    // row 50 lies on the bar. The 1224 wide window has its bars of 100 at the sides: 612 - 100 =
    // 512 gives x 1024.
    const Case cases[] = {
        {0, 0, 1024, 576, eng::Vec2(0, 1152)},        // top left, rows from the top
        {1024, 576, 1024, 576, eng::Vec2(2048, 0)},   // bottom right
        {512, 288, 1024, 576, eng::Vec2(1024, 576)},  // the middle
        {512, 388, 1024, 776, eng::Vec2(1024, 576)},  // taller window: bars above and below
        {512, 50, 1024, 776, std::nullopt},           // on the upper bar
        {50, 288, 1224, 576, std::nullopt},           // wider window: on the left bar
        {612, 288, 1224, 576, eng::Vec2(1024, 576)},
        {612, 0, 1224, 576, eng::Vec2(1024, 1152)},
        {10, 10, 0, 576, std::nullopt},  // a window without area
    };
    for (const Case& c : cases) {
        const auto at = windowToDesign(c.x, c.y, c.width, c.height, kDesign);
        // Stops the test on a mismatch, so that below a point found means an expected one to read.
        ASSERT_EQ(at.has_value(), c.expected.has_value())
            << c.x << "," << c.y << " in " << c.width << "x" << c.height;
        if (at) {
            EXPECT_NEAR(at->x, c.expected->x, 0.01)
                << c.x << "," << c.y << " in " << c.width << "x" << c.height;
            EXPECT_NEAR(at->y, c.expected->y, 0.01)
                << c.x << "," << c.y << " in " << c.width << "x" << c.height;
        }
    }
    EXPECT_FALSE(windowToDesign(10, 10, 100, 100, eng::Size(0, 0)));
}

using Phase = TouchEvent::Phase;
using Kind = MouseEvent::Kind;

TEST(MouseTouches, PressDragReleaseIsOneTouchAndEachPressANewOne) {
    MouseTouches mouse;
    // One `mouse` serves all the calls, and its state carries over from one to the next, so the
    // order of the expectations is part of the test.
    auto feed = [&](Kind kind, double x, double y) {
        return mouse.translate({kind, x, y}, 1024, 576, kDesign);
    };
    EXPECT_TRUE(feed(Kind::Drag, 10, 10).empty()) << "a mouse moving with no button down touches nothing";
    EXPECT_EQ(feed(Kind::Press, 512, 288), (std::vector<TouchEvent>{{Phase::Began, 0, {1024, 576}}}));
    EXPECT_TRUE(feed(Kind::Press, 600, 288).empty()) << "another button: still the one finger";
    EXPECT_EQ(feed(Kind::Drag, 612, 288), (std::vector<TouchEvent>{{Phase::Moved, 0, {1224, 576}}}));
    EXPECT_TRUE(feed(Kind::Drag, 612, 288).empty()) << "no move where it already is";
    // A drag under way is clamped where a press would be refused: 2000 doubles to 4000 and is held
    // at 2048, and row -50 gives 1252, held at 1152.
    EXPECT_EQ(feed(Kind::Drag, 2000, -50), (std::vector<TouchEvent>{{Phase::Moved, 0, {2048, 1152}}}))
        << "beyond the window the finger stays at the frame's edge";
    // The release's own position is not used: clamped, 3000,3000 would be the lower right corner
    // (2048, 0).
    EXPECT_EQ(feed(Kind::Release, 3000, 3000), (std::vector<TouchEvent>{{Phase::Ended, 0, {2048, 1152}}}))
        << "it lifts where it last was";
    EXPECT_TRUE(feed(Kind::Release, 10, 10).empty());
    // The id is 1 although this is the third press, since the press of another button began no
    // touch and used up no id.
    EXPECT_EQ(feed(Kind::Press, 0, 576), (std::vector<TouchEvent>{{Phase::Began, 1, {0, 0}}}));
    EXPECT_EQ(feed(Kind::Cancel, 0, 0), (std::vector<TouchEvent>{{Phase::Cancelled, 1, {0, 0}}}));
    EXPECT_TRUE(feed(Kind::Drag, 100, 100).empty()) << "nothing after the cancel";
}

TEST(MouseTouches, APressOnTheBarsTouchesNothing) {
    MouseTouches mouse;
    EXPECT_TRUE(mouse.translate({Kind::Press, 512, 50}, 1024, 776, kDesign).empty());
    // The bars are 100 rows high here, so row 400 is on the picture; the drag still gives nothing
    // because the press at row 50 began no touch.
    EXPECT_TRUE(mouse.translate({Kind::Drag, 512, 400}, 1024, 776, kDesign).empty());
    EXPECT_TRUE(mouse.translate({Kind::Release, 512, 400}, 1024, 776, kDesign).empty());
}

class WindowTouchDispatch : public eng::testing::EngineTest {};

TEST_F(WindowTouchDispatch, TheEngineGetsTheMouseAsATouchOfOneListener) {
    runScene();
    std::vector<std::string> seen;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so that its move and its end come to this listener as well.
    listener->onTouchBegan = [&](eng::Touch* touch, eng::Event*) {
        seen.push_back("began " + std::to_string(static_cast<int>(touch->getLocation().x)));
        return true;
    };
    listener->onTouchMoved = [&](eng::Touch* touch, eng::Event*) {
        seen.push_back("moved " + std::to_string(static_cast<int>(touch->getLocation().x)));
    };
    listener->onTouchEnded = [&](eng::Touch*, eng::Event*) { seen.push_back("ended"); };
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    MouseTouches mouse;
    // Columns 100 and 200 become design x 200 and 400, the numbers in the expected strings.
    for (const MouseEvent& event : {MouseEvent{Kind::Press, 100, 100}, MouseEvent{Kind::Drag, 200, 100},
                                    MouseEvent{Kind::Release, 200, 100}})
        dispatchTouches(mouse.translate(event, 1024, 576, kDesign), dispatcher);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200", "moved 400", "ended"}));
    // The callbacks hold `seen` by reference, so the listener must be gone before this function
    // returns.
    dispatcher->removeEventListener(listener);
}

}  // namespace
}  // namespace host
