// An off-screen image that nodes are drawn into; it can be shown as a sprite or saved as a PNG.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    // w × h pixels, which are also its design units.
    static RefPtr<RenderTexture> create(int w, int h);

    void clear(Color4B c);
    // Draws the node with its own transform, as if the texture were its parent's space.
    void render(Node* node);
    Sprite* getSprite() const { return sprite_; }
    Texture* getTexture() const { return texture_.get(); }
    bool readPixels(Bitmap& out) const;
    // A name without a folder goes into the writable folder; a full path is used as it is.
    bool saveToFile(const std::string& name) const;

private:
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;
};

}  // namespace engine
