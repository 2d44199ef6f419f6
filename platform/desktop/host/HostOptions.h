// The desktop host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Snapshots.h"

namespace host {

// A touch that begins and ends at one design point just before the given frame runs.
struct ScriptedTap {
    int frame = 1;
    float x = 0;
    float y = 0;
};

struct HostOptions {
    int frames = 600;
    std::string writableDir;   // empty: beside the build's resource folder
    std::string resourceDir;   // empty: the build's resource folder
    std::string settingsFile;  // empty: "desktop-settings.json" beside the writable directory, if present
    std::optional<float> screenRatio;
    std::vector<ScriptedTap> taps;  // in the order given
    std::vector<SnapshotRequest> snapshots;
    bool isCN = false;
    bool help = false;
};

// Nothing (and a message in `error`) for an unknown option or a bad value.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();

}  // namespace host
