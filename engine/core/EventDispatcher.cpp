/*
 * Keeps the registered listeners and sends touches and keys through them. Each dispatch first
 * updates the record of what is down, then asks ordered() for a sorted snapshot of the enabled
 * listeners of one kind and calls their handlers until one stops it. A handler may add or remove
 * listeners meanwhile: the snapshot holds references, and each entry is checked with registered()
 * before its call.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Draw-order index of every node under root: later means nearer the front.
void indexDrawOrder(Node* n, std::unordered_map<Node*, int>& out, int& next) {
    // Children with a negative z are drawn behind their parent, so they are numbered before it.
    // With leaf children at z -1, 0 and 2 the numbers are 0 for the first, 1 for the parent, then
    // 2 and 3.
    auto kids = n->childrenInDrawOrder();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) indexDrawOrder(kids[i], out, next);
    out[n] = next++;
    for (; i < kids.size(); ++i) indexDrawOrder(kids[i], out, next);
}
}  // namespace

// The node is kept as a bare pointer that ordered() follows, so removeListenersFor must run before
// the node is destroyed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& l, Node* node) {
    if (!l || !node) return;
    l->node_ = node;
    l->priority_ = 0;
    l->order_ = ++nextOrder_;
    listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(const RefPtr<EventListener>& l, int priority) {
    // Zero is refused because it is the priority that listeners attached to nodes carry.
    if (!l || priority == 0) return;
    l->node_ = nullptr;
    l->priority_ = priority;
    l->order_ = ++nextOrder_;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& x) { return x.get() == l; }),
                     listeners_.end());
}

void EventDispatcher::removeListenersFor(Node* node) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& x) { return x->node_ == node; }),
        listeners_.end());
}

bool EventDispatcher::registered(EventListener* l) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](auto& x) { return x.get() == l; });
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const {
    std::unordered_map<Node*, int> depth;
    int next = 0;
    if (Node* scene = Engine::get().director().getRunningScene()) indexDrawOrder(scene, depth, next);
    std::vector<RefPtr<EventListener>> out;
    for (auto& l : listeners_) {
        if (l->kind() != kind || !l->isEnabled()) continue;
        // A node outside the running scene has no draw index, so its listener hears nothing; nodes
        // elsewhere need a fixed priority.
        if (l->node_ && (!l->node_->isRunning() || !depth.count(l->node_))) continue;
        out.push_back(l);
    }
    auto rank = [&](const RefPtr<EventListener>& l) {  // band: 0 negative fixed, 1 scene graph, 2 positive
        return l->node_ ? 1 : (l->priority_ < 0 ? 0 : 2);
    };
    // For example, fixed priorities 10, -1, -5 and 2 with nodes at draw indices 3 and 7 come out
    // as -5, -1, node 7, node 3, 2, 10.
    std::stable_sort(out.begin(), out.end(), [&](auto& a, auto& b) {
        int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        if (ra == 1) {
            int da = depth[a->node_], db = depth[b->node_];
            if (da != db) return da > db;
            return a->order_ > b->order_;  // on one node the later listener is nearer the front
        }
        if (a->priority_ != b->priority_) return a->priority_ < b->priority_;
        return a->order_ < b->order_;
    });
    return out;
}

void EventDispatcher::dispatchTouch(Phase phase, int id, Vec2 location, TouchButton button) {
    if (phase == Phase::Began) {
        // The start point and the button are set only here; later phases ignore the button they
        // are given.
        touches_[id] = Touch{id, location, location, location, button};
    } else {
        auto it = touches_.find(id);
        if (it == touches_.end()) return;  // a move or end of a touch that never began
        it->second.previous = it->second.location;
        it->second.location = location;
    }
    // A copy, so handlers still have a valid touch after an ended one leaves the map.
    Touch touch = touches_[id];
    if (phase == Phase::Ended || phase == Phase::Cancelled) touches_.erase(id);
    // While disabled no handler runs, but an ending touch still gives up its claims; otherwise a
    // later touch with the same id would look claimed already.
    if (!enabled_) {
        for (auto& l : listeners_)
            if (l->kind() == EventListener::Kind::TouchOneByOne) {
                auto& c = static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_;
                if (phase == Phase::Ended || phase == Phase::Cancelled) c.erase(std::remove(c.begin(), c.end(), id), c.end());
            }
        return;
    }

    bool swallowed = false;
    for (auto& base : ordered(EventListener::Kind::TouchOneByOne)) {
        if (!registered(base.get())) continue;  // removed by an earlier handler
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        Event ev;
        auto claimed = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        if (phase == Phase::Began) {
            // Without an onTouchBegan handler nothing is claimed, so the listener's other handlers
            // stay silent.
            if (l->onTouchBegan && l->onTouchBegan(&touch, &ev)) {
                l->claimed_.push_back(id);
                if (l->swallow_) swallowed = true;
            }
        } else if (claimed != l->claimed_.end()) {
            // The claim is dropped before the handler runs, while the iterator is still valid.
            if (phase != Phase::Moved) l->claimed_.erase(claimed);
            auto& fn = phase == Phase::Moved ? l->onTouchMoved
                                             : (phase == Phase::Ended ? l->onTouchEnded : l->onTouchCancelled);
            if (fn) fn(&touch, &ev);
            if (l->swallow_) swallowed = true;
        }
        // Returning also skips the all-at-once listeners below.
        if (swallowed || ev.isStopped()) return;
    }

    std::vector<Touch*> list{&touch};
    // The order is taken anew, since the handlers above may have changed the nodes or listeners.
    for (auto& base : ordered(EventListener::Kind::TouchAllAtOnce)) {
        if (!registered(base.get())) continue;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(base.get());
        Event ev;
        auto& fn = phase == Phase::Began ? l->onTouchesBegan
                   : phase == Phase::Moved ? l->onTouchesMoved
                   : phase == Phase::Ended ? l->onTouchesEnded
                                           : l->onTouchesCancelled;
        if (fn) fn(list, &ev);
        if (ev.isStopped()) return;
    }
}

// The set of held keys is updated even while dispatching is disabled, and before any handler runs,
// so isKeyDown already gives the new state inside a handler.
void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (pressed)
        keysDown_.insert(keyCode);
    else
        keysDown_.erase(keyCode);
    if (!enabled_) return;
    Event ev;
    for (auto& base : ordered(EventListener::Kind::Keyboard)) {
        if (!registered(base.get())) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(keyCode, &ev);
        if (ev.isStopped()) return;
    }
}

}  // namespace engine
