// A vertical scroll view: a box of fixed size showing part of a taller container. A finger dragged
// inside the box moves the container; let go while moving, it glides on and slows to a stop. Drawing
// is clipped to the box (its axis-aligned bounds on the screen).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
struct Touch;

class ScrollView : public Node {
public:
    // Glide: speed lost per second (a fraction of itself), and the speed below which it stops.
    static constexpr float kGlideDecayPerSecond = 3.5f;
    static constexpr float kGlideStopSpeed = 20;
    // Drags shorter than this (design units) do not start a glide.
    static constexpr float kGlideMinSpeed = 60;

    // The box is `viewSize`, its origin the bottom-left corner; the container goes in at (0, 0).
    static RefPtr<ScrollView> create(Size viewSize, const RefPtr<Node>& container);

    bool init() override;
    Node* getContainer() const { return container_; }
    void setContainer(const RefPtr<Node>& container);
    Size getViewSize() const { return getContentSize(); }
    // The height the container scrolls through; the container's own content height by default.
    void setInnerHeight(float h);
    float getInnerHeight() const;

    // The container's y position: from minOffset() (its top at the box's top) to maxOffset() (its bottom
    // at the box's bottom). Content shorter than the box stays at its top.
    float getContentOffset() const;
    void setContentOffset(float y);
    float minOffset() const;
    float maxOffset() const;
    void scrollToTop() { setContentOffset(minOffset()); }
    bool isDragging() const { return dragging_; }
    bool isGliding() const { return glideSpeed_ != 0; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& r, const DrawState& parent) override;

private:
    bool began(Touch* t);
    void moved(Touch* t);
    void ended();
    bool shownOnScreen() const;

    Node* container_ = nullptr;
    float innerHeight_ = -1;  // negative: the container's content height
    EventListenerTouchOneByOne* touch_ = nullptr;
    bool dragging_ = false;
    float frameDelta_ = 0;  // drag distance since the last frame
    float dragSpeed_ = 0;   // smoothed, units per second
    float glideSpeed_ = 0;
};

}  // namespace engine
