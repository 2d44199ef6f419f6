/*
 * Reads atlas text line by line into pages and regions, and finds regions by name. A line without
 * a colon is a name, and the blank lines before it decide whether it names a page or a region; a
 * line with a colon sets a value on the region under way, or on the latest page if there is none.
 * The first bad line ends the parse with its number in the error, so a caller gets a whole atlas
 * or none.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <sstream>

namespace eng {

namespace {

// Stripping the carriage return makes files with Windows line ends read like others. Text of
// blanks alone becomes empty, which parse takes as a blank line.
std::string trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// "a, b" -> the trimmed parts.
std::vector<std::string> splitValues(const std::string& text) {
    // Empty text gives no parts, and a comma at the very end adds none: "2,3," yields two.
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        parts.push_back(trim(part));
    return parts;
}

// The whole text must be a number: "-3" passes, while "12px", "+5" and an overflowing value fail.
// `out` may already be changed on failure, as with the 12 of "12px".
bool toInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool readPair(const std::string& value, int& first, int& second) {
    auto parts = splitValues(value);
    return parts.size() == 2 && toInt(parts[0], first) && toInt(parts[1], second);
}

}  // namespace

// Compares exact names in file order, so the first of several equal names wins. The pointer is
// into `regions` and is valid only while that vector is unchanged.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, std::string& error) {
    auto atlas = std::make_unique<Atlas>();
    std::stringstream stream(text);
    std::string raw;
    int lineNumber = 0;
    bool expectPage = true;  // a blank line ends a page's regions
    AtlasRegion* region = nullptr;

    auto fail = [&](const std::string& what) {
        error = "atlas line " + std::to_string(lineNumber) + ": " + what;
        return nullptr;
    };

    while (std::getline(stream, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        // Only the first colon splits the line, so a value may contain more of them.
        auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                atlas->pages.push_back(AtlasPage{});
                atlas->pages.back().name = line;
                expectPage = false;
            } else {
                atlas->regions.push_back(AtlasRegion{});
                // Taken afresh after every push_back, since growing the vector may move the
                // earlier regions.
                region = &atlas->regions.back();
                region->name = line;
                // A region belongs to the page named last; under the first page the index is 0.
                region->page = static_cast<int>(atlas->pages.size()) - 1;
            }
            continue;
        }
        if (atlas->pages.empty()) return fail("a value before the first page name");
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        bool ok = true;
        if (!region) {
            AtlasPage& page = atlas->pages.back();
            if (key == "size") {
                ok = readPair(value, page.width, page.height);
            } else if (key == "format") {
                page.format = value;
            } else if (key == "filter") {
                auto parts = splitValues(value);
                ok = parts.size() == 2;
                if (ok) page.minFilter = parts[0], page.magFilter = parts[1];
            } else if (key == "repeat") {
                page.repeat = value;
            } else {
                return fail("unknown page key \"" + key + "\"");
            }
        } else {
            if (key == "rotate") {
                // Only these two words are accepted, so a rotation given in degrees is an error.
                ok = value == "true" || value == "false";
                region->rotate = value == "true";
            } else if (key == "xy") {
                ok = readPair(value, region->x, region->y);
            } else if (key == "size") {
                ok = readPair(value, region->width, region->height);
            } else if (key == "orig") {
                ok = readPair(value, region->originalWidth, region->originalHeight);
            } else if (key == "offset") {
                ok = readPair(value, region->offsetX, region->offsetY);
            } else if (key == "index") {
                ok = toInt(value, region->index);
            } else {
                return fail("unknown region key \"" + key + "\"");
            }
        }
        if (!ok) return fail("bad value for \"" + key + "\"");
    }
    if (atlas->pages.empty()) {
        error = "atlas has no page";
        return nullptr;
    }
    for (AtlasRegion& r : atlas->regions) {
        // Without an "orig" line the packed size stands in: a 32 by 16 region gets an original
        // size of 32 by 16. One non-zero value is enough to keep what was read.
        if (r.originalWidth == 0 && r.originalHeight == 0)
            r.originalWidth = r.width, r.originalHeight = r.height;
    }
    return atlas;
}

}  // namespace eng
