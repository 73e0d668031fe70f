/*
 * Turns an SVG icon into a black and white grid using librsvg and cairo. findInk draws the icon
 * once at high resolution to find the box its ink occupies, and fitInSquare works out where that
 * box should land on the grid. render then draws only that box there, oversampled, and averages
 * the samples into coverage per cell. binarise makes filled and empty cells of the coverage, and
 * drawingError measures how far such a picture is from it.
 */
#include "raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace celloma::puzzlegen {
namespace {

constexpr int kProbePixels = 1024;  // resolution at which the ink box is measured
// Gives 8 x 8 = 64 samples per cell, on top of cairo's own antialiasing.
constexpr int kSubPixels = 8;       // samples per cell side when rendering coverage
constexpr int kInkAlpha = 16;       // alpha (of 255) below which a probe pixel is antialiasing haze

// With preserveAspectRatio "none" the view box fills the target rectangle exactly. Otherwise
// librsvg would keep the proportions and add margins, and the mapping between pixels and icon
// units would no longer hold.
std::string svgText(const Icon& icon, const std::string& viewBox) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + viewBox +
           "\" preserveAspectRatio=\"none\">" + icon.body + "</svg>";
}

// Renders the SVG text into an A8 surface of the given pixel size, the view box stretched over the
// rectangle (x, y, w, h). Returns nullptr when librsvg rejects it.
cairo_surface_t* rasterise(const std::string& svg, int pixels, double x, double y, double w, double h) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    // A8 keeps only alpha, so the icon's colours play no part. The caller owns the returned
    // surface and must destroy it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{x, y, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (error) g_error_free(error);
    if (!ok) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace

// `ink` is written only on success; every failure leaves it as it was.
bool findInk(const Icon& icon, InkBox& ink) {
    cairo_surface_t* surface =
        rasterise(svgText(icon, icon.viewBox), kProbePixels, 0, 0, kProbePixels, kProbePixels);
    if (!surface) return false;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded for alignment, so they are stepped by the stride and not by the pixel
    // width.
    const int stride = cairo_image_surface_get_stride(surface);
    // The limits start inside out; if no pixel counts as ink, maxX stays -1.
    int minX = kProbePixels, minY = kProbePixels, maxX = -1, maxY = -1;
    for (int y = 0; y < kProbePixels; ++y) {
        for (int x = 0; x < kProbePixels; ++x) {
            if (data[y * stride + x] < kInkAlpha) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    cairo_surface_destroy(surface);
    if (maxX < 0) return false;
    double left = 0, top = 0, width = 0, height = 0;
    // Expects four numbers separated by white space; a view box written with commas fails here.
    if (std::sscanf(icon.viewBox.c_str(), "%lf %lf %lf %lf", &left, &top, &width, &height) != 4) return false;
    // The probe stretches the view box to a square, so each axis has its own scale.
    const double unitX = width / kProbePixels;
    const double unitY = height / kProbePixels;
    // The +1 is there because the last ink pixel belongs to the box. In a view box 512 wide,
    // pixels 256 to 767 give left 128 and width 512 * 0.5 = 256.
    ink = {left + minX * unitX, top + minY * unitY, (maxX + 1 - minX) * unitX, (maxY + 1 - minY) * unitY};
    return true;
}

Coverage render(const Icon& icon, const InkBox& ink, int gridSize, const Placement& where) {
    char viewBox[128];
    // The ink box becomes the view box, so the ink itself, without the icon's margins, fills
    // `where`.
    std::snprintf(viewBox, sizeof viewBox, "%.6f %.6f %.6f %.6f", ink.left, ink.top, ink.width, ink.height);
    const int pixels = gridSize * kSubPixels;
    Coverage coverage{gridSize, std::vector<float>(static_cast<size_t>(gridSize) * gridSize, 0.0f)};
    cairo_surface_t* surface =
        rasterise(svgText(icon, viewBox), pixels, where.left * kSubPixels, where.top * kSubPixels,
                  where.width * kSubPixels, where.height * kSubPixels);
    // An icon that cannot be drawn yields a grid of zeros, not an error.
    if (!surface) return coverage;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Scales the sum so that 64 samples of alpha 255 add up to a coverage of 1.
    constexpr float kScale = 1.0f / (255.0f * kSubPixels * kSubPixels);
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            coverage.values[(x / kSubPixels) + gridSize * (y / kSubPixels)] += data[y * stride + x] * kScale;
    cairo_surface_destroy(surface);
    return coverage;
}

// Example: grid 20, inset 3 and limit 1.1 leave a side of 14. Ink of aspect 2 is treated as 1.82,
// giving 14 x 7.7 cells with its top at 6.15. Aspect 1.05 stops at 1 and fills the square. The
// inset must stay below half the grid.
Placement fitInSquare(const InkBox& ink, int gridSize, double inset, double maxStretch) {
    const double side = gridSize - 2 * inset;
    double aspect = ink.aspect();
    // Stretch the short side, up to the limit, so that the picture uses the whole square.
    aspect = aspect > 1 ? std::max(1.0, aspect / maxStretch) : std::min(1.0, aspect * maxStretch);
    const double width = aspect >= 1 ? side : side * aspect;
    const double height = aspect >= 1 ? side / aspect : side;
    return {inset + (side - width) / 2, inset + (side - height) / 2, width, height};
}

}  // namespace celloma::puzzlegen

namespace celloma::puzzlegen {

solver::Picture binarise(const Coverage& coverage, float threshold) {
    constexpr float kSpeckInk = 0.7f;  // a lone cell with less ink than this is dropped
    constexpr float kHoleInk = 0.3f;   // a lone hole with more ink than this is filled
    const int n = coverage.size;
    solver::Picture picture{n, n, std::vector<std::uint8_t>(coverage.values.size())};
    for (size_t i = 0; i < coverage.values.size(); ++i) picture.bits[i] = coverage.values[i] >= threshold;
    // Changes go to a copy while neighbours are read from the original, so the result does not
    // depend on the scan order.
    solver::Picture cleaned = picture;
    const int dx[] = {1, -1, 0, 0};
    const int dy[] = {0, 0, 1, -1};
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Beyond the edge counts as empty.
            int same = 0;
            for (int k = 0; k < 4; ++k) {
                const int x = c + dx[k], y = r + dy[k];
                const bool filled = x >= 0 && y >= 0 && x < n && y < n && picture.at(x, y);
                same += filled == picture.at(c, r);
            }
            // One equal neighbour above, below, left or right is enough to keep a cell; diagonals
            // do not count. As the outside is empty, an empty cell on the border is never treated
            // as a hole.
            if (same > 0) continue;
            const float ink = coverage.at(c, r);
            const size_t i = c + n * r;
            // At threshold 0.5, a lone filled cell with coverage 0.6 is cleared and a lone hole
            // with 0.4 is filled; one with 0.8 or 0.2 stays.
            if (picture.bits[i] && ink < kSpeckInk) cleaned.bits[i] = 0;
            if (!picture.bits[i] && ink > kHoleInk) cleaned.bits[i] = 1;
        }
    }
    return cleaned;
}

// 0 means an exact match and 1 the complete opposite. The picture must have as many cells as the
// coverage, and there must be at least one.
double drawingError(const Coverage& coverage, const solver::Picture& picture) {
    double sum = 0;
    for (size_t i = 0; i < coverage.values.size(); ++i)
        sum += std::abs(coverage.values[i] - (picture.bits[i] ? 1.0f : 0.0f));
    return sum / coverage.values.size();
}

}  // namespace celloma::puzzlegen
