/*
 * Loads skeleton and atlas files and checks what is parsed, what is rejected and when a file is
 * read again. A load takes two file names, an optional scale and an optional reader; the result is
 * shared through a cache that answers before any reader is asked. Tests that must reach a reader
 * or the parser therefore use a new file name, a new scale or an explicit purge. Failed loads are
 * judged by a null result together with the lines a LogCapture collects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace skeleton_test {
namespace {

using eng::SkeletonAnimation;
using eng::SkeletonData;

TEST_F(SkeletonTest, ParsesBonesSlotsSkinsAndEvents) {
    auto data = SkeletonData::createWithFiles("tiny.json", "tiny.atlas");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getBones().size(), 3u);
    // Parents are stored as indices into the bone list, in file order: root 0, arm 1, hand 2, so
    // the hand's parent is 1.
    EXPECT_EQ(data->getBones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->getBones()[1].length, 50);
    EXPECT_EQ(data->findAnimation("keys")->getEvents().size(), 5u);
    // This animation has no duration field, so its length comes from its last key, at time 1.
    EXPECT_FLOAT_EQ(data->findAnimation("linear")->getDuration(), 1);

    const eng::AnimationEvent& first = data->findAnimation("keys")->getEvents()[0];
    EXPECT_EQ(first.getName(), "hit");
    EXPECT_EQ(first.intValue, 7);  // the event's default
    // The key overrides the event's default string, while its int, which the key leaves out, falls
    // back to 7.
    EXPECT_EQ(first.stringValue, "k0");

    // Attachments are looked up by slot index plus name, so the slot name has to be resolved
    // first.
    const eng::Attachment* fist = data->getDefaultSkin()->getAttachment(data->findSlotIndex("hand"), "fist");
    ASSERT_NE(fist, nullptr);
    ASSERT_NE(fist->region, nullptr);
    // The attachment is linked to its atlas region at load: x is 50 because the fist sits just
    // right of the 50 wide arm on the page.
    EXPECT_EQ(fist->region->x, 50);
    EXPECT_EQ(fist->region->originalWidth, 10);  // orig defaults to the size
    EXPECT_EQ(data->getAtlas().pages[0].name, "tiny.png");
    EXPECT_EQ(data->getAtlas().pages[0].width, 64);
}

TEST_F(SkeletonTest, ScaleMultipliesLengthsAndPositions) {
    auto data = SkeletonData::createWithFiles("tiny.json", "tiny.atlas", 2);
    ASSERT_NE(data, nullptr);
    // The file says x 10 and length 50; both double.
    EXPECT_FLOAT_EQ(data->getBones()[1].x, 20);
    EXPECT_FLOAT_EQ(data->getBones()[1].length, 100);
    // The scale takes part in the cache lookup, so the same files at another scale give a separate
    // object, not the doubled one.
    EXPECT_NE(data, SkeletonData::createWithFiles("tiny.json", "tiny.atlas"));
}

// A value of the wrong type costs only that value, never the load: each field falls back to the
// default it would have had if left out.
TEST_F(SkeletonTest, WrongJsonTypesReadAsAbsent) {
    // The rotate list mixes a bare number, which yields no key, with a key whose time and curve
    // are unusable but whose angle is good. That key survives as angle 30 at time 0.
    writeFile(path("odd.json"), R"({
      "bones": [{"name": "root", "x": "twelve", "rotation": [1], "scaleX": true}],
      "slots": [{"name": "s", "bone": "root", "color": 12}],
      "events": {"e": {"int": "one", "float": null}},
      "animations": {"a": {"bones": {"root": {"rotate": [7, {"time": "soon", "angle": 30, "curve": 5}]}},
                           "events": [{"time": 0.5, "name": "e", "int": 2.0}]}}
    })");
    auto data = SkeletonData::createWithFiles("odd.json", "tiny.atlas");
    ASSERT_NE(data, nullptr);
    const eng::BoneData& root = data->getBones()[0];
    EXPECT_EQ(root.x, 0);
    EXPECT_EQ(root.rotation, 0);
    EXPECT_EQ(root.scaleX, 1);
    EXPECT_EQ(data->getSlots()[0].color, eng::Color4F());
    EXPECT_EQ(data->findEvent("e")->intValue, 0);
    // 2.0 is accepted as the integer 2, unlike the text "one" above, which reads as 0.
    EXPECT_EQ(data->findAnimation("a")->getEvents()[0].intValue, 2);
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data);
    node->setAnimation(0, "a", false);
    node->updateWorldTransform();
    EXPECT_FLOAT_EQ(node->findBone("root")->getRotation(), 30);  // one linear key at time 0
}

TEST_F(SkeletonTest, BadFilesGiveNoSkeletonAndALogLine) {
    struct Case {
        const char* what;
        const char* skeleton;  // nullptr: the file is not written
        const char* atlas;
    };
    // Each entry breaks one thing. In "parent after child" both bones exist, but a names b before
    // b has been listed, so bones have to come after their parents. The last two keep a good
    // skeleton and fail in the atlas alone.
    const Case cases[] = {
        {"missing skeleton", nullptr, kAtlas},
        {"missing atlas", kSkeleton, nullptr},
        {"not JSON", "{\"bones\": [", kAtlas},
        {"not an object", "[1, 2]", kAtlas},
        {"no bones", "{\"bones\": []}", kAtlas},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", kAtlas},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})",
         kAtlas},
        {"region not in atlas",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"ghost": {}}}}})",
         kAtlas},
        {"unknown event key",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"name": "e"}]}}})", kAtlas},
        {"atlas value before a page", kSkeleton, "size: 1, 1\n"},
        {"atlas bad number", kSkeleton, "p.png\nsize: big, 1\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh name for each case keeps a file or a cached result of an earlier one from
        // standing in for it; case0.json, for instance, is really absent.
        std::string name = "case" + std::to_string(index++);
        if (c.skeleton) writeFile(path(name + ".json"), c.skeleton);
        if (c.atlas) writeFile(path(name + ".atlas"), c.atlas);
        // Declared inside the loop so that the count below covers this load alone.
        LogCapture log;
        EXPECT_EQ(SkeletonAnimation::createWithFile(name + ".json", name + ".atlas"), nullptr);
        // Exactly one line: a failure is neither silent nor reported again by the callers further
        // up.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(SkeletonTest, ReadsSkeletonsThroughTheCallersReaderWithTheFullPath) {
    std::vector<std::string> asked;
    // Installed for all later loads until replaced. It captures a local by reference, so it must
    // not be called once this test has returned; TearDown removes it.
    SkeletonData::setFileReader([&](const std::string& fullPath) {
        asked.push_back(fullPath);
        return std::string(kSkeleton);
    });
    // The content on disk is no skeleton, so a successful load shows that the reader's text was
    // parsed instead.
    writeFile(path("ciphered.json"), "not the skeleton text");
    ASSERT_NE(SkeletonAnimation::createWithFile("ciphered.json", "tiny.atlas"), nullptr);
    // One call for two files: the atlas does not pass through the reader.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], path("ciphered.json"));

    // A reader that returns no text counts as a failed load. This uses tiny.json because
    // ciphered.json is cached by now and would succeed without being read.
    SkeletonData::setFileReader([](const std::string&) { return std::string(); });
    LogCapture log;
    EXPECT_EQ(SkeletonAnimation::createWithFile("tiny.json", "tiny.atlas"), nullptr);
    EXPECT_TRUE(log.contains("tiny.json"));
}

TEST_F(SkeletonTest, ReaderGivenWithTheFilesReadsThatSkeletonAlone) {
    // An enciphered fighter and a plain prop side by side.
    SkeletonData::setFileReader([](const std::string&) { return std::string("not JSON"); });
    std::vector<std::string> asked;
    // Passed with the call, this reader wins over the installed one, whose text would not parse.
    SkeletonData::FileReader decipher = [&](const std::string& fullPath) {
        asked.push_back(fullPath);
        return std::string(kSkeleton);
    };
    writeFile(path("fighter.json"), "ciphered");
    ASSERT_NE(SkeletonAnimation::createWithFile("fighter.json", "tiny.atlas", 1, decipher), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{path("fighter.json")}));
    // cached: nothing is read again, whatever reader comes with it
    ASSERT_NE(SkeletonAnimation::createWithFile("fighter.json", "tiny.atlas"), nullptr);
    EXPECT_EQ(asked.size(), 1u);

    // Null removes the installed reader and brings back ordinary file reading.
    SkeletonData::setFileReader(nullptr);
    ASSERT_NE(SkeletonData::createWithFiles("tiny.json", "tiny.atlas"),
              nullptr);  // plain, by the file utilities
    LogCapture log;
    // Scale 2 forces a real read; at scale 1 the skeleton loaded just above would come from the
    // cache and the failing reader would not be asked.
    EXPECT_EQ(SkeletonData::createWithFiles("tiny.json", "tiny.atlas", 2,
                                            [](const std::string&) { return std::string(); }),
              nullptr);
    EXPECT_TRUE(log.contains("tiny.json"));
}

TEST_F(SkeletonTest, ParsedSkeletonsOutliveTheDirectorsPurgeButNotAnExplicitOne) {
    int reads = 0;
    SkeletonData::setFileReader([&](const std::string&) {
        ++reads;
        return std::string(kSkeleton);
    });
    // The parse counter is not reset between tests, so only its growth from here is compared.
    const std::size_t parsed = SkeletonData::parseCount();
    auto first = SkeletonData::createWithFiles("tiny.json", "tiny.atlas");
    auto again = SkeletonData::createWithFiles("tiny.json", "tiny.atlas");
    EXPECT_EQ(first, again);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(SkeletonData::parseCount(), parsed + 1);

    // The purge at the end of a battle: unused sprite frames go, the parsed skeleton stays.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(nullptr, eng::Rect(0, 0, 4, 4)), "tiny_frame");
    // With these references gone, only the cache can keep the skeleton alive through the purge.
    first.reset();
    again.reset();
    eng::Director::getInstance()->purgeCachedData();
    // Shows that the purge really ran; otherwise the surviving skeleton below would mean nothing.
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("tiny_frame"), nullptr);
    EXPECT_EQ(SkeletonData::cachedCount(), 1u);
    auto next = SkeletonData::createWithFiles("tiny.json", "tiny.atlas");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->findBoneIndex("hand"), -1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(SkeletonData::parseCount(), parsed + 1);

    // Dropped on purpose, it is read again; a node keeps the data it uses meanwhile.
    SkeletonAnimation* node = SkeletonAnimation::createWithData(next);
    SkeletonData::purgeCache();
    EXPECT_EQ(SkeletonData::cachedCount(), 0u);
    EXPECT_NE(node->findBone("hand"), nullptr);
    // The result is dropped; the load is made for its effect on the two counters.
    SkeletonData::createWithFiles("tiny.json", "tiny.atlas");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(SkeletonData::parseCount(), parsed + 2);
}

}  // namespace
}  // namespace skeleton_test
