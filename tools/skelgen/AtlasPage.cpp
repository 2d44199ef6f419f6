#include "tools/skelgen/AtlasPage.h"

#include <cairo.h>

#include <numbers>

#include "engine/render/Canvas.h"
#include "tools/skelgen/FighterRig.h"

namespace skelgen {

namespace {

// The rim: dark enough to outline a figure on a light stage, light enough that a dark skin
// colour still shows its limbs apart.
constexpr double kRim = 0.22;
constexpr double kRimWidth = 1.6;

// A stroke along the region's middle row, its caps just inside the picture, or a disc filling
// it: the rim drawn first, the white core over it.
void paintRegion(cairo_t* cr, const PlacedRegion& placed) {
    const RigRegion& r = *placed.region;
    const double left = placed.x + 1, top = placed.y + 1;
    const double radius = r.thickness / 2;
    const double middle = top + radius;
    for (const auto& [grey, shrink] : {std::pair{kRim, 0.0}, std::pair{1.0, kRimWidth}}) {
        cairo_set_source_rgb(cr, grey, grey, grey);
        if (r.shape == RigRegion::Shape::Disc) {
            cairo_arc(cr, left + radius, middle, radius - shrink, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        } else {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, r.thickness - 2 * shrink);
            cairo_move_to(cr, left + radius, middle);
            cairo_line_to(cr, left + radius + r.along, middle);
            cairo_stroke(cr);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> paintAtlasPage() {
    auto page = eng::Canvas::create(kAtlasPageSide, kAtlasPageSide);
    if (!page) return {};
    page->fill(eng::Color4B(0, 0, 0, 0));
    cairo_t* cr = cairo_create(page->getSurface());
    for (const PlacedRegion& placed : placeRegions())
        paintRegion(cr, placed);
    cairo_destroy(cr);
    return page->encodePng();
}

}  // namespace skelgen
