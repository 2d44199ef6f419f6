#include "engine/render/BMFontConfiguration.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/services/CachePurge.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(std::string_view line) {
    std::map<std::string, std::string> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        std::size_t eq = line.find('=', at);
        if (eq == std::string_view::npos) break;
        std::string key(line.substr(at, eq - at));
        // a word without "=" before the key is ignored
        if (auto blank = key.find_last_of(" \t"); blank != std::string::npos) key.erase(0, blank + 1);
        at = eq + 1;
        std::string value;
        if (at < line.size() && line[at] == '"') {
            std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) close = line.size();
            value = std::string(line.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            std::size_t end = line.find_first_of(" \t", at);
            if (end == std::string_view::npos) end = line.size();
            value = std::string(line.substr(at, end - at));
            at = end;
        }
        fields[key] = value;
    }
    return fields;
}

float number(const std::map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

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
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) {
                extra = 1, code = c & 0x1f;
            } else if ((c >> 4) == 0xe) {
                extra = 2, code = c & 0x0f;
            } else if ((c >> 3) == 0x1e) {
                extra = 3, code = c & 0x07;
            } else {
                extra = text.size();  // not a lead byte
            }
        }
        bool ok = i + extra < text.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

std::optional<BMFontConfiguration> BMFontConfiguration::parse(std::string_view text) {
    BMFontConfiguration font;
    bool haveCommon = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t space = line.find_first_of(" \t");
        std::string_view tag = line.substr(0, space);
        if (space == std::string_view::npos) continue;
        auto fields = fieldsOf(line.substr(space));
        if (tag == "info") {
            font.face_ = fields["face"];
            font.fontSize_ = std::abs(number(fields, "size"));
        } else if (tag == "common") {
            font.lineHeight_ = number(fields, "lineHeight");
            font.base_ = number(fields, "base");
            haveCommon = true;
        } else if (tag == "page") {
            auto id = static_cast<std::size_t>(std::max(0.0f, number(fields, "id")));
            if (font.pages_.size() <= id) font.pages_.resize(id + 1);
            font.pages_[id] = fields["file"];
        } else if (tag == "char") {
            BMFontGlyph glyph;
            glyph.rect = Rect(number(fields, "x"), number(fields, "y"), number(fields, "width"),
                              number(fields, "height"));
            glyph.xOffset = number(fields, "xoffset");
            glyph.yOffset = number(fields, "yoffset");
            glyph.xAdvance = number(fields, "xadvance");
            glyph.page = static_cast<int>(number(fields, "page"));
            font.glyphs_[static_cast<char32_t>(number(fields, "id"))] = glyph;
        } else if (tag == "kerning") {
            font.kernings_[{static_cast<char32_t>(number(fields, "first")),
                            static_cast<char32_t>(number(fields, "second"))}] = number(fields, "amount");
        }
    }
    if (!haveCommon || font.lineHeight_ <= 0) return std::nullopt;
    return font;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    FontCache& cache = fontCache();
    auto it = cache.fonts.find(fntFile);
    if (it != cache.fonts.end()) return it->second;
    if (!cache.purgerRegistered) {
        cache.purgerRegistered = true;
        registerCachePurger("bitmapFonts", [] { BMFontConfiguration::purgeCache(); });
    }
    FileUtils* files = FileUtils::getInstance();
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

void BMFontConfiguration::purgeCache() {
    fontCache().fonts.clear();
}

std::vector<std::string> BMFontConfiguration::loadedFiles() {
    std::vector<std::string> files;
    for (const auto& [name, font] : fontCache().fonts)
        files.push_back(name);
    return files;
}

const BMFontGlyph* BMFontConfiguration::getGlyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0f : it->second;
}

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
            previous = 0;
            continue;
        }
        width += glyph->xAdvance + (previous ? getKerning(previous, c) : 0.0f);
        previous = c;
    }
    widest = std::max(widest, width);
    return {widest, lineHeight_ * static_cast<float>(lines)};
}

}  // namespace eng
