// The window backend: an SDL window with a GPU renderer, or without a GPU the headless screen's own
// drawing into the window's surface (WindowSurface), SDL_mixer sound, and the event loop that turns mouse,
// fingers and keys into touches and key codes. Frames run at the game's rate;
// one is drawn and presented only when the screen changed, or the window was exposed or resized.
// The window is resizable; the game's surface is the letterbox of the design's aspect inside it, drawn at
// the window's full pixel density. F11 toggles fullscreen.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/SdlDialogs.h"
#include "engine/platform/sdl/WindowSurface.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Application;

class WindowPlatform : public Platform {
public:
    // w × h in window units (points); fullscreen covers the display at its own size. softwareRenderer:
    // draw into the window's surface even when a GPU renderer could be made.
    WindowPlatform(int w, int h, bool softwareRenderer, bool fullscreen = false)
        : width_(w), height_(h), software_(softwareRenderer), fullscreen_(fullscreen) {}
    ~WindowPlatform() override;
    // Whether a display can be opened at all.
    static bool displayAvailable(std::string& why);
    // A 9:16 window that fits the display (450 × 800 when it can).
    static void defaultWindowSize(int& w, int& h);

    const char* name() const override { return "sdl"; }
    bool createSurface(const std::string& title) override;
    Renderer* renderer() override { return renderer_.get(); }
    // The letterbox's size in pixels: the surface the game draws on.
    void frameSize(int& w, int& h) const override;
    void setFrameSize(int w, int h) override;
    void present() override;
    bool keepsFrames() const override { return surface_ != nullptr; }  // the surface screen's own frame
    // Frames presented since the window opened: only those whose screen changed.
    unsigned long long presentedFrames() const { return presented_; }
    // Whether presenting waits for the display's refresh (a GPU renderer on a display of 60 Hz or more).
    bool vsync() const { return vsync_; }
    // Whether the window is drawn into its surface by our own software screen (no GPU, or asked for).
    bool drawsIntoSurface() const { return surface_ != nullptr; }
    std::unique_ptr<AudioOutput> createAudioOutput() override;
    Dialogs& dialogs() override { return dialogs_; }

    // Launches the app and runs frames until the window closes or the app ends.
    int run(Application& app);
    // The two halves of run: launch, then one frame at a time (events, update, draw, pacing) until false.
    bool launch(Application& app);
    bool frame(Application& app);

    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }
    // The size the window has (or will have again) outside fullscreen, in window units.
    void windowedSize(int& w, int& h) const { w = width_, h = height_; }
    // Where the letterbox lies in the window, in pixels from its top-left corner.
    Rect letterboxPixels() const { return viewport_; }
    // Called when the window is minimised or loses the keyboard during the game.
    void setOnFocusLost(std::function<void()> f) { onFocusLost_ = std::move(f); }
    SDL_Window* sdlWindow() const { return window_; }  // for the backend's own tests

private:
    void handle(const SDL_Event& e, Application& app, bool& quit);
    void handleKey(const SDL_Event& e);
    void focusLost();
    bool updateViewport();
    void enableVsync();
    bool createGpuRenderer();  // false when none, or only a software one, can be made
    bool createSurfaceScreen();
    void pixelSize(int& w, int& h) const;  // the window's, in pixels
    void redrawAll();                      // the window lost what it showed
    Vec2 toDesign(float x, float y) const;
    int width_, height_;
    bool software_, fullscreen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;  // the one drawn through: the GPU renderer, or the surface screen's
    std::unique_ptr<WindowSurface> surface_;
    std::unique_ptr<Renderer> renderer_;
    SdlDialogs dialogs_;
    EventPump events_;
    Rect viewport_;
    Rect requested_;       // the letterbox the window asked for last (drawn into its surface)
    int mouseButton_ = 0;  // the SDL button of the touch in progress; 0 when none
    bool background_ = false, focusReported_ = false;
    std::function<void()> onFocusLost_;
    unsigned long long nextFrame_ = 0, presented_ = 0, presentedBefore_ = 0;
    static constexpr int kStillFramesBeforePairing = 2;
    int stillFrames_ = 0;  // frames in a row that presented nothing
    bool vsync_ = false;
};

}  // namespace engine
