// The fixture game tests build on: a fresh temporary folder per test holding a resource
// root and a writable directory, the desktop stand-ins installed, a fixed wall clock and
// millisecond clock, a seeded random source, captured log lines, and fresh game
// singletons (game manager, language table, sound manager, skill dictionary).
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/DesktopSettings.h"

namespace gametest {

class GameTest : public ::testing::Test {
  public:
    // A test's own JSON text (a malformed one fails the test).
    static Json::Value parseJson(const std::string& text);

  protected:
    // 2026-03-02 10:00:00 UTC, a Monday; tests move it with setWallClock/advanceWallClock.
    static constexpr std::int64_t kStartTime = 1772445600;
    static constexpr std::uint32_t kSeed = 12345;

    void SetUp() override;
    void TearDown() override;

    // What the stand-ins answer; override to change them for a whole suite, or call
    // installStandIns with other settings inside a test.
    virtual desktop::DesktopSettings desktopSettings() const { return {}; }
    void installStandIns(const desktop::DesktopSettings& settings);

    // Both end with '/'.
    const std::string& resourceRoot() const { return resourceRoot_; }
    const std::string& writablePath() const { return writablePath_; }

    // Files under the resource root (folders are made as needed).
    void writeResource(const std::string& name, const std::string& text);
    // A data file (enciphered JSON) under the resource root, e.g. "res/skill.json".
    void writeConfig(const std::string& name, const Json::Value& document);
    // A data file in the writable directory, e.g. "playerInfo.json".
    void writeWritableDataFile(const std::string& name, const Json::Value& document);
    // Raw bytes into the writable directory.
    void writeWritableFile(const std::string& name, const std::string& bytes);
    std::string readFile(const std::string& fullPath) const;

    // The stand-in cipher under the data-file key.
    std::string encipher(const std::string& plainText) const;
    std::string decipher(const std::string& cipherText) const;

    // Forgets every game singleton and the settings store in memory, as a new process
    // would; files stay.
    void relaunch();
    // The game as it starts on the built sample resources: every configuration document
    // loaded and the player record restored from the save (a new player when there is none).
    void loadSampleGame();

    void setWallClock(std::int64_t seconds);
    void advanceWallClock(std::int64_t seconds);
    std::int64_t wallClock() const { return wallClock_; }

    // Runs whole frames of the director's loop at a fixed step.
    void runFrames(int count, float dt = 1.0f / 60.0f);

    // Log lines written since SetUp.
    const std::vector<std::string>& logLines() const { return logLines_; }
    bool loggedLineContaining(const std::string& text) const;

  private:
    std::string root_;
    std::string resourceRoot_;
    std::string writablePath_;
    std::int64_t wallClock_ = kStartTime;
    std::int64_t milliseconds_ = 0;
    std::vector<std::string> logLines_;
};

}  // namespace gametest
