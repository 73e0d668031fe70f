/*
 * Scrolls a container by changing its y position, which is the only record of the scroll offset.
 * Touch callbacks move the container and add up the distance; update() turns that distance into a
 * smoothed speed once per frame, and the end of the touch hands the speed to the glide. Both
 * dragging and gliding go through setContentOffset(), which keeps the position within its limits.
 * The touch listener exists only between onEnter() and onExit().
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Events.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Weight of the newest frame in the smoothed drag speed.
constexpr float kSpeedSmoothing = 0.5f;
}  // namespace

RefPtr<ScrollView> ScrollView::create(Size viewSize, const RefPtr<Node>& container) {
    auto v = engine::create<ScrollView>();
    v->setContentSize(viewSize);
    if (container) v->setContainer(container);
    return v;
}

bool ScrollView::init() {
    setAnchorPoint({0, 0});
    return true;
}

void ScrollView::setContainer(const RefPtr<Node>& container) {
    if (container_) removeChild(container_);
    container_ = addChild(container);
    // With the anchor at the bottom-left corner, the container's y position can be used directly
    // as the offset.
    container_->setAnchorPoint({0, 0});
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setPosition(0, 0);
    glideSpeed_ = 0;
    // Looks redundant after the position was set to 0, but it applies the limits: a container
    // shorter than the box is moved up to the box's top.
    setContentOffset(getContentOffset());
}

void ScrollView::setInnerHeight(float h) {
    innerHeight_ = std::max(0.0f, h);
    setContentOffset(getContentOffset());
}

float ScrollView::getInnerHeight() const {
    // Zero counts as a set height. setInnerHeight() stores nothing below zero, so the container's
    // own height is not used again once a height was set.
    if (innerHeight_ >= 0) return innerHeight_;
    return container_ ? container_->getContentSize().height : 0;
}

// A box of 400 with content of 1000 gives -600, and maxOffset() gives 0. With content of 300 both
// are 100, which pins the content to the top.
float ScrollView::minOffset() const {
    return getViewSize().height - getInnerHeight();
}

float ScrollView::maxOffset() const {
    return std::max(0.0f, minOffset());
}

float ScrollView::getContentOffset() const {
    return container_ ? container_->getPositionY() : 0;
}

void ScrollView::setContentOffset(float y) {
    if (!container_) return;
    // std::clamp requires the lower limit not to exceed the upper one; maxOffset() ensures this by
    // never going below minOffset().
    container_->setPositionY(std::clamp(y, minOffset(), maxOffset()));
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (touch_) return;
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) { return began(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { moved(t); };
    l->onTouchEnded = [this](Touch*, Event*) { ended(); };
    l->onTouchCancelled = [this](Touch*, Event*) { ended(); };
    touch_ = l.get();
    Engine::get().events().addEventListenerWithSceneGraphPriority(l, this);
}

void ScrollView::onExit() {
    if (touch_) Engine::get().events().removeEventListener(touch_);
    touch_ = nullptr;
    // With the listener gone no end of touch will arrive, so the drag is ended here.
    dragging_ = false;
    glideSpeed_ = 0;
    Node::onExit();
}

bool ScrollView::shownOnScreen() const {
    // Hidden parents count too, since a node can be visible itself inside a hidden one.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::began(Touch* t) {
    if (!container_ || !shownOnScreen()) return false;
    Vec2 p = convertToNodeSpace(t->getLocation());
    Size s = getViewSize();
    // Returning false leaves the touch unclaimed; points exactly on the border are inside.
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    dragging_ = true;
    glideSpeed_ = dragSpeed_ = frameDelta_ = 0;  // a touch stops a glide
    return true;
}

void ScrollView::moved(Touch* t) {
    if (!dragging_) return;
    // The finger's move in this node's space, so that a scaled screen scrolls under the finger.
    float dy = convertToNodeSpace(t->getLocation()).y - convertToNodeSpace(t->getPreviousLocation()).y;
    float before = getContentOffset();
    setContentOffset(before + dy);
    // Counts the distance really moved after the limits, so pushing against an end builds up no
    // speed. Several moves within one frame add up.
    frameDelta_ += getContentOffset() - before;
}

void ScrollView::ended() {
    if (!dragging_) return;
    dragging_ = false;
    // Takes the speed as of the last update(); distance added since then is dropped.
    glideSpeed_ = std::fabs(dragSpeed_) >= kGlideMinSpeed ? dragSpeed_ : 0;
    dragSpeed_ = frameDelta_ = 0;
}

void ScrollView::update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // Moving 10 units in each frame of 0.02 s is 500 units per second: the speed goes from 0
        // to 250, then 375. Frames without movement halve it, so a finger that rests before
        // lifting starts no glide.
        dragSpeed_ = (1 - kSpeedSmoothing) * dragSpeed_ + kSpeedSmoothing * frameDelta_ / dt;
        frameDelta_ = 0;
        return;
    }
    if (glideSpeed_ == 0) return;
    float before = getContentOffset();
    setContentOffset(before + glideSpeed_ * dt);
    // The exponential makes the slowing independent of the frame rate: two half steps multiply to
    // the same factor as one full step. About 3% of the speed is left after one second.
    glideSpeed_ *= std::exp(-kGlideDecayPerSecond * dt);
    // Stops when slow enough or against either end.
    if (std::fabs(glideSpeed_) < kGlideStopSpeed || getContentOffset() == before) glideSpeed_ = 0;
}

void ScrollView::visit(Renderer& r, const DrawState& parent) {
    if (!isVisible()) return;
    Size s = getViewSize();
    Affine world = parent.world * nodeToParentTransform();
    // The clip is set before the base visit so that it covers the container and all else drawn
    // below this node.
    r.pushClip(world.applyRect({0, 0, s.width, s.height}));
    Node::visit(r, parent);
    r.popClip();
}

}  // namespace engine
