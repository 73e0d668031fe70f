#include "engine/platform/sdl/WindowPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/sdl/MixerAudioOutput.h"

namespace engine {

bool WindowPlatform::displayAvailable(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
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
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowPlatform::createSurface(const std::string& title) {
    if (renderer_) return true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine("engine", "no display: %s", SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logLine("engine", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    dialogs_.setWindow(window_);
    Uint32 flags = software_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    sdl_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        logLine("engine", "cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    return true;
}

void WindowPlatform::frameSize(int& w, int& h) const {
    if (sdl_) {
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        return;
    }
    w = width_, h = height_;
}

void WindowPlatform::setFrameSize(int w, int h) {
    if (w < 1 || h < 1) return;
    int cw, ch;
    frameSize(cw, ch);
    if (window_ && (cw != w || ch != h)) SDL_SetWindowSize(window_, w, h);
}

void WindowPlatform::present() {
    if (renderer_) renderer_->present();
}

std::unique_ptr<AudioOutput> WindowPlatform::createAudioOutput() {
    return std::make_unique<MixerAudioOutput>();
}

Vec2 WindowPlatform::toDesign(float x, float y) const {
    int w = width_, h = height_;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    Size d = Engine::get().designSize();
    return {x * d.width / float(w), (float(h) - y) * d.height / float(h)};
}

void WindowPlatform::handle(const SDL_Event& e, Application& app, bool& quit) {
    auto& events = Engine::get().events();
    using P = EventDispatcher::Phase;
    Size d = Engine::get().designSize();
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                events.dispatchTouch(P::Began, 0, toDesign(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                events.dispatchTouch(P::Moved, 0, toDesign(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                events.dispatchTouch(P::Ended, 0, toDesign(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids start at 1: id 0 is the mouse.
            int id = int(e.tfinger.fingerId % 1000000) + 1;
            Vec2 p{e.tfinger.x * d.width, (1 - e.tfinger.y) * d.height};
            P phase = e.type == SDL_FINGERDOWN ? P::Began : e.type == SDL_FINGERUP ? P::Ended : P::Moved;
            events.dispatchTouch(phase, id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if ((k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) && !e.key.repeat)
                events.dispatchKey(kKeyBack, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w, h;
                    SDL_GetRendererOutputSize(sdl_, &w, &h);
                    app.applicationScreenSizeChanged(w, h);
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!background_) background_ = true, app.applicationDidEnterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (background_) background_ = false, app.applicationWillEnterForeground();
                    break;
            }
            break;
    }
}

int WindowPlatform::run(Application& app) {
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching() || !renderer_) return 1;
    auto& director = Engine::get().director();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit && !director.isEnding()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, app, quit);
        director.mainLoop();
        // Fixed frame step: wait for the next slot, or skip ahead after a stall.
        next += Uint64(director.getAnimationInterval() * double(freq));
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next)
            SDL_Delay(Uint32((next - now) * 1000 / freq));
        else if (now - next > freq / 4)
            next = now;
    }
    return 0;
}

}  // namespace engine
