// Compares the host's screen pictures with their references, tolerantly (PictureCompare.h).
// Usage: host_picture_compare [--expect-different] REFERENCE_DIR ACTUAL_DIR NAME...
// Each NAME.png of ACTUAL_DIR must match REFERENCE_DIR's (with --expect-different: each
// must not, which is how a planted change shows that the comparison sees it).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "PictureCompare.h"

namespace {

// A file that can't be opened gives nullopt, which main reports by name.
std::optional<eng::Canvas> readPicture(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::Canvas::fromPng(bytes);
}

}  // namespace

// Exits with 0 when all names went as expected, 1 when some didn't, and 2 for a wrong command
// line.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool expectDifferent = !args.empty() && args[0] == "--expect-different";
    // With the flag gone, the folders are args[0] and args[1] and the names start at 2 in both
    // modes.
    if (expectDifferent) args.erase(args.begin());
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: host_picture_compare [--expect-different] REFERENCE_DIR ACTUAL_DIR NAME...\n");
        return 2;
    }
    int failures = 0;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string reference = args[0] + "/" + args[i] + ".png", actual = args[1] + "/" + args[i] + ".png";
        const auto want = readPicture(reference), got = readPicture(actual);
        // An unreadable picture fails in both modes; otherwise a missing file would pass as
        // "different". The remaining names are still compared.
        if (!want || !got) {
            std::printf("%s: cannot read %s\n", args[i].c_str(), (!want ? reference : actual).c_str());
            ++failures;
            continue;
        }
        // The same tolerance must go to both calls: compare sorts the pixels by it and matches
        // judges the counts.
        const host_pictures::Tolerance tolerance;
        const host_pictures::Comparison comparison = host_pictures::compare(*want, *got, tolerance);
        const bool matches = comparison.matches(tolerance);
        std::printf("%s: %s (%s)\n", args[i].c_str(), matches ? "matches" : "differs",
                    comparison.describe().c_str());
        // A failure is a match when a difference was expected, or a difference when a match was.
        if (matches == expectDifferent) ++failures;
    }
    if (failures && !expectDifferent)
        std::printf("a screen no longer looks as its reference; if the change is meant, run "
                    "scripts/pictures.sh and look at the new pictures before committing them\n");
    return failures == 0 ? 0 : 1;
}
