#include "PlaceholderPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/render/FontFaces.h"

namespace resbuild {

namespace {

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The guide overlay stretches a square of its hole picture over the whole screen as its
// veil, so the real artwork is a see-through dark there; a flat opaque placeholder would
// hide every guided screen beneath one colour.
bool isGuideHolePicture(const std::string& name) {
    return name.rfind("novice/dot", 0) == 0;
}

// The picture's base name (without its folder and extension) in its top-left corner, in a
// colour that stands out from the picture's, clipped to the part of the picture it may use:
// the whole inside, or the top-left corner cell of a nine-slice picture, which is drawn
// unstretched.
void drawName(cairo_t* cr, const std::string& name, double r, double g, double b, double areaWidth,
              double areaHeight, int border) {
    cairo_font_face_t* face = eng::fonts::face(eng::fonts::Face::LatinBold);
    if (!face) return;
    const std::string stem = std::filesystem::path(name).stem().string();
    const double margin = border + 2;
    const double roomWidth = areaWidth - 2 * margin, roomHeight = areaHeight - 2 * margin;
    if (stem.empty() || roomWidth < 4 || roomHeight < 6) return;
    cairo_save(cr);
    cairo_rectangle(cr, border, border, areaWidth - 2 * border, areaHeight - 2 * border);
    cairo_clip(cr);
    cairo_set_font_face(cr, face);
    double size = std::clamp(roomHeight * 0.3, 6.0, 32.0);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t text;
    cairo_text_extents(cr, stem.c_str(), &text);
    if (text.x_advance > roomWidth) {
        size = std::max(6.0, size * roomWidth / text.x_advance);
        cairo_set_font_size(cr, size);
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
    const double ink = luminance > 0.5 ? 0.08 : 1.0;
    cairo_set_source_rgb(cr, ink, ink, ink);
    cairo_move_to(cr, margin, margin + font.ascent);
    cairo_show_text(cr, stem.c_str());
    cairo_restore(cr);
}

}  // namespace

std::uint32_t placeholderColour(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    auto channel = [hash](int shift) { return 64u + ((hash >> shift) & 0xffu) * 160u / 255u; };
    return (channel(0) << 16) | (channel(8) << 8) | channel(16);
}

std::string placeholderPng(const std::string& name, std::uint32_t width, std::uint32_t height, bool nineSlice) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = cairo_create(surface);
    const std::uint32_t colour = placeholderColour(name);
    const double r = (colour >> 16) / 255.0, g = ((colour >> 8) & 0xff) / 255.0, b = (colour & 0xff) / 255.0;
    cairo_set_source_rgb(cr, r * 0.35, g * 0.35, b * 0.35);
    cairo_paint(cr);
    // A one-pixel outline (none left on pictures too small to have an inside).
    const int border = std::min<std::uint32_t>({1u, width / 3, height / 3});
    if (isGuideHolePicture(name)) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0, 0, 0, kVeilAlpha / 255.0);
    } else {
        cairo_set_source_rgb(cr, r, g, b);
    }
    cairo_rectangle(cr, border, border, static_cast<double>(width) - 2 * border,
                    static_cast<double>(height) - 2 * border);
    cairo_fill(cr);
    if (!isGuideHolePicture(name)) {
        // A nine-slice picture stretches all but its corners, so its name fits in one.
        const double areaWidth = nineSlice ? std::floor(width / 3.0) : width;
        const double areaHeight = nineSlice ? std::floor(height / 3.0) : height;
        drawName(cr, name, r, g, b, areaWidth, areaHeight, border);
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendTo, &png);
    cairo_surface_destroy(surface);
    return png;
}

std::optional<PictureEntry> parsePictureLine(const std::string& line) {
    std::istringstream fields(line);
    PictureEntry entry;
    std::string size, kind, rest;
    if (!(fields >> entry.name >> size)) return std::nullopt;
    if (fields >> kind) {
        if (kind != "nine" || (fields >> rest)) return std::nullopt;
        entry.nineSlice = true;
    }
    const auto cross = size.find('x');
    if (cross == std::string::npos || cross == 0 || cross + 1 == size.size()) return std::nullopt;
    auto number = [](const std::string& text, std::uint32_t& out) {
        if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) return false;
        const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
        if (value < 1 || value > 16384) return false;
        out = static_cast<std::uint32_t>(value);
        return true;
    };
    if (!number(size.substr(0, cross), entry.width) || !number(size.substr(cross + 1), entry.height))
        return std::nullopt;
    return entry;
}

}  // namespace resbuild
