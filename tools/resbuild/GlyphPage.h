// Bitmap fonts rendered from real font files: one glyph page (a PNG of white glyphs with a
// dark outline on a clear ground) and the ".fnt" text that places each glyph on it, so that
// every number and label drawn with a bitmap font reads as its characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace resbuild {

struct BitmapFontRequest {
    std::string face;      // the name written in the ".fnt" info line
    std::string pageFile;  // the page picture's name, relative to the ".fnt" file's folder
    int pixelSize = 0;
    bool bold = false;
    std::u32string characters;  // beyond printable ASCII, which every font has
};

struct BitmapFont {
    std::string fnt;  // the ".fnt" text
    std::string png;  // the page picture
    int pageWidth = 0, pageHeight = 0;
    std::size_t glyphCount = 0;
};

// Latin glyphs come from `latin`, every character above ASCII from `cjk`; a character the
// font lacks is left out of the ".fnt" (a label skips it). Nothing, with the reason in
// `error`, for a size outside 6..200 or a missing face.
std::optional<BitmapFont> renderBitmapFont(const BitmapFontRequest& request, cairo_font_face_t* latin,
                                           cairo_font_face_t* cjk, std::string& error);

// One line of a font list: "FNT-PATH PIXEL-SIZE regular|bold latin|latin+cn". Nothing for
// a line of another form.
struct FontListEntry {
    std::string fntPath;
    int pixelSize = 0;
    bool bold = false;
    bool chinese = false;
};
std::optional<FontListEntry> parseFontLine(const std::string& line);

// A character map: `count` cells of cellWidth x cellHeight in one row, the characters from
// `first` on, each centred in its cell in white with a dark outline (a label picks cell
// code - first). Nothing, with the reason in `error`, for cells outside 4..512 or no face.
std::optional<std::string> renderCharMap(cairo_font_face_t* face, int cellWidth, int cellHeight, char32_t first,
                                         int count, std::string& error);

// One line of a character-map list: "PNG-PATH CELLWxCELLH FIRST-CHAR COUNT".
struct CharMapEntry {
    std::string pngPath;
    int cellWidth = 0, cellHeight = 0;
    char32_t first = 0;
    int count = 0;
};
std::optional<CharMapEntry> parseCharMapLine(const std::string& line);

// Every character above ASCII in the UTF-8 text, once each, in code order, merged into `into`.
void collectCharacters(std::string_view utf8, std::u32string& into);

}  // namespace resbuild
