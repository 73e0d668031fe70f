#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/platform/sdl/SoftwareRaster.h"

namespace engine {

namespace {
SDL_Renderer* sdl(void* r) {
    return static_cast<SDL_Renderer*>(r);
}

constexpr uint8_t kOpaqueAlpha = 255;
// Stretched copies kept for the software renderer: at most this many pixels in all, each dropped after
// this many frames unused.
constexpr size_t kScaledCachePixels = 3 * 1024 * 1024;
constexpr uint64_t kScaledKeepFrames = 120;
// Opaque runs of fewer rows are blended with their neighbours rather than drawn apart.
constexpr int kSplitMinRows = 16;
// Blended copies over an opaque copy of the same rectangle kept as their result: only copies of at least
// this many pixels, at most this many pixels in all.
constexpr size_t kLayerMinPixels = 256 * 256;
constexpr size_t kLayerCachePixels = 2 * 1024 * 1024;
constexpr uintptr_t kPageBytes = 4096;
constexpr size_t kPagePixels = kPageBytes / 4;

// White and fully opaque: a draw in this colour neither tints nor fades.
bool plainColor(Color4B c) {
    return c.r == kOpaqueAlpha && c.g == kOpaqueAlpha && c.b == kOpaqueAlpha && c.a == kOpaqueAlpha;
}
}  // namespace

// The software renderer stretches a source by first scaling it into a temporary image and then blitting
// that; a quad drawn at the same size frame after frame keeps its scaled image instead, and only the
// blit remains (same pixels).
struct Renderer::ScaledCache {
    struct Entry {
        RefPtr<Texture> source;
        SDL_Rect src;
        int w, h;
        SDL_Texture* scaled;
        uint64_t used;
        std::vector<uint32_t> texels;  // read back when a tinted or faded copy first needs them
    };
    std::vector<Entry> entries;
    size_t pixels = 0;
    ~ScaledCache() {
        for (auto& e : entries) SDL_DestroyTexture(e.scaled);
    }
    void drop(size_t i) {
        pixels -= size_t(entries[i].w) * size_t(entries[i].h);
        SDL_DestroyTexture(entries[i].scaled);
        entries.erase(entries.begin() + long(i));
    }
    void dropUnused(uint64_t frame) {
        for (size_t i = entries.size(); i-- > 0;)
            if (frame - entries[i].used > kScaledKeepFrames) drop(i);
    }
};

// A blended copy drawn right over an opaque copy of the same rectangle gives the same pixels every time
// (textures do not change): the two are kept as their result in the headless screen, which is then
// copied in place of the blend.
struct Renderer::LayerCache {
    struct Copy {
        RefPtr<Texture> texture;  // null: none
        PixelRect src;
        int x, y;
        bool same(const Copy& o) const {
            return texture == o.texture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
                   src.h == o.src.h && x == o.x && y == o.y;
        }
    };
    struct Entry {
        Copy under, over;
        raster::SourcePixels area;  // the screen part they cover (data unused)
        std::vector<uint32_t> pixels;
        size_t offset;  // of the first kept pixel in pixels
        uint64_t used;
    };
    Copy last, previous;  // the opaque copy just drawn into the screen, and the one before this draw
    std::vector<Entry> entries;
    size_t pixels = 0;
    void drop(size_t i) {
        pixels -= entries[i].pixels.size() - kPagePixels;
        entries.erase(entries.begin() + long(i));
    }
    void dropUnused(uint64_t frame) {
        for (size_t i = entries.size(); i-- > 0;)
            if (frame - entries[i].used > kScaledKeepFrames) drop(i);
    }
};

Texture::~Texture() {
    if (handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

Renderer::Renderer(void* backendRenderer) : r_(backendRenderer) {
    SDL_SetRenderDrawBlendMode(sdl(r_), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(sdl(r_), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) {
        scaled_ = std::make_unique<ScaledCache>();
        layers_ = std::make_unique<LayerCache>();
    }
}

void Renderer::setFillBlending(bool blend) {
    if (blend == fillBlending_) return;
    fillBlending_ = blend;
    SDL_SetRenderDrawBlendMode(sdl(r_), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

Renderer::~Renderer() = default;

static SDL_Texture* scaledCopy(Renderer::ScaledCache& cache, SDL_Renderer* r, Texture* tex, const SDL_Rect& s,
                               int w, int h, uint64_t frame, bool& built,
                               std::vector<uint32_t>** texels = nullptr) {
    built = false;
    for (auto& e : cache.entries)
        if (e.source.get() == tex && e.w == w && e.h == h && e.src.x == s.x && e.src.y == s.y &&
            e.src.w == s.w && e.src.h == s.h) {
            e.used = frame;
            if (texels) *texels = &e.texels;
            return e.scaled;
        }
    size_t need = size_t(w) * size_t(h);
    if (need > kScaledCachePixels) return nullptr;
    while (!cache.entries.empty() && cache.pixels + need > kScaledCachePixels) {
        size_t oldest = 0;
        for (size_t i = 1; i < cache.entries.size(); ++i)
            if (cache.entries[i].used < cache.entries[oldest].used) oldest = i;
        cache.drop(oldest);
    }
    SDL_Texture* scaled = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    SDL_Texture* t = static_cast<SDL_Texture*>(tex->handle());
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, scaled);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    bool ok = SDL_RenderCopy(r, t, &s, nullptr) == 0;
    SDL_SetRenderTarget(r, previous);
    built = true;
    if (!ok) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    cache.entries.push_back({RefPtr<Texture>(tex), s, w, h, scaled, frame, {}});
    cache.pixels += need;
    if (texels) *texels = &cache.entries.back().texels;
    return scaled;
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
    if (viewport_.size.width > 0) {
        w = int(viewport_.size.width);
        h = int(viewport_.size.height);
        return;
    }
    SDL_GetRendererOutputSize(sdl(r_), &w, &h);
}

void Renderer::setViewport(const Rect& pixels) {
    finishClear();
    viewport_ = pixels;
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
    return {p.x * w / d.width, (d.height - p.y) * h / d.height};
}

void Renderer::clear(Color4B c) {
    if (targets_.empty()) {
        ++frame_;
        if (scaled_) scaled_->dropUnused(frame_);
        if (layers_) layers_->dropUnused(frame_), layers_->last = {};
    }
    // The headless screen's clear waits for the first draw: one that covers the screen with opaque
    // pixels makes it needless.
    if (targets_.empty() && drawingToSoftwareScreen()) {
        clearPending_ = true;
        clearColor_ = c;
        return;
    }
    SDL_SetRenderDrawColor(sdl(r_), c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl(r_));
}

void Renderer::finishClear() const {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(sdl(r_), clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(sdl(r_));
}

void Renderer::present() {
    finishClear();
    SDL_RenderPresent(sdl(r_));
}

void Renderer::drawQuad(Texture* tex, const Rect& src, const Vec2 corners[4], Color4B color) {
    if (color.a == 0) return;
    if (tex) tex->ensureReady();
    int outW, outH;
    outputSize(outW, outH);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i], outW, outH);
    ++drawCalls_;
    if (layers_) layers_->previous = std::exchange(layers_->last, {});
    // A quad without area or wholly off the target covers no pixel.
    float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
          maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
          maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (!(minX < maxX && minY < maxY) || maxX <= 0 || maxY <= 0 || minX >= float(outW) || minY >= float(outH))
        return;
    if (clearPending_) {
        if (coversScreen(tex, src, p, outW, outH, color))
            clearPending_ = false;  // this quad overwrites every pixel the clear would
        else
            finishClear();
    }
    SDL_Texture* t = tex ? static_cast<SDL_Texture*>(tex->handle()) : nullptr;

    // Axis-aligned, unflipped quads take the fast copy path; anything else goes through geometry.
    bool axisAligned = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[2].x) < 0.01f &&
                       p[1].x > p[0].x && p[2].y < p[0].y;
    if (axisAligned) {
        // Whole-pixel edges: quads that meet (the parts of a nine-slice) share their edge exactly.
        float x0 = std::round(p[2].x), y0 = std::round(p[2].y), x1 = std::round(p[1].x),
              y1 = std::round(p[0].y);
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // Opaque fills and opaque sources need no blending: the same pixels, without the per-pixel blend.
        if (!t) {
            if (color.a != kOpaqueAlpha &&
                blendFillDirect(int(x0), int(y0), int(x1 - x0), int(y1 - y0), color))
                return;
            setFillBlending(color.a != kOpaqueAlpha);
            SDL_SetRenderDrawColor(sdl(r_), color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(sdl(r_), &dst);
            return;
        }
        SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                   int(std::lround(src.size.width)), int(std::lround(src.size.height))};
        bool opaque = color.a == kOpaqueAlpha && tex->opaqueMask().opaque(s.x, s.y, s.w, s.h);
        int w = int(dst.w), h = int(dst.h);
        bool stretched = w != s.w || h != s.h;
        // Under a clip the renderer scales only the visible part: no kept copy then.
        bool built = false;
        std::vector<uint32_t>* scaledTexels = nullptr;
        SDL_Texture* scaled =
            stretched && scaled_ && clips_.empty() && !tex->isRenderTarget() && w > 0 && h > 0
                ? scaledCopy(*scaled_, sdl(r_), tex, s, w, h, frame_, built, &scaledTexels)
                : nullptr;
        if (built) restoreTarget();
        bool modulated = !plainColor(color);
        // Copies into the software screen are drawn here with the renderer's arithmetic for each kind;
        // only opaque tinted copies are left to it.
        if (splitCopies_ && drawingToSoftwareScreen() && !(opaque && modulated) &&
            copyDirect(tex, {s.x, s.y, s.w, s.h}, scaled, scaledTexels, w, h, int(x0), int(y0), opaque,
                       color))
            return;
        SDL_Texture* from = scaled ? scaled : t;
        SDL_SetTextureColorMod(from, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(from, color.a);
        // A large copy that is mostly opaque: its opaque rows are copied, only the others blended.
        if (splitCopies_ && !opaque && !stretched && color.a == kOpaqueAlpha && s.h >= kSplitMinRows * 2) {
            const auto& runs = tex->opaqueMask().rowRuns(s.x, s.y, s.w, s.h, kSplitMinRows);
            if (runs.size() > 1) {
                for (const auto& run : runs) {
                    SDL_Rect part{s.x, s.y + run.y, s.w, run.h};
                    SDL_FRect to{dst.x, dst.y + float(run.y), dst.w, float(run.h)};
                    SDL_SetTextureBlendMode(from, run.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_RenderCopyF(sdl(r_), from, &part, &to);
                }
                return;
            }
        }
        SDL_SetTextureBlendMode(from, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(sdl(r_), from, scaled ? nullptr : &s, &dst);
        return;
    }
    float tw = tex ? float(tex->width()) : 1, th = tex ? float(tex->height()) : 1;
    float u0 = src.minX() / tw, u1 = src.maxX() / tw, v0 = src.minY() / th, v1 = src.maxY() / th;
    // src is top-down in the texture: the quad's bottom edge samples v1.
    float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {p[i].x, p[i].y};
        v[i].color = {color.r, color.g, color.b, color.a};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    if (t && drawTrianglesDirect(tex, src, v, color)) return;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    } else {
        setFillBlending(true);
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(sdl(r_), t, v, 4, indices, 6);
}

bool Renderer::coversScreen(Texture* tex, const Rect& src, const Vec2 p[4], int w, int h,
                            Color4B color) const {
    bool axisAligned = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[2].x) < 0.01f &&
                       std::fabs(p[1].x - p[3].x) < 0.01f && std::fabs(p[2].y - p[3].y) < 0.01f &&
                       p[1].x > p[0].x && p[2].y < p[0].y;
    if (!axisAligned || !clips_.empty() || std::round(p[2].x) > 0 || std::round(p[2].y) > 0 ||
        std::round(p[1].x) < float(w) || std::round(p[0].y) < float(h))
        return false;
    if (!tex) return color.a == kOpaqueAlpha;
    return plainColor(color) && !tex->isRenderTarget() &&
           tex->opaqueMask().opaque(int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                                    int(std::lround(src.size.width)), int(std::lround(src.size.height)));
}

raster::Pixels Renderer::softwareScreen() const {
    raster::Pixels p{static_cast<uint32_t*>(softPixels_), softWidth_, softHeight_, softPitch_ / 4};
    if (!clips_.empty()) {
        const PixelRect& c = clips_.back();
        p.clipX = c.x, p.clipY = c.y, p.clipW = c.w, p.clipH = c.h;
    }
    return p;
}

bool Renderer::blendFillDirect(int x, int y, int w, int h, Color4B color) {
    if (!drawingToSoftwareScreen() || w <= 0 || h <= 0) return false;
    SDL_RenderFlush(sdl(r_));
    raster::blendFill({static_cast<uint32_t*>(softPixels_), softWidth_, softHeight_, softPitch_ / 4}, x, y, w,
                      h, color);
    return true;
}

bool Renderer::copyDirect(Texture* tex, const PixelRect& s, void* scaledTexture,
                          std::vector<uint32_t>* scaledTexels, int w, int h, int x, int y, bool opaque,
                          Color4B color) {
    if (tex->isRenderTarget() || w <= 0 || h <= 0) return false;
    raster::SourcePixels from;
    bool stretched = w != s.w || h != s.h;
    if (stretched) {
        // The kept scaled image, read back once.
        if (!scaledTexture) return false;
        if (scaledTexels->empty()) {
            std::vector<uint32_t> px(size_t(w) * size_t(h));
            SDL_SetRenderTarget(sdl(r_), static_cast<SDL_Texture*>(scaledTexture));
            bool ok = SDL_RenderReadPixels(sdl(r_), nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4) == 0;
            restoreTarget();
            if (!ok) return false;
            *scaledTexels = std::move(px);
        }
        from = {scaledTexels->data(), 0, 0, w, h, w};
    } else {
        if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > tex->width() ||
            s.y + s.h > tex->height())
            return false;
        if (tex->texels_) {
            from = {tex->texels_ + size_t(s.y) * size_t(tex->texelPitch_) + size_t(s.x),
                    s.x,
                    s.y,
                    s.w,
                    s.h,
                    tex->texelPitch_};
        } else {
            const void* texels = textureRegion(tex, s.x, s.y, s.w, s.h);
            if (!texels) return false;
            from = {static_cast<const uint32_t*>(texels), s.x, s.y, s.w, s.h, s.w};
        }
    }
    SDL_RenderFlush(sdl(r_));
    raster::Pixels screen = softwareScreen();
    bool modulated = !plainColor(color);
    if (!opaque && !modulated && !stretched && clips_.empty() && layers_ && layerOver(tex, s, x, y, from))
        return true;
    if (opaque) {
        raster::plainCopy(screen, from, x, y);
        if (layers_ && !stretched && clips_.empty()) layers_->last = {RefPtr<Texture>(tex), s, x, y};
    } else if (modulated) {
        raster::blendCopy(screen, from, x, y, color);
    } else if (!stretched && s.h >= kSplitMinRows * 2) {
        // Mostly opaque art: its opaque rows are copied, only the others blended.
        for (const auto& run : tex->opaqueMask().rowRuns(s.x, s.y, s.w, s.h, kSplitMinRows)) {
            raster::SourcePixels part = from;
            part.data += size_t(run.y) * size_t(from.pitch);
            part.y += run.y, part.height = run.h;
            if (run.opaque)
                raster::plainCopy(screen, part, x, y + run.y);
            else
                raster::alphaCopy(screen, part, x, y + run.y);
        }
    } else {
        raster::alphaCopy(screen, from, x, y);
    }
    return true;
}

bool Renderer::layerOver(Texture* tex, const PixelRect& s, int x, int y, const raster::SourcePixels& from) {
    LayerCache& c = *layers_;
    LayerCache::Copy over{RefPtr<Texture>(tex), s, x, y};
    const LayerCache::Copy& under = c.previous;
    if (!under.texture || under.x != x || under.y != y || under.src.w != s.w || under.src.h != s.h ||
        size_t(s.w) * size_t(s.h) < kLayerMinPixels)
        return false;
    raster::Pixels screen = softwareScreen();
    for (auto& e : c.entries)
        if (e.under.same(under) && e.over.same(over)) {
            e.used = frame_;
            raster::plainCopy(screen,
                              {e.pixels.data() + e.offset, 0, 0, e.area.width, e.area.height, e.area.width},
                              e.area.x, e.area.y);
            return true;
        }
    raster::alphaCopy(screen, from, x, y);
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + s.w, screen.width), y1 = std::min(y + s.h, screen.height);
    size_t need = x0 < x1 && y0 < y1 ? size_t(x1 - x0) * size_t(y1 - y0) : 0;
    if (need == 0 || need > kLayerCachePixels) return true;
    while (!c.entries.empty() && c.pixels + need > kLayerCachePixels) {
        size_t oldest = 0;
        for (size_t i = 1; i < c.entries.size(); ++i)
            if (c.entries[i].used < c.entries[oldest].used) oldest = i;
        c.drop(oldest);
    }
    LayerCache::Entry e{under, over, {nullptr, x0, y0, x1 - x0, y1 - y0, x1 - x0}, {}, 0, frame_};
    // Copies whose source and destination lie a whole number of pages apart (less a little) run several
    // times slower: the kept pixels start half a page off the screen's.
    e.pixels.resize(need + kPagePixels);
    uintptr_t to = uintptr_t(screen.data + size_t(y0) * size_t(screen.pitch) + size_t(x0));
    e.offset = ((to - uintptr_t(e.pixels.data()) - kPageBytes / 2) & (kPageBytes - 1)) / 4;
    for (int row = y0; row < y1; ++row)
        std::memcpy(e.pixels.data() + e.offset + size_t(row - y0) * size_t(x1 - x0),
                    screen.data + size_t(row) * size_t(screen.pitch) + x0, size_t(x1 - x0) * 4);
    c.pixels += need;
    c.entries.push_back(std::move(e));
    return true;
}

bool Renderer::drawTrianglesDirect(Texture* tex, const Rect& src, const void* vertices, Color4B color) {
    if (!drawingToSoftwareScreen() || tex->isRenderTarget()) return false;
    const SDL_Vertex* v = static_cast<const SDL_Vertex*>(vertices);
    // The vertices as the software renderer takes them: whole pixels in half-pixel units, whole texels.
    raster::Point d[4], s[4];
    for (int i = 0; i < 4; ++i) {
        d[i] = {int(v[i].position.x) * 2, int(v[i].position.y) * 2};
        s[i] = {int(v[i].tex_coord.x * float(tex->width())), int(v[i].tex_coord.y * float(tex->height()))};
    }
    int x0 = std::max(0, int(std::floor(src.minX())) - 1), y0 = std::max(0, int(std::floor(src.minY())) - 1);
    int x1 = std::min(tex->width(), int(std::ceil(src.maxX())) + 1);
    int y1 = std::min(tex->height(), int(std::ceil(src.maxY())) + 1);
    // Untinted and opaque, the texels are kept premultiplied, as blending takes them; tinted or faded,
    // they are read where the software renderer keeps them, if it does.
    bool premultiplied = plainColor(color);
    bool kept = !premultiplied && tex->texels_;
    const void* texels = kept ? tex->texels_ + size_t(y0) * size_t(tex->texelPitch_) + size_t(x0)
                              : textureRegion(tex, x0, y0, x1 - x0, y1 - y0, premultiplied);
    if (!texels || x0 >= x1 || y0 >= y1) return false;
    raster::SourcePixels region{static_cast<const uint32_t*>(texels), x0,           y0, x1 - x0, y1 - y0,
                                kept ? tex->texelPitch_ : x1 - x0,    premultiplied};
    if (!raster::samplesDirectly(region, d[0], d[1], d[2], s[0], s[1], s[2]) ||
        !raster::samplesDirectly(region, d[2], d[1], d[3], s[2], s[1], s[3]))
        return false;
    SDL_RenderFlush(sdl(r_));
    raster::Pixels screen = softwareScreen();
    raster::blendTriangle(screen, region, d[0], d[1], d[2], s[0], s[1], s[2], color);
    raster::blendTriangle(screen, region, d[2], d[1], d[3], s[2], s[1], s[3], color);
    return true;
}

const void* Renderer::textureRegion(Texture* tex, int x, int y, int w, int h, bool premultiplied) {
    for (auto& r : tex->regions_)
        if (r.x == x && r.y == y && r.w == w && r.h == h && r.premultiplied == premultiplied)
            return r.pixels.data();
    if (w <= 0 || h <= 0) return nullptr;
    // Copied through a target texture, unblended, then read back.
    SDL_Texture* t = static_cast<SDL_Texture*>(tex->handle());
    SDL_Texture* copy = SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    SDL_SetRenderTarget(sdl(r_), copy);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_Rect s{x, y, w, h};
    bool ok = SDL_RenderCopy(sdl(r_), t, &s, nullptr) == 0 &&
              SDL_RenderReadPixels(sdl(r_), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) == 0;
    restoreTarget();
    SDL_DestroyTexture(copy);
    if (!ok) return nullptr;
    if (premultiplied) raster::premultiply(pixels.data(), pixels.size());
    tex->regions_.push_back({x, y, w, h, premultiplied, std::move(pixels)});
    return tex->regions_.back().pixels.data();
}

void Renderer::restoreTarget() {
    Texture* t = !targets_.empty() ? targets_.back().texture : screen_.get();
    SDL_SetRenderTarget(sdl(r_), t ? static_cast<SDL_Texture*>(t->handle()) : nullptr);
    if (!t) setViewport(viewport_);  // switching targets resets it
    applyClip();
}

void Renderer::setSoftwareScreen(void* pixels, int w, int h, int pitchBytes) {
    if (layers_) layers_->last = {};
    finishClear();
    softPixels_ = pixels;
    softWidth_ = w, softHeight_ = h, softPitch_ = pitchBytes;
}

void Renderer::drawLine(Vec2 a, Vec2 b, float width, Color4B color) {
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0) return;
    Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    // Keep the corner order bottom-left, bottom-right, top-left, top-right for axis-aligned lines.
    Vec2 c[4] = {a - n, b - n, a + n, b + n};
    if (c[0].x > c[1].x) std::swap(c[0], c[1]), std::swap(c[2], c[3]);
    if (c[0].y > c[2].y) std::swap(c[0], c[2]), std::swap(c[1], c[3]);
    drawQuad(nullptr, {}, c, color);
}

void Renderer::pushClip(const Rect& design) {
    Vec2 tl = toPixels({design.minX(), design.maxY()}), br = toPixels({design.maxX(), design.minY()});
    int x0 = int(std::floor(tl.x)), y0 = int(std::floor(tl.y));
    int x1 = int(std::ceil(br.x)), y1 = int(std::ceil(br.y));
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        x0 = std::max(x0, o.x), y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w), y1 = std::min(y1, o.y + o.h);
    }
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl(r_), nullptr);
        return;
    }
    const PixelRect& c = clips_.back();
    // An empty clip becomes one pixel off the target, so that it hides everything.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(sdl(r_), &r);
}

void Renderer::setScreen(const RefPtr<Texture>& screen) {
    if (layers_) layers_->last = {};
    finishClear();
    screen_ = screen;
    if (targets_.empty())
        SDL_SetRenderTarget(sdl(r_), screen ? static_cast<SDL_Texture*>(screen->handle()) : nullptr);
}

void Renderer::pushTarget(Texture* target, Size design) {
    finishClear();
    targets_.push_back({target, design, std::move(clips_)});
    clips_.clear();
    SDL_SetRenderTarget(sdl(r_), static_cast<SDL_Texture*>(target->handle()));
    applyClip();
}

void Renderer::popTarget() {
    if (targets_.empty()) return;
    clips_ = std::move(targets_.back().outerClips);
    targets_.pop_back();
    restoreTarget();
}

bool Renderer::readPixels(Bitmap& out) const {
    finishClear();
    int w, h;
    outputSize(w, h);
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * h * 4, 0);
    if (drawingToSoftwareScreen()) {
        SDL_RenderFlush(sdl(r_));
        for (int y = 0; y < h; ++y)
            std::memcpy(out.pixels.data() + size_t(y) * size_t(w) * 4,
                        static_cast<const uint8_t*>(softPixels_) + size_t(y) * size_t(softPitch_),
                        size_t(w) * 4);
        return true;
    }
    return SDL_RenderReadPixels(sdl(r_), nullptr, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(), w * 4) == 0;
}

RefPtr<Texture> Renderer::createTexture(const Bitmap& bmp, const std::string& path) {
    if (bmp.width <= 0 || bmp.height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       bmp.width, bmp.height);
    if (!t) return nullptr;
    RefPtr<Texture> tex(new Texture(t, bmp.width, bmp.height, false, path));
    void* locked = nullptr;
    int pitch = 0;
    if (software_ && SDL_LockTexture(t, nullptr, &locked, &pitch) == 0) {
        for (int y = 0; y < bmp.height; ++y)
            std::memcpy(static_cast<uint8_t*>(locked) + size_t(y) * size_t(pitch),
                        bmp.pixels.data() + size_t(y) * size_t(bmp.width) * 4, size_t(bmp.width) * 4);
        SDL_UnlockTexture(t);
        keepTexels(tex.get(), locked, pitch);
    } else {
        SDL_UpdateTexture(t, nullptr, bmp.pixels.data(), bmp.width * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex->opaque_ = OpaqueMask(bmp.pixels.data(), bmp.width, bmp.height, bmp.width * 4);
    return tex;
}

RefPtr<Texture> Renderer::createPendingTexture(int w, int h, const std::string& path) {
    if (w <= 0 || h <= 0) return nullptr;
    return RefPtr<Texture>(new Texture(nullptr, w, h, false, path));
}

bool Renderer::beginPixels(Texture* tex, uint8_t*& pixels, int& pitch) {
    // The software renderer's streaming texture is plain memory: the pixels are decoded into it in place.
    int w = tex->width(), h = tex->height();
    SDL_Texture* t =
        SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex->handle_ = t;
    void* locked = nullptr;
    if (software_ && SDL_LockTexture(t, nullptr, &locked, &pitch) == 0) {
        pixels = static_cast<uint8_t*>(locked);
        keepTexels(tex, locked, pitch);
        return true;
    }
    tex->staging_.assign(size_t(w) * size_t(h) * 4, 0);
    pixels = tex->staging_.data();
    pitch = w * 4;
    return true;
}

void Renderer::finishTexture(Texture* tex, OpaqueMask opaque) {
    SDL_Texture* t = static_cast<SDL_Texture*>(tex->handle());
    if (!t) return;
    if (tex->staging_.empty()) {
        SDL_UnlockTexture(t);
    } else {
        SDL_UpdateTexture(t, nullptr, tex->staging_.data(), tex->width() * 4);
        std::vector<uint8_t>().swap(tex->staging_);
    }
    tex->opaque_ = std::move(opaque);
}

// The software renderer's streaming texture is the very memory it draws from, and stays where it is:
// direct copies read their texels there.
void Renderer::keepTexels(Texture* tex, void* pixels, int pitchBytes) {
    if (pitchBytes % 4 != 0) return;
    tex->texels_ = static_cast<const uint32_t*>(pixels);
    tex->texelPitch_ = pitchBytes / 4;
}

RefPtr<Texture> Renderer::createTargetTexture(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return RefPtr<Texture>(new Texture(t, w, h, true, ""));
}

}  // namespace engine
