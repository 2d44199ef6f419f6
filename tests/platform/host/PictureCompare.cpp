/*
 * Counts how far two pictures are apart, pixel by pixel, and puts the counts into words.
 */
#include "PictureCompare.h"

#include <algorithm>
#include <cstdlib>

namespace host_pictures {

std::string Comparison::describe() const {
    if (!sameSize) return "the sizes differ";
    return std::to_string(strong) + " pixels differ clearly and " + std::to_string(slight) + " of " +
           std::to_string(pixels) + " slightly";
}

Comparison compare(const eng::Canvas& reference, const eng::Canvas& actual, const Tolerance& tolerance) {
    Comparison result;
    result.sameSize = reference.getWidth() == actual.getWidth() && reference.getHeight() == actual.getHeight();
    // The loop below takes its bounds from the reference alone, so pictures of unequal size must
    // not reach it.
    if (!result.sameSize) return result;
    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x) {
            const eng::Color4B a = reference.getPixel(x, y), b = actual.getPixel(x, y);
            // The largest channel difference decides, not the sum: 3 in all four channels counts
            // as 3, not 12.
            const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                       std::abs(a.a - b.a)});
            ++result.pixels;
            // A difference equal to slightLevels is still slight.
            if (most > tolerance.slightLevels)
                ++result.strong;
            else if (most > 0)
                ++result.slight;
        }
    return result;
}

}  // namespace host_pictures
