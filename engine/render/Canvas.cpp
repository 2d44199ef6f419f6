/*
 * Wraps one cairo image surface and lets callers make it blank or from a PNG, fill it, read a
 * pixel and encode it. create and fromPng give either a working ARGB32 surface or nothing, so the
 * other methods do not check its status. The canvas owns the surface and destroys it. A moved-from
 * canvas holds null and must not be drawn into or read.
 */
#include "engine/render/Canvas.h"

#include <cairo.h>

#include <cstring>
#include <utility>

#include "engine/render/PngEncoder.h"

namespace eng {

namespace {

// The read position in the PNG bytes, carried between the calls cairo makes to readFromVector.
struct PngSource {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// cairo expects exactly `length` bytes or an error, so a short remainder counts as a failure. `at`
// never passes the size, so the subtraction cannot wrap.
cairo_status_t readFromVector(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->bytes->data() + source->at, length);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Adding alpha / 2 rounds to the nearest value: channel 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. A fully transparent pixel has no colour to recover and would divide by zero.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    return alpha == 0 ? 0 : static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

}  // namespace

Canvas::Canvas(cairo_surface_t* surface, int width, int height)
    : surface_(surface), width_(width), height_(height) {}

std::optional<Canvas> Canvas::create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns a surface in an error state, not null, and it still has to be
    // destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    return Canvas(surface, width, height);
}

std::optional<Canvas> Canvas::fromPng(const std::vector<std::uint8_t>& png) {
    PngSource source{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFromVector, &source);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        // Pictures without alpha come back in another pixel format; redraw them as ours.
        auto canvas = create(width, height);
        if (!canvas) {
            cairo_surface_destroy(surface);
            return std::nullopt;
        }
        cairo_t* cr = cairo_create(canvas->surface_);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return canvas;
    }
    return Canvas(surface, width, height);
}

Canvas::Canvas(Canvas&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), width_(other.width_), height_(other.height_) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test, moving a canvas onto itself would destroy the surface it is about to
    // keep.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

Canvas::~Canvas() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Canvas::fill(const Color4B& color) {
    cairo_t* cr = cairo_create(surface_);
    // SOURCE replaces the pixels, alpha included. With cairo's default operator a transparent
    // colour would leave the old picture in place.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Color4B Canvas::getPixel(int x, int y) const {
    // Points outside the picture read as transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B{0, 0, 0, 0};
    // Drawing still pending in cairo must reach the memory before it is read directly.
    cairo_surface_flush(surface_);
    // Rows are stepped by the stride, which cairo may make longer than width * 4.
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    // ARGB32 is a native-endian 32-bit number with alpha in the top byte. Reading it whole makes
    // the shifts below right on either byte order.
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const std::uint32_t a = pixel >> 24;
    return Color4B{unpremultiply((pixel >> 16) & 0xff, a), unpremultiply((pixel >> 8) & 0xff, a),
                   unpremultiply(pixel & 0xff, a), static_cast<std::uint8_t>(a)};
}

std::vector<std::uint8_t> Canvas::encodePng() const {
    cairo_surface_flush(surface_);
    // The eng:: is needed: inside this method a plain encodePng would name the method itself.
    return eng::encodePng({cairo_image_surface_get_data(surface_), width_, height_,
                           cairo_image_surface_get_stride(surface_)});
}

}  // namespace eng
