/*
 * Checks how ProgressTimer and ui::LoadingBar turn a percentage into the visible part of a
 * picture, and how ProgressTo moves a timer's percentage over time. Each test writes its own
 * picture at a known size, so the expected rectangles can be worked out by hand. Only the action
 * test needs a running scene, because actions advance with frames.
 */
#include <cmath>
#include <limits>

#include "engine/actions/ProgressActions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class ProgressTest : public UiTest {};

struct ClampCase {
    float in, out;
};
// NaN compares false with every number, so plain comparisons against 0 and 100 could let it
// through; it has to become 0.
constexpr ClampCase kClampCases[] = {{-5, 0},
                                     {0, 0},
                                     {37.5f, 37.5f},
                                     {100, 100},
                                     {150, 100},
                                     {std::numeric_limits<float>::quiet_NaN(), 0},
                                     {std::numeric_limits<float>::infinity(), 100}};

TEST_F(ProgressTest, PercentagesAreClampedTo0Through100) {
    writePng("loadRes/loadingBar.png", 200, 20);
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("loadRes/loadingBar.png"));
    ui::LoadingBar* bar = ui::LoadingBar::create("loadRes/loadingBar.png");
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(bar, nullptr);
    for (const ClampCase& c : kClampCases) {
        timer->setPercentage(c.in);
        bar->setPercent(c.in);
        EXPECT_EQ(timer->getPercentage(), c.out) << c.in;
        EXPECT_EQ(bar->getPercent(), c.out) << c.in;
    }
}

TEST_F(ProgressTest, BarRevealsFromItsMidpointAlongTheChangeRate) {
    writePng("loadRes/loadingBar.png", 200, 20);
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("loadRes/loadingBar.png"));
    timer->setType(ProgressTimer::Type::BAR);
    // A midpoint at x = 0 fixes the left edge, and the change rate {1, 0} lets only the width
    // vary: 25% of 200 is 50, at the full height of 20.
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(25);
    EXPECT_EQ(timer->getContentSize(), Size(200, 20));
    EXPECT_EQ(timer->getRevealedRect(), Rect(0, 0, 50, 20));

    // With the right edge fixed, the same 50 wide strip starts at 200 - 50 = 150.
    timer->setMidpoint({1, 0.5f});
    EXPECT_EQ(timer->getRevealedRect(), Rect(150, 0, 50, 20));

    ui::LoadingBar* bar = ui::LoadingBar::create("loadRes/loadingBar.png", 25);
    EXPECT_EQ(bar->getFilledRect(), Rect(0, 0, 50, 20));
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getFilledRect(), Rect(150, 0, 50, 20));
}

TEST_F(ProgressTest, ProgressToLandsOnItsTarget) {
    writePng("ring.png", 10, 10);
    Scene* scene = runScene();
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("ring.png"));
    scene->addChild(timer);
    timer->setPercentage(10);
    timer->runAction(ProgressTo::create(0.5f, 50));
    // The first frame only starts the action with no time elapsed, so the percentage is still the
    // starting 10.
    runFrames(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 10);
    // The rate is 40 points in 0.5 s, so running on for 0.6 s unchecked would give 58; the action
    // has to stop at 50.
    runSeconds(0.6f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
}

}  // namespace
}  // namespace eng::testing
