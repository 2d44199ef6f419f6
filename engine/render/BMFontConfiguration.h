// A bitmap font described by a text ".fnt" file: its line metrics, pages and glyphs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

struct BMFontGlyph {
    Rect rect;  // in the page picture, pixels
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration {
  public:
    // Parses the text form ("info", "common", "page", "char", "kerning" lines). Nothing
    // when there is no "common" line with a positive line height.
    static std::optional<BMFontConfiguration> parse(std::string_view text);
    // The parsed font of a file found over the search paths, cached by name; nullptr and
    // a log line when the file is missing or malformed.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    static void purgeCache();
    // The font files loaded and cached, by the names they were loaded under.
    static std::vector<std::string> loadedFiles();

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    const std::string& getFace() const { return face_; }
    float getFontSize() const { return fontSize_; }
    // Page picture names as written in the file (relative to the .fnt file's folder).
    const std::vector<std::string>& getPages() const { return pages_; }
    // The page pictures' paths: beside the font's file, found over the search paths.
    std::vector<std::string> pagePicturePaths(const std::string& fntFile) const;
    const BMFontGlyph* getGlyph(char32_t code) const;
    std::size_t getGlyphCount() const { return glyphs_.size(); }
    float getKerning(char32_t first, char32_t second) const;

    // The size a single-line or multi-line text takes in this font; characters the font
    // lacks take no room.
    Size measure(std::u32string_view text) const;

  private:
    float lineHeight_ = 0;
    float base_ = 0;
    float fontSize_ = 0;
    std::string face_;
    std::vector<std::string> pages_;
    std::map<char32_t, BMFontGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string utf8ToUtf32(std::string_view text);

}  // namespace eng
