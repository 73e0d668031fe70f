// A textured quad from a sheet frame or an image file, or an image-less coloured rectangle.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // An image file under the assets (or a full path, e.g. in the writable folder).
    static RefPtr<Sprite> create(const std::string& path);
    // A frame of a loaded sprite sheet.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);
    static RefPtr<Sprite> createWithSpriteFrame(const RefPtr<SpriteFrame>& frame);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& tex);
    // A plain rectangle of the given size, drawn in the node's colour.
    static RefPtr<Sprite> createRect(Size size, Color3B color = Color3B::white());
    // Sprites are placed by their centre.
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }

    void setSpriteFrame(const RefPtr<SpriteFrame>& frame);
    void setSpriteFrame(const std::string& frameName);
    void setTexture(const std::string& path);
    RefPtr<SpriteFrame> getSpriteFrame() const { return frame_; }
    Texture* getTexture() const { return frame_ ? frame_->texture() : nullptr; }
    // The part of the frame shown, in the frame's pixels from its top-left; it sets the content size.
    void setTextureRect(const Rect& r);
    Rect getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { set(flipX_, f); }
    void setFlippedY(bool f) { set(flipY_, f); }
    bool hasImage() const { return frame_ || solid_; }
    const std::string& sourceName() const { return source_; }

    void draw(Renderer& r, const DrawState& s) override;
    Rect drawnArea() const override;
    void describe(Json::Value& out) const override;

protected:
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    std::string source_;  // frame name or file path
    bool fromFile_ = false, solid_ = false, flipX_ = false, flipY_ = false;
};

// Draws the quad with corners of `local` (node space) through the state's transform.
void drawTexturedRect(Renderer& r, const DrawState& s, Texture* tex, const Rect& src, const Rect& local);

}  // namespace engine
