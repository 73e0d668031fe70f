// The headless backend: the software renderer draws into an off-screen screen; nothing is shown or played.
#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessDialogs.h"
#include "engine/platform/headless/HeadlessScreen.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class HeadlessPlatform : public Platform {
public:
    // Draws straight into the screen's pixels (HeadlessScreen) unless CELLOMA_DIRECT_DRAW is 0.
    HeadlessPlatform(int w, int h);
    ~HeadlessPlatform() override;
    const char* name() const override { return "headless"; }
    bool createSurface(const std::string& title) override;
    Renderer* renderer() override { return renderer_.get(); }
    void frameSize(int& w, int& h) const override { w = width_, h = height_; }
    void setFrameSize(int w, int h) override;
    void present() override {}
    bool keepsFrames() const override { return true; }
    std::unique_ptr<AudioOutput> createAudioOutput() override;
    HeadlessDialogs& dialogs() override { return dialogs_; }
    // What the screen shows now.
    bool capture(Bitmap& out) const;
    // Off: everything is drawn through SDL alone (the same pixels, for comparing them). Textures made
    // while it is off are drawn through SDL after it is on again too.
    void setDirectDraw(bool on);
    bool directDraw() const { return directDraw_; }
    // Frames whose first quads the screen drew by copying its backdrop in their place.
    unsigned long long backdropsShown() const { return direct_ ? direct_->backdropsShown() : 0; }

private:
    int width_, height_;
    bool directDraw_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<HeadlessScreen> direct_;
    HeadlessDialogs dialogs_;
};

}  // namespace engine
