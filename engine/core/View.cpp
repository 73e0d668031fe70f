/*
 * Fits a design-sized area into a surface and relays a view's size requests to the engine's
 * platform. The frame size is read from the backend on each call, while the design size is kept
 * here and also handed to the Engine.
 */
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

Rect letterbox(int w, int h, Size design) {
    if (w < 1 || h < 1 || design.width <= 0 || design.height <= 0)
        return {0, 0, float(std::max(w, 0)), float(std::max(h, 0))};
    // A 1000 × 1000 surface with a 720 × 1280 design gives 0.78125: 562.5 rounds to 563 wide, 1000
    // high, at x = 218.
    float scale = std::min(float(w) / design.width, float(h) / design.height);
    float bw = std::clamp(std::round(design.width * scale), 1.0f, float(w));
    float bh = std::clamp(std::round(design.height * scale), 1.0f, float(h));
    return {std::floor((float(w) - bw) / 2), std::floor((float(h) - bh) / 2), bw, bh};
}

RefPtr<View> View::create(const std::string& name) {
    if (!Engine::get().platform().createSurface(name)) return nullptr;
    return RefPtr<View>(new View(name));
}

Size View::getFrameSize() const {
    int w = 0, h = 0;
    Engine::get().platform().frameSize(w, h);
    return {float(w), float(h)};
}

void View::setFrameSize(float w, float h) { Engine::get().platform().setFrameSize(int(w), int(h)); }

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    design_ = {w, h};
    policy_ = policy;
    Engine::get().setDesignSize(design_);
}

}  // namespace engine
