// The desktop host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Snapshots.h"

namespace host {

// A touch that begins and ends just before the given frame runs: at a design point, or at
// the centre of the widget found by its name path ("root/child/.../name", names as the
// layouts give them) in the running scene.
struct ScriptedTap {
    int frame = 1;
    float x = 0;
    float y = 0;
    std::string widgetPath;  // empty: the point
};

// A finger that goes down at (x1, y1) just before the given frame and slides straight to
// (x2, y2) in `seconds`, one move a frame, then lifts there.
struct ScriptedSwipe {
    int frame = 1;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float seconds = 0.1f;
};

struct HostOptions {
    int frames = 600;
    std::string writableDir;   // empty: beside the build's resource folder
    std::string resourceDir;   // empty: the build's resource folder
    std::string settingsFile;  // empty: "desktop-settings.json" beside the writable directory, if present
    std::optional<float> screenRatio;
    std::vector<ScriptedTap> taps;      // in the order given
    std::vector<ScriptedSwipe> swipes;  // in the order given
    std::string levelId;                // empty: the game's own way from the launch screen
    std::vector<std::string> learnedStyles;  // styles the player learns before the level
    int extraCoins = 0;                 // coins the player is given before the level
    std::string serverAnswers;          // the game server's answers, played back from this file
    bool backToHub = false;             // after the result, tap through the views that follow
    std::optional<std::uint32_t> seed;
    bool autoFight = false;
    std::vector<SnapshotRequest> snapshots;
    bool isCN = false;
    bool help = false;
    // ---- window ----
    bool window = false;       // show the frames in a window, the mouse as a finger
    bool framesGiven = false;  // --frames was given; a window otherwise runs until closed
    bool hold = false;         // --hold: after the last frame the window keeps showing it until closed
};

// Nothing (and a message in `error`) for an unknown option or a bad value.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();

}  // namespace host
