/*
 * Hit-tests a list of sprites in the order they were added and holds the pressed one in current_
 * until the finger lifts. Input is enabled from onEnter to onExit. Taking a button off the list
 * leaves its sprite on screen and moves it to removed_, where removeAllSpr can still find it.
 */
#include "game/ui/CButtonSprite.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"

using namespace engine;

bool CButtonSprite::init() {
    if (!Layer::init()) return false;
    buttons_.clear();
    removed_.clear();
    return true;
}

void CButtonSprite::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    setTouchOneByOneEnabled(true);
}

void CButtonSprite::onExit() {
    setKeyboardEnabled(false);
    setTouchOneByOneEnabled(false);
    Layer::onExit();
}

void CButtonSprite::addBtn(Sprite* sprite, int tag) {
    if (!sprite) return;
    sprite->setTag(tag);
    buttons_.emplace_back(sprite);
}

Sprite* CButtonSprite::getBtn(int tag) const {
    // With duplicate tags, the button added first is returned.
    for (auto& b : buttons_)
        if (b && b->getTag() == tag) return b.get();
    return nullptr;
}

void CButtonSprite::removeBtn(Sprite* sprite) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](auto& b) { return b.get() == sprite; });
    if (it == buttons_.end()) return;
    removed_.push_back(*it);
    buttons_.erase(it);
}

void CButtonSprite::removeBtn(int tag) {
    if (Sprite* b = getBtn(tag)) removeBtn(b);
}

void CButtonSprite::removeAllBtn() {
    removed_.insert(removed_.end(), buttons_.begin(), buttons_.end());
    buttons_.clear();
}

void CButtonSprite::removeAllSpr() {
    // Both lists are walked so that sprites dropped earlier by removeBtn go too. Tag 99 leaves its
    // parent and tag 100 stays on screen, but both are forgotten here.
    for (auto* list : {&buttons_, &removed_})
        for (auto& b : *list)
            if (b && b->getTag() <= kRemovableUpTo) b->removeFromParent();
    buttons_.clear();
    removed_.clear();
}

void CButtonSprite::setTouchObjectOpacity(Sprite* sprite, uint8_t value) {
    // The limit is read from the held button, not from the sprite passed in: tag 199 dims, tag 200
    // does not, and with no button held nothing changes.
    if (!current_ || current_->getTag() > kNoFeedbackAbove || !sprite) return;
    for (auto& c : sprite->getChildren()) c->setOpacity(value);
    if (sprite->getOpacity() != value) sprite->setOpacity(value);
}

bool CButtonSprite::inside(Sprite* b, Vec2 local) const {
    // The box is in the button's parent space; bring the layer point there.
    Node* parent = b->getParent();
    Vec2 p = parent ? parent->convertToNodeSpace(convertToWorldSpace(local)) : local;
    return b->getBoundingBox().containsPoint(p);
}

bool CButtonSprite::onTouchBegan(Touch* t, Event*) {
    if (!touchEnabled_) return true;
    Vec2 p = convertToNodeSpace(t->getLocation());
    for (auto& b : buttons_) {
        if (!b) break;
        // Only the first hit counts, so of two overlapping buttons the one added earlier wins,
        // whatever their z-order.
        if (!current_ && inside(b.get(), p)) {
            current_ = b;
            setTouchObjectOpacity(b.get(), kPressedOpacity);
            touch_began_btn(b->getTag());
        }
    }
    return true;
}

void CButtonSprite::onTouchMoved(Touch* t, Event*) {
    if (!current_) return;
    Vec2 p = convertToNodeSpace(t->getLocation());
    // Outside the button the hook is not called and the opacity stays as it was until the lift.
    if (!inside(current_.get(), p)) return;
    setTouchObjectOpacity(current_.get(), kPressedOpacity);
    touch_move_btn(current_->getTag());
}

void CButtonSprite::onTouchEnded(Touch* t, Event*) {
    if (!current_) return;
    RefPtr<CButtonSprite> keep(this);  // the click may remove this layer
    Vec2 p = convertToNodeSpace(t->getLocation());
    RefPtr<Sprite> b = current_;
    // This has to come before current_ is cleared, because setTouchObjectOpacity returns early
    // without a held button.
    setTouchObjectOpacity(b.get(), kRestOpacity);
    current_ = nullptr;
    if (inside(b.get(), p)) callback_btn(b->getTag(), p);
    else touch_out_btn(b->getTag());
}
