// The two scale pairs every screen reads: the root layer's scale and the full-screen backgrounds' scale.
#pragma once

#include "engine/base/Geometry.h"

class SafeareaManager {
public:
    static SafeareaManager* getInstance();
    void setScreenScale(engine::Vec2 s) { screenScale_ = s; }
    engine::Vec2 getScreenScale() const { return screenScale_; }
    void setBgScale(engine::Vec2 s) { bgScale_ = s; }
    engine::Vec2 getBgScale() const { return bgScale_; }

private:
    SafeareaManager() = default;
    engine::Vec2 screenScale_{1, 1}, bgScale_{1, 1};
};
