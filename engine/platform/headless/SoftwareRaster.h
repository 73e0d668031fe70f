// Drawing straight into the pixels of the software screen (four bytes a pixel, R G B A in memory), with
// the rasteriser's own arithmetic, so that the pixels match the renderer's bit for bit: blended fills,
// copies, and textured triangles sampled per pixel (rotated and mirrored quads). Only the pixels a shape
// covers are visited, and fully transparent texels are skipped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"

namespace engine::raster {

struct Pixels {
    uint32_t* data = nullptr;
    int width = 0, height = 0, pitch = 0;  // pitch in pixels
    int clipX = 0, clipY = 0, clipW = 1 << 30,
        clipH = 1 << 30;  // drawing stays inside, as within width × height
};

struct SourcePixels {
    const uint32_t* data = nullptr;
    int x = 0, y = 0, width = 0, height = 0,
        pitch = 0;               // a region of the texture, in texels; pitch in pixels
    bool premultiplied = false;  // colours already multiplied by their alpha, as blending does
};

struct Point {
    int x = 0, y = 0;
};

// Sets the rectangle (clipped to the pixels) to the colour as it is, as an unblended fill does.
void solidFill(const Pixels& dst, int x, int y, int w, int h, Color4B c);

// Blends a solid colour over the rectangle (clipped to the pixels), as the renderer's blended fill does.
void blendFill(const Pixels& dst, int x, int y, int w, int h, Color4B c);

// The whole of src copied unscaled with its top-left at (x, y), tinted and faded by c and blended, as
// the renderer's modulated blended copy does.
void blendCopy(const Pixels& dst, const SourcePixels& src, int x, int y, Color4B c);

// Each texel's colour multiplied by its alpha, with the arithmetic of blending.
void premultiply(uint32_t* texels, size_t n);

// Whether the triangle with screen corners d (as for blendTriangle) and texture corners s is drawn here:
// every sampled texel lies in src and its texel arithmetic fits.
bool samplesDirectly(const SourcePixels& src, Point d0, Point d1, Point d2, Point s0, Point s1, Point s2);

// The whole of src blended unscaled with its top-left at (x, y), neither tinted nor faded, as the
// renderer's plain blended copy does (its arithmetic divides by 256, not 255).
void alphaCopy(const Pixels& dst, const SourcePixels& src, int x, int y);

// The whole of src copied unblended with its top-left at (x, y).
void plainCopy(const Pixels& dst, const SourcePixels& src, int x, int y);

// The whole of src copied unblended with its top-left at (x, y), tinted and faded by c, as the renderer's
// modulated copy without blending does.
void tintCopy(const Pixels& dst, const SourcePixels& src, int x, int y, Color4B c);

// One textured triangle: d in half pixels (pixel coordinates times two), s in texels, blended with the
// uniform vertex colour c. Walks the triangle's rows, four pixels a step. Premultiplied texels are drawn
// only untinted and opaque. False when samplesDirectly does not hold or the colour does not suit the
// texels (nothing is drawn then).
bool blendTriangle(const Pixels& dst, const SourcePixels& src, Point d0, Point d1, Point d2, Point s0,
                   Point s1, Point s2, Color4B c);

// Whether the triangle with corners d (as for blendTriangle) in colour c is filled here: the colour is
// opaque and the corners near enough for the rasteriser's arithmetic.
bool fillsDirectly(Point d0, Point d1, Point d2, Color4B c);

// One triangle of an opaque colour (d as for blendTriangle), as the rasteriser fills it. False when
// fillsDirectly does not hold (nothing is drawn then).
bool fillTriangle(const Pixels& dst, Point d0, Point d1, Point d2, Color4B c);

}  // namespace engine::raster
