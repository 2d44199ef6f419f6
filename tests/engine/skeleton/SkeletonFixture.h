// A small skeleton for the runtime's tests: a root, an arm and a hand, with one
// animation per behaviour under test.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/EngineTest.h"

namespace skeleton_test {

// The arm spells out every property, while the fist leaves out rotate, orig, offset and index so
// that a test can check a default: its original size becomes 10 by 10.
inline const char* const kAtlas = R"(tiny.png
size: 64, 64
format: RGBA8888
filter: Linear, Linear
repeat: none
arm
  rotate: false
  xy: 0, 0
  size: 50, 10
  orig: 50, 10
  offset: 0, 0
  index: -1
fist
  xy: 50, 0
  size: 10, 10
)";

// The bones form a chain: the arm starts 10 along the root, the hand 50 along the arm. The two
// hold animations have a single key and so need an explicit duration. In "keys", two events share
// time 0.5 and differ only in their string, so their order can be told.
inline const char* const kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 50},
    {"name": "hand", "parent": "arm", "x": 50}
  ],
  "slots": [
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "hand", "bone": "hand", "attachment": "fist", "color": "FF000080"}
  ],
  "skins": {"default": {
    "arm": {"arm": {"width": 50, "height": 10}},
    "hand": {"fist": {"width": 10, "height": 10},
             "box": {"type": "boundingbox", "vertices": [0, 0, 10, 0, 10, 10]}}
  }},
  "events": {"hit": {"int": 7, "float": 1.5, "string": "default"}},
  "animations": {
    "linear": {"bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
      "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 100, "y": -40}]}
    }},
    "stepped": {"bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}
    }},
    "curved": {"bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0, "curve": [0, 1, 0, 1]}, {"time": 1, "angle": 100}]}
    }},
    "hold0": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}]}}},
    "hold90": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]}}},
    "keys": {"duration": 1, "events": [
      {"time": 0, "name": "hit", "string": "k0"},
      {"time": 0.25, "name": "hit", "string": "k25"},
      {"time": 0.5, "name": "hit", "string": "k50a"},
      {"time": 0.5, "name": "hit", "string": "k50b"},
      {"time": 1, "name": "hit", "string": "k100"}
    ]},
    "swap": {"duration": 1, "slots": {"hand": {"attachment": [{"time": 0.5, "name": "box"}, {"time": 0.75, "name": ""}]}}}
  }
})";

// Binary mode keeps line ends as given. The stream is a temporary, closed at the end of the
// statement, so the file is complete on return. The directory has to exist already.
inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Collects log lines for the lifetime of the object.
class LogCapture {
  public:
    // The sink holds a pointer to this object, so the object has to stay where it was built. Each
    // view is copied into a string of its own, as the text may not outlive the call.
    LogCapture() {
        previous_ = eng::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // Puts the earlier sink back. Nested captures therefore have to end in reverse order, as
    // locals in nested scopes do.
    ~LogCapture() { eng::setLogSink(previous_); }
    bool contains(const std::string& text) const {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

  private:
    eng::LogSink previous_;
};

class SkeletonTest : public eng::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cache and reader are static and outlast a test. Every test writes the same tiny.json, so
        // both are cleared before and after, leaving no test with another's skeleton or reader.
        eng::SkeletonData::purgeCache();
        eng::SkeletonData::setFileReader(nullptr);
        writeFile(path("tiny.json"), kSkeleton);
        writeFile(path("tiny.atlas"), kAtlas);
    }
    void TearDown() override {
        eng::SkeletonData::purgeCache();
        eng::SkeletonData::setFileReader(nullptr);
        EngineTest::TearDown();
    }
    std::string path(const std::string& name) const { return (sandbox() / name).string(); }

    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one; on failure the caller gets null.
    eng::SkeletonAnimation* makeNode() {
        eng::SkeletonAnimation* node = eng::SkeletonAnimation::createWithFile("tiny.json", "tiny.atlas");
        EXPECT_NE(node, nullptr);
        return node;
    }
};

}  // namespace skeleton_test
