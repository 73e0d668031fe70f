// 8-bit colours.
#pragma once

#include <cstdint>

namespace engine {

// Plain colour values whose channels run from 0 to 255 and default to full, so an untouched colour
// is white and opaque.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace engine
