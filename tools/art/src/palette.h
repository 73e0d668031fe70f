// The one palette every frame draws from: calm slate background, warm paper surfaces,
// teal for primary actions, coral and amber as the two accents.
#pragma once

#include <cstdint>

namespace art {

struct Color {
    double r, g, b, a;
    constexpr Color with(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color mix(Color o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

constexpr Color hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

namespace pal {
// Background (dark, so that the white clue digits read on it).
constexpr Color bgTop = hex(0x2a3d4b);
constexpr Color bgBottom = hex(0x16222c);
constexpr Color bgLine = hex(0x3a5160);

// Paper surfaces: board, panels, cards, light buttons.
constexpr Color paper = hex(0xf7f3ea);
constexpr Color paperShade = hex(0xe9e2d3);
constexpr Color paperEdge = hex(0xcfc4b0);
constexpr Color paperDeep = hex(0xb9ad98);

// Ink: filled cells and dark text. Grid lines of the board are drawn by the game in (68, 73, 76).
constexpr Color ink = hex(0x22333f);
constexpr Color inkSoft = hex(0x3b4d5a);
constexpr Color grid = hex(0x44494c);
constexpr Color textGrey = hex(0x63686b);

// Accents.
constexpr Color teal = hex(0x3a9e94);
constexpr Color tealDark = hex(0x2b7770);
constexpr Color tealLight = hex(0x8fd0c6);
constexpr Color coral = hex(0xe2725b);
constexpr Color coralDark = hex(0xb5513e);
constexpr Color amber = hex(0xf2b84b);
constexpr Color amberDark = hex(0xc98b1e);
constexpr Color sky = hex(0x4f8fc0);
constexpr Color skyDark = hex(0x386f99);
constexpr Color sage = hex(0x8db596);
constexpr Color plum = hex(0x8a6fa8);

constexpr Color white = hex(0xffffff);
constexpr Color black = hex(0x000000);
constexpr Color shadow = hex(0x0b1218, 0.35);
}  // namespace pal

}  // namespace art
