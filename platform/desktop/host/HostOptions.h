// The desktop host's command line.
#pragma once

#include <optional>
#include <string>

namespace host {

struct HostOptions {
    int frames = 600;
    std::string writableDir;   // empty: beside the build's resource folder
    std::string resourceDir;   // empty: the build's resource folder
    std::string settingsFile;  // empty: "desktop-settings.json" beside the writable directory, if present
    std::optional<float> screenRatio;
    bool isCN = false;
    bool help = false;
};

// Nothing (and a message in `error`) for an unknown option or a bad value.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();

}  // namespace host
