#include "patterns.h"

#include <cmath>
#include <numbers>

namespace celloma::puzzlegen {
namespace {

// Each pattern draws thin lines or dots on about a fifth of the cells, the same everywhere, so the
// background stays light and the inverted pattern inside an icon stays dark: the icon still reads as
// a silhouette. The spacings are not divisors of any piece size.
constexpr double kStripeSpacing = 1.08;  // in bands
constexpr double kStripeSwell = 0.3;     // stripes rise and fall by this much of a band ...
constexpr double kStripeLength = 7.3;    // ... over this many bands
constexpr double kHatchSpacing = 1.17;   // in bands
constexpr double kHatchRise = 0.42;      // hatching climbs this many cells per cell across
constexpr double kDotsAcross = 2.1;      // dot spacing in cells, across and down
constexpr double kDotsDown = 2.2;

bool crosses(double position, double spacing) {
    return std::floor(position / spacing) != std::floor((position - 1) / spacing);
}

}  // namespace

const char* patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Stripes:
            return "stripes";
        case Pattern::Hatch:
            return "hatching";
        case Pattern::Dots:
            return "dots";
    }
    return "?";
}

bool patternCell(Pattern pattern, int x, int y, int size, int band) {
    (void)size;
    switch (pattern) {
        case Pattern::Stripes: {
            const double swell =
                kStripeSwell * band * std::sin(2 * std::numbers::pi * x / (kStripeLength * band));
            return crosses(y + std::round(swell), kStripeSpacing * band);
        }
        case Pattern::Hatch:
            return crosses(std::round(y + kHatchRise * x), kHatchSpacing * band);
        case Pattern::Dots:
            return crosses(x, kDotsAcross) && crosses(y, kDotsDown);
    }
    return false;
}

}  // namespace celloma::puzzlegen
