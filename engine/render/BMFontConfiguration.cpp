/*
 * Turns the text of a .fnt file into line metrics, page names, glyphs and kerning pairs, and
 * measures text with them. load looks in a cache keyed by file name first; on a miss it finds the
 * file, hands its text to parse and keeps the result as a shared const object. parse goes line by
 * line and lets LineFields split each line into views of the caller's text, so whatever the font
 * keeps is copied out before that text goes away. Lookups and measure work on code points, so
 * UTF-8 has to pass through utf8ToUtf32 first.
 */
#include "engine/render/BMFontConfiguration.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/CachePurge.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// key=value pairs of one line; values may be quoted. A font has a line per character, and
// a big one thousands: the pairs are views into the text, with nothing allocated.
class LineFields {
  public:
    // One pass, with `at` at the start of what is still unread. ` id=65 face="My Font"` gives the
    // pairs (id, 65) and (face, My Font): a quoted value may hold blanks, an unquoted one ends at
    // the first blank. The views are valid only while the text behind `line` lives.
    explicit LineFields(std::string_view line) {
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            std::size_t eq = line.find('=', at);
            if (eq == std::string_view::npos) break;
            std::string_view key = line.substr(at, eq - at);
            // a word without "=" before the key is ignored
            if (auto blank = key.find_last_of(" \t"); blank != std::string_view::npos) key.remove_prefix(blank + 1);
            at = eq + 1;
            std::string_view value;
            if (at < line.size() && line[at] == '"') {
                std::size_t close = line.find('"', at + 1);
                // A quote that is never closed takes the rest of the line. `at` then becomes size
                // + 1, which the loop condition still handles.
                if (close == std::string_view::npos) close = line.size();
                value = line.substr(at + 1, close - at - 1);
                at = close + 1;
            } else {
                std::size_t stop = line.find_first_of(" \t", at);
                if (stop == std::string_view::npos) stop = line.size();
                value = line.substr(at, stop - at);
                at = stop;
            }
            fields_.emplace_back(key, value);
        }
    }

    // The value of the key's last pair; empty when it has none.
    std::string_view text(std::string_view key) const {
        // Searching from the back makes the later of two equal keys win: `x=1 x=2` gives 2.
        for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
            if (it->first == key) return it->second;
        return {};
    }
    // The value read as strtof reads it (0 when absent or not a number).
    float number(std::string_view key) const {
        const std::string_view value = text(key);
        if (value.empty()) return 0.0f;
        // strtof needs a terminating zero, which a view into the text does not have. Values of up
        // to 63 characters are copied to the stack, longer ones to a heap string.
        char buffer[64];
        if (value.size() < sizeof buffer) {
            std::memcpy(buffer, value.data(), value.size());
            buffer[value.size()] = '\0';
            return std::strtof(buffer, nullptr);
        }
        return std::strtof(std::string(value).c_str(), nullptr);
    }

  private:
    std::vector<std::pair<std::string_view, std::string_view>> fields_;
};

// Fonts are keyed by the name given to load, not by the resolved path, so two names for one file
// make two entries. purgerRegistered stays true after a purge, so the purger is registered once.
struct FontCache {
    std::map<std::string, std::shared_ptr<const BMFontConfiguration>> fonts;
    bool purgerRegistered = false;
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

}  // namespace

std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string out;
    // Each step below consumes at least one byte and adds one code point, so the byte count is an
    // upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // char may be signed, and then bytes from 0x80 up would compare as negative.
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = c;
        if (c >= 0x80) {
            // The lead byte's top bits tell how many continuation bytes follow, and its low bits
            // start the code. C3 A9: 0xC3 >> 5 is 6, so one byte follows and code starts at 3; A9
            // adds 0x29, giving (3 << 6) | 0x29 = 0xE9.
            if ((c >> 5) == 0x6) {
                extra = 1, code = c & 0x1f;
            } else if ((c >> 4) == 0xe) {
                extra = 2, code = c & 0x0f;
            } else if ((c >> 3) == 0x1e) {
                extra = 3, code = c & 0x07;
            } else {
                // An `extra` this large makes the bounds test below fail, which leads to the
                // replacement character.
                extra = text.size();  // not a lead byte
            }
        }
        // A sequence cut off by the end of the text fails here, before a byte past the end is
        // read.
        bool ok = i + extra < text.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a good character right after it survives: E4 41
            // gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

namespace {
// A font's pages are its texture files: a handful. A page id beyond this is a broken file,
// not a font, and would make the page list as long as the id.
constexpr int kMostPages = 256;
// Ids are read as floats. Whole numbers up to 2^24 are exact in a float, so no valid code point is
// rounded.
constexpr float kLastCodePoint = 0x10FFFF;
}  // namespace

// Lines may come in any order, unknown tags are skipped, and a later line for the same glyph, page
// or kerning pair replaces the earlier one.
std::optional<BMFontConfiguration> BMFontConfiguration::parse(std::string_view text) {
    BMFontConfiguration font;
    bool haveCommon = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Files with CR LF line ends would otherwise carry the CR into the last value of a line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t space = line.find_first_of(" \t");
        std::string_view tag = line.substr(0, space);
        // A tag with nothing after it has no fields to read.
        if (space == std::string_view::npos) continue;
        const LineFields fields(line.substr(space));
        if (tag == "info") {
            font.face_ = std::string(fields.text("face"));
            // The size may be written as a negative number; -32 is kept as 32.
            font.fontSize_ = std::abs(fields.number("size"));
        } else if (tag == "common") {
            font.lineHeight_ = fields.number("lineHeight");
            font.base_ = fields.number("base");
            haveCommon = true;
        } else if (tag == "page") {
            const float id = fields.number("id");
            // Written as a negated range so that NaN, which strtof returns for "nan", is rejected
            // too. The cast to an integer below relies on this.
            if (!(id >= 0 && id < kMostPages)) {
                log("BMFont: page id %g is not between 0 and %d; the page is left out", id, kMostPages - 1);
                continue;
            }
            const auto page = static_cast<std::size_t>(id);
            // The index in pages_ is the page id, whatever order the lines come in. If id 2 comes
            // first, the list grows to three, with empty names at 0 and 1 until their lines are
            // read.
            if (font.pages_.size() <= page) font.pages_.resize(page + 1);
            font.pages_[page] = std::string(fields.text("file"));
        } else if (tag == "char") {
            const float id = fields.number("id");
            if (!(id >= 0 && id <= kLastCodePoint)) {
                log("BMFont: char id %g is no character; the glyph is left out", id);
                continue;
            }
            const float page = fields.number("page");
            BMFontGlyph glyph;
            glyph.rect = Rect(fields.number("x"), fields.number("y"), fields.number("width"), fields.number("height"));
            glyph.xOffset = fields.number("xoffset");
            glyph.yOffset = fields.number("yoffset");
            glyph.xAdvance = fields.number("xadvance");
            // A glyph with an unusable page is kept with page -1, so its advance still counts in
            // measure.
            glyph.page = page >= 0 && page < kMostPages ? static_cast<int>(page) : -1;
            font.glyphs_[static_cast<char32_t>(id)] = glyph;
        } else if (tag == "kerning") {
            const float first = fields.number("first");
            const float second = fields.number("second");
            // The pair is ordered: kerning for (A, V) says nothing about (V, A).
            if (first >= 0 && first <= kLastCodePoint && second >= 0 && second <= kLastCodePoint)
                font.kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = fields.number("amount");
        }
    }
    if (!haveCommon || font.lineHeight_ <= 0) return std::nullopt;
    return font;
}

// Entry n belongs to page id n. A gap in the ids has an empty name and gives just the folder, so
// the indexes stay in step.
std::vector<std::string> BMFontConfiguration::pagePicturePaths(const std::string& fntFile) const {
    const std::filesystem::path folder =
        std::filesystem::path(FileUtils::getInstance()->fullPathForFilename(fntFile)).parent_path();
    std::vector<std::string> paths;
    for (const std::string& page : pages_)
        paths.push_back((folder / page).string());
    return paths;
}

// Failures are not cached, so a file that turns up later is found by the next call. Successes stay
// until purgeCache, even if the file changes.
std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    FontCache& cache = fontCache();
    auto it = cache.fonts.find(fntFile);
    if (it != cache.fonts.end()) return it->second;
    if (!cache.purgerRegistered) {
        cache.purgerRegistered = true;
        registerCachePurger("bitmapFonts", [] { BMFontConfiguration::purgeCache(); });
    }
    FileUtils* files = FileUtils::getInstance();
    // Checked before reading, so that a missing file and a malformed one get different log lines.
    if (fntFile.empty() || files->fullPathForFilename(fntFile).empty()) {
        log("BMFont: font file %s not found", fntFile.c_str());
        return nullptr;
    }
    auto parsed = parse(files->getStringFromFile(fntFile));
    if (!parsed) {
        log("BMFont: font file %s is malformed (no common line)", fntFile.c_str());
        return nullptr;
    }
    auto font = std::make_shared<const BMFontConfiguration>(std::move(*parsed));
    cache.fonts[fntFile] = font;
    return font;
}

// Fonts that callers still hold live on through their shared_ptr; the next load of the same name
// parses the file again into a new object.
void BMFontConfiguration::purgeCache() {
    fontCache().fonts.clear();
}

std::vector<std::string> BMFontConfiguration::loadedFiles() {
    std::vector<std::string> files;
    for (const auto& [name, font] : fontCache().fonts)
        files.push_back(name);
    return files;
}

// The pointer leads into this font's map, so it must not outlive the font.
const BMFontGlyph* BMFontConfiguration::getGlyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0f : it->second;
}

// The width is that of the widest line and the height counts all lines. With advances A = 10 and V
// = 12, kerning (A, V) = -2 and line height 20, "AV\nA" has lines of 20 and 10 and measures 20 by
// 40. A newline at the end adds an empty line to the height.
Size BMFontConfiguration::measure(std::u32string_view text) const {
    if (text.empty()) return {};
    float widest = 0, width = 0;
    int lines = 1;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            previous = 0;
            ++lines;
            continue;
        }
        const BMFontGlyph* glyph = getGlyph(c);
        if (!glyph) {
            // Forgetting the previous character keeps the neighbours of a missing glyph from being
            // kerned with each other.
            previous = 0;
            continue;
        }
        // previous is 0 at the start of a line and after a missing glyph, which means there is
        // nothing to kern against.
        width += glyph->xAdvance + (previous ? getKerning(previous, c) : 0.0f);
        previous = c;
    }
    // The last line has no newline after it to record its width.
    widest = std::max(widest, width);
    return {widest, lineHeight_ * static_cast<float>(lines)};
}

}  // namespace eng
