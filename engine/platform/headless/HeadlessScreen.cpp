#include "engine/platform/headless/HeadlessScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {
SDL_Renderer* sdl(void* r) {
    return static_cast<SDL_Renderer*>(r);
}

constexpr uint8_t kOpaqueAlpha = 255;
// Opaque runs of fewer rows are blended with their neighbours rather than copied apart.
constexpr int kSplitMinRows = 16;
// Corners further off the screen than this are left to the renderer (they would not fit whole pixels).
constexpr float kFarPixels = float(1 << 23);

bool nearScreen(const Vec2 p[4]) {
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(p[i].x) < kFarPixels && std::fabs(p[i].y) < kFarPixels)) return false;
    return true;
}
}  // namespace

HeadlessScreen::HeadlessScreen(void* sdlRenderer) : r_(sdlRenderer) {}

void HeadlessScreen::setPixels(void* pixels, int w, int h, int pitchBytes) {
    settle();
    if (!pixels || w <= 0 || h <= 0 || pitchBytes % 4 != 0 || pitchBytes / 4 < w) {
        pixels_ = {};
        return;
    }
    pixels_ = {static_cast<uint32_t*>(pixels), w, h, pitchBytes / 4};
}

bool HeadlessScreen::clear(Color4B c) {
    if (!pixels_.data) return false;
    ++frame_;
    scaled_.dropUnused(frame_);
    layers_.dropUnused(frame_);
    layers_.forget();
    // Done at the first draw, unless that draw covers the screen with opaque pixels.
    clearPending_ = true;
    clearColor_ = c;
    return true;
}

void HeadlessScreen::settle() {
    finishClear();
    layers_.forget();
}

void HeadlessScreen::finishClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    flush();
    const Color4B c = clearColor_;
    const uint32_t px = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    const raster::Pixels to = screen(nullptr);
    const int x0 = std::max(0, to.clipX), x1 = std::min(to.width, to.clipX + to.clipW);
    const int y0 = std::max(0, to.clipY), y1 = std::min(to.height, to.clipY + to.clipH);
    for (int row = y0; row < y1 && x0 < x1; ++row)
        std::fill_n(pixels_.data + size_t(row) * size_t(pixels_.pitch) + x0, x1 - x0, px);
}

void HeadlessScreen::setDamage(const PixelRect* area) {
    settle();
    damaged_ = area != nullptr;
    if (area) damage_ = *area;
}

void HeadlessScreen::flush() {
    SDL_RenderFlush(sdl(r_));
}

raster::Pixels HeadlessScreen::screen(const PixelRect* clip) const {
    raster::Pixels p = pixels_;
    if (clip) p.clipX = clip->x, p.clipY = clip->y, p.clipW = clip->w, p.clipH = clip->h;
    if (damaged_) {
        const PixelRect c = intersection({p.clipX, p.clipY, p.clipW, p.clipH}, damage_);
        p.clipX = c.x, p.clipY = c.y, p.clipW = c.w, p.clipH = c.h;
    }
    return p;
}

bool HeadlessScreen::drawQuad(const QuadDraw& q) {
    layers_.nextQuad();
    if (!pixels_.data) return false;
    if (clearPending_) {
        if (coversScreen(q))
            clearPending_ = false;  // this quad overwrites every pixel the clear would
        else
            finishClear();
    }
    if (!nearScreen(q.p)) return false;
    if (axisAligned(q.p)) return q.texture ? copy(q) : fill(q);
    return q.texture && triangles(q);
}

bool HeadlessScreen::coversScreen(const QuadDraw& q) const {
    const Vec2* p = q.p;
    bool rect = axisAligned(p) && std::fabs(p[1].x - p[3].x) < 0.01f && std::fabs(p[2].y - p[3].y) < 0.01f;
    PixelEdges e = pixelEdges(p);
    if (!rect || q.clip || e.x0 > 0 || e.y0 > 0 || e.x1 < float(q.width) || e.y1 < float(q.height)) return false;
    if (!q.texture) return q.color.a == kOpaqueAlpha;
    PixelRect s = texelRect(q.src);
    return plainColor(q.color) && !q.texture->isRenderTarget() && q.texture->opaqueMask().opaque(s.x, s.y, s.w, s.h);
}

// Blended fills; opaque ones are left to the renderer's unblended fill.
bool HeadlessScreen::fill(const QuadDraw& q) {
    if (q.color.a == kOpaqueAlpha) return false;
    PixelEdges e = pixelEdges(q.p);
    int x = int(e.x0), y = int(e.y0), w = int(e.x1 - e.x0), h = int(e.y1 - e.y0);
    if (w <= 0 || h <= 0) return false;
    flush();
    raster::blendFill(screen(q.clip), x, y, w, h, q.color);
    return true;
}

// Copies of every kind.
bool HeadlessScreen::copy(const QuadDraw& q) {
    Texture* tex = q.texture;
    PixelEdges e = pixelEdges(q.p);
    int x = int(e.x0), y = int(e.y0), w = int(e.x1 - e.x0), h = int(e.y1 - e.y0);
    if (tex->isRenderTarget() || w <= 0 || h <= 0) return false;
    PixelRect s = texelRect(q.src);
    bool opaque = q.color.a == kOpaqueAlpha && tex->opaqueMask().opaque(s.x, s.y, s.w, s.h);
    if (w != s.w || h != s.h) return copyStretched(q, s, x, y, w, h, opaque);
    bool modulated = !plainColor(q.color);
    raster::SourcePixels from;
    if (!TexelStore::region(tex, s.x, s.y, s.w, s.h, from)) return false;
    flush();
    raster::Pixels to = screen(q.clip);
    if (opaque && modulated) {
        raster::tintCopy(to, from, x, y, q.color);  // unblended, as the renderer copies opaque sources
    } else if (opaque) {
        raster::plainCopy(to, from, x, y);
        if (!q.clip) layers_.drewOpaque({RefPtr<Texture>(tex), s, x, y});
    } else if (modulated) {
        raster::blendCopy(to, from, x, y, q.color);
    } else if (!q.clip && layers_.drawOver(to, {RefPtr<Texture>(tex), s, x, y}, from, frame_, !damaged_)) {
        // right over the opaque copy before it: drawn from their kept result
    } else if (s.h >= kSplitMinRows * 2) {
        // Mostly opaque art: its opaque rows are copied, only the others blended.
        for (const auto& run : tex->opaqueMask().rowRuns(s.x, s.y, s.w, s.h, kSplitMinRows)) {
            raster::SourcePixels part = from;
            part.data += size_t(run.y) * size_t(from.pitch);
            part.y += run.y, part.height = run.h;
            if (run.opaque)
                raster::plainCopy(to, part, x, y + run.y);
            else
                raster::alphaCopy(to, part, x, y + run.y);
        }
    } else {
        raster::alphaCopy(to, from, x, y);
    }
    return true;
}

// A copy stretched to w × h, drawn from its kept scaled image; under a clip the renderer scales only the
// visible part, so none is kept then.
bool HeadlessScreen::copyStretched(const QuadDraw& q, const PixelRect& s, int x, int y, int w, int h,
                                   bool opaque) {
    if (q.clip) return false;
    ScaledImages::Image* image = scaled_.get(q.texture, s, w, h, frame_);
    if (!image) return false;
    bool modulated = !plainColor(q.color);
    raster::SourcePixels from{image->texels.data(), 0, 0, w, h, w};
    flush();
    raster::Pixels to = screen(nullptr);
    if (opaque && modulated)
        raster::tintCopy(to, from, x, y, q.color);
    else if (opaque)
        raster::plainCopy(to, from, x, y);
    else if (modulated)
        raster::blendCopy(to, from, x, y, q.color);
    else
        raster::alphaCopy(to, from, x, y);
    return true;
}

// Rotated or mirrored textures, as the two triangles the renderer would draw.
bool HeadlessScreen::triangles(const QuadDraw& q) {
    Texture* tex = q.texture;
    if (tex->isRenderTarget()) return false;
    float tw = float(tex->width()), th = float(tex->height());
    float uv[4][2];
    cornerTexCoords(q.src, tw, th, uv);
    // The vertices as the software renderer takes them: whole pixels in half-pixel units, whole texels.
    raster::Point d[4], s[4];
    for (int i = 0; i < 4; ++i) {
        d[i] = {int(q.p[i].x) * 2, int(q.p[i].y) * 2};
        s[i] = {int(uv[i][0] * tw), int(uv[i][1] * th)};
    }
    const Rect& src = q.src;
    int x0 = std::max(0, int(std::floor(src.minX())) - 1), y0 = std::max(0, int(std::floor(src.minY())) - 1);
    int x1 = std::min(tex->width(), int(std::ceil(src.maxX())) + 1);
    int y1 = std::min(tex->height(), int(std::ceil(src.maxY())) + 1);
    // Untinted and opaque, the texels are taken premultiplied, as blending takes them.
    raster::SourcePixels region;
    bool found = plainColor(q.color) ? texels_.premultipliedRegion(tex, x0, y0, x1 - x0, y1 - y0, region)
                                     : TexelStore::region(tex, x0, y0, x1 - x0, y1 - y0, region);
    if (!found || !raster::samplesDirectly(region, d[0], d[1], d[2], s[0], s[1], s[2]) ||
        !raster::samplesDirectly(region, d[2], d[1], d[3], s[2], s[1], s[3]))
        return false;
    flush();
    raster::Pixels to = screen(q.clip);
    raster::blendTriangle(to, region, d[0], d[1], d[2], s[0], s[1], s[2], q.color);
    raster::blendTriangle(to, region, d[2], d[1], d[3], s[2], s[1], s[3], q.color);
    return true;
}

}  // namespace engine
