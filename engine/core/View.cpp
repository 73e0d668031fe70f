#include "engine/core/View.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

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
