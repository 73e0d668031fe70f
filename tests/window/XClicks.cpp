/*
 * Looks up the X window behind an SDL window and sends it a synthetic press and release over a
 * second, short-lived connection.
 */
#include "window/XClicks.h"

#include <SDL.h>
#ifndef SDL_VIDEO_DRIVER_X11
// Has to precede SDL_syswm.h, which declares the x11 part of the window info only when this is
// defined.
#define SDL_VIDEO_DRIVER_X11 1
#endif
#include <SDL_syswm.h>

namespace testing_support {

bool sendXClick(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* other = XOpenDisplay(nullptr);
    if (!other) return false;
    XEvent e{};
    e.xbutton.display = other;
    e.xbutton.window = info.info.x11.window;
    e.xbutton.root = DefaultRootWindow(other);
    e.xbutton.time = CurrentTime;
    e.xbutton.x = x, e.xbutton.y = y;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    e.type = ButtonPress;
    bool sent = XSendEvent(other, info.info.x11.window, True, ButtonPressMask, &e) != 0;
    e.type = ButtonRelease;
    e.xbutton.state = Button1Mask;
    sent = XSendEvent(other, info.info.x11.window, True, ButtonReleaseMask, &e) != 0 && sent;
    // Waits until the server has processed both events before the connection is closed.
    XSync(other, False);
    XCloseDisplay(other);
    return sent;
}

}  // namespace testing_support
