// A named rectangle of a texture, as listed in a sprite sheet.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

class SpriteFrame : public Ref {
public:
    SpriteFrame(RefPtr<Texture> tex, Rect rect, std::string name, Insets insets = {})
        : texture_(std::move(tex)), rect_(rect), name_(std::move(name)), insets_(insets) {}
    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }  // pixels, from the texture's top-left
    const std::string& name() const { return name_; }
    const Insets& insets() const { return insets_; }
    Size size() const { return rect_.size; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    std::string name_;
    Insets insets_;
};

}  // namespace engine
