/*
 * Drives a SkeletonAnimation with chosen time steps and checks the poses and listener calls that
 * result. Setting or replacing an entry only queues its start, interrupt and end notices; a later
 * advance by a nonzero step delivers them in order, along with the keys it passed. Many tests
 * therefore log the calls with record() and compare whole sequences, while bone rotations show
 * which pose, or which blend of two, has been applied. The later tests change tracks, or drop the
 * node, from inside a listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace skeleton_test {
namespace {

using eng::SkeletonAnimation;
using eng::TrackEntry;

// Writes what the node reports, in order: "start linear", "k25", "complete", ...
void record(SkeletonAnimation* node, std::vector<std::string>& log) {
    // Each listener holds `log` by reference, so the node must not advance after the vector is
    // gone.
    node->setStartListener([&log](TrackEntry* e) { log.push_back("start " + e->getAnimationName()); });
    node->setInterruptListener(
        [&log](TrackEntry* e) { log.push_back("interrupt " + e->getAnimationName()); });
    node->setEndListener([&log](TrackEntry* e) { log.push_back("end " + e->getAnimationName()); });
    node->setCompleteListener([&log](TrackEntry*) { log.push_back("complete"); });
    // Events log their bare string value, so keys appear as "k25" among the prefixed lines.
    node->setEventListener(
        [&log](TrackEntry*, const eng::AnimationEvent* event) { log.push_back(event->stringValue); });
}

TEST_F(SkeletonTest, EveryKeyFiresOncePerPassWhateverTheFrameStep) {
    // Steps that land on keys, pass several keys in one frame and cross one or more loop
    // boundaries in one frame; all add up to exactly three passes.
    const float steps[] = {1.0f / 64, 0.25f, 0.375f, 0.75f, 1.5f, 3.0f};
    const std::vector<std::string> pass = {"k0", "k25", "k50a", "k50b", "k100", "complete"};
    for (float step : steps) {
        SCOPED_TRACE("step " + std::to_string(step));
        SkeletonAnimation* node = makeNode();
        std::vector<std::string> log;
        node->setAnimation(0, "keys", true);
        // Attached after setAnimation, yet the log still gets "start keys", because the start
        // waits for the first update.
        record(node, log);
        for (float t = 0; t < 3.0f; t += step)
            node->update(step);

        std::vector<std::string> expected;
        for (int i = 0; i < 3; ++i)
            expected.insert(expected.end(), pass.begin(), pass.end());
        // Looping back does not start the entry again, so a single start precedes the three
        // passes.
        expected.insert(expected.begin(), "start keys");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(node->getCurrent()->getLoopCount(), 3);
    }
}

TEST_F(SkeletonTest, OneShotCompletesOnceHoldsItsPoseAndEndsOnTheNextAdvance) {
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    record(node, log);
    node->setAnimation(0, "linear", false);
    // Four steps of 0.25 reach the end at 1.0 exactly; the entry completes but stays current until
    // another advance.
    for (int i = 0; i < 4; ++i)
        node->update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start linear", "complete"}));
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 90);
    ASSERT_NE(node->getCurrent(), nullptr);

    node->update(0.25f);
    EXPECT_EQ(log.back(), "end linear");
    EXPECT_EQ(node->getCurrent(), nullptr);
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 90);  // the last pose stays
}

TEST_F(SkeletonTest, QueuedEntryStartsWhenTheOneBeforeItEnds) {
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    record(node, log);
    node->setAnimation(0, "hold0", false);
    TrackEntry* queued = node->addAnimation(0, "hold90", true);
    ASSERT_NE(queued, nullptr);
    // No delay was passed, so it comes from the length of the entry before, 1 second.
    EXPECT_FLOAT_EQ(queued->getDelay(), 1);
    int queuedStarts = 0;
    node->setTrackStartListener(queued, [&](TrackEntry*) { ++queuedStarts; });

    node->update(0.75f);
    EXPECT_EQ(node->getCurrent()->getAnimationName(), "hold0");
    // The track reaches 0.75 + 0.5 = 1.25 against a delay of 1, hence the 0.25 below.
    node->update(0.5f);
    EXPECT_EQ(node->getCurrent(), queued);
    EXPECT_FLOAT_EQ(queued->getTrackTime(), 0.25f);  // the time past the switch carries over
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 90);
    EXPECT_EQ(queuedStarts, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"start hold0", "complete", "interrupt hold0", "end hold0",
                                             "start hold90"}));
}

TEST_F(SkeletonTest, QueuedEntryWithAMixWaitsForEveryKeyOfTheOneBefore) {
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    record(node, log);
    node->setDefaultMix(0.3f);
    node->setAnimation(0, "keys", false);
    TrackEntry* queued = node->addAnimation(0, "hold90", true, 0);
    // The delay stays at 1 rather than 1 - 0.3 = 0.7, since a switch at 0.7 would lose k100 and
    // the completion.
    EXPECT_FLOAT_EQ(queued->getDelay(), 1);
    for (int i = 0; i < 10; ++i)
        node->update(0.1f);  // 0.7 s into it the mix would have begun
    EXPECT_EQ(node->getCurrent(), queued);
    EXPECT_EQ(log, (std::vector<std::string>{"start keys", "k0", "k25", "k50a", "k50b", "k100", "complete",
                                             "interrupt keys", "end keys", "start hold90"}));
    node->update(0.15f);  // the fade starts from the last pose of "keys"
    // 0.15 is half of the 0.3 second mix, so the arm stands midway to 90.
    EXPECT_NEAR(node->findBone("arm")->getRotation(), 45, 0.5f);
}

TEST_F(SkeletonTest, HalfwayThroughAMixThePoseLiesBetweenBothAnimations) {
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    record(node, log);
    node->setAnimation(0, "hold0", true);
    node->update(0.1f);
    // The pair's mix is set first, so that the entry created next takes it as its mix duration.
    node->setMix("hold0", "hold90", 0.2f);
    TrackEntry* entry = node->setAnimation(0, "hold90", true);
    EXPECT_FLOAT_EQ(entry->getMixDuration(), 0.2f);
    node->update(0.1f);
    // 0.1 of the 0.2 second mix has passed: 0 + 0.5 * (90 - 0) = 45.
    EXPECT_NEAR(node->findBone("arm")->getRotation(), 45, 1e-3);
    EXPECT_EQ(entry->getMixingFrom()->getAnimationName(), "hold0");

    node->update(0.1f);
    EXPECT_NEAR(node->findBone("arm")->getRotation(), 90, 1e-3);
    // The link to the outgoing entry is null once the mix is complete, so it must be checked
    // before use.
    EXPECT_EQ(entry->getMixingFrom(), nullptr);
    // the old entry ends before the new one starts, though its pose fades out later
    EXPECT_EQ(log, (std::vector<std::string>{"start hold0", "interrupt hold0", "end hold0", "start hold90"}));

    node->setDefaultMix(0.4f);
    EXPECT_FLOAT_EQ(node->getDefaultMix(), 0.4f);
    // No mix was set for hold90 to linear, so the default applies.
    EXPECT_FLOAT_EQ(node->setAnimation(0, "linear", false)->getMixDuration(), 0.4f);
}

TEST_F(SkeletonTest, BoneThatDoesNotCrossFadeTakesTheNewPoseAtOnce) {
    // The motion bone jumps 1000 units between the animations while the arm turns 90 degrees, so
    // one update shows both rules: halfway through the mix a blended motion bone would stand at
    // 500.
    writeFile(path("motion.json"), R"({
      "bones": [{"name": "root"}, {"name": "motion", "parent": "root", "crossFade": false},
                {"name": "arm", "parent": "root"}],
      "animations": {
        "here": {"duration": 1, "bones": {"motion": {"translate": [{"time": 0, "x": 0}]},
                                           "arm": {"rotate": [{"time": 0, "angle": 0}]}}},
        "there": {"duration": 1, "bones": {"motion": {"translate": [{"time": 0, "x": 1000}]},
                                            "arm": {"rotate": [{"time": 0, "angle": 90}]}}}
      }
    })");
    SkeletonAnimation* node = SkeletonAnimation::createWithFile("motion.json", "tiny.atlas");
    ASSERT_NE(node, nullptr);
    // Bones keep the order of the JSON list: 0 root, 1 motion, 2 arm. The arm's crossFade is true
    // though the JSON leaves it out.
    EXPECT_FALSE(node->getSkeleton()->getData().getBones()[1].crossFade);
    EXPECT_TRUE(node->getSkeleton()->getData().getBones()[2].crossFade);
    node->setDefaultMix(0.2f);
    node->setAnimation(0, "here", true);
    node->update(0.1f);
    node->setAnimation(0, "there", true);
    node->update(0.1f);
    EXPECT_NEAR(node->findBone("arm")->getRotation(), 45, 1e-3);  // halfway through the mix
    EXPECT_FLOAT_EQ(node->findBone("motion")->getX(), 1000);
    node->setAnimation(0, "here", true);
    // Just a quarter of the 0.2 second mix, and motion is already all the way back.
    node->update(0.05f);
    EXPECT_FLOAT_EQ(node->findBone("motion")->getX(), 0);
}

TEST_F(SkeletonTest, TimeScaleZeroFreezesPoseAndListeners) {
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    int updates = 0;
    record(node, log);
    node->setUpdateListener([&](float) { ++updates; });
    node->setAnimation(0, "keys", true);
    node->update(0.1f);
    // Drops the start and the k0 that the first update delivered.
    log.clear();
    updates = 0;

    node->setTimeScale(0);
    // Unscaled, these 30 steps would add up to 3 seconds, or three whole passes; times 0 they move
    // nothing, and the update listener stays silent too.
    for (int i = 0; i < 30; ++i)
        node->update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(updates, 0);
    EXPECT_FLOAT_EQ(node->getCurrent()->getTrackTime(), 0.1f);

    // A pose chosen while frozen shows, and stays put.
    node->setAnimation(0, "linear", false)->setTrackTime(0.5f);
    node->update(0.1f);
    node->update(0.1f);
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 45);
    EXPECT_TRUE(log.empty());
    // Starting at 0.1 puts the entry past k0, so the log below has k25 but no k0. The replaced
    // linear entry never advanced, yet its start, interrupt and end are still delivered.
    node->setAnimation(0, "keys", true)->setTrackTime(0.1f);

    float seen = 0;
    node->setUpdateListener([&](float dt) { seen = dt; });
    node->setTimeScale(1.5f);
    // 0.2 * 1.5 = 0.3: the listener receives the step already scaled, and the track goes from 0.1
    // to 0.4.
    node->update(0.2f);
    EXPECT_FLOAT_EQ(seen, 0.3f);
    EXPECT_FLOAT_EQ(node->getCurrent()->getTrackTime(), 0.4f);
    // what was queued while frozen is delivered by the first advance
    EXPECT_EQ(log, (std::vector<std::string>{"interrupt keys", "end keys", "start linear", "interrupt linear",
                                             "end linear", "start keys", "k25"}));
}

TEST_F(SkeletonTest, ApplyingThePoseNowCallsNoListener) {
    SkeletonAnimation* node = makeNode();
    int calls = 0;
    node->setUpdateListener([&](float) { ++calls; });
    node->setStartListener([&](TrackEntry*) { ++calls; });
    node->setAnimation(0, "linear", false)->setTrackTime(0.5f);
    // Applies the current entry at its track time without advancing it, so the queued start is not
    // delivered.
    node->updateWorldTransform();
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 45);
    // the root has moved down 20 by then
    EXPECT_NEAR(node->findBone("hand")->getWorldY(), -20 + 50 * std::sin(eng::degreesToRadians(45)), 1e-3);
}

TEST_F(SkeletonTest, UnknownAnimationGivesNoEntryAndALogLine) {
    SkeletonAnimation* node = makeNode();
    LogCapture log;
    // Each failed call logs one line and leaves the track empty; the null result has to be checked
    // before chaining a call onto it.
    EXPECT_EQ(node->setAnimation(0, "flying kick", false), nullptr);
    EXPECT_EQ(node->addAnimation(0, "flying kick", false, 0), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("flying kick"));
    EXPECT_EQ(node->getCurrent(), nullptr);
}

TEST_F(SkeletonTest, ListenerMaySetANewAnimationOnItsOwnTrack) {
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    record(node, log);
    TrackEntry* first = node->setAnimation(0, "keys", false);
    // At the first key the entry replaces itself; its other keys of that frame are dropped.
    node->setTrackEventListener(first, [&](TrackEntry*, const eng::AnimationEvent* event) {
        // k0 arrives first and is let through; the swap happens at k25, so k50a and k50b are the
        // keys that get dropped.
        if (event->stringValue == "k25") {
            TrackEntry* next = node->setAnimation(0, "keys", true);
            // Clearing the tracks from the completion ends the entry with no interrupt notice.
            node->setTrackCompleteListener(next, [&](TrackEntry*) { node->clearTracks(); });
        }
    });
    node->update(0.6f);  // passes k0, k25, k50a, k50b
    EXPECT_EQ(log, (std::vector<std::string>{"start keys", "k0", "k25", "interrupt keys", "end keys",
                                             "start keys"}));
    log.clear();
    // 4 * 0.3 = 1.2, so the last step runs past the loop end into the next pass, whose k0 must not
    // appear after the clear.
    for (int i = 0; i < 4; ++i)
        node->update(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"k0", "k25", "k50a", "k50b", "k100", "complete", "end keys"}));
    EXPECT_EQ(node->getCurrent(), nullptr);
}

TEST_F(SkeletonTest, UpdateListenerMayStartAnAnimationAndAdvanceItsNodeByZero) {
    // What a frame step does when it starts an animation and wants its pose this frame.
    SkeletonAnimation* node = makeNode();
    std::vector<std::string> log;
    record(node, log);
    node->setAnimation(0, "hold0", true);
    int calls = 0;
    node->setUpdateListener([&](float) {
        // Acts on the second call alone; without the guard each advance would start hold90 again.
        if (++calls != 2) return;
        node->setAnimation(0, "hold90", true);
        // Applies hold90 within this frame, and cannot recurse into this listener, because a zero
        // step does not call it.
        node->update(0);
    });
    node->update(0.1f);
    node->update(0.1f);
    EXPECT_EQ(calls, 2);  // the advance by 0 inside the listener called no listener
    EXPECT_FLOAT_EQ(node->findBone("arm")->getRotation(), 90);
    EXPECT_EQ(log, (std::vector<std::string>{"start hold0"}));
    node->update(0.1f);  // what the listener queued comes with the next advance
    EXPECT_EQ(log, (std::vector<std::string>{"start hold0", "interrupt hold0", "end hold0", "start hold90"}));
    EXPECT_EQ(calls, 3);
}

TEST_F(SkeletonTest, ListenersMayClearTracksAndAddEntriesWhileEntriesEnd) {
    // Under the sanitizers: entries that end inside a drain are freed only after it.
    SkeletonAnimation* node = makeNode();
    int ends = 0;
    TrackEntry* first = node->setAnimation(0, "keys", false);
    node->setTrackEventListener(first, [&](TrackEntry* entry, const eng::AnimationEvent*) {
        // Ends the very entry whose event is being delivered, so that entry has to outlive this
        // call for its name to be read below.
        node->clearTracks();
        EXPECT_EQ(entry->getAnimationName(), "keys");  // still alive
        node->addAnimation(0, "linear", false, 0);
        node->addAnimation(1, "hold90", true, 0);
    });
    node->setEndListener([&](TrackEntry* entry) {
        ++ends;
        EXPECT_FALSE(entry->getAnimationName().empty());
        // Only track 1 is refilled, so track 0 can be expected empty at the end.
        if (entry->getTrackIndex() == 1) node->setAnimation(1, "hold0", false);
    });
    node->update(0.6f);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "linear");
    node->clearTracks();
    node->update(0.1f);
    node->update(0.1f);
    // The entries that end include keys, linear and hold90.
    EXPECT_GE(ends, 3);
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(SkeletonTest, ListenerMayRemoveAndReleaseItsNode) {
    eng::Scene* scene = runScene();
    SkeletonAnimation* node = makeNode();
    scene->addChild(node);
    node->setAnimation(0, "keys", true);
    int keys = 0, updates = 0;
    node->setEventListener([&](TrackEntry*, const eng::AnimationEvent*) {
        // `node` is no longer valid after this call, so neither the listener nor the test touches
        // it again; the checks below go through the scene and the counters.
        if (++keys == 2) node->removeFromParent();  // the scene held the last reference
    });
    node->setUpdateListener([&](float) { ++updates; });
    runFrames(30);  // the scene steps the node itself
    // Stays at 2: no further key reaches the listener once the node is gone, though the frames go
    // on.
    EXPECT_EQ(keys, 2);
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(scene->getChildren().empty());
    expectNoLeakedRefs();
}

}  // namespace
}  // namespace skeleton_test
