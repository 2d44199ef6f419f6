/*
 * Turns the host's command line into a HostOptions, or into an error text at the first argument it
 * can't accept. parseHostOptions walks the arguments once and passes structured values to the
 * small parsers above it, which split on colons and commas and return false or nothing when any
 * part is wrong. Nothing is opened or run here: paths and ids are only stored for the caller. The
 * usage text is kept beside the parser and has to be changed along with it.
 */
#include "HostOptions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "platform/desktop/DesktopSettings.h"

namespace host {

namespace {

// Accepts 0 to 100000000 and leaves value alone on failure.
bool parseInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The empty check is needed because strtol on "" stops at the terminator, which looks like a
    // full parse. Testing *end refuses leftovers such as "12x". A number too long for a long comes
    // back as the largest or smallest long, which the range test refuses, and the upper limit
    // keeps the cast to int lossless.
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 100000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Shares its range test with the desktop settings, so the option and the settings file can't drift
// apart.
bool parseRatio(const std::string& text, float& value) {
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // A ratio outside the settings' range gives a design frame with almost no height, or
    // one too tall to draw.
    if (text.empty() || *end != '\0' || !desktop::isUsableScreenRatio(parsed)) return false;
    value = parsed;
    return true;
}

bool parseFloat(const std::string& text, float& value) {
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan" and turns an overflow into infinity; isfinite keeps all of
    // these out of coordinates and durations.
    if (text.empty() || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// "X,Y".
bool parsePoint(const std::string& text, float& x, float& y) {
    // Splits at the first comma, so "1,2,3" fails: the second part "2,3" isn't a whole number
    // text. Without a comma nothing is written to x or y, which parseTap relies on when the text
    // is a widget path.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    return parseFloat(text.substr(0, comma), x) && parseFloat(text.substr(comma + 1), y);
}

// "FRAME:" and the rest, the frame counted from 1.
bool splitFrame(const std::string& text, int& frame, std::string& rest) {
    const auto colon = text.find(':');
    // Order matters: the frame is tested against 1 only after parseInt has filled it. "0:okBtn" is
    // therefore refused.
    if (colon == std::string::npos || !parseInt(text.substr(0, colon), frame) || frame < 1) return false;
    // Only the first colon separates, so the rest may hold more of them, as a swipe's does.
    rest = text.substr(colon + 1);
    return true;
}

// "FRAME:X,Y" or "FRAME:name/path/of/widget".
bool parseTap(const std::string& text, ScriptedTap& tap) {
    std::string rest;
    if (!splitFrame(text, tap.frame, rest) || rest.empty()) return false;
    // Points are tried first. "200:1024,300" ends here, while "200:pauseView/bg/resume" has no
    // comma and goes on to be checked as a path.
    if (parsePoint(rest, tap.x, tap.y)) return true;
    // Not a point: a widget's name path; names hold no commas or spaces.
    if (rest.find_first_of(", ") != std::string::npos || rest.front() == '/' || rest.back() == '/')
        return false;
    // Reached only by a text without comma, space or outer slash, so a mistyped point such as
    // "1024,abc" is refused and not looked up as a widget.
    tap.widgetPath = rest;
    return true;
}

// "FRAME:X1,Y1:X2,Y2:SECONDS".
bool parseSwipe(const std::string& text, ScriptedSwipe& swipe) {
    std::string rest;
    if (!splitFrame(text, swipe.frame, rest)) return false;
    const auto first = rest.find(':');
    // A missing first colon is passed on as npos, because npos + 1 would wrap to 0 and search from
    // the start. One test below then covers both colons.
    const auto second = first == std::string::npos ? first : rest.find(':', first + 1);
    if (second == std::string::npos) return false;
    // For "900,500:1300,500:0.2" the colons are at 7 and 16, so the middle part starts at 8 and is
    // 16 - 7 - 1 = 8 characters long: "1300,500". A further colon would land in the seconds and
    // fail there. The duration must be above 0 and at most 60 seconds.
    return parsePoint(rest.substr(0, first), swipe.x1, swipe.y1) &&
           parsePoint(rest.substr(first + 1, second - first - 1), swipe.x2, swipe.y2) &&
           parseFloat(rest.substr(second + 1), swipe.seconds) && swipe.seconds > 0 && swipe.seconds <= 60;
}

// A battle level or style id as the configuration names them: letters, digits and underscores.
bool isLevelId(const std::string& text) {
    // An id holds 1 to 64 characters.
    if (text.empty() || text.size() > 64) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// "FRAME:FILE.png", the frame counted from 1.
std::optional<SnapshotRequest> parseSnapshot(const std::string& text) {
    const auto colon = text.find(':');
    // Refuses a text with no colon, with nothing before it or with nothing after it, so both the
    // frame and the file name are present from here on.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    int frame = 0;
    if (!parseInt(text.substr(0, colon), frame) || frame < 1) return std::nullopt;
    // The name is taken as written, later colons included; its ending isn't checked.
    return SnapshotRequest{frame, text.substr(colon + 1)};
}

}  // namespace

// Changing either limit stops the build here until the "from 0.1 to 4" in the usage text is
// changed too.
static_assert(desktop::DesktopSettings::kMinScreenRatio == 0.1f && desktop::DesktopSettings::kMaxScreenRatio == 4.0f,
              "the usage text gives the screen ratio's range");

// One string literal pieced together by the compiler, so the pointer stays valid for the whole run
// and must not be freed. Defaults and limits in it are plain words; only the screen ratio's range
// is tied to the code.
const char* hostUsage() {
    return "usage: inkfist_host [options]\n"
           "  --frames N       frames to run at 1/60 s (default 600)\n"
           "  --writable DIR   the game's writable directory (default: host-writable in the build tree)\n"
           "  --res DIR        the runtime resource folder (default: the build's res folder)\n"
           "  --settings FILE  desktop settings (JSON: screenRatio, isCN, hasRewardAd, rewardAdOutcome, "
           "...)\n"
           "  --ratio R        screen height / width, from 0.1 to 4 (overrides the settings)\n"
           "  --cn             answer that the Chinese texts are to be used\n"
           "  --tap F:X,Y      tap the design point (X, Y) before frame F (repeatable)\n"
           "  --tap F:PATH     tap the centre of the widget with that name path in the running scene,\n"
           "                   names separated by '/' (e.g. 200:pauseBtn or 300:pauseView/bg/resume)\n"
           "  --swipe F:X1,Y1:X2,Y2:SECONDS\n"
           "                   a finger down at (X1, Y1) before frame F, sliding to (X2, Y2) in SECONDS\n"
           "                   (one move a frame), then lifted (repeatable)\n"
           "  --level ID       once the launch screen has loaded, go straight into the battle level ID\n"
           "                   (e.g. mapLevel_0001); the battle is printed as it goes: spawns, hits with\n"
           "                   their damage, knock-downs, deaths, the result, coins and experience granted\n"
           "  --learn STYLE    the player learns the style (a skill book id such as whole_book_0002)\n"
           "                   before --level goes in; a duel needs as many learned styles as fighters\n"
           "  --coins N        the player is given N coins before --level goes in (a challenge costs 500)\n"
           "  --server-answers FILE\n"
           "                   the game server's answers played back from FILE (a JSON object with\n"
           "                   \"rankingList\", \"pkMessageList\", \"pvpRankBegin\"), so the PvP map, a\n"
           "                   challenge and the PvP battle can be played; --level pkLevel_0001 then\n"
           "                   opens the PvP map: tap an opponent by its uuid, then the challenge's\n"
           "                   okbtn (e.g. --tap 200:rival --tap 260:okbtn with\n"
           "                   tests/platform/host/server-answers.json and --coins 1000)\n"
           "  --back-to-hub    after the battle's result, tap a second after each shows through the\n"
           "                   level-up view and the victory or defeat view, back to the hub\n"
           "  --seed N         seed the random source (a whole number), for a repeatable run\n"
           "  --auto           the hero fights by itself (automatic control) instead of by touches\n"
           "  --snapshot F:FILE.png\n"
           "                   write a PNG picture of the screen after frame F, at the design size\n"
           "                   (repeatable); e.g. the victory view of a won practice battle:\n"
           "                   --level mapLevel_0009 --seed 2 --auto --tap 1400:okBtn --snapshot "
           "1500:win.png\n"
           "                   (the tap closes the level-up view that the win's experience opens)\n"
           "  --window         show the frames in a window at the game's speed, fitted show-all, the\n"
           "                   mouse as a finger (press, drag, release); runs until the window is\n"
           "                   closed unless --frames is given (only where the host was built with SDL2)\n"
           "  --hold           with --window: after the last frame, keep showing it (the game stands\n"
           "                   still) until the window is closed or the host is stopped\n"
           "  --frame-times    at exit, print how long the frames took on the game loop: per scene the\n"
           "                   longest, the 99th percentile and the median, and the ten longest frames\n"
           "                   with what happened in them (touches, scene changes)\n"
           "  --help           this text\n"
           "exit status: 0 done, 1 the resource folder holds no game, or the launch or the level failed\n"
           "  (a PvP level fails when the run ends with no battle fought),\n"
           "  2 bad options or a bad settings or server answers file, 3 the newest save is not on disk,\n"
           "  4 a requested snapshot was not written\n"
           "example: the practice level won by touches alone (manual control), a finger held 2 s on\n"
           "the opponent's side, then a tap on the tap grid's cell (2, 1) every half second, in a shell:\n"
           "  inkfist_host --level mapLevel_0009 --seed 2 --frames 1150 --swipe 400:300,500:310,500:2.0 \\\n"
           "    $(for f in $(seq 540 30 1110); do echo --tap $f:1801,154; done)\n";
}

// Options are handled in the order given. Repeating --tap, --swipe, --snapshot or --learn adds an
// entry, while repeating another option that takes a value replaces the earlier one. On failure
// error is set and the options gathered so far are dropped.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the final
        // else. Otherwise the next argument is taken as its value, even when it starts with
        // dashes.
        const bool hasValue = i + 1 < argc;
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a bad option following --help is still an error.
            options.help = true;
        } else if (option == "--cn") {
            options.isCN = true;
        } else if (option == "--frames" && hasValue) {
            // ++i steps over the value, so the loop doesn't read it as an option.
            if (!parseInt(argv[++i], options.frames)) {
                error = "--frames needs a whole number of frames";
                return std::nullopt;
            }
            // Lets the caller tell an explicit 600 from the default, which matters with --window:
            // it runs until closed unless a count was given.
            options.framesGiven = true;
        } else if (option == "--ratio" && hasValue) {
            float ratio = 0;
            if (!parseRatio(argv[++i], ratio)) {
                // The limits come from the settings' constants, so this message follows them
                // without an edit.
                error =
                    eng::formatString("--ratio needs a screen height / width from %g to %g such as 0.5625",
                                      static_cast<double>(desktop::DesktopSettings::kMinScreenRatio),
                                      static_cast<double>(desktop::DesktopSettings::kMaxScreenRatio));
                return std::nullopt;
            }
            options.screenRatio = ratio;
        } else if (option == "--tap" && hasValue) {
            ScriptedTap tap;
            if (!parseTap(argv[++i], tap)) {
                error = "--tap needs FRAME:X,Y such as 200:1024,300 or FRAME:PATH such as 200:pauseBtn";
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
        } else if (option == "--swipe" && hasValue) {
            ScriptedSwipe swipe;
            if (!parseSwipe(argv[++i], swipe)) {
                error = "--swipe needs FRAME:X1,Y1:X2,Y2:SECONDS such as 200:900,500:1300,500:0.2";
                return std::nullopt;
            }
            options.swipes.push_back(swipe);
        } else if (option == "--level" && hasValue) {
            options.levelId = argv[++i];
            if (!isLevelId(options.levelId)) {
                error = "--level needs a battle level id such as mapLevel_0001";
                return std::nullopt;
            }
        } else if (option == "--learn" && hasValue) {
            const std::string style = argv[++i];
            if (!isLevelId(style)) {
                error = "--learn needs a style id such as whole_book_0002";
                return std::nullopt;
            }
            // Each use adds one style, kept in the order given.
            options.learnedStyles.push_back(style);
        } else if (option == "--coins" && hasValue) {
            if (!parseInt(argv[++i], options.extraCoins) || options.extraCoins > 100000000) {
                error = "--coins needs a whole number of coins";
                return std::nullopt;
            }
        } else if (option == "--server-answers" && hasValue) {
            options.serverAnswers = argv[++i];
        } else if (option == "--back-to-hub") {
            options.backToHub = true;
        } else if (option == "--seed" && hasValue) {
            char* end = nullptr;
            const std::string text = argv[++i];
            // Parsed apart from parseInt, whose limit of 100000000 is below the largest 32-bit
            // seed. The text is held in a local because end points into it.
            const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps: "-18446744073709551615" would come out as 1
            // and pass the range test, so the sign is refused by itself.
            if (text.empty() || text[0] == '-' || *end != '\0' || parsed > 0xFFFFFFFFull) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            options.seed = static_cast<std::uint32_t>(parsed);
        } else if (option == "--window") {
            options.window = true;
        } else if (option == "--hold") {
            options.hold = true;
        } else if (option == "--frame-times") {
            options.frameTimes = true;
        } else if (option == "--auto") {
            options.autoFight = true;
        } else if (option == "--writable" && hasValue) {
            options.writableDir = argv[++i];
        } else if (option == "--res" && hasValue) {
            options.resourceDir = argv[++i];
        } else if (option == "--settings" && hasValue) {
            // Only the path is kept; a missing or bad file isn't noticed at this point.
            options.settingsFile = argv[++i];
        } else {
            // Serves both an unknown name and a known option with no value after it: a final
            // "--frames" ends here, not in its own message.
            error = "unknown option or missing value: " + option;
            return std::nullopt;
        }
    }
    // Options aren't checked against each other, so --hold without --window is accepted here.
    return options;
}

}  // namespace host
