// Delivers touches and keys to listeners. Order: fixed priorities below zero (lowest first), then
// listeners attached to nodes (front-most node first), then fixed priorities above zero. One-by-one touch
// listeners come before all-at-once ones; a swallowing listener keeps the touches it claims from the rest.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/core/Events.h"

namespace engine {

class EventDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& l, Node* node);
    void addEventListenerWithFixedPriority(const RefPtr<EventListener>& l, int priority);
    void removeEventListener(EventListener* l);
    void removeListenersFor(Node* node);
    void removeAll() { listeners_.clear(); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // A touch event with design-space points; the dispatcher keeps each touch's start and previous point.
    // The button is taken from the touch's beginning.
    void dispatchTouch(Phase phase, int id, Vec2 location, TouchButton button = TouchButton::Primary);
    void dispatchKey(int keyCode, bool pressed);
    // Whether a key is down now (modifiers such as kKeyCtrl, a held tool key).
    bool isKeyDown(int keyCode) const { return keysDown_.count(keyCode) > 0; }
    // Touches currently down (id → touch).
    const std::map<int, Touch>& activeTouches() const { return touches_; }

private:
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind) const;
    bool registered(EventListener* l) const;
    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, Touch> touches_;
    std::set<int> keysDown_;
    unsigned nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
