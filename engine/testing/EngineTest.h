// The GoogleTest fixture every engine and game suite builds on: a fresh director per
// test, a sandbox directory as writable path and resource root, fresh settings, a
// seeded random source, and manual clocks that only move when frames run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Scene;
}

namespace eng::testing {

class EngineTest : public ::testing::Test {
  public:
    static constexpr std::uint32_t kRandomSeed = 20260101;
    // The wall clock starts here (seconds since 1970) and moves with the frames.
    static constexpr std::int64_t kStartWallClockSeconds = 1767225600;
    static constexpr float kFrame = 1.0f / 60.0f;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of `dt` seconds; both clocks advance by dt before each frame.
    void runFrames(int frames, float dt = kFrame);
    // Advances the clocks and frames until `seconds` have passed.
    void runSeconds(float seconds, float dt = kFrame);
    // Runs a fresh scene (or `scene`) and one frame, so it is entered and running.
    Scene* runScene(Scene* scene = nullptr);

    // A touch that begins and ends at `location` within one instant.
    void tap(const Vec2& location, int touchId = 0);
    // A touch held still at `location` for `frames` frames.
    void press(const Vec2& location, int frames, int touchId = 0, float dt = kFrame);
    // A touch from `from` to `to`, one move per frame over `frames` frames.
    void swipe(const Vec2& from, const Vec2& to, int frames, int touchId = 0, float dt = kFrame);

    // Ends the running scene and the director, drains the autorelease pool and expects
    // as many live Ref objects as before the test began. Caches that keep objects on
    // purpose should be purged first. A fresh director is made on next use; the files
    // service starts again on the sandbox (search paths and settings are forgotten).
    void expectNoLeakedRefs();

    const std::filesystem::path& sandbox() const { return sandbox_; }
    std::int64_t nowMilliseconds() const;

  private:
    void advanceClock(float dt);
    void useSandboxFolders();

    std::filesystem::path sandbox_;
    double clockMs_ = 0;
    std::int64_t refsAtStart_ = 0;
};

}  // namespace eng::testing
