/*
 * Draws into an off-screen texture by making it the renderer's target, doing the work and popping
 * that target again. Each push is matched by a pop within the same method, so later drawing goes
 * back to the earlier target. Clearing and rendering end with noteChange(), while reading pixels
 * leaves the image as it is and reports no change.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

RefPtr<RenderTexture> RenderTexture::create(int w, int h) {
    Renderer* r = Engine::get().renderer();
    if (!r || w <= 0 || h <= 0) return nullptr;
    auto rt = engine::create<RenderTexture>();
    rt->texture_ = r->createTargetTexture(w, h);
    if (!rt->texture_) return nullptr;
    rt->setContentSize({float(w), float(h)});
    rt->setAnchorPoint({0.5f, 0.5f});
    auto sprite = Sprite::createWithTexture(rt->texture_);
    // A sprite is centred by default; a corner anchor makes it cover this node's box from (0, 0).
    sprite->setAnchorPoint({0, 0});
    rt->sprite_ = rt->addChild(sprite);
    // Needs the texture and content size set above, since clear() passes both to pushTarget().
    rt->clear({0, 0, 0, 0});
    return rt;
}

void RenderTexture::clear(Color4B c) {
    Renderer* r = Engine::get().renderer();
    r->pushTarget(texture_.get(), getContentSize());
    r->clear(c);
    r->popTarget();
    noteChange();
}

void RenderTexture::render(Node* node) {
    Renderer* r = Engine::get().renderer();
    if (!node || !r) return;
    r->pushTarget(texture_.get(), getContentSize());
    // A fresh DrawState keeps the transform, colour and opacity of the node's parents out of the
    // image.
    node->visit(*r, DrawState{});
    r->popTarget();
    noteChange();
}

bool RenderTexture::readPixels(Bitmap& out) const {
    Renderer* r = Engine::get().renderer();
    r->pushTarget(texture_.get(), getContentSize());
    bool ok = r->readPixels(out);
    r->popTarget();
    return ok;
}

bool RenderTexture::saveToFile(const std::string& name) const {
    Bitmap bmp;
    if (!readPixels(bmp)) return false;
    std::string path = name.find('/') == std::string::npos ? Engine::get().files().getWritablePath() + name : name;
    return savePng(bmp, path);
}

}  // namespace engine
