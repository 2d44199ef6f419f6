/*
 * Draws fonts into PNG pages: either a packed glyph page with its .fnt text table, or a strip of
 * equal cells holding consecutive characters. Both give white letters with a dark outline, stroked
 * first and then filled. The line parsers turn list entries into settings and reject malformed
 * lines, while the renderers check the numeric ranges. Character collection supplies the extra
 * characters for a packed page, where each is looked up, measured, placed and drawn before its
 * place is written to the table.
 */
#include "GlyphPage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/render/BMFontConfiguration.h"

namespace resbuild {

namespace {

// Cairo hands over the PNG in pieces, so each call must append. `closure` is the std::string given
// to the write call.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Encodes by range into one to four bytes. U+4E2D takes three: E4 from the top bits, then B8 and
// AD with six bits each.
std::string toUtf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// A width of 0 marks a glyph without ink, such as the space: it gets no room on the page but keeps
// its advance. `font` is borrowed from renderBitmapFont, and `index` has meaning only within that
// font.
struct Glyph {
    char32_t code = 0;
    cairo_scaled_font_t* font = nullptr;
    unsigned long index = 0;
    int left = 0, top = 0, width = 0, height = 0;  // the cell, relative to the pen and baseline
    int advance = 0;
    int x = 0, y = 0;  // the cell's place on the page
};

// The caller owns the result and must destroy it. With the identity matrix, one font unit square
// scales to `size` pixels. Hinted metrics round advances to whole pixels, matching the integers in
// the table.
cairo_scaled_font_t* scaledFont(cairo_font_face_t* face, int size) {
    cairo_matrix_t matrix, identity;
    cairo_matrix_init_scale(&matrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &matrix, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

// The glyph of a character in a font, or false when the font has none for it.
bool glyphIndex(cairo_scaled_font_t* font, char32_t code, unsigned long& index) {
    const std::string text = toUtf8(code);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()),
                                                                   &glyphs, &count, nullptr, nullptr, nullptr);
    // Index 0 is the font's "missing glyph" box, so it counts as not found. `index` is left
    // untouched in that case.
    const bool found = status == CAIRO_STATUS_SUCCESS && count == 1 && glyphs[0].index != 0;
    if (found) index = glyphs[0].index;
    cairo_glyph_free(glyphs);
    return found;
}

}  // namespace

std::optional<BitmapFont> renderBitmapFont(const BitmapFontRequest& request, cairo_font_face_t* latin,
                                           cairo_font_face_t* cjk, std::string& error) {
    if (request.pixelSize < 6 || request.pixelSize > 200) {
        error = "a glyph size of " + std::to_string(request.pixelSize) + " is outside 6..200";
        return std::nullopt;
    }
    // The Latin face is needed every time, since printable ASCII is always added; the other one
    // only when characters are requested.
    if (!latin || (!request.characters.empty() && !cjk)) {
        error = "no font file to draw the glyphs with";
        return std::nullopt;
    }
    const int size = request.pixelSize;
    // The outline keeps light text readable over light pictures; the label's colour tints
    // only the white inside.
    const double outline = std::max(1.0, size / 14.0);
    // Half of the stroke, `outline` pixels, lies outside the letter, plus one pixel for soft
    // edges. Size 28 gives an outline of 2 and a pad of 3.
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    cairo_scaled_font_t* latinFont = scaledFont(latin, size);
    cairo_scaled_font_t* cjkFont = cjk ? scaledFont(cjk, size) : nullptr;

    cairo_font_extents_t lineMetrics;
    cairo_scaled_font_extents(latinFont, &lineMetrics);
    // The baseline and line height come from the Latin font alone, so mixed text shares one
    // baseline.
    const int base = static_cast<int>(std::lround(lineMetrics.ascent));
    const int lineHeight = static_cast<int>(std::lround(lineMetrics.ascent + lineMetrics.descent));

    // The set drops duplicates and sorts by code, which makes the page layout independent of the
    // order of the request.
    std::set<char32_t> codes(request.characters.begin(), request.characters.end());
    for (char32_t c = 32; c < 127; ++c) codes.insert(c);
    std::vector<Glyph> glyphs;
    for (char32_t code : codes) {
        Glyph glyph;
        glyph.code = code;
        glyph.font = code < 127 ? latinFont : cjkFont;
        // A character its font lacks is left out of both page and table; it does not fail the
        // render.
        if (!glyph.font || !glyphIndex(glyph.font, code, glyph.index)) continue;
        cairo_glyph_t one{glyph.index, 0, 0};
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(glyph.font, &one, 1, &ink);
        glyph.advance = static_cast<int>(std::lround(ink.x_advance));
        if (ink.width > 0 && ink.height > 0) {
            // Rounding outwards keeps all the ink inside the cell. With a bearing of 1.3, an ink
            // width of 10.2 and a pad of 3, left is 1 - 3 = -2 and width is 12 + 3 + 2 = 17.
            glyph.left = static_cast<int>(std::floor(ink.x_bearing)) - pad;
            glyph.top = static_cast<int>(std::floor(ink.y_bearing)) - pad;
            glyph.width = static_cast<int>(std::ceil(ink.x_bearing + ink.width)) + pad - glyph.left;
            glyph.height = static_cast<int>(std::ceil(ink.y_bearing + ink.height)) + pad - glyph.top;
        }
        glyphs.push_back(glyph);
    }

    // Shelves on a page about as wide as it is high.
    long area = 0;
    int widest = 1;
    for (const Glyph& g : glyphs) {
        // The added pixel is the gap between cells, which stops neighbours bleeding into each
        // other when the page is sampled with smoothing.
        area += static_cast<long>(g.width + 1) * (g.height + 1);
        widest = std::max(widest, g.width + 1);
    }
    // Doubles until a square page holds the cells with a quarter to spare and the widest cell
    // fits. An area of 10000 needs 12500, so 64 (4096) grows to 128 (16384).
    int pageWidth = 64;
    while (static_cast<long>(pageWidth) * pageWidth < area * 5 / 4 || pageWidth < widest) pageWidth *= 2;
    int x = 0, y = 0, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0) continue;
        // A cell that would cross the right edge opens a new shelf below the tallest cell of the
        // current one. On a 128 page with cells 60 wide, two fit, at 0 and 61, and the third moves
        // down.
        if (x + g.width > pageWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    // Rounds up to a multiple of 4 with at least one spare row: 61 used rows give 64, and 60 also
    // give 64.
    const int pageHeight = std::max(4, (y + shelf + 4) / 4 * 4);

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(page);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2 * outline);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        // The pen is placed so that the cell's corner, not the letter's origin, lands on (x, y).
        // With x 61 and left -2 the pen goes to 63.
        cairo_glyph_t placed{g.index, static_cast<double>(g.x - g.left), static_cast<double>(g.y - g.top)};
        cairo_set_scaled_font(cr, g.font);
        cairo_new_path(cr);
        cairo_glyph_path(cr, &placed, 1);
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 1);
        // The dark stroke comes first so that the white fill covers its inner half. In the other
        // order the outline would eat into the letter.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    BitmapFont font;
    cairo_surface_write_to_png_stream(page, appendTo, &font.png);
    cairo_surface_destroy(page);
    // The fonts must outlive the drawing loop, since the glyphs only borrow them.
    cairo_scaled_font_destroy(latinFont);
    if (cjkFont) cairo_scaled_font_destroy(cjkFont);

    std::ostringstream fnt;
    fnt << "info face=\"" << request.face << "\" size=" << size << " bold=" << (request.bold ? 1 : 0)
        << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n"
        << "page id=0 file=\"" << request.pageFile << "\"\n"
        << "chars count=" << glyphs.size() << "\n";
    // yoffset counts from the top of the line, while `top` counts from the baseline: base 25 and
    // top -22 give 3. The code is cast because C++20 does not allow streaming a char32_t to a char
    // stream.
    for (const Glyph& g : glyphs) {
        fnt << "char id=" << static_cast<std::uint32_t>(g.code) << " x=" << g.x << " y=" << g.y
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.left
            << " yoffset=" << (g.width == 0 ? 0 : base + g.top) << " xadvance=" << g.advance
            << " page=0 chnl=15\n";
    }
    font.fnt = fnt.str();
    font.pageWidth = pageWidth;
    font.pageHeight = pageHeight;
    font.glyphCount = glyphs.size();
    return font;
}

std::optional<FontListEntry> parseFontLine(const std::string& line) {
    std::istringstream fields(line);
    FontListEntry entry;
    std::string size, weight, characters, rest;
    // Exactly four fields are accepted, as in "fonts/a.fnt 28 bold latin+cn"; a fifth rejects the
    // line.
    if (!(fields >> entry.fntPath >> size >> weight >> characters) || (fields >> rest)) return std::nullopt;
    // The length test comes first, so the subtraction cannot wrap around and a bare ".fnt" is
    // refused.
    if (entry.fntPath.size() < 5 || entry.fntPath.substr(entry.fntPath.size() - 4) != ".fnt") return std::nullopt;
    // At most three digits, so std::stoi can neither throw nor overflow. The range 6..200 is left
    // to renderBitmapFont.
    if (size.empty() || size.size() > 3 || size.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    entry.pixelSize = std::stoi(size);
    if (weight != "regular" && weight != "bold") return std::nullopt;
    entry.bold = weight == "bold";
    if (characters != "latin" && characters != "latin+cn") return std::nullopt;
    entry.chinese = characters == "latin+cn";
    return entry;
}

// Character first + i fills the cell that starts at i * cellWidth, so a reader can find it by
// arithmetic without a table.
std::optional<std::string> renderCharMap(cairo_font_face_t* face, int cellWidth, int cellHeight, char32_t first,
                                         int count, std::string& error) {
    if (cellWidth < 4 || cellWidth > 512 || cellHeight < 4 || cellHeight > 512 || count < 1 || count > 256) {
        error = "a character map's cells must be 4..512 pixels, 1..256 of them";
        return std::nullopt;
    }
    if (!face) {
        error = "no font file to draw the character map with";
        return std::nullopt;
    }
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellWidth * count, cellHeight);
    cairo_t* cr = cairo_create(page);
    cairo_set_font_face(cr, face);
    const double outline = std::max(1.0, cellHeight / 24.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2 * outline);
    // One size for every cell, the largest at which the widest character fits.
    double size = cellHeight * 0.8;
    // The size only ever shrinks, so characters measured earlier still fit. In a 32x24 cell the
    // room is 32 - 2 - 2 = 28; an ink width of 30 at size 19.2 brings the size down to 17.92.
    for (int i = 0; i < count; ++i) {
        cairo_set_font_size(cr, size);
        const std::string text = toUtf8(first + static_cast<char32_t>(i));
        cairo_text_extents_t ink;
        cairo_text_extents(cr, text.c_str(), &ink);
        const double room = cellWidth - 2 * outline - 2;
        if (ink.width > room && ink.width > 0) size *= room / ink.width;
    }
    cairo_set_font_size(cr, size);
    cairo_font_extents_t line;
    cairo_font_extents(cr, &line);
    for (int i = 0; i < count; ++i) {
        const std::string text = toUtf8(first + static_cast<char32_t>(i));
        cairo_text_extents_t ink;
        cairo_text_extents(cr, text.c_str(), &ink);
        // Centres the ink, not the advance. In cell 1 of width 32, an ink width of 20 and a
        // bearing of 2 put the pen at 32 + 6 - 2 = 36, so the ink starts at 38 with 6 pixels free
        // on both sides.
        const double x = i * cellWidth + (cellWidth - ink.width) / 2 - ink.x_bearing;
        // Uses the font's metrics instead of each character's own ink, so the whole strip shares
        // one baseline.
        const double baseline = (cellHeight + line.ascent - line.descent) / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, std::round(x), std::round(baseline));
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 1);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(page, appendTo, &png);
    cairo_surface_destroy(page);
    return png;
}

// Expects four fields, such as "img/num.png 32x48 0 10" for the ten digits from '0'.
std::optional<CharMapEntry> parseCharMapLine(const std::string& line) {
    std::istringstream fields(line);
    CharMapEntry entry;
    std::string cells, first, count, rest;
    if (!(fields >> entry.pngPath >> cells >> first >> count) || (fields >> rest)) return std::nullopt;
    if (entry.pngPath.size() < 5 || entry.pngPath.substr(entry.pngPath.size() - 4) != ".png") return std::nullopt;
    const auto cross = cells.find('x');
    // Same digit limit as for font sizes, so std::stoi is sure to succeed. Zero passes here and is
    // refused by renderCharMap.
    auto number = [](const std::string& text, int& out) {
        if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(text);
        return true;
    };
    if (cross == std::string::npos || !number(cells.substr(0, cross), entry.cellWidth) ||
        !number(cells.substr(cross + 1), entry.cellHeight) || !number(count, entry.count))
        return std::nullopt;
    // `first` is one printable ASCII character, taken literally: "0" means the character '0', not
    // the code 0.
    if (first.size() != 1 || first[0] < 33 || first[0] > 126) return std::nullopt;
    entry.first = static_cast<char32_t>(first[0]);
    return entry;
}

// Merges into what is already there, so it can be called for one text after another; the result is
// sorted and without duplicates. Codes up to 126 are dropped because renderBitmapFont adds
// printable ASCII itself, and so is U+FFFD, the replacement character.
void collectCharacters(std::string_view utf8, std::u32string& into) {
    std::set<char32_t> codes(into.begin(), into.end());
    for (char32_t code : eng::utf8ToUtf32(utf8))
        if (code > 126 && code != 0xFFFD) codes.insert(code);
    into.assign(codes.begin(), codes.end());
}

}  // namespace resbuild
