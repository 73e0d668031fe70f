#include "engine/platform/headless/HeadlessPlatform.h"

#include <SDL.h>

#include "engine/services/Audio.h"

namespace engine {

HeadlessPlatform::~HeadlessPlatform() {
    if (renderer_) renderer_->setScreen(nullptr);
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
    setFrameSize(width_, height_);
    return true;
}

void HeadlessPlatform::setFrameSize(int w, int h) {
    if (w < 1 || h < 1) return;
    width_ = w;
    height_ = h;
    if (!renderer_) return;
    bool own = w == surface_->w && h == surface_->h;
    renderer_->setScreen(own ? nullptr : renderer_->createTargetTexture(w, h));
    if (own)
        renderer_->setSoftwareScreen(surface_->pixels, w, h, surface_->pitch);
    else
        renderer_->setSoftwareScreen(nullptr, 0, 0, 0);
}

std::unique_ptr<AudioOutput> HeadlessPlatform::createAudioOutput() {
    return std::make_unique<SilentAudioOutput>();
}

bool HeadlessPlatform::capture(Bitmap& out) const {
    return renderer_ && renderer_->readPixels(out);
}

}  // namespace engine
