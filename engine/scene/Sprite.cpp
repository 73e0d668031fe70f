/*
 * Shows part of a sprite frame, or a plain rectangle when solid_ is set. Files, textures and sheet
 * names are all turned into a SpriteFrame and pass through the frame overload of setSpriteFrame(),
 * which resets the shown part and the content size. Beside the frame, source_ and fromFile_ record
 * where the image came from, for describe(). Drawing takes the source from rect_ and the target
 * from the content size, so resizing the node afterwards stretches the image.
 */
#include "engine/scene/Sprite.h"

#include <json/json.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

namespace engine {

namespace {
void reportMissing(const std::string& what) {
    // Kept for the whole run and shared by all sprites, so each missing name is logged once
    // however often it is asked for.
    static std::set<std::string> reported;
    if (reported.insert(what).second) logLine("engine", "missing image %s", what.c_str());
}
}  // namespace

RefPtr<Sprite> Sprite::create(const std::string& path) {
    auto s = engine::create<Sprite>();
    s->setTexture(path);
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = engine::create<Sprite>();
    s->setSpriteFrame(name);
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    auto s = engine::create<Sprite>();
    s->setSpriteFrame(frame);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& tex) {
    auto s = engine::create<Sprite>();
    if (tex) {
        s->setSpriteFrame(make<SpriteFrame>(tex, Rect(0, 0, float(tex->width()), float(tex->height())), ""));
        // Must follow setSpriteFrame(), which fills source_ and fromFile_ from the frame.
        s->source_ = tex->path();
        s->fromFile_ = true;
    }
    return s;
}

RefPtr<Sprite> Sprite::createRect(Size size, Color3B color) {
    auto s = engine::create<Sprite>();
    s->solid_ = true;
    s->setTextureRect({0, 0, size.width, size.height});
    s->setColor(color);
    return s;
}

namespace {
// Whether two frames show the same pixels the same way.
bool sameImage(const SpriteFrame* a, const SpriteFrame* b) {
    // Also covers two null frames. Contents are compared below because setTexture() makes a new
    // frame on each call, even for the same file; names do not matter.
    if (a == b) return true;
    if (!a || !b) return false;
    const Insets &ia = a->insets(), &ib = b->insets();
    return a->texture() == b->texture() && a->rect() == b->rect() && ia.left == ib.left && ia.top == ib.top &&
           ia.right == ib.right && ia.bottom == ib.bottom;
}
}  // namespace

void Sprite::setSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    // Has to run before frame_ is replaced, while the old image can still be compared.
    if (!sameImage(frame_.get(), frame.get())) noteChange();
    frame_ = frame;
    // A null frame removes the image but leaves the shown part, content size and source as they
    // were.
    if (frame) {
        source_ = frame->name();
        fromFile_ = false;
        setTextureRect({0, 0, frame->size().width, frame->size().height});
    }
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    auto f = Engine::get().frames().getSpriteFrameByName(frameName);
    if (!f) reportMissing(frameName);
    setSpriteFrame(f);
    // Set again after the call, so that the requested name is kept even when no frame was found.
    source_ = frameName;
    fromFile_ = false;
}

void Sprite::setTexture(const std::string& path) {
    auto tex = Engine::get().textures().addImage(path);
    if (!tex) {
        reportMissing(path);
        // Without a previous frame, a failed load changes nothing on the screen.
        if (frame_) noteChange();
        frame_ = nullptr;
    } else {
        setSpriteFrame(make<SpriteFrame>(tex, Rect(0, 0, float(tex->width()), float(tex->height())), path));
    }
    source_ = path;
    // Undoes the false that setSpriteFrame() stored for a loaded file.
    fromFile_ = true;
}

void Sprite::setTextureRect(const Rect& r) {
    set(rect_, r);
    setContentSize(r.size);
}

Rect Sprite::drawnArea() const {
    if (!hasImage()) return {};
    Size cs = getContentSize();
    return {0, 0, cs.width, cs.height};
}

void drawTexturedRect(Renderer& r, const DrawState& s, Texture* tex, const Rect& src, const Rect& local) {
    // Corner order is (min x, min y), (max x, min y), (min x, max y), (max x, max y), each taken
    // through the world transform.
    Vec2 c[4] = {s.world.apply({local.minX(), local.minY()}), s.world.apply({local.maxX(), local.minY()}),
                 s.world.apply({local.minX(), local.maxY()}), s.world.apply({local.maxX(), local.maxY()})};
    r.drawQuad(tex, src, c, {s.color.r, s.color.g, s.color.b, s.opacity});
}

void Sprite::draw(Renderer& r, const DrawState& s) {
    Size cs = getContentSize();
    if (solid_) {
        drawTexturedRect(r, s, nullptr, {}, {0, 0, cs.width, cs.height});
        return;
    }
    if (!frame_) return;
    // rect_ is relative to the frame: with the frame at (100, 50) and rect_ starting at (4, 0),
    // the source starts at (104, 50) in the texture.
    Rect src{frame_->rect().origin.x + rect_.origin.x, frame_->rect().origin.y + rect_.origin.y, rect_.size.width,
             rect_.size.height};
    Rect local{0, 0, cs.width, cs.height};
    // Mirrors by a negative width: a sprite 80 wide starts at x = 80 with width -80, so its
    // corners swap sides while the source stays the same.
    if (flipX_) local = {cs.width, 0, -cs.width, cs.height};
    // Takes x and width from `local`, not from the content size, so that a horizontal flip is kept
    // when both are set.
    if (flipY_) local = {local.origin.x, cs.height, local.size.width, -cs.height};
    drawTexturedRect(r, s, frame_->texture(), src, local);
}

void Sprite::describe(Json::Value& out) const {
    Node::describe(out);
    if (solid_) out["rect"] = true;
    else out[fromFile_ ? "file" : "frame"] = source_;
}

}  // namespace engine
