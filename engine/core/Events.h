// Touches, keys and their listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Keys.h"

namespace engine {

class Node;

// Which mouse button made a touch; fingers are the primary button.
enum class TouchButton { Primary, Secondary };

// All three points are equal when a touch begins. After moves from (10, 10) to (15, 10) and then
// (18, 10), start is (10, 10), previous (15, 10) and location (18, 10).
struct Touch {
    int id = 0;
    Vec2 location, previous, start;  // design units
    TouchButton button = TouchButton::Primary;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    int getID() const { return id; }
    bool isSecondary() const { return button == TouchButton::Secondary; }
};

class Event {
public:
    // Takes effect once the current handler returns; the dispatcher then calls no further listener
    // for this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// The dispatcher casts a listener to its subclass by kind alone, so a subclass must pass its own
// kind. Registering overwrites the node, priority and order.
class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard };
    explicit EventListener(Kind k) : kind_(k) {}
    Kind kind() const { return kind_; }
    // Read when a dispatch builds its order, so a change made inside a handler counts from the
    // next order built.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    int fixedPriority() const { return priority_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    Node* node_ = nullptr;  // scene-graph priority when set
    int priority_ = 0;      // fixed priority otherwise
    // Breaks ties: on one node the later registration goes first, among equal fixed priorities the
    // earlier.
    unsigned order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create() { return make<EventListenerTouchOneByOne>(); }
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    // Claiming a touch (returning true) makes its later moves and its end come here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved, onTouchEnded, onTouchCancelled;
    // Matters only for touches this listener has claimed; an unclaimed touch goes on to the
    // others.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    // Ids of claimed touches that have not ended; several fingers can be held at once.
    std::vector<int> claimed_;
};

// Needs no claim: it hears every phase of a touch that nobody before it swallowed or stopped.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static RefPtr<EventListenerTouchAllAtOnce> create() { return make<EventListenerTouchAllAtOnce>(); }
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    // The list holds the one touch being dispatched, and its pointer is valid only during the
    // call.
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() { return make<EventListenerKeyboard>(); }
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
    std::function<void(int keyCode, Event*)> onKeyPressed, onKeyReleased;
};

}  // namespace engine
