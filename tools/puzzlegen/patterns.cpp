#include "patterns.h"

#include <cmath>
#include <numbers>

namespace celloma::puzzlegen {
namespace {

constexpr int kRays = 20;            // wedges around the centre, alternately filled
constexpr double kWaveLength = 3.7;  // in bands: not a divisor of any piece size
constexpr double kWaveHeight = 0.9;  // in bands

int floorDiv(double value, double step) {
    return static_cast<int>(std::floor(value / step));
}

}  // namespace

const char* patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Rays:
            return "rays";
        case Pattern::Rings:
            return "rings";
        case Pattern::Waves:
            return "waves";
        case Pattern::Diamonds:
            return "diamonds";
    }
    return "?";
}

bool patternCell(Pattern pattern, int x, int y, int size, int band) {
    const double cx = x + 0.5 - size / 2.0;
    const double cy = y + 0.5 - size / 2.0;
    switch (pattern) {
        case Pattern::Rays: {
            const double turn = (std::atan2(cy, cx) + std::numbers::pi) / (2 * std::numbers::pi);
            return static_cast<int>(turn * kRays) % 2 == 0;
        }
        case Pattern::Rings:
            return floorDiv(std::hypot(cx, cy), band) % 2 == 0;
        case Pattern::Waves: {
            const double wave =
                kWaveHeight * band * std::sin(2 * std::numbers::pi * x / (kWaveLength * band));
            return (floorDiv(y + wave, band) % 2 + 2) % 2 == 0;
        }
        case Pattern::Diamonds: {
            // Diagonal squares whose size grows away from the centre, so no two pieces coincide.
            const double step = 2 * band + std::hypot(cx, cy) / size * band;
            return ((floorDiv(cx + cy, step) + floorDiv(cx - cy, step)) % 2 + 2) % 2 == 0;
        }
    }
    return false;
}

}  // namespace celloma::puzzlegen
