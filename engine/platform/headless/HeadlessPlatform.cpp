/*
 * Runs the engine off screen: an SDL software renderer draws into a memory surface, and a
 * HeadlessScreen can write the same pixels directly. Until createSurface succeeds, the size and
 * the direct-draw choice are only stored; it then applies both.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/services/Audio.h"

namespace engine {

namespace {
bool directDrawWanted() {
    // Only the exact text 0 turns it off; unset, empty or 00 leaves it on.
    const char* v = std::getenv("CELLOMA_DIRECT_DRAW");
    return !(v && std::strcmp(v, "0") == 0);
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(int w, int h) : width_(w), height_(h), directDraw_(directDrawWanted()) {}

HeadlessPlatform::~HeadlessPlatform() {
    // Detached first, as the direct screen goes before the renderer that points to it.
    if (renderer_) renderer_->setDirectScreen(nullptr), renderer_->setScreen(nullptr);
    direct_.reset();  // lets go of the textures it keeps while the SDL renderer is still there
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool HeadlessPlatform::createSurface(const std::string&) {
    if (renderer_) return true;
    // The renderer draws into this surface while the screen keeps its first size; after a resize, into a
    // screen texture.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface_) return false;
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) return false;
    renderer_ = std::make_unique<Renderer>(sdl_);
    direct_ = std::make_unique<HeadlessScreen>(sdl_);
    if (directDraw_) renderer_->setDirectScreen(direct_.get());
    // The size is unchanged, but this call hands the surface's pixels to direct_.
    setFrameSize(width_, height_);
    return true;
}

void HeadlessPlatform::setDirectDraw(bool on) {
    directDraw_ = on;
    if (renderer_) renderer_->setDirectScreen(on ? direct_.get() : nullptr);
}

void HeadlessPlatform::setFrameSize(int w, int h) {
    if (w < 1 || h < 1) return;
    width_ = w;
    height_ = h;
    if (!renderer_) return;
    // Returning to the first size, say 720 × 1280 after 800 × 600, resumes drawing into the
    // surface. At other sizes direct_ gets no pixels and refuses each quad, leaving it to the
    // renderer.
    bool own = w == surface_->w && h == surface_->h;
    renderer_->setScreen(own ? nullptr : renderer_->createTargetTexture(w, h));
    if (own)
        direct_->setPixels(surface_->pixels, w, h, surface_->pitch);
    else
        direct_->setPixels(nullptr, 0, 0, 0);
}

std::unique_ptr<AudioOutput> HeadlessPlatform::createAudioOutput() {
    return std::make_unique<SilentAudioOutput>();
}

bool HeadlessPlatform::capture(Bitmap& out) const {
    return renderer_ && renderer_->readPixels(out);
}

}  // namespace engine
