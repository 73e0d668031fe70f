// A sheet frame stretched to any size with its corners kept: the frame is cut by its insets (or in
// thirds) into nine parts; the corners keep their size, the edges and the centre stretch.
#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

class Scale9Sprite : public Sprite {
public:
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name);
    static RefPtr<Scale9Sprite> create(const std::string& path);
    void setPreferredSize(Size s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    void draw(Renderer& r, const DrawState& s) override;
};

}  // namespace engine
