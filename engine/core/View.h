// The render view: the surface's size in pixels and the design resolution mapped onto it.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    Unknown,   // none chosen yet
    ExactFit,  // stretch the design area to the surface in both directions
};

// The largest area of the design's aspect that fits a w × h surface, centred, in whole pixels from the
// surface's top-left corner: the letterbox (or pillarbox) a window shows the game in.
Rect letterbox(int w, int h, Size design);

class View : public Ref {
public:
    // Asks the backend for a surface (a window, or an off-screen one when headless).
    static RefPtr<View> create(const std::string& name);

    const std::string& getName() const { return name_; }
    Size getFrameSize() const;
    void setFrameSize(float w, float h);
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

private:
    explicit View(std::string name) : name_(std::move(name)) {}
    std::string name_;
    Size design_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::Unknown;
};

}  // namespace engine
