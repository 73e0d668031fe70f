// The window drawn without GL: the headless screen's direct paths and an SDL software renderer draw the
// letterbox into a frame of R G B A pixels (the headless screen's own format, so the pixels are the
// headless screen's), whose changed rectangles are copied into the window's own surface in its channel
// order and shown with SDL_UpdateWindowSurfaceRects. The frame is made once, with room for the letterbox
// of a window half as large again as the largest display, so that a resize keeps the renderer and its
// textures (a larger letterbox is drawn at the frame's size, centred); the bars around it are black.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/headless/HeadlessScreen.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class WindowSurface {
public:
    ~WindowSurface();
    // A frame of up to maxW × maxH pixels for the window; false (with the reason logged) when it fails.
    bool create(SDL_Window* window, int maxW, int maxH);
    SDL_Renderer* sdlRenderer() const { return sdl_; }
    DirectScreen* direct() const { return direct_.get(); }
    // The letterbox's place in the window (pixels), cut to the frame's size: where the game draws, from
    // the frame's top-left corner.
    Rect setLetterbox(const Rect& box);
    // Shows the letterbox's rectangles `areas` (design units of `design`, origin bottom-left), or all of
    // the window when it was exposed, resized or its surface is new.
    bool present(const std::vector<Rect>& areas, Size design);
    // The next present shows the whole window.
    void showAll() { all_ = true; }

private:
    void copyToWindow(SDL_Surface* to, const PixelRect& r) const;  // frame r → window r + letterbox origin
    SDL_Window* window_ = nullptr;
    void* pixels_ = nullptr;  // the frame's
    SDL_Surface* frame_ = nullptr;
    SDL_Surface* shown_ = nullptr;  // the window's surface presented last
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<HeadlessScreen> direct_;
    Rect box_;
    bool all_ = true;
    bool warned_ = false;  // that the window has no surface
};

}  // namespace engine
