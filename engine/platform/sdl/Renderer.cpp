#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
SDL_Renderer* sdl(void* r) { return static_cast<SDL_Renderer*>(r); }
}  // namespace

Texture::~Texture() {
    if (handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

Renderer::Renderer(void* backendRenderer) : r_(backendRenderer) {
    SDL_SetRenderDrawBlendMode(sdl(r_), SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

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
    viewport_ = pixels;
    if (!targets_.empty() || screen_) return;
    SDL_Rect r{int(pixels.origin.x), int(pixels.origin.y), int(pixels.size.width), int(pixels.size.height)};
    SDL_RenderSetViewport(sdl(r_), pixels.size.width > 0 ? &r : nullptr);
}

Vec2 Renderer::toPixels(Vec2 p) const {
    int w, h;
    outputSize(w, h);
    Size d = targets_.empty() ? design_ : targets_.back().design;
    return {p.x * w / d.width, (d.height - p.y) * h / d.height};
}

void Renderer::clear(Color4B c) {
    SDL_SetRenderDrawColor(sdl(r_), c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl(r_));
}

void Renderer::present() { SDL_RenderPresent(sdl(r_)); }

void Renderer::drawQuad(Texture* tex, const Rect& src, const Vec2 corners[4], Color4B color) {
    if (color.a == 0) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    ++drawCalls_;
    SDL_Texture* t = tex ? static_cast<SDL_Texture*>(tex->handle()) : nullptr;

    // Axis-aligned, unflipped quads take the fast copy path; anything else goes through geometry.
    bool axisAligned = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[2].x) < 0.01f &&
                       p[1].x > p[0].x && p[2].y < p[0].y;
    if (axisAligned) {
        // Whole-pixel edges: quads that meet (the parts of a nine-slice) share their edge exactly.
        float x0 = std::round(p[2].x), y0 = std::round(p[2].y), x1 = std::round(p[1].x), y1 = std::round(p[0].y);
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!t) {
            SDL_SetRenderDrawColor(sdl(r_), color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(sdl(r_), &dst);
            return;
        }
        SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)), int(std::lround(src.size.width)),
                   int(std::lround(src.size.height))};
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        SDL_RenderCopyF(sdl(r_), t, &s, &dst);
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
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(sdl(r_), t, v, 4, indices, 6);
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
    screen_ = screen;
    if (targets_.empty()) SDL_SetRenderTarget(sdl(r_), screen ? static_cast<SDL_Texture*>(screen->handle()) : nullptr);
}

void Renderer::pushTarget(Texture* target, Size design) {
    targets_.push_back({target, design, std::move(clips_)});
    clips_.clear();
    SDL_SetRenderTarget(sdl(r_), static_cast<SDL_Texture*>(target->handle()));
    applyClip();
}

void Renderer::popTarget() {
    if (targets_.empty()) return;
    clips_ = std::move(targets_.back().outerClips);
    targets_.pop_back();
    Texture* t = targets_.empty() ? screen_.get() : targets_.back().texture;
    SDL_SetRenderTarget(sdl(r_), t ? static_cast<SDL_Texture*>(t->handle()) : nullptr);
    if (!t) setViewport(viewport_);  // switching targets resets it
    applyClip();
}

bool Renderer::readPixels(Bitmap& out) const {
    int w, h;
    outputSize(w, h);
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * h * 4, 0);
    return SDL_RenderReadPixels(sdl(r_), nullptr, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(), w * 4) == 0;
}

RefPtr<Texture> Renderer::createTexture(const Bitmap& bmp, const std::string& path) {
    if (bmp.width <= 0 || bmp.height <= 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, bmp.width, bmp.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, bmp.pixels.data(), bmp.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return RefPtr<Texture>(new Texture(t, bmp.width, bmp.height, false, path));
}

RefPtr<Texture> Renderer::createTargetTexture(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(sdl(r_), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return RefPtr<Texture>(new Texture(t, w, h, true, ""));
}

}  // namespace engine
