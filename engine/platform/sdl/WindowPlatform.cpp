#include "engine/platform/sdl/WindowPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/View.h"
#include "engine/platform/sdl/MixerAudioOutput.h"

namespace engine {

namespace {
constexpr int kMinimumWidth = 180, kMinimumHeight = 320;
constexpr int kMinimumVsyncHz = 59;
constexpr const char* kComposeFile = "XCOMPOSEFILE";

struct KeyMap {
    SDL_Keycode sdl;
    int code;
};
constexpr KeyMap kKeyMap[] = {
    {SDLK_ESCAPE, kKeyBack},       {SDLK_BACKSPACE, kKeyBack}, {SDLK_AC_BACK, kKeyBack},
    {SDLK_LEFT, kKeyLeft},         {SDLK_RIGHT, kKeyRight},    {SDLK_UP, kKeyUp},
    {SDLK_DOWN, kKeyDown},         {SDLK_SPACE, kKeySpace},    {SDLK_RETURN, kKeyEnter},
    {SDLK_KP_ENTER, kKeyEnter},    {SDLK_TAB, kKeyTab},        {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown}, {SDLK_HOME, kKeyHome},      {SDLK_END, kKeyEnd},
    {SDLK_LCTRL, kKeyCtrl},        {SDLK_RCTRL, kKeyCtrl},     {SDLK_LSHIFT, kKeyShift},
    {SDLK_RSHIFT, kKeyShift},
};

int engineKey(SDL_Keycode k) {
    for (const KeyMap& m : kKeyMap)
        if (m.sdl == k) return m.code;
    if (k >= SDLK_a && k <= SDLK_z) return keyLetter(char('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return keyDigit(int(k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return keyDigit(1 + int(k - SDLK_KP_1));
    if (k == SDLK_KP_0) return keyDigit(0);
    return 0;
}

TouchButton touchButton(Uint8 sdlButton) {
    return sdlButton == SDL_BUTTON_RIGHT ? TouchButton::Secondary : TouchButton::Primary;
}

// CELLOMA_WINDOW_DRAW: "surface" draws into the window's surface, "gpu" through SDL's GPU renderer
// whatever it runs on; otherwise each is chosen as the machine allows.
enum class DrawChoice { Either, Surface, Gpu };
DrawChoice drawChoice() {
    const char* v = std::getenv("CELLOMA_WINDOW_DRAW");
    if (v && std::strcmp(v, "surface") == 0) return DrawChoice::Surface;
    if (v && std::strcmp(v, "gpu") == 0) return DrawChoice::Gpu;
    return DrawChoice::Either;
}

// Whether the machine has a GPU device at all; without one, every OpenGL is a software rasteriser.
// Known without making a GL context, which alone costs a software GL some 100 ms.
bool gpuDevicePresent() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// Whether SDL's renderer draws in software: its own software renderer, or OpenGL on a software
// rasteriser (Mesa's llvmpipe, softpipe, swrast).
bool softwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}
// On X, SDL's start opens an input method, which reads the locale's table of compose sequences first
// (15–25 ms). The game takes no typed text, so that table is left empty; the setting holds only while
// SDL starts, so that programs the game opens (a browser for a link) keep the player's own.
int startVideo() {
    if (std::getenv(kComposeFile)) return SDL_InitSubSystem(SDL_INIT_VIDEO);
    setenv(kComposeFile, "/dev/null", 0);
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    unsetenv(kComposeFile);
    return rc;
}
}  // namespace

bool WindowPlatform::displayAvailable(std::string& why) {
    if (startVideo() != 0) {
        why = SDL_GetError();
        return false;
    }
    // SDL falls back to drivers that show nothing when there is no display server.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no display server found";
        return false;
    }
    return true;
}

void WindowPlatform::defaultWindowSize(int& w, int& h) {
    h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100) h = std::min(h, usable.h * 9 / 10);
    w = h * 9 / 16;
}

WindowPlatform::~WindowPlatform() {
    if (renderer_) renderer_->setDirectScreen(nullptr);
    renderer_.reset();
    if (surface_)
        surface_.reset();  // with its renderer
    else if (sdl_)
        SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowPlatform::createSurface(const std::string& title) {
    if (renderer_) return true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
    if (startVideo() != 0 || SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        logLine("engine", "no display: %s", SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(width_, kMinimumWidth), std::max(height_, kMinimumHeight), flags);
    if (!window_) {
        logLine("engine", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    dialogs_.setWindow(window_);
    events_.attach(window_);
    const DrawChoice choice = drawChoice();
    bool surface =
        choice == DrawChoice::Surface || (choice == DrawChoice::Either && (software_ || !gpuDevicePresent()));
    if (!surface && !createGpuRenderer()) {
        surface = choice != DrawChoice::Gpu;
        if (!surface) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (surface && !createSurfaceScreen()) return false;
    if (!sdl_) {
        logLine("engine", "cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    if (surface_) renderer_->setDirectScreen(surface_->direct());
    updateViewport();
    return true;
}

bool WindowPlatform::createGpuRenderer() {
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) return false;
    if (drawChoice() != DrawChoice::Gpu && softwareRenderer(sdl_)) {
        SDL_DestroyRenderer(sdl_);
        sdl_ = nullptr;
        return false;
    }
    enableVsync();
    return true;
}

// The frame has room for the letterbox of a window half as large again as the largest display or the
// window itself; its rows take memory only once drawn.
bool WindowPlatform::createSurfaceScreen() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's own surface, never through GL
    int pw = 0, ph = 0, ww = 1, wh = 1;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    int maxW = pw, maxH = ph;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        maxW = std::max(maxW, b.w * pw / std::max(ww, 1)), maxH = std::max(maxH, b.h * ph / std::max(wh, 1));
    }
    Rect most = letterbox(maxW * 3 / 2, maxH * 3 / 2, Engine::get().designSize());
    surface_ = std::make_unique<WindowSurface>();
    if (!surface_->create(window_, int(std::ceil(most.size.width)), int(std::ceil(most.size.height)))) {
        surface_.reset();
        return false;
    }
    sdl_ = surface_->sdlRenderer();
    return true;
}

void WindowPlatform::pixelSize(int& w, int& h) const {
    w = width_, h = height_;
    if (surface_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    else if (sdl_)
        SDL_GetRendererOutputSize(sdl_, &w, &h);
}

void WindowPlatform::redrawAll() {
    Engine::get().director().changes().everything();
    if (surface_) surface_->showAll();
}

// With a GPU, presenting waits for the display's refresh, so no frame tears. Only at 60 Hz or more: a
// slower display would hold the frame loop below the game's rate. The loop keeps its own clock either
// way, which a faster display's wait never pushes past a frame.
void WindowPlatform::enableVsync() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 ||
        mode.refresh_rate < kMinimumVsyncHz)
        return;
    vsync_ = SDL_RenderSetVSync(sdl_, 1) == 0;
}

bool WindowPlatform::updateViewport() {
    if (!sdl_) return false;
    int w = 0, h = 0;
    pixelSize(w, h);
    Rect box = letterbox(w, h, Engine::get().designSize());
    if (surface_) {
        // The game draws at the frame's top-left corner; the window shows it at the letterbox.
        if (box == requested_) return false;
        requested_ = box;
        box = surface_->setLetterbox(box);
        bool changed = box != viewport_;
        viewport_ = box;
        renderer_->setViewport({0, 0, box.size.width, box.size.height});
        return changed;
    }
    bool changed = box != viewport_;
    viewport_ = box;
    // Set every time: SDL puts the viewport back to the whole window whenever the window changes size.
    renderer_->setViewport(box);
    return changed;
}

void WindowPlatform::frameSize(int& w, int& h) const {
    if (sdl_) {
        w = int(viewport_.size.width), h = int(viewport_.size.height);
        return;
    }
    w = width_, h = height_;
}

void WindowPlatform::setFrameSize(int w, int h) {
    if (w < 1 || h < 1) return;
    int cw, ch;
    frameSize(cw, ch);
    if (window_ && !fullscreen_ && (cw != w || ch != h)) SDL_SetWindowSize(window_, w, h);
}

void WindowPlatform::present() {
    if (!renderer_) return;
    renderer_->present();
    if (surface_) surface_->present(Engine::get().director().changedAreas(), Engine::get().designSize());
    events_.presented();
    ++presented_;
}

std::unique_ptr<AudioOutput> WindowPlatform::createAudioOutput() {
    return std::make_unique<MixerAudioOutput>();
}

void WindowPlatform::setFullscreen(bool on) {
    if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine("engine", "cannot change fullscreen: %s", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    // Back at the windowed size, also where no window manager restores it.
    if (window_ && !on) SDL_SetWindowSize(window_, width_, height_);
}

// Window units (mouse) to design units: through the pixel density and the letterbox.
Vec2 WindowPlatform::toDesign(float x, float y) const {
    int ww = width_, wh = height_, pw, ph;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    pixelSize(pw, ph);
    float px = x * float(pw) / float(std::max(ww, 1)) - viewport_.origin.x;
    float py = y * float(ph) / float(std::max(wh, 1)) - viewport_.origin.y;
    Size d = Engine::get().designSize();
    float vw = std::max(viewport_.size.width, 1.0f), vh = std::max(viewport_.size.height, 1.0f);
    return {px * d.width / vw, (vh - py) * d.height / vh};
}

void WindowPlatform::focusLost() {
    if (focusReported_) return;
    focusReported_ = true;
    if (onFocusLost_) onFocusLost_();
}

void WindowPlatform::handleKey(const SDL_Event& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (e.key.keysym.sym == SDLK_F11) {
        if (down && !e.key.repeat) setFullscreen(!fullscreen_);
        return;
    }
    int code = engineKey(e.key.keysym.sym);
    if (!code || (e.key.repeat && !keyRepeats(code))) return;
    Engine::get().events().dispatchKey(code, down);
}

void WindowPlatform::handle(const SDL_Event& e, Application& app, bool& quit) {
    auto& events = Engine::get().events();
    using P = EventDispatcher::Phase;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if ((e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) &&
                !mouseButton_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseButton_ = e.button.button;
                events.dispatchTouch(P::Began, 0, toDesign(float(e.button.x), float(e.button.y)),
                                     touchButton(e.button.button));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseButton_ && e.motion.which != SDL_TOUCH_MOUSEID)
                events.dispatchTouch(P::Moved, 0, toDesign(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == mouseButton_) {
                mouseButton_ = 0;
                events.dispatchTouch(P::Ended, 0, toDesign(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids start at 1: id 0 is the mouse.
            int id = int(e.tfinger.fingerId % 1000000) + 1;
            int ww = width_, wh = height_;
            SDL_GetWindowSize(window_, &ww, &wh);
            Vec2 p = toDesign(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
            P phase = e.type == SDL_FINGERDOWN ? P::Began : e.type == SDL_FINGERUP ? P::Ended : P::Moved;
            events.dispatchTouch(phase, id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redrawAll();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    if (!fullscreen_ &&
                        !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)))
                        SDL_GetWindowSize(window_, &width_, &height_);
                    updateViewport();
                    app.applicationScreenSizeChanged(int(viewport_.size.width), int(viewport_.size.height));
                    redrawAll();
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    redrawAll();  // the window lost what it showed
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    focusLost();
                    if (!background_) background_ = true, app.applicationDidEnterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (background_) background_ = false, app.applicationWillEnterForeground();
                    redrawAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A dialog of our own takes the keyboard only while it is open; it has it back by now.
                    if (SDL_GetKeyboardFocus() != window_) focusLost();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusReported_ = false;
                    break;
            }
            break;
    }
}

bool WindowPlatform::launch(Application& app) {
    // The logic runs every frame; a frame is drawn and presented only when the screen changed.
    Engine::get().director().setDrawOnlyChanges(true);
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching() || !renderer_) return false;
    nextFrame_ = SDL_GetPerformanceCounter();
    return true;
}

bool WindowPlatform::frame(Application& app) {
    auto& director = Engine::get().director();
    bool quit = false;
    SDL_Event e;
    events_.pumpIfDue();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e, app, quit);
    if (quit || director.isEnding()) return false;
    if (updateViewport()) director.changes().everything();
    director.mainLoop();
    // Fixed frame step: wait for the next slot, or skip ahead after a stall. While the screen stands
    // still, frames run in pairs: the wait lasts a frame longer and the late frame runs right before
    // the next one, halving the wake-ups; events from the window end the longer wait at once, and a
    // frame that draws ends the pairing.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 step = Uint64(director.getAnimationInterval() * double(freq));
    nextFrame_ += step;
    stillFrames_ = presented_ == presentedBefore_ && presented_ > 0 ? stillFrames_ + 1 : 0;
    presentedBefore_ = presented_;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < nextFrame_) {
        const bool pair = stillFrames_ >= kStillFramesBeforePairing && events_.wakesOnEvents();
        events_.waitUntil(nextFrame_, pair ? nextFrame_ + step : nextFrame_);
    } else {
        events_.noWait();
        if (now - nextFrame_ > freq / 4) nextFrame_ = now;
    }
    return !director.isEnding();
}

int WindowPlatform::run(Application& app) {
    if (!launch(app)) return 1;
    while (frame(app)) {
    }
    return 0;
}

}  // namespace engine
