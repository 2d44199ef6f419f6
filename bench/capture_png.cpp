// Encoding a 2048 x 1152 capture (the design frame of the host's default screen) as PNG:
// a battle-like frame of gradients, stage shapes, two fighters, HUD bars and text, drawn
// once. Goal: under 20 ms on one core (`taskset -c N`). BM_CairoPngWriter is the writer
// captures went through before, kept to compare.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/render/Canvas.h"

namespace {

// (x, y) is the point on the ground between the feet. Cairo's y grows downwards, so the body is
// built by subtracting: with y = 980 the hip is at 840, the neck at 680 and the head's centre at
// 640. The lean moves the neck, arms and head sideways and leaves the legs where they are.
void stickFigure(cairo_t* cr, double x, double y, double r, double g, double b, double lean) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 14);
    const double hipX = x, hipY = y - 140;
    const double neckX = x + lean, neckY = y - 300;
    cairo_move_to(cr, hipX, hipY);
    cairo_line_to(cr, neckX, neckY);
    // Each move_to starts a new piece of the same path, so the torso and all four limbs are drawn
    // by the one stroke below.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, hipX, hipY);
        cairo_line_to(cr, hipX + side * 40, hipY + 70);
        cairo_line_to(cr, hipX + side * 55, y);
        cairo_move_to(cr, neckX, neckY + 20);
        cairo_line_to(cr, neckX + side * 70, neckY + 60);
        cairo_line_to(cr, neckX + side * 120, neckY + 20);
    }
    // Stroking also clears the path. Otherwise the arc for the head would be joined to the last
    // hand by a line.
    cairo_stroke(cr);
    cairo_arc(cr, neckX, neckY - 40, 38, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Paints from back to front, so the order of the blocks decides what covers what. Both benchmarks
// call it and so encode the same picture.
eng::Canvas battleFrame() {
    auto canvas = eng::Canvas::create(2048, 1152);
    cairo_t* cr = cairo_create(canvas->getSurface());
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 800);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.35, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.8, 0.65);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context keeps its own reference to the pattern, so it can be given up here.
    cairo_pattern_destroy(sky);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 800, 2048, 1152);
    cairo_pattern_add_color_stop_rgb(ground, 0, 0.45, 0.35, 0.2);
    cairo_pattern_add_color_stop_rgb(ground, 1, 0.3, 0.22, 0.12);
    cairo_set_source(cr, ground);
    cairo_rectangle(cr, 0, 800, 2048, 352);
    cairo_fill(cr);
    // Props: pillars, a table, jars, some with seeded speckles for texture.
    std::mt19937 random(11);
    for (int i = 0; i < 6; ++i) {
        // The pillars end at 380 + 420 = 800, exactly on the ground line. The last jar reaches x =
        // 2006, still inside the canvas.
        const double x = 120 + i * 330;
        cairo_set_source_rgb(cr, 0.5 + 0.05 * i, 0.25, 0.15);
        cairo_rectangle(cr, x, 380, 60, 420);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.8, 0.7, 0.5);
        cairo_arc(cr, x + 200, 760, 36, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.35);
    // The generator has a fixed seed, so the speckles repeat from call to call. All 3000 squares
    // form one path filled once, so squares that overlap do not darken each other.
    for (int i = 0; i < 3000; ++i) {
        cairo_rectangle(cr, random() % 2048, 800 + random() % 352, 2, 2);
    }
    cairo_fill(cr);
    stickFigure(cr, 760, 980, 0.55, 0.23, 0.02, 30);
    stickFigure(cr, 1300, 980, 0.3, 0.3, 0.86, -40);
    // The HUD: two health bars, round buttons, text.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? 1250 : 80;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_rectangle(cr, x, 40, 720, 44);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        // A full bar would be 712 wide, the 720 frame less 4 on each side. These stand at about 96
        // and 70 percent.
        cairo_rectangle(cr, x + 4, 44, side ? 500 : 680, 36);
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_arc(cr, 1500 + i * 110, 1060, 46, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 48);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 900, 140);
    cairo_show_text(cr, "ROUND 1  99");
    cairo_destroy(cr);
    // Dereferencing gives an lvalue, so without the move this would ask for a copy of the canvas.
    return std::move(*canvas);
}

// Drawing happens before the loop, so only encodePng and the release of its result are timed.
void BM_EncodeCapture(benchmark::State& state) {
    const eng::Canvas frame = battleFrame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = frame.encodePng();
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_EncodeCapture)->Unit(benchmark::kMillisecond);

// Cairo hands over the file in pieces, so the lengths are added up and the data is dropped. Any
// status but success would stop the writer.
cairo_status_t countBytes(void* closure, const unsigned char*, unsigned int length) {
    *static_cast<std::size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

void BM_CairoPngWriter(benchmark::State& state) {
    const eng::Canvas frame = battleFrame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Without this reset the counter would show the sum over all passes instead of the size of
        // one file.
        bytes = 0;
        cairo_surface_write_to_png_stream(frame.getSurface(), countBytes, &bytes);
    }
    state.counters["png_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_CairoPngWriter)->Unit(benchmark::kMillisecond);

}  // namespace
