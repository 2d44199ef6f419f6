#include "HostOptions.h"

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
