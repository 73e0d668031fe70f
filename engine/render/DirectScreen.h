// A screen that may draw quads straight into its own pixels instead of leaving them to the renderer's
// backend (the headless screen). The renderer offers it every quad bound for the screen first, keeps each
// texture's texels for it (Texture::texels), and lets it take the screen's clear.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct PixelRect {
    int x, y, w, h;
};

// The part two rectangles share; empty (w or h 0) where they do not meet.
inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A quad bound for the screen, in the screen's pixels.
struct QuadDraw {
    Texture* texture = nullptr;  // null: a fill
    Rect src;                    // in texels
    Vec2 p[4];                   // bottom-left, bottom-right, top-left, top-right; pixels from the top-left
    Color4B color;
    const PixelRect* clip = nullptr;  // the clip in force; null: none
    int width = 0, height = 0;        // of the screen
};

class DirectScreen {
public:
    virtual ~DirectScreen() = default;
    // Draws the quad and says so, or leaves it (false) to the renderer, which then draws it itself.
    virtual bool drawQuad(const QuadDraw& q) = 0;
    // Takes the screen's clear (true), possibly doing it only when a draw needs it.
    virtual bool clear(Color4B c) = 0;
    // The renderer is about to draw, read or show the screen some other way: anything held back is done.
    virtual void settle() = 0;
    // Limits every write to the screen, the clear's too, to `area` (null: the whole screen again), for a
    // frame that redraws only what changed: what lies outside still shows the frame before. Meanwhile
    // nothing read back from the screen is kept, as it holds that older frame outside the area.
    virtual void setDamage(const PixelRect* area) = 0;
};

// White and fully opaque: a draw in this colour neither tints nor fades.
inline bool plainColor(Color4B c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// Whether the corners make a rectangle along the axes, unflipped: drawn as one copy or fill.
inline bool axisAligned(const Vec2 p[4]) {
    return std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[2].x) < 0.01f && p[1].x > p[0].x &&
           p[2].y < p[0].y;
}

// An axis-aligned quad's edges on whole pixels, so that quads that meet (the parts of a nine-slice) share
// their edge exactly.
struct PixelEdges {
    float x0, y0, x1, y1;
};
inline PixelEdges pixelEdges(const Vec2 p[4]) {
    return {std::round(p[2].x), std::round(p[2].y), std::round(p[1].x), std::round(p[0].y)};
}

// The source rectangle on whole texels.
inline PixelRect texelRect(const Rect& src) {
    return {int(std::lround(src.origin.x)), int(std::lround(src.origin.y)), int(std::lround(src.size.width)),
            int(std::lround(src.size.height))};
}

// The texture coordinates of a quad's corners (order as QuadDraw::p) for src of a tw × th texture; src is
// top-down in the texture, so the quad's bottom edge samples its bottom row.
inline void cornerTexCoords(const Rect& src, float tw, float th, float uv[4][2]) {
    float u0 = src.minX() / tw, u1 = src.maxX() / tw, v0 = src.minY() / th, v1 = src.maxY() / th;
    const float corners[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    for (int i = 0; i < 4; ++i) uv[i][0] = corners[i][0], uv[i][1] = corners[i][1];
}

}  // namespace engine
