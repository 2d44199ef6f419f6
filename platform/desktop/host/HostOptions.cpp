#include "HostOptions.h"

#include <cmath>
#include <cstdlib>

namespace host {

namespace {

bool parseInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 100000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseRatio(const std::string& text, float& value) {
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(parsed > 0.0f && parsed < 10.0f)) return false;
    value = parsed;
    return true;
}

// "FRAME:X,Y", the frame counted from 1.
bool parseTap(const std::string& text, ScriptedTap& tap) {
    const auto colon = text.find(':');
    const auto comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) return false;
    int frame = 0;
    if (!parseInt(text.substr(0, colon), frame) || frame < 1) return false;
    const std::string xs = text.substr(colon + 1, comma - colon - 1), ys = text.substr(comma + 1);
    char* xEnd = nullptr;
    char* yEnd = nullptr;
    const float x = std::strtof(xs.c_str(), &xEnd), y = std::strtof(ys.c_str(), &yEnd);
    if (xs.empty() || ys.empty() || *xEnd != '\0' || *yEnd != '\0' || !std::isfinite(x) || !std::isfinite(y))
        return false;
    tap = {frame, x, y};
    return true;
}

}  // namespace

const char* hostUsage() {
    return "usage: inkfist_host [options]\n"
           "  --frames N       frames to run at 1/60 s (default 600)\n"
           "  --writable DIR   the game's writable directory (default: host-writable in the build tree)\n"
           "  --res DIR        the runtime resource folder (default: the build's res folder)\n"
           "  --settings FILE  desktop settings (JSON: screenRatio, isCN, hasRewardAd, rewardAdOutcome, "
           "...)\n"
           "  --ratio R        screen height / width (overrides the settings)\n"
           "  --cn             answer that the Chinese texts are to be used\n"
           "  --tap F:X,Y      tap the design point (X, Y) before frame F (repeatable)\n"
           "  --snapshot F:FILE.png  write a picture of the screen after frame F (repeatable)\n"
           "  --help           this text\n";
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--cn") {
            options.isCN = true;
        } else if (option == "--frames" && hasValue) {
            if (!parseInt(argv[++i], options.frames)) {
                error = "--frames needs a whole number of frames";
                return std::nullopt;
            }
        } else if (option == "--ratio" && hasValue) {
            float ratio = 0;
            if (!parseRatio(argv[++i], ratio)) {
                error = "--ratio needs a positive number such as 0.5625";
                return std::nullopt;
            }
            options.screenRatio = ratio;
        } else if (option == "--tap" && hasValue) {
            ScriptedTap tap;
            if (!parseTap(argv[++i], tap)) {
                error = "--tap needs FRAME:X,Y such as 200:1024,300";
                return std::nullopt;
            }
            options.taps.push_back(tap);
        } else if (option == "--snapshot" && hasValue) {
            auto snapshot = parseSnapshot(argv[++i]);
            if (!snapshot) {
                error = "--snapshot needs FRAME:FILE.png such as 300:launch.png";
                return std::nullopt;
            }
            options.snapshots.push_back(*snapshot);
        } else if (option == "--writable" && hasValue) {
            options.writableDir = argv[++i];
        } else if (option == "--res" && hasValue) {
            options.resourceDir = argv[++i];
        } else if (option == "--settings" && hasValue) {
            options.settingsFile = argv[++i];
        } else {
            error = "unknown option or missing value: " + option;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace host
