/*
 * Turns a list of picture names and sizes into PNG files showing simple drawn weapons and props.
 * For each list line the name is mapped to a shape, the size is parsed, the shape is drawn with
 * cairo on a transparent canvas, and the encoded bytes are written under the output folder at the
 * same relative name. Weapons are drawn in grip-to-tip coordinates and turned when the picture is
 * taller than wide, while other props are drawn upright. Coordinates are fractions of the
 * picture's sides, so one drawing serves every size. Parts are painted back to front, so their
 * order hides the joints.
 */
#include "tools/propgen/PropPictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/render/Canvas.h"

namespace propgen {

namespace {

// Channels run from 0 to 1, as cairo takes them, not from 0 to 255.
struct Rgb {
    double r, g, b;
};
constexpr Rgb kWood{0.58, 0.37, 0.18};
constexpr Rgb kDarkWood{0.36, 0.22, 0.1};
constexpr Rgb kSteel{0.84, 0.86, 0.9};
constexpr Rgb kClay{0.74, 0.44, 0.24};
constexpr Rgb kBronze{0.82, 0.62, 0.2};
constexpr Rgb kRed{0.84, 0.16, 0.1};
constexpr Rgb kStone{0.58, 0.58, 0.56};
constexpr Rgb kBamboo{0.5, 0.66, 0.28};
constexpr Rgb kOutline{0.14, 0.1, 0.06};

// Picks the drawing routine in propPicture: true goes to weapon(), false to prop(). A new weapon
// shape must be added both here and to the switch in weapon(); otherwise it reaches the default
// case of prop() and the picture stays empty.
bool isWeapon(Shape s) {
    return s == Shape::Staff || s == Shape::Blade || s == Shape::Sword || s == Shape::Spear || s == Shape::Dart ||
           s == Shape::Gloves;
}

// Fills the current path and outlines it, so a prop stays apart from the stage behind it.
void paint(cairo_t* cr, Rgb fill, double outline) {
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    // The path must survive the fill, because the stroke below follows the same edge.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The line is centred on the edge, so half its width falls outside the shape. Stroking also
    // clears the path, which lets the next part start its own path without resetting anything.
    cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half of either side would make the corner arcs overlap. At exactly half the
    // height the ends become semicircles, as with the staff: height 0.4 T, radius 0.2 T.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would join any current point to the start of the first arc
    // with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scaling applies only while the unit circle is added to the path. Restoring before the
    // caller strokes keeps the outline equally thick all round; otherwise it would be stretched
    // along with the ellipse. Both radii must be non-zero, as cairo rejects a scale of zero.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

// Weapons lie along x from the grip (x 0) to the tip (x L), T across.
void weapon(cairo_t* cr, Shape shape, double L, double T, double line) {
    // The weapon's axis runs along half the thickness, and the parts are placed above and below
    // it, so a drawing keeps its balance at any T.
    const double mid = T / 2;
    switch (shape) {
        case Shape::Staff:
            roundedRect(cr, 0.02 * L, mid - 0.2 * T, 0.96 * L, 0.4 * T, 0.2 * T);
            paint(cr, kWood, line);
            // Two darker bands near the ends, each as high as the shaft, so they read as wrappings
            // on it rather than separate pieces.
            for (double at : {0.12, 0.85}) {
                cairo_rectangle(cr, at * L, mid - 0.2 * T, 0.04 * L, 0.4 * T);
                paint(cr, kDarkWood, line);
            }
            break;
        case Shape::Blade:  // a sabre: a straight back, a belly widening to the tip
            roundedRect(cr, 0.01 * L, mid - 0.13 * T, 0.26 * L, 0.26 * T, 0.1 * T);
            paint(cr, kDarkWood, line);
            // The guard spans 0.255 L to 0.305 L, so it covers the end of the grip at 0.27 L. The
            // steel, painted next, starts at 0.3 L and leaves no gap.
            ellipse(cr, 0.28 * L, mid, 0.025 * L, 0.36 * T);
            paint(cr, kBronze, line);
            cairo_move_to(cr, 0.3 * L, mid - 0.16 * T);
            cairo_line_to(cr, 0.86 * L, mid - 0.2 * T);
            cairo_line_to(cr, 0.99 * L, mid - 0.34 * T);
            // Returns from the tip to the guard below the axis. The control points pull the curve
            // down to make the belly, while the back above is made of straight lines.
            cairo_curve_to(cr, 0.95 * L, mid + 0.2 * T, 0.7 * L, mid + 0.4 * T, 0.3 * L, mid + 0.2 * T);
            cairo_close_path(cr);
            paint(cr, kSteel, line);
            break;
        case Shape::Sword:  // straight, double-edged, a cross guard
            roundedRect(cr, 0.03 * L, mid - 0.11 * T, 0.18 * L, 0.22 * T, 0.08 * T);
            paint(cr, kDarkWood, line);
            ellipse(cr, 0.03 * L, mid, 0.02 * L, 0.18 * T);
            paint(cr, kBronze, line);
            // The guard runs from 0.2 L to 0.24 L. It hides the grip's end at 0.21 L and stops
            // exactly where the steel begins.
            cairo_rectangle(cr, 0.2 * L, mid - 0.42 * T, 0.04 * L, 0.84 * T);
            paint(cr, kBronze, line);
            cairo_move_to(cr, 0.24 * L, mid - 0.14 * T);
            cairo_line_to(cr, 0.9 * L, mid - 0.14 * T);
            cairo_line_to(cr, 0.99 * L, mid);
            cairo_line_to(cr, 0.9 * L, mid + 0.14 * T);
            cairo_line_to(cr, 0.24 * L, mid + 0.14 * T);
            cairo_close_path(cr);
            paint(cr, kSteel, line);
            break;
        case Shape::Spear:  // a long shaft, a leaf-shaped head, a red tassel
            roundedRect(cr, 0.01 * L, mid - 0.09 * T, 0.8 * L, 0.18 * T, 0.09 * T);
            paint(cr, kWood, line);
            // The head starts at 0.78 L, before the shaft ends at 0.81 L, so the wood seems to run
            // into it.
            cairo_move_to(cr, 0.78 * L, mid);
            cairo_curve_to(cr, 0.84 * L, mid - 0.4 * T, 0.92 * L, mid - 0.2 * T, 0.99 * L, mid);
            cairo_curve_to(cr, 0.92 * L, mid + 0.2 * T, 0.84 * L, mid + 0.4 * T, 0.78 * L, mid);
            cairo_close_path(cr);
            paint(cr, kSteel, line);
            // Painted last, from 0.735 L to 0.785 L, to cover the point where the head meets the
            // shaft.
            ellipse(cr, 0.76 * L, mid, 0.025 * L, 0.3 * T);
            paint(cr, kRed, line);
            break;
        case Shape::Dart:  // a short shaft, a pointed head, feathers at the back
            cairo_move_to(cr, 0.02 * L, mid - 0.35 * T);
            cairo_line_to(cr, 0.22 * L, mid);
            cairo_line_to(cr, 0.02 * L, mid + 0.35 * T);
            cairo_close_path(cr);
            paint(cr, kRed, line);
            // The shaft goes over the feathers and under the head, which begins at 0.7 L while the
            // shaft ends at 0.72 L.
            cairo_rectangle(cr, 0.1 * L, mid - 0.06 * T, 0.62 * L, 0.12 * T);
            paint(cr, kDarkWood, line);
            cairo_move_to(cr, 0.7 * L, mid - 0.22 * T);
            cairo_line_to(cr, 0.99 * L, mid);
            cairo_line_to(cr, 0.7 * L, mid + 0.22 * T);
            cairo_close_path(cr);
            paint(cr, kSteel, line);
            break;
        case Shape::Gloves:  // two padded fists, each with its cuff, thumb and knuckles
            // Each glove is 0.39 L long from its own x, so the first ends at 0.45 L and the
            // second, starting at 0.54 L, stays clear of it.
            for (double x : {0.06 * L, 0.54 * L}) {
                roundedRect(cr, x, mid - 0.24 * T, 0.1 * L, 0.48 * T, 0.06 * T);
                paint(cr, kDarkWood, line);
                roundedRect(cr, x + 0.09 * L, mid - 0.4 * T, 0.3 * L, 0.8 * T, 0.3 * T);
                paint(cr, kRed, line);
                ellipse(cr, x + 0.2 * L, mid + 0.26 * T, 0.09 * L, 0.14 * T);
                paint(cr, kRed, line);
                cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
                cairo_set_line_width(cr, line * 0.7);
                // The three knuckle lines gather in one path and are stroked once after the loop.
                // They are open lines with nothing to fill, so paint() is not used.
                for (double k : {-0.2, 0.0, 0.2}) {
                    cairo_move_to(cr, x + 0.32 * L, mid + k * T);
                    cairo_line_to(cr, x + 0.38 * L, mid + k * T);
                }
                cairo_stroke(cr);
            }
            break;
        default:
            break;
    }
}

// Props stand upright in a w x h box, rows from the top.
void prop(cairo_t* cr, Shape shape, double w, double h, double line, bool green) {
    // Coordinates are fractions of w and h separately, so a prop stretches with its box; the
    // gong's disc is the exception. `green` matters to the pole alone.
    switch (shape) {
        case Shape::Table:
            for (double x : {0.1, 0.83}) {
                cairo_rectangle(cr, x * w, 0.26 * h, 0.07 * w, 0.72 * h);
                paint(cr, kDarkWood, line);
            }
            cairo_rectangle(cr, 0.14 * w, 0.55 * h, 0.72 * w, 0.06 * h);
            paint(cr, kDarkWood, line);
            // The top reaches down to 0.28 h and is painted last, hiding the upper ends of the
            // legs, which start at 0.26 h.
            roundedRect(cr, 0.02 * w, 0.08 * h, 0.96 * w, 0.2 * h, 0.04 * h);
            paint(cr, kWood, line);
            break;
        case Shape::Stool:
            // `side` mirrors one leg about the middle. For 1 the outer edge runs from 0.75 w at
            // the seat to 0.88 w at the floor, for -1 from 0.25 w to 0.12 w, so the legs spread
            // outwards.
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, (0.5 + side * 0.25) * w, 0.3 * h);
                cairo_line_to(cr, (0.5 + side * 0.38) * w, 0.97 * h);
                cairo_line_to(cr, (0.5 + side * 0.3) * w, 0.97 * h);
                cairo_line_to(cr, (0.5 + side * 0.17) * w, 0.3 * h);
                cairo_close_path(cr);
                paint(cr, kDarkWood, line);
            }
            roundedRect(cr, 0.1 * w, 0.12 * h, 0.8 * w, 0.2 * h, 0.05 * h);
            paint(cr, kWood, line);
            break;
        case Shape::Jar:  // a rim, a short neck, a round belly, a narrow foot
            // One closed outline: down the left side, across the foot and up the right side with
            // mirrored points. A change to one side needs the same change in the other, x becoming
            // 1 - x.
            cairo_move_to(cr, 0.36 * w, 0.14 * h);
            cairo_curve_to(cr, 0.36 * w, 0.24 * h, 0.02 * w, 0.3 * h, 0.04 * w, 0.58 * h);
            cairo_curve_to(cr, 0.06 * w, 0.82 * h, 0.26 * w, 0.97 * h, 0.34 * w, 0.97 * h);
            cairo_line_to(cr, 0.66 * w, 0.97 * h);
            cairo_curve_to(cr, 0.74 * w, 0.97 * h, 0.94 * w, 0.82 * h, 0.96 * w, 0.58 * h);
            cairo_curve_to(cr, 0.98 * w, 0.3 * h, 0.64 * w, 0.24 * h, 0.64 * w, 0.14 * h);
            cairo_close_path(cr);
            paint(cr, kClay, line);
            cairo_rectangle(cr, 0.08 * w, 0.5 * h, 0.84 * w, 0.06 * h);
            paint(cr, kDarkWood, line);
            // The rim ends at 0.14 h, where the body's outline starts, and is painted last to
            // cover the body's open top edge.
            roundedRect(cr, 0.28 * w, 0.04 * h, 0.44 * w, 0.1 * h, 0.04 * h);
            paint(cr, kClay, line);
            break;
        case Shape::Barrel:  // bulging staves and two hoops
            cairo_move_to(cr, 0.18 * w, 0.03 * h);
            cairo_line_to(cr, 0.82 * w, 0.03 * h);
            cairo_curve_to(cr, 0.99 * w, 0.3 * h, 0.99 * w, 0.7 * h, 0.82 * w, 0.97 * h);
            cairo_line_to(cr, 0.18 * w, 0.97 * h);
            cairo_curve_to(cr, 0.01 * w, 0.7 * h, 0.01 * w, 0.3 * h, 0.18 * w, 0.03 * h);
            cairo_close_path(cr);
            paint(cr, kWood, line);
            // At mid-height the sides bulge to about 0.95 w (a quarter of 0.82 plus three quarters
            // of 0.99), so hoops ending at 0.93 w stay within the widest part.
            for (double y : {0.22, 0.72}) {
                cairo_rectangle(cr, 0.07 * w, y * h, 0.86 * w, 0.07 * h);
                paint(cr, kDarkWood, line);
            }
            break;
        case Shape::Box:  // a crate: a frame of planks and a brace across
            cairo_rectangle(cr, 0.04 * w, 0.04 * h, 0.92 * w, 0.92 * h);
            paint(cr, kWood, line);
            // The brace runs from the lower left to the upper right. Its corners lie inside the
            // frame's planks, so the frame painted afterwards hides its ends.
            cairo_move_to(cr, 0.1 * w, 0.82 * h);
            cairo_line_to(cr, 0.82 * w, 0.1 * h);
            cairo_line_to(cr, 0.9 * w, 0.18 * h);
            cairo_line_to(cr, 0.18 * w, 0.9 * h);
            cairo_close_path(cr);
            paint(cr, kDarkWood, line);
            cairo_rectangle(cr, 0.04 * w, 0.04 * h, 0.92 * w, 0.92 * h);
            cairo_rectangle(cr, 0.14 * w, 0.14 * h, 0.72 * w, 0.72 * h);
            // Both rectangles wind the same way, so the default rule would fill the inner one too
            // and bury the planks and brace. Even-odd leaves the area from 0.14 to 0.86 open.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            paint(cr, kDarkWood, line);
            // The fill rule is part of the cairo state and would otherwise carry over to later
            // fills.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            break;
        // The braces limit the scope of `joints`; without them the later case labels would jump
        // past its initialisation, which C++ forbids.
        case Shape::Pole: {  // a standing pole, jointed like bamboo
            roundedRect(cr, 0.15 * w, 0.005 * h, 0.7 * w, 0.99 * h, 0.1 * w);
            paint(cr, green ? kBamboo : kWood, line);
            // One segment for every 2.5 widths of height, at least two so that a band always
            // shows. A 20 x 200 pole gives 200 / 50 = 4 segments, hence three bands, near 50, 100
            // and 150.
            const int joints = std::max(2, static_cast<int>(h / std::max(w * 2.5, 1.0)));
            for (int i = 1; i < joints; ++i) {
                // The extra pixel keeps the band visible on a very thin pole.
                cairo_rectangle(cr, 0.1 * w, h * i / joints - 0.02 * w, 0.8 * w, 0.06 * w + 1);
                paint(cr, kDarkWood, line);
            }
            break;
        }
        case Shape::Gong:  // a frame of two posts and a beam, the bronze disc hanging in it
            for (double x : {0.04, 0.88}) {
                cairo_rectangle(cr, x * w, 0.04 * h, 0.08 * w, 0.94 * h);
                paint(cr, kDarkWood, line);
            }
            cairo_rectangle(cr, 0.01 * w, 0.04 * h, 0.98 * w, 0.06 * h);
            paint(cr, kDarkWood, line);
            cairo_new_sub_path(cr);
            // The smaller limit keeps the disc round and inside the frame in any box: 0.34 w stays
            // clear of the posts, 0.3 h keeps it below the beam.
            cairo_arc(cr, 0.5 * w, 0.45 * h, std::min(0.34 * w, 0.3 * h), 0, 2 * std::numbers::pi);
            paint(cr, kBronze, line);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.5 * w, 0.45 * h, std::min(0.1 * w, 0.1 * h), 0, 2 * std::numbers::pi);
            paint(cr, kBronze, line);
            break;
        case Shape::Lantern:  // a red paper lantern with caps and ribs
            ellipse(cr, 0.5 * w, 0.52 * h, 0.46 * w, 0.36 * h);
            paint(cr, kRed, line);
            // The ribs share the body's centre and height but are narrower, so they meet at its
            // top and bottom like curved folds. They are stroked without a fill to leave the red
            // showing.
            for (double rx : {0.2, 0.36}) {
                ellipse(cr, 0.5 * w, 0.52 * h, rx * w, 0.36 * h);
                cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
                cairo_set_line_width(cr, line * 0.7);
                cairo_stroke(cr);
            }
            for (double y : {0.08, 0.86}) {
                cairo_rectangle(cr, 0.3 * w, y * h, 0.4 * w, 0.08 * h);
                paint(cr, kDarkWood, line);
            }
            break;
        case Shape::Stone:
            cairo_move_to(cr, 0.1 * w, 0.9 * h);
            cairo_curve_to(cr, 0.0 * w, 0.5 * h, 0.2 * w, 0.15 * h, 0.45 * w, 0.1 * h);
            cairo_curve_to(cr, 0.8 * w, 0.05 * h, 1.0 * w, 0.5 * h, 0.92 * w, 0.9 * h);
            // Closing the path draws the flat underside at 0.9 h.
            cairo_close_path(cr);
            paint(cr, kStone, line);
            break;
        default:
            break;
    }
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Matching works on a lower-case copy, so "Items/Weapon/DAO_0005.PNG" is a blade too. The caller
// keeps the name as listed for the output path.
std::optional<PropKind> propKindOf(const std::string& name) {
    const std::filesystem::path path(lower(name));
    if (path.extension() != ".png") return std::nullopt;
    // The folder must match exactly, so a picture in a subfolder of a known folder gets no shape.
    const std::string folder = path.parent_path().string();
    const std::string base = path.stem().string();
    const bool broken = base.ends_with("_broken");
    auto has = [&](const char* word) { return base.find(word) != std::string::npos; };
    if (folder == "items/weapon") {
        struct Rule {
            const char* word;
            Shape shape;
        };
        // A weapon's word must open the file name, except "staff", which may stand anywhere:
        // "ironstaff_01.png" is a staff, but "longsword_01.png" gets no shape.
        for (const Rule& rule : {Rule{"dao", Shape::Blade}, Rule{"sword", Shape::Sword}, Rule{"spear", Shape::Spear},
                                 Rule{"staff", Shape::Staff}, Rule{"dart", Shape::Dart}, Rule{"gloves", Shape::Gloves}})
            if (base.starts_with(rule.word) || (rule.shape == Shape::Staff && has(rule.word)))
                return PropKind{rule.shape, broken};
        return std::nullopt;
    }
    // Props and their icons; "items/jdjar/1.png" and the like are fragments, left as they are.
    if (folder != "items" && folder != "res/items") return std::nullopt;
    struct Rule {
        const char* word;
        Shape shape;
    };
    // The word may stand anywhere in the name and the first rule that matches wins, so the order
    // matters: "stone_table.png" is a table because that rule comes before "stone". Weapons in
    // these folders are drawn whole, whatever their suffix.
    for (const Rule& rule :
         {Rule{"table", Shape::Table}, Rule{"desk", Shape::Table}, Rule{"stool", Shape::Stool},
          Rule{"chair", Shape::Stool}, Rule{"bench", Shape::Stool}, Rule{"jar", Shape::Jar},
          Rule{"vat", Shape::Jar}, Rule{"bottle", Shape::Jar}, Rule{"teapot", Shape::Jar},
          Rule{"barrel", Shape::Barrel}, Rule{"steamer", Shape::Barrel}, Rule{"box", Shape::Box},
          Rule{"bamboo", Shape::Pole}, Rule{"pole", Shape::Pole}, Rule{"pillar", Shape::Pole},
          Rule{"gong", Shape::Gong}, Rule{"lantern", Shape::Lantern}, Rule{"stone", Shape::Stone},
          Rule{"sword", Shape::Sword}, Rule{"spear", Shape::Spear}, Rule{"dart", Shape::Dart},
          Rule{"weapon", Shape::Staff}})
        if (has(rule.word)) return PropKind{rule.shape, false};
    return std::nullopt;
}

// An empty result means that the canvas could not be made or that drawing failed; runCommandLine
// treats it as a write failure.
std::vector<std::uint8_t> propPicture(const PropKind& kind, int width, int height) {
    auto canvas = eng::Canvas::create(width, height);
    if (!canvas) return {};
    canvas->fill(eng::Color4B(0, 0, 0, 0));
    cairo_t* cr = cairo_create(canvas->getSurface());
    const double w = width, h = height;
    // A twentieth of the shorter side, held between 1 and 4 pixels: 256x48 gives 2.4, 16x16 gives
    // 1, 200x100 gives 4.
    const double line = std::clamp(std::min(w, h) * 0.05, 1.0, 4.0);
    if (isWeapon(kind.shape)) {
        // A square picture counts as lying flat.
        const bool upright = h > w;
        const double L = upright ? h : w, T = upright ? w : h;
        if (upright) {  // the grip at the bottom, the tip up
            // Together these two calls send a point (x, y) to (y, h - x): the grip at x 0 lands on
            // the bottom edge and the tip at x L on the top edge.
            cairo_translate(cr, 0, h);
            cairo_rotate(cr, -std::numbers::pi / 2);
        }
        if (kind.broken) {
            // Snapped a little past the middle, along a jagged line.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0.56 * L, 0);
            // Zigzags across the thickness in six steps, odd ones at 0.5 L and even ones at 0.58
            // L. With L 200 the edge swings between 100 and 116.
            for (int i = 1; i <= 6; ++i)
                cairo_line_to(cr, (i % 2 ? 0.5 : 0.58) * L, T * i / 6);
            cairo_line_to(cr, 0, T);
            cairo_close_path(cr);
            // The clip must be set before weapon() draws. It cuts off fill and outline alike
            // beyond the break, and lasts as long as the context.
            cairo_clip(cr);
        }
        weapon(cr, kind.shape, L, T, line);
    } else {
        // A pole more than eight times as high as wide is bamboo: 20x200 is green (160 < 200),
        // 30x200 is wood (240).
        prop(cr, kind.shape, w, h, line, kind.shape == Shape::Pole && w * 8 < h);
    }
    // Cairo keeps the first error in the context and ignores later drawing, so one check covers
    // all the steps above. It has to be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) return {};
    return canvas->encodePng();
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: inkfist_propgen PICTURE_LIST RES_DIR\n";
        return 1;
    }
    std::ifstream list(args[0]);
    if (!list) {
        err << "inkfist_propgen: cannot read " << args[0] << "\n";
        return 1;
    }
    const std::filesystem::path out(args[1]);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name, size;
        // Passes over blank lines, lines with a single field and "#" comments. A successful read
        // never leaves `name` empty, so front() is valid.
        if (!(fields >> name >> size) || name.front() == '#') continue;
        const auto kind = propKindOf(name);
        if (!kind) continue;
        int width = 0, height = 0;
        char x = 0;
        std::istringstream dims(size);
        // Reads "256x48" as number, letter, number. A bad size is reported and skipped without
        // changing the exit code, while a name with no shape is skipped silently.
        if (!(dims >> width >> x >> height) || x != 'x' || width < 1 || height < 1 ||
            width > eng::Canvas::kMaxSide || height > eng::Canvas::kMaxSide) {
            err << "inkfist_propgen: skipped " << name << ": no size such as 256x48\n";
            continue;
        }
        const auto png = propPicture(*kind, width, height);
        const std::filesystem::path path = out / name;
        std::error_code ec;
        // The error code overload keeps this from throwing. If the folder cannot be made, opening
        // the file fails and the check below reports it.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Flushing here brings out errors still held in the buffer, such as a full disk. The first
        // failure ends the run, and pictures already written stay in place.
        if (png.empty() || !file.flush()) {
            err << "inkfist_propgen: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace propgen
