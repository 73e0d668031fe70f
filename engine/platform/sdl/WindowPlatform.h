// The window backend: an SDL window with a GPU or software renderer, SDL_mixer sound, and the event
// loop that turns mouse, fingers and keys into touches and the back key.
#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlDialogs.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Application;

class WindowPlatform : public Platform {
public:
    WindowPlatform(int w, int h, bool softwareRenderer)
        : width_(w), height_(h), software_(softwareRenderer) {}
    ~WindowPlatform() override;
    // Whether a display can be opened at all.
    static bool displayAvailable(std::string& why);
    // A 9:16 window that fits the display (450 × 800 when it can).
    static void defaultWindowSize(int& w, int& h);

    const char* name() const override { return "sdl"; }
    bool createSurface(const std::string& title) override;
    Renderer* renderer() override { return renderer_.get(); }
    void frameSize(int& w, int& h) const override;
    void setFrameSize(int w, int h) override;
    void present() override;
    std::unique_ptr<AudioOutput> createAudioOutput() override;
    Dialogs& dialogs() override { return dialogs_; }

    // Launches the app and runs frames until the window closes or the app ends.
    int run(Application& app);

private:
    void handle(const SDL_Event& e, Application& app, bool& quit);
    Vec2 toDesign(float x, float y) const;
    int width_, height_;
    bool software_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SdlDialogs dialogs_;
    bool mouseDown_ = false, background_ = false;
};

}  // namespace engine
