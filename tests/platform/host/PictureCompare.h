// A tolerant comparison of a screen picture with its reference: pixels may differ a little
// (a font rasteriser's or a compressor's rounding), a few of them more, but a hidden label or
// a moved button changes many pixels a lot and fails.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Canvas.h"

namespace host_pictures {

struct Tolerance {
    int slightLevels = 16;           // a pixel whose channels all differ by at most this differs slightly
    double slightShare = 0.03;       // share of pixels that may differ slightly
    std::size_t strongPixels = 120;  // pixels that may differ by more
};

struct Comparison {
    bool sameSize = false;
    std::size_t slight = 0;  // pixels differing by 1..slightLevels in some channel
    std::size_t strong = 0;  // pixels differing by more
    std::size_t pixels = 0;
    bool matches(const Tolerance& tolerance) const {
        return sameSize && strong <= tolerance.strongPixels &&
               static_cast<double>(slight) <= tolerance.slightShare * static_cast<double>(pixels);
    }
    std::string describe() const;
};

Comparison compare(const eng::Canvas& reference, const eng::Canvas& actual, const Tolerance& tolerance);

}  // namespace host_pictures
