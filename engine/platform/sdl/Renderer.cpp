/*
 * Draws textured quads, fills and lines through SDL, offering clears and quads first to a direct
 * screen when one is in use. Callers give design coordinates with y upwards; toPixels turns them
 * into pixels of the current output, which is the innermost pushed target, else the screen
 * texture, else the window. Clips are kept in pixels for each target, and the damage limit is
 * added when no target is pushed. With a direct screen, textures made from bitmaps keep their
 * texels in memory, and SDL copies of the whole or of a part are made when a draw needs them.
 * clear() is also the clock by which unused parts are dropped.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {
SDL_Renderer* sdl(void* r) {
    return static_cast<SDL_Renderer*>(r);
}

constexpr uint8_t kOpaqueAlpha = 255;
// Parts of textures the backend drew are dropped after this many screens drawn without them.
constexpr uint64_t kPartKeepScreens = 120;
}  // namespace

Texture::~Texture() {
    // Runs first, while the handle and the texels are still there.
    if (release_) release_();
    if (handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

Renderer::Renderer(void* backendRenderer) : r_(backendRenderer) {
    SDL_SetRenderDrawBlendMode(sdl(r_), SDL_BLENDMODE_BLEND);
}

// Skips the SDL call when the mode is already set. Code that sets SDL's draw blend mode elsewhere
// would leave fillBlending_ stale and later fills wrongly blended.
void Renderer::setFillBlending(bool blend) {
    if (blend == fillBlending_) return;
    fillBlending_ = blend;
    SDL_SetRenderDrawBlendMode(sdl(r_), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

Renderer::~Renderer() {
    for (Part& p : parts_) SDL_DestroyTexture(static_cast<SDL_Texture*>(p.handle));
}

void Renderer::setDirectScreen(DirectScreen* direct) {
    // Called while direct_ is still the old screen, as the new one has nothing to settle yet.
    settleDirect();
    direct_ = direct;
}

void Renderer::outputSize(int& w, int& h) const {
    if (!targets_.empty()) {
        w = targets_.back().texture->width();
        h = targets_.back().texture->height();
        return;
    }
    if (screen_) {
        w = screen_->width();
        h = screen_->height();
        return;
    }
    // A viewport without width means the whole window, here as in setViewport.
    if (viewport_.size.width > 0) {
        w = int(viewport_.size.width);
        h = int(viewport_.size.height);
        return;
    }
    SDL_GetRendererOutputSize(sdl(r_), &w, &h);
}

void Renderer::setViewport(const Rect& pixels) {
    settleDirect();
    viewport_ = pixels;
    // With a target or a screen texture in use the viewport is just remembered; restoreTarget
    // applies it on the way back to the window.
    if (!targets_.empty() || screen_) return;
    SDL_Rect r{int(pixels.origin.x), int(pixels.origin.y), int(pixels.size.width), int(pixels.size.height)};
    SDL_RenderSetViewport(sdl(r_), pixels.size.width > 0 ? &r : nullptr);
}

Vec2 Renderer::toPixels(Vec2 p) const {
    int w, h;
    outputSize(w, h);
    return toPixels(p, w, h);
}

Vec2 Renderer::toPixels(Vec2 p, int w, int h) const {
    Size d = targets_.empty() ? design_ : targets_.back().design;
    // In a 960 × 640 design on 1920 × 1280 pixels, (100, 600) becomes x = 200 and y = (640 - 600)
    // × 2 = 80.
    return {p.x * w / d.width, (d.height - p.y) * h / d.height};
}

void Renderer::clear(Color4B c) {
    // Clearing a pushed target does not count as a new screen, so the age of the parts does not
    // depend on how many targets are drawn.
    if (targets_.empty()) {
        ++screensCleared_;
        dropUnusedParts();
    }
    if (drawingDirect() && direct_->clear(c)) return;
    SDL_SetRenderDrawColor(sdl(r_), c.r, c.g, c.b, c.a);
    // The damaged area is filled instead, with blending off so that a translucent colour replaces
    // the old pixels as a real clear would.
    if (targets_.empty() && damaged_) {
        // SDL's clear ignores the clip.
        setFillBlending(false);
        SDL_Rect r{damage_.x, damage_.y, damage_.w, damage_.h};
        SDL_RenderFillRect(sdl(r_), &r);
        return;
    }
    SDL_RenderClear(sdl(r_));
}

// Limits drawing to one area, or lifts the limit on null. The area is converted with the current
// output's size but applied when no target is pushed, so call this with none pushed.
void Renderer::setDamage(const Rect* design) {
    settleDirect();
    damaged_ = design != nullptr;
    // Holds until drawQuad meets a texture whose pixels the limit may change.
    damageExact_ = true;
    if (design) {
        int w, h;
        outputSize(w, h);
        Vec2 tl = toPixels({design->minX(), design->maxY()}), br = toPixels({design->maxX(), design->minY()});
        // Rounded outwards with one spare pixel on each side, then cut to the output: edges at
        // 10.4 and 20.2 give 9 to 22.
        const int x0 = std::max(0, int(std::floor(tl.x)) - 1), y0 = std::max(0, int(std::floor(tl.y)) - 1);
        const int x1 = std::min(w, int(std::ceil(br.x)) + 1), y1 = std::min(h, int(std::ceil(br.y)) + 1);
        damage_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (direct_) direct_->setDamage(damaged_ ? &damage_ : nullptr);
    applyClip();
}

void Renderer::present() {
    settleDirect();
    SDL_RenderPresent(sdl(r_));
}

void Renderer::drawQuad(Texture* tex, const Rect& src, const Vec2 corners[4], Color4B color) {
    if (color.a == 0) return;
    if (tex) tex->ensureReady();
    // The clip is passed as a pointer into clips_, so it is good until the next push or pop.
    QuadDraw q{tex, src, {}, color, clips_.empty() ? nullptr : &clips_.back(), 0, 0};
    outputSize(q.width, q.height);
    for (int i = 0; i < 4; ++i) q.p[i] = toPixels(corners[i], q.width, q.height);
    // Counts quads dropped below as well, but not those with zero alpha.
    ++drawCalls_;
    // A quad without area or wholly off the target covers no pixel.
    const Vec2* p = q.p;
    float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
          maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
          maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    // Edges that merely touch count as off: a quad whose right edge lies at 0 covers nothing.
    if (!(minX < maxX && minY < maxY) || maxX <= 0 || maxY <= 0 || minX >= float(q.width) ||
        minY >= float(q.height))
        return;
    if (drawingDirect() && direct_->drawQuad(q)) return;
    // A quad wholly inside the limit is not cut and keeps the result exact, as do plain fills.
    if (damaged_ && targets_.empty() && q.texture &&
        !(minX >= float(damage_.x) && minY >= float(damage_.y) && maxX <= float(damage_.x + damage_.w) &&
          maxY <= float(damage_.y + damage_.h))) {
        // Cut by the limit, SDL would sample a scaled or turned texture afresh from the cut's edge.
        bool oneToOne = false;
        if (axisAligned(q.p)) {
            PixelEdges e = pixelEdges(q.p);
            PixelRect s = texelRect(q.src);
            // One texel for each pixel, such as a 64-texel source on 64 pixels, needs no sampling
            // between texels, so a cut cannot change it.
            oneToOne = int(e.x1 - e.x0) == s.w && int(e.y1 - e.y0) == s.h;
        }
        if (!oneToOne) damageExact_ = false;
    }
    if (axisAligned(q.p))
        drawRect(q);
    else
        drawGeometry(q);
}

void Renderer::drawRect(const QuadDraw& q) {
    PixelEdges e = pixelEdges(q.p);
    SDL_FRect dst{e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
    Color4B c = q.color;
    // Opaque fills and opaque sources need no blending: the same pixels, without the per-pixel blend.
    if (!q.texture) {
        setFillBlending(c.a != kOpaqueAlpha);
        SDL_SetRenderDrawColor(sdl(r_), c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(sdl(r_), &dst);
        return;
    }
    PixelRect s = texelRect(q.src);
    SDL_Rect from{s.x, s.y, s.w, s.h};
    // Copying the part alone gives the same pixels, scaled or not: SDL samples only inside the source.
    SDL_Texture* t = static_cast<SDL_Texture*>(q.texture->handle());
    // The order is the SDL texture if there is one, then a copy of the source rectangle alone,
    // then the whole made now. A part starts at its own corner: a source at (64, 32) of 16 × 16 is
    // read from (0, 0).
    if (!t && (t = static_cast<SDL_Texture*>(backendPart(q.texture, s)))) from = {0, 0, s.w, s.h};
    if (!t) t = static_cast<SDL_Texture*>(backendTexture(q.texture));
    // No handle and no texels, as with a pending texture not yet finished: the quad is left out.
    if (!t) return;
    // Both are needed: a faded sprite must blend even where its texels are solid.
    bool opaque = c.a == kOpaqueAlpha && q.texture->opaqueMask().opaque(s.x, s.y, s.w, s.h);
    // Colour, alpha and blend mode stay with the SDL texture between draws, so each draw sets all
    // three.
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(sdl(r_), t, &from, &dst);
}

void Renderer::drawGeometry(const QuadDraw& q) {
    Texture* tex = q.texture;
    float uv[4][2];
    cornerTexCoords(q.src, tex ? float(tex->width()) : 1, tex ? float(tex->height()) : 1, uv);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q.p[i].x, q.p[i].y};
        v[i].color = {q.color.r, q.color.g, q.color.b, q.color.a};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    // Texture coordinates are fractions of the full size, so this path needs the whole texture; a
    // part would not fit them.
    SDL_Texture* t = tex ? static_cast<SDL_Texture*>(backendTexture(tex)) : nullptr;
    if (tex && !t) return;
    if (t) {
        // The vertices carry the colour here, so the tint and alpha that drawRect may have left
        // are set back to neutral.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    } else {
        setFillBlending(true);
    }
    // Two triangles sharing the diagonal from corner 1 to corner 2, for corners ordered
    // bottom-left, bottom-right, top-left, top-right.
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(sdl(r_), t, v, 4, indices, 6);
}

void Renderer::restoreTarget() {
    Texture* t = !targets_.empty() ? targets_.back().texture : screen_.get();
    SDL_SetRenderTarget(sdl(r_), t ? static_cast<SDL_Texture*>(t->handle()) : nullptr);
    if (!t) setViewport(viewport_);  // switching targets resets it
    applyClip();
}

void Renderer::drawLine(Vec2 a, Vec2 b, float width, Color4B color) {
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0) return;
    // Half the width at a right angle to the line; a line without length has no direction and was
    // left out above.
    Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    // Keep the corner order bottom-left, bottom-right, top-left, top-right for axis-aligned lines.
    Vec2 c[4] = {a - n, b - n, a + n, b + n};
    // A line from (10, 0) to (0, 0) of width 2 starts as (10, 1), (0, 1), (10, -1), (0, -1); the
    // two swaps make it (0, -1), (10, -1), (0, 1), (10, 1).
    if (c[0].x > c[1].x) std::swap(c[0], c[1]), std::swap(c[2], c[3]);
    if (c[0].y > c[2].y) std::swap(c[0], c[2]), std::swap(c[1], c[3]);
    drawQuad(nullptr, {}, c, color);
}

void Renderer::pushClip(const Rect& design) {
    Vec2 tl = toPixels({design.minX(), design.maxY()}), br = toPixels({design.maxX(), design.minY()});
    // Rounded outwards, so pixels partly inside stay visible: edges at 10.4 and 20.2 give x = 10
    // and a width of 11.
    const int x0 = int(std::floor(tl.x)), y0 = int(std::floor(tl.y));
    PixelRect c{x0, y0, std::max(0, int(std::ceil(br.x)) - x0), std::max(0, int(std::ceil(br.y)) - y0)};
    // Each entry is already cut by those outside it, so applyClip needs to look at the last one
    // alone.
    clips_.push_back(clips_.empty() ? c : intersection(c, clips_.back()));
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // The damage is in the screen's pixels and means nothing inside a pushed target.
    const bool damaged = damaged_ && targets_.empty();
    if (clips_.empty() && !damaged) {
        SDL_RenderSetClipRect(sdl(r_), nullptr);
        return;
    }
    PixelRect c = clips_.empty() ? damage_ : clips_.back();
    if (damaged && !clips_.empty()) c = intersection(c, damage_);
    // An empty clip becomes one pixel off the target, so that it hides everything.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(sdl(r_), &r);
}

void Renderer::setScreen(const RefPtr<Texture>& screen) {
    settleDirect();
    screen_ = screen;
    // With a target pushed SDL stays on it; restoreTarget picks up the new screen after the last
    // pop.
    if (targets_.empty())
        SDL_SetRenderTarget(sdl(r_), screen ? static_cast<SDL_Texture*>(screen->handle()) : nullptr);
}

void Renderer::pushTarget(Texture* target, Size design) {
    settleDirect();
    // The outer clips are in the outer target's pixels, so they are put aside and the new target
    // starts without one.
    targets_.push_back({target, design, std::move(clips_)});
    clips_.clear();
    SDL_SetRenderTarget(sdl(r_), static_cast<SDL_Texture*>(target->handle()));
    applyClip();
}

void Renderer::popTarget() {
    if (targets_.empty()) return;
    // Put back before restoreTarget, which ends by applying them.
    clips_ = std::move(targets_.back().outerClips);
    targets_.pop_back();
    restoreTarget();
}

bool Renderer::readPixels(Bitmap& out) const {
    settleDirect();
    int w, h;
    outputSize(w, h);
    out.width = w;
    out.height = h;
    // Zeroed first, so a failed read leaves no old pixels behind. Rows are packed, w × 4 bytes
    // apart.
    out.pixels.assign(size_t(w) * h * 4, 0);
    // Named, not null (SDL takes it in the target's pixels): the backend may have dropped the viewport
    // meanwhile (the headless screen's scaled images).
    const bool onScreen = targets_.empty() && !screen_;
    SDL_Rect all{onScreen ? int(viewport_.origin.x) : 0, onScreen ? int(viewport_.origin.y) : 0, w, h};
    return SDL_RenderReadPixels(sdl(r_), &all, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(), w * 4) == 0;
}

namespace {
// A texture of w × h texels read from rows `pitch` bytes apart.
SDL_Texture* makeStaticTexture(SDL_Renderer* r, int w, int h, const void* pixels, int pitch) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    // SDL copies the pixels here, so the caller may free or reuse its buffer afterwards.
    SDL_UpdateTexture(t, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

void* Renderer::backendTexture(Texture* tex) {
    // Made at the first draw that needs it. If SDL fails, the handle stays null and the next draw
    // tries again.
    if (!tex->handle_ && !tex->texels_.empty()) {
        tex->handle_ =
            makeStaticTexture(sdl(r_), tex->width(), tex->height(), tex->texels_.data(), tex->width() * 4);
        if (tex->handle_) ++wholeMade_;
    }
    return tex->handle_;
}

void* Renderer::backendPart(Texture* tex, const PixelRect& s) {
    if (!tex->texelsCover(s.x, s.y, s.w, s.h)) return nullptr;
    const int tw = tex->width();
    // A part is found again by its exact rectangle; one that differs by a texel gets a copy of its
    // own.
    for (Part& p : parts_)
        if (p.texture.get() == tex && p.src.x == s.x && p.src.y == s.y && p.src.w == s.w && p.src.h == s.h) {
            p.used = screensCleared_;
            return p.handle;
        }
    // The offset counts texels, the pitch bytes: in a texture 256 wide, a part at (16, 8) starts
    // at texel 8 × 256 + 16 = 2064, with rows 1024 bytes apart.
    SDL_Texture* t = makeStaticTexture(sdl(r_), s.w, s.h,
                                       tex->texels_.data() + size_t(s.y) * size_t(tw) + size_t(s.x), tw * 4);
    if (!t) return nullptr;
    // Holding a reference keeps the texture alive, so a new texture cannot take its address and
    // match this part by mistake.
    parts_.push_back({RefPtr<Texture>(tex), s, t, screensCleared_});
    ++partsMade_;
    return t;
}

void Renderer::dropUnusedParts() {
    // Backwards, so that erasing does not skip an entry. A part last used at count 10 is kept at
    // 130 and dropped at 131.
    for (size_t i = parts_.size(); i-- > 0;)
        if (screensCleared_ - parts_[i].used > kPartKeepScreens) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(parts_[i].handle));
            parts_.erase(parts_.begin() + long(i));
        }
}

// With a direct screen the texels are the texture's only copy; SDL gets its own when it draws it.
RefPtr<Texture> Renderer::createTexture(const Bitmap& bmp, const std::string& path) {
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.pixels.size() < size_t(bmp.width) * size_t(bmp.height) * 4)
        return nullptr;
    RefPtr<Texture> tex(new Texture(nullptr, bmp.width, bmp.height, false, path));
    // Worked out from the bitmap now, since without a direct screen no readable texels are kept
    // for drawRect to ask about later.
    tex->opaque_ = OpaqueMask(bmp.pixels.data(), bmp.width, bmp.height, bmp.width * 4);
    if (direct_) {
        tex->texels_.resize(size_t(bmp.width) * size_t(bmp.height));
        std::memcpy(tex->texels_.data(), bmp.pixels.data(), tex->texels_.size() * 4);
        return tex;
    }
    tex->handle_ = makeStaticTexture(sdl(r_), bmp.width, bmp.height, bmp.pixels.data(), bmp.width * 4);
    return tex->handle_ ? tex : nullptr;
}

// Has its size at once, for layout, but neither handle nor texels until finishTexture.
RefPtr<Texture> Renderer::createPendingTexture(int w, int h, const std::string& path) {
    if (w <= 0 || h <= 0) return nullptr;
    return RefPtr<Texture>(new Texture(nullptr, w, h, false, path));
}

void Renderer::finishTexture(Texture* tex, std::vector<uint32_t> texels, OpaqueMask opaque) {
    // Texels of the wrong count leave the texture as it was, still pending.
    if (texels.size() != size_t(tex->width()) * size_t(tex->height())) return;
    tex->opaque_ = std::move(opaque);
    if (direct_)
        tex->texels_ = std::move(texels);
    else
        tex->handle_ =
            makeStaticTexture(sdl(r_), tex->width(), tex->height(), texels.data(), tex->width() * 4);
}

// SDL leaves the contents of a new texture undefined, so clear it after pushTarget before drawing
// on it.
RefPtr<Texture> Renderer::createTargetTexture(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return RefPtr<Texture>(new Texture(t, w, h, true, ""));
}

}  // namespace engine
