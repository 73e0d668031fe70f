#include "engine/platform/headless/HeadlessScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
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

// A quad's corners as the software renderer takes them for its triangles: whole pixels in half-pixel units.
void halfPixelCorners(const QuadDraw& q, raster::Point d[4]) {
    for (int i = 0; i < 4; ++i) d[i] = {int(q.p[i].x) * 2, int(q.p[i].y) * 2};
}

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
        backdrop_.drop();
        return;
    }
    const raster::Pixels now{static_cast<uint32_t*>(pixels), w, h, pitchBytes / 4};
    if (now.data != pixels_.data || now.width != pixels_.width || now.height != pixels_.height ||
        now.pitch != pixels_.pitch)
        backdrop_.drop();
    pixels_ = now;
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
    const PixelRect whole{0, 0, pixels_.width, pixels_.height};
    if (backdrop_.frameBegins(c, pixels_.width, pixels_.height,
                              damaged_ ? intersection(damage_, whole) : whole))
        makeBackdrop(c);
    holding_ = backdrop_.usable();
    held_ = 0;
    return true;
}

void HeadlessScreen::settle() {
    if (holding_) turnAway();
    finishClear();
    layers_.forget();
    backdrop_.recordStops();
}

void HeadlessScreen::finishClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    flush();
    raster::solidFill(screen(nullptr), 0, 0, pixels_.width, pixels_.height, clearColor_);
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
    if (!pixels_.data) return false;
    if (holding_) {
        if (backdrop_.matches(held_, q)) {
            backdrop_.recordDrawn(q);
            if (++held_ == backdrop_.quads().size()) showBackdrop();
            return true;
        }
        turnAway();
    }
    layers_.nextQuad();
    const bool drawn = drawNow(q);
    if (drawn)
        backdrop_.recordDrawn(q);
    else
        backdrop_.recordStops();
    return drawn;
}

bool HeadlessScreen::drawNow(const QuadDraw& q) {
    if (clearPending_) {
        if (coversScreen(q))
            clearPending_ = false;  // this quad overwrites every pixel the clear would
        else
            finishClear();
    }
    if (!nearScreen(q.p)) return false;
    if (axisAligned(q.p)) return q.texture ? copy(q) : fill(q);
    return q.texture ? triangles(q) : fillTriangles(q);
}

// The backdrop's quads drawn into its own pixels, over the clear, unlimited. The kept results of blends
// over opaque copies go first: those under the backdrop are of no use while it shows, and the others are
// soon made again; meanwhile none is kept, so that the backdrop takes no more memory than they did.
void HeadlessScreen::makeBackdrop(Color4B clear) {
    layers_.dropAll();
    uint32_t* to = backdrop_.makePixels();
    if (!to) {
        backdrop_.made(false);
        return;
    }
    const raster::Pixels screen = pixels_;
    const bool damaged = damaged_, clearPending = clearPending_;
    pixels_ = {to, screen.width, screen.height, screen.width};
    damaged_ = clearPending_ = false;
    making_ = true;
    raster::solidFill(pixels_, 0, 0, pixels_.width, pixels_.height, clear);
    layers_.forget();
    bool ok = true;
    for (const KeptQuad& k : backdrop_.quads()) {
        layers_.nextQuad();
        if (!(ok = drawNow(k.draw()))) break;
    }
    layers_.forget();
    pixels_ = screen;
    damaged_ = damaged, clearPending_ = clearPending;
    making_ = false;
    backdrop_.made(ok);
}

void HeadlessScreen::showBackdrop() {
    holding_ = false;
    flush();
    raster::plainCopy(screen(nullptr),
                      {backdrop_.pixels(), 0, 0, pixels_.width, pixels_.height, pixels_.width}, 0, 0);
    clearPending_ = false;  // the backdrop holds the clear
    layers_.forget();
    backdrop_.shown();
}

void HeadlessScreen::turnAway() {
    holding_ = false;
    // These quads were drawn here when the backdrop was made, so they are drawn here again.
    for (size_t i = 0; i < held_; ++i) {
        layers_.nextQuad();
        if (!drawNow(backdrop_.quads()[i].draw())) logLine("engine", "a quad held back could not be drawn");
    }
    held_ = 0;
    backdrop_.left();
}

bool HeadlessScreen::coversScreen(const QuadDraw& q) const {
    const Vec2* p = q.p;
    bool rect = axisAligned(p) && std::fabs(p[1].x - p[3].x) < 0.01f && std::fabs(p[2].y - p[3].y) < 0.01f;
    PixelEdges e = pixelEdges(p);
    if (!rect || q.clip || e.x0 > 0 || e.y0 > 0 || e.x1 < float(q.width) || e.y1 < float(q.height))
        return false;
    if (!q.texture) return q.color.a == kOpaqueAlpha;
    PixelRect s = texelRect(q.src);
    return plainColor(q.color) && !q.texture->isRenderTarget() &&
           q.texture->opaqueMask().opaque(s.x, s.y, s.w, s.h);
}

// Fills along the axes: opaque ones unblended, as the renderer fills them. Those without width or height
// are left to the renderer (it makes them a pixel wide).
bool HeadlessScreen::fill(const QuadDraw& q) {
    PixelEdges e = pixelEdges(q.p);
    int x = int(e.x0), y = int(e.y0), w = int(e.x1 - e.x0), h = int(e.y1 - e.y0);
    if (w <= 0 || h <= 0) return false;
    flush();
    if (q.color.a == kOpaqueAlpha)
        raster::solidFill(screen(q.clip), x, y, w, h, q.color);
    else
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
    } else if (!q.clip &&
               layers_.drawOver(to, {RefPtr<Texture>(tex), s, x, y}, from, frame_, !damaged_ && !making_)) {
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

// Other fills (lines along the axes among them), as the two triangles the renderer would draw; only opaque
// ones, whose covered pixels take the colour as it is.
bool HeadlessScreen::fillTriangles(const QuadDraw& q) {
    raster::Point d[4];
    halfPixelCorners(q, d);
    if (!raster::fillsDirectly(d[0], d[1], d[2], q.color) ||
        !raster::fillsDirectly(d[2], d[1], d[3], q.color))
        return false;
    flush();
    const raster::Pixels to = screen(q.clip);
    raster::fillTriangle(to, d[0], d[1], d[2], q.color);
    raster::fillTriangle(to, d[2], d[1], d[3], q.color);
    return true;
}

// Rotated or mirrored textures, as the two triangles the renderer would draw.
bool HeadlessScreen::triangles(const QuadDraw& q) {
    Texture* tex = q.texture;
    if (tex->isRenderTarget()) return false;
    float tw = float(tex->width()), th = float(tex->height());
    float uv[4][2];
    cornerTexCoords(q.src, tw, th, uv);
    // The texture corners as the software renderer takes them: whole texels.
    raster::Point d[4], s[4];
    halfPixelCorners(q, d);
    for (int i = 0; i < 4; ++i) s[i] = {int(uv[i][0] * tw), int(uv[i][1] * th)};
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
