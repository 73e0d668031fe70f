/*
 * Holds a frame in plain memory that the SDL software renderer and the direct screen both draw
 * into, then carries it to the window's surface. create has to succeed first, because setLetterbox
 * uses the frame and the direct screen unchecked. setLetterbox fixes box_, the size and offset
 * that present and copyToWindow work from. all_ ties the calls together: a changed box, a new
 * window surface or a failed update sets it, and a whole-window update that succeeds clears it.
 */
#include "engine/platform/sdl/WindowSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
// R G B A in memory (the frame) to B G R X (XRGB8888 / ARGB8888 words): red and blue change places.
void swapRedBlue(const uint32_t* from, uint32_t* to, int n) {
    // On a little-endian machine R 11, G 22, B 33, A 44 (hex) reads as 0x44332211 and becomes
    // 0x44112233; green and alpha stay put.
    for (int i = 0; i < n; ++i) {
        uint32_t p = from[i];
        to[i] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
    }
}
}  // namespace

WindowSurface::~WindowSurface() {
    direct_.reset();  // lets go of the textures it keeps while the SDL renderer is still there
    if (sdl_) SDL_DestroyRenderer(sdl_);
    // SDL does not free pixels handed to a surface this way, so they are freed separately, after
    // the surface that points at them.
    if (frame_) SDL_FreeSurface(frame_);
    std::free(pixels_);
}

bool WindowSurface::create(SDL_Window* window, int maxW, int maxH) {
    window_ = window;
    maxW = std::max(maxW, 1), maxH = std::max(maxH, 1);
    // Zeroed by the system when first touched: only the rows the letterbox uses take memory.
    pixels_ = std::calloc(size_t(maxW) * size_t(maxH), 4);
    // Each step runs only if the one before it worked, so the single test of sdl_ below catches a
    // failure of any of them.
    if (pixels_)
        frame_ =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels_, maxW, maxH, 32, maxW * 4, SDL_PIXELFORMAT_ABGR8888);
    if (frame_) sdl_ = SDL_CreateSoftwareRenderer(frame_);
    if (!sdl_) {
        logLine("engine", "cannot make the window's frame: %s", SDL_GetError());
        return false;
    }
    direct_ = std::make_unique<HeadlessScreen>(sdl_);
    return true;
}

Rect WindowSurface::setLetterbox(const Rect& box) {
    // A window larger than every display (rare) keeps the frame's size, centred in the box.
    float w = std::min(box.size.width, float(frame_->w)), h = std::min(box.size.height, float(frame_->h));
    // With a box 1000 wide at x 100 and a frame 800 wide, the result is 800 wide at x 200.
    Rect fitted{std::round(box.origin.x + (box.size.width - w) / 2),
                std::round(box.origin.y + (box.size.height - h) / 2), w, h};
    // A box that moved or changed size leaves old picture where bars belong, so changed areas
    // alone would not be enough.
    if (fitted != box_) all_ = true;
    box_ = fitted;
    // Only the size follows the letterbox; rows stay a full frame width apart, so the memory is
    // never laid out anew.
    direct_->setPixels(frame_->pixels, int(w), int(h), frame_->pitch);
    return fitted;
}

void WindowSurface::copyToWindow(SDL_Surface* to, const PixelRect& r) const {
    const int ox = int(box_.origin.x) + r.x, oy = int(box_.origin.y) + r.y;
    // Cuts off what would run past the surface's right or bottom edge; a start left of or above it
    // drops the copy.
    const int w = std::min(r.w, to->w - ox), h = std::min(r.h, to->h - oy);
    if (ox < 0 || oy < 0 || w <= 0 || h <= 0) return;
    const auto* from =
        static_cast<const uint8_t*>(frame_->pixels) + size_t(r.y) * frame_->pitch + size_t(r.x) * 4;
    auto* dst = static_cast<uint8_t*>(to->pixels) + size_t(oy) * to->pitch + size_t(ox) * 4;
    const Uint32 format = to->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int row = 0; row < h; ++row)
            swapRedBlue(reinterpret_cast<const uint32_t*>(from + size_t(row) * frame_->pitch),
                        reinterpret_cast<uint32_t*>(dst + size_t(row) * to->pitch), w);
    } else if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888) {
        // The channel order already matches, but the two pitches may differ, so rows are copied
        // one by one.
        for (int row = 0; row < h; ++row)
            std::memcpy(dst + size_t(row) * to->pitch, from + size_t(row) * frame_->pitch, size_t(w) * 4);
    } else {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, from, frame_->pitch, format, dst, to->pitch);
    }
}

bool WindowSurface::present(const std::vector<Rect>& areas, Size design) {
    // SDL owns this surface and may replace it after a resize, so it is asked for at every
    // present.
    SDL_Surface* to = SDL_GetWindowSurface(window_);
    if (!to) {
        if (!warned_) logLine("engine", "the window has no surface: %s", SDL_GetError());
        warned_ = true;
        return false;
    }
    // A new surface holds nothing shown earlier, so it needs the bars and the whole letterbox.
    if (to != shown_) all_ = true, shown_ = to;
    const int w = int(box_.size.width), h = int(box_.size.height);
    if (SDL_MUSTLOCK(to) && SDL_LockSurface(to) != 0) return false;
    bool ok;
    if (all_) {
        // The bars: above, below, left and right of the letterbox.
        const int bx = int(box_.origin.x), by = int(box_.origin.y);
        // For a 450 × 800 letterbox at x 275 in a 1000 × 800 surface, the first two have no height
        // and are skipped, and the side bars are 275 wide each.
        const SDL_Rect bars[4] = {{0, 0, to->w, by},
                                  {0, by + h, to->w, to->h - by - h},
                                  {0, by, bx, h},
                                  {bx + w, by, to->w - bx - w, h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(to, &bar, SDL_MapRGB(to->format, 0, 0, 0));
        copyToWindow(to, {0, 0, w, h});
        if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
        ok = SDL_UpdateWindowSurface(window_) == 0;
        // After a failure the flag stays set, so the next present tries the whole window again.
        all_ = !ok;
        return ok;
    }
    std::vector<SDL_Rect> shown;
    shown.reserve(areas.size());
    const float sx = float(w) / std::max(design.width, 1.0f), sy = float(h) / std::max(design.height, 1.0f);
    for (const Rect& a : areas) {
        // Design units, y up, to the frame's pixels from the top, rounded outward and kept inside.
        int x0 = std::max(0, int(std::floor(a.minX() * sx))), x1 = std::min(w, int(std::ceil(a.maxX() * sx)));
        // With 1280 design units on 800 pixels, an area from y 100 to 201 covers rows 674 up to,
        // but not including, 738.
        int y0 = std::max(0, int(std::floor((design.height - a.maxY()) * sy)));
        int y1 = std::min(h, int(std::ceil((design.height - a.minY()) * sy)));
        if (x1 <= x0 || y1 <= y0) continue;
        PixelRect r{x0, y0, x1 - x0, y1 - y0};
        copyToWindow(to, r);
        shown.push_back({r.x + int(box_.origin.x), r.y + int(box_.origin.y), r.w, r.h});
    }
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
    if (shown.empty()) return true;
    ok = SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size())) == 0;
    // It is unknown which rectangles reached the window, so the next present repeats everything.
    if (!ok) all_ = true;
    return ok;
}

}  // namespace engine
