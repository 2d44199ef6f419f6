/*
 * Tests a recorder of frame durations by running callbacks as frames against a hand-moved clock. A
 * section is set, frames run under it, notes attach to a frame, and the summaries, longest frames
 * and text report are compared with values worked out by hand. The last test instead lets the
 * recorder watch a live director, so that sections and notes come from scene changes and touches.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/FrameTimes.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace eng;

constexpr std::int64_t kMs = 1'000'000;

// A recorder on a clock that only the test moves: each frame takes what the test says.
class FrameTimesTest : public eng::testing::EngineTest {
  protected:
    // The callback reads now at the moment it is asked, so a change made inside a frame shows up
    // as that frame's length.
    FrameTimes times{[this] { return now; }};
    std::int64_t now = 0;

    void frameOf(std::int64_t nanoseconds) {
        times.time([&] { now += nanoseconds; });
    }
};

struct SectionCase {
    const char* name;
    std::vector<std::int64_t> frames;  // milliseconds, in the order run
    std::int64_t longest;
    std::int64_t p99;
    std::int64_t median;
};

TEST_F(FrameTimesTest, EachSectionGetsItsLongestFrameItsNinetyNinthPercentileAndItsMedian) {
    std::vector<std::int64_t> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(i);
    // Falling order, so a percentile taken without sorting the frames first would come out wrong.
    std::vector<std::int64_t> twoHundred;
    for (int i = 200; i >= 1; --i)
        twoHundred.push_back(i);
    // The expected values follow the nearest rank in the sorted times. With 200 frames p99 is rank
    // 0.99 * 200 = 198 and the median is rank 100. With two frames 1.98 rounds up to rank 2,
    // giving 9, and the median is rank 1, giving 3.
    const SectionCase cases[] = {
        {"one frame", {7}, 7, 7, 7},
        {"two frames", {9, 3}, 9, 9, 3},
        {"a hitch among quick frames", {1, 1, 1, 120, 1, 1, 2}, 120, 120, 1},
        {"one to a hundred", hundred, 100, 99, 50},
        {"two hundred down to one", twoHundred, 200, 198, 100},
    };
    for (const SectionCase& c : cases) {
        times.setSection(c.name);
        for (std::int64_t ms : c.frames)
            frameOf(ms * kMs);
    }
    const std::vector<FrameSectionSummary> summaries = times.summaries();
    ASSERT_EQ(summaries.size(), std::size(cases));
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(summaries[i].section, cases[i].name) << "in the order the sections ran";
        EXPECT_EQ(summaries[i].frames, cases[i].frames.size());
        EXPECT_EQ(summaries[i].longest, cases[i].longest * kMs);
        EXPECT_EQ(summaries[i].p99, cases[i].p99 * kMs);
        EXPECT_EQ(summaries[i].median, cases[i].median * kMs);
    }
}

TEST_F(FrameTimesTest, TheLongestFramesComeWithTheirSectionAndWhatHappenedInThem) {
    times.setSection("hub");
    frameOf(2 * kMs);
    times.note("tap btn_shop");  // between frames: belongs to the next one
    frameOf(30 * kMs);
    times.setSection("shop");
    times.time([&] {
        times.note("built the shop");  // inside the frame
        now += 12 * kMs;
    });
    // Ties with frame 3 at 12 ms and carries no note, so it shows both the tie order and that
    // notes do not spill into the next frame.
    frameOf(12 * kMs);
    frameOf(1 * kMs);

    const std::vector<FrameRecord> longest = times.longestFrames(3);
    ASSERT_EQ(longest.size(), 3u);
    EXPECT_EQ(longest[0].index, 2u);
    EXPECT_EQ(longest[0].section, "hub");
    EXPECT_EQ(longest[0].events, std::vector<std::string>{"tap btn_shop"});
    EXPECT_EQ(longest[1].index, 3u) << "equal times keep the order they ran in";
    EXPECT_EQ(longest[1].events, std::vector<std::string>{"built the shop"});
    EXPECT_EQ(longest[2].index, 4u);
    EXPECT_TRUE(longest[2].events.empty());

    const std::string report = times.report(2);
    EXPECT_NE(report.find("frame times: 5 frames"), std::string::npos) << report;
    EXPECT_NE(report.find("30.000 ms  frame 2  hub: tap btn_shop"), std::string::npos) << report;
    EXPECT_NE(report.find("12.000 ms  frame 3  shop: built the shop"), std::string::npos) << report;
    EXPECT_EQ(report.find("frame 4 "), std::string::npos) << "only the two asked for\n" << report;
}

TEST_F(FrameTimesTest, WatchingTheDirectorNotesTouchesAndSceneChangesWithoutTakingTheTouch) {
    Scene* first = runScene();
    first->setName("First");
    int heard = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++heard;
        return true;
    };
    Director* director = Director::getInstance();
    // Runs early and swallows, so the touch note would be missing if the recorder heard only
    // leftover touches, and heard would stay low if the recorder took them.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -100);

    // The clock stands still in this test, so each frame lasts zero; only sections and notes are
    // compared.
    times.watch(director, true);
    times.time([&] {
        director->getEventDispatcher()->dispatchTouchBegan(1, Vec2(100, 200));
        director->getEventDispatcher()->dispatchTouchEnded(1, Vec2(100, 200));
        Scene* next = Scene::create();
        next->setName("Second");
        director->replaceScene(TransitionCrossFade::create(0.5f, next));
        director->mainLoop(kFrame);
    });
    // The first frame keeps the section it started in, First, although the scene changed during
    // it; the transition becomes the section of this second frame.
    times.time([&] { director->mainLoop(kFrame); });
    times.detach();
    times.time([&] { director->getEventDispatcher()->dispatchTouchBegan(2, Vec2(1, 1)); });

    EXPECT_EQ(heard, 2) << "the game's own listener still gets every touch";
    ASSERT_EQ(times.frames().size(), 3u);
    EXPECT_EQ(times.frames()[0].section, "First");
    EXPECT_EQ(times.frames()[0].events,
              (std::vector<std::string>{"touch at (100, 200)",
                                        "scene eng::TransitionCrossFade (0.50 s) to Second"}));
    EXPECT_EQ(times.frames()[1].section, "eng::TransitionCrossFade (0.50 s) to Second");
    EXPECT_TRUE(times.frames()[2].events.empty()) << "nothing is noted once detached";
    // Touch 2 was claimed after the detach; ending it leaves no touch in progress when the test
    // finishes.
    director->getEventDispatcher()->dispatchTouchEnded(2, Vec2(1, 1));
}

}  // namespace
