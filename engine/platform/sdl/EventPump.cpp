#include "engine/platform/sdl/EventPump.h"

#include <SDL.h>
// SDL's installed headers leave the X11 part of the window-system info out unless asked for.
#ifndef SDL_VIDEO_DRIVER_X11
#define SDL_VIDEO_DRIVER_X11 1
#endif
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace engine {

void EventPump::attach(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        fd_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

void EventPump::pump() {
    SDL_PumpEvents();
    lastPump_ = SDL_GetPerformanceCounter();
    due_ = false;
}

void EventPump::pumpIfDue() {
    bool queued = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Events already read off the connection wait in Xlib's queue, where the wait cannot see them.
    queued = display_ && QLength(static_cast<Display*>(display_)) > 0;
#endif
    if (look_ && fd_ >= 0 && !queued) {
        pollfd p{fd_, POLLIN, 0};
        queued = poll(&p, 1, 0) != 0;
    }
    look_ = false;
    if (fd_ < 0 || due_ || queued || SDL_GetPerformanceCounter() - lastPump_ >= SDL_GetPerformanceFrequency() / 10)
        pump();
}

void EventPump::waitUntil(uint64_t deadline, uint64_t late) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= late) return;
        const uint64_t ns = (late - now) * 1000000000ull / freq;
        if (fd_ < 0) {
            SDL_Delay(Uint32(ns / 1000000));
            return;
        }
        timespec timeout{time_t(ns / 1000000000ull), long(ns % 1000000000ull)};
        pollfd p{fd_, POLLIN, 0};
        const int r = ppoll(&p, 1, &timeout, nullptr);
        if (r == 0) return;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            fd_ = -1;  // the connection is gone: SDL reports it; plain sleeps from now on
            continue;
        }
        pump();
        late = std::min(late, deadline);
    }
}

}  // namespace engine
