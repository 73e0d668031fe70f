#include "patterns.h"

#include <cmath>
#include <numbers>

namespace celloma::puzzlegen {
namespace {

// Each pattern draws thin lines, one cell in `band`, so the background stays light and the inverted
// pattern inside an icon stays dark: the icon still reads as a silhouette.
constexpr int kRays = 48;            // wedges around the centre
constexpr double kWaveLength = 3.7;  // in bands: not a divisor of any piece size
constexpr double kWaveHeight = 0.6;  // in bands

}  // namespace

const char* patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Rays:
            return "rays";
        case Pattern::Rings:
            return "rings";
        case Pattern::Waves:
            return "waves";
        case Pattern::Spiral:
            return "spiral";
    }
    return "?";
}

bool patternCell(Pattern pattern, int x, int y, int size, int band) {
    const double cx = x + 0.5 - size / 2.0;
    const double cy = y + 0.5 - size / 2.0;
    const double turn = (std::atan2(cy, cx) + std::numbers::pi) / (2 * std::numbers::pi);
    auto onLine = [band](double position) {
        return (static_cast<int>(std::floor(position)) % band + band) % band == 0;
    };
    switch (pattern) {
        case Pattern::Rays:
            return onLine(turn * kRays);
        case Pattern::Rings:
            return onLine(std::hypot(cx, cy));
        case Pattern::Waves:
            return onLine(y + kWaveHeight * band * std::sin(2 * std::numbers::pi * x / (kWaveLength * band)));
        case Pattern::Spiral:
            return onLine(std::hypot(cx, cy) + band * turn);
    }
    return false;
}

}  // namespace celloma::puzzlegen
