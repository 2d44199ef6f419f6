// A picture being drawn: a cairo image surface of premultiplied 32-bit pixels, which the
// renderer draws into and which is saved as PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class Canvas {
  public:
    // The largest side a canvas (and a design frame drawn into one) may have.
    static constexpr int kMaxSide = 8192;

    // Nothing for a side below 1 or above kMaxSide.
    static std::optional<Canvas> create(int width, int height);
    // Decodes a PNG; nothing when the bytes are not one.
    static std::optional<Canvas> fromPng(const std::vector<std::uint8_t>& png);

    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    cairo_surface_t* getSurface() const { return surface_; }

    void fill(const Color4B& color);
    // Un-premultiplied colour of the pixel at (x, y), rows from the top.
    Color4B getPixel(int x, int y) const;
    std::vector<std::uint8_t> encodePng() const;

  private:
    Canvas(cairo_surface_t* surface, int width, int height);

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace eng
