/*
 * Maintains the node tree and carries transforms, drawing, timing and change reports through it. A
 * parent owns its children by reference, while they point back with a raw pointer that is cleared
 * on removal. onEnter and onExit switch running_, which gates both change reports and the work
 * left in a tick. A node that looks different lists itself with the director's changes, and
 * measureShown records where each visible node's subtree lies on the screen. Callbacks may alter
 * the tree, timers or actions, so loops that call them use copies, keys or indices.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

namespace {
// Shared by all nodes: a higher number means a later arrival or a later change of z.
unsigned g_arrival = 0;
// Slack for rounding in summed frame times: with an interval of 1, an elapsed 0.9999995 already
// counts as due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Node::Node() = default;

RefPtr<Node> Node::create() { return engine::create<Node>(); }

Node::~Node() {
    // noteChange handed out a raw pointer to this node, so it has to be withdrawn before the node
    // goes.
    if (changeNoted_ && Engine::exists()) Engine::get().director().changes().forget(this);
    // A child may outlive its parent through another reference, and must not keep a pointer to it.
    for (auto& c : children_) c->setParent(nullptr);
    if (Engine::exists()) Engine::get().events().removeListenersFor(this);
}

void Node::addChildNode(Node* child, int z, int tag) {
    // A child that still has a parent is refused, not moved; it has to be removed from there
    // first.
    if (!child || child->parent_) return;
    RefPtr<Node> keep(child);
    child->z_ = z;
    // A tag of -1 keeps the one the child already has.
    if (tag != -1) child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    child->setParent(this);
    children_.push_back(keep);
    if (Engine::exists()) Engine::get().director().treeChanged();
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
        // Has to follow onEnter, because noteChange does nothing until running_ is set.
        child->noteChange();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];
    if (running_) {
        // Once detached, the child is no longer measured with this tree, so the area it last
        // covered is reported now.
        if (Engine::exists()) Engine::get().director().changes().area(child->shownBounds_);
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions, timers and listeners, ready to be added again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    children_.erase(children_.begin() + long(index));
    if (Engine::exists()) Engine::get().director().treeChanged();
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this, true);
}

void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1, true);
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (child && child->parent_ == this) child->setLocalZOrder(z);
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    // A fresh number places the node above siblings that already have this z.
    arrival_ = ++g_arrival;
    noteChange();
}

void Node::noteChange() {
    // While the flag is set further changes add nothing, so ten setters in a row make one entry.
    if (!running_ || changeNoted_ || !Engine::exists()) return;
    changeNoted_ = true;
    Engine::get().director().changes().node(this);
}

Rect Node::measureShown(const Affine& parentWorld) {
    if (!visible_) return shownBounds_ = {};
    Affine world = parentWorld * nodeToParentTransform();
    Rect own = drawnArea();
    Rect b = own.isEmpty() ? Rect{} : world.applyRect(own);
    for (auto& c : children_) b = b.unionWith(c->measureShown(world));
    return shownBounds_ = b;
}

Rect Node::remeasureShown() {
    Affine parentWorld;
    for (Node* p = parent_; p; p = p->parent_) {
        if (!p->visible_) return shownBounds_ = {};
        // Each ancestor is multiplied on the left, so the nearest parent's transform applies first
        // and the root's last.
        parentWorld = p->nodeToParentTransform() * parentWorld;
    }
    Rect now = measureShown(parentWorld);
    // Ancestors only grow here: if the node moved away, their bounds still include its old place
    // until measureShown runs from above.
    for (Node* p = parent_; p; p = p->parent_) p->shownBounds_ = p->shownBounds_.unionWith(now);
    return now;
}

std::vector<Node*> Node::childrenInDrawOrder() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        // The order of children_ can't settle equal z, since setLocalZOrder renews arrival_
        // without moving the entry.
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    return out;
}

uint8_t Node::getDisplayedOpacity() const {
    // Climbs until a parent doesn't cascade. Opacity 128 under a cascading 128 gives 64, and visit
    // has to arrive at the same value on its way down.
    if (parent_ && parent_->cascadeOpacity_) return uint8_t(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {uint8_t(color_.r * p.r / 255), uint8_t(color_.g * p.g / 255), uint8_t(color_.b * p.b / 255)};
    }
    return color_;
}

Affine Node::nodeToParentTransform() const {
    float rad = rotation_ * float(M_PI) / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 ap = ignoreAnchor_ ? Vec2{} : Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // translate(position) · rotate(clockwise) · scale · translate(−anchor)
    Affine m{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, position_.x, position_.y};
    // Puts the anchor exactly on the position. For a 100 by 40 node at (200, 100) with anchor 0.5
    // and scale 2, the anchor (50, 20) becomes (100, 40), so the origin lands on (100, 60).
    Vec2 off = Affine{m.a, m.b, m.c, m.d, 0, 0}.apply(ap);
    m.tx -= off.x;
    m.ty -= off.y;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    for (Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverse().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

void Node::onEnter() {
    // Set before the children enter: a node added here by a child's onEnter is entered by
    // addChildNode, and the copy below doesn't hold it.
    running_ = true;
    // Copy: a child's onEnter may change the list.
    auto kids = children_;
    for (auto& c : kids) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto kids = children_;
    for (auto& c : kids) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto kids = children_;
    for (auto& c : kids) c->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    auto kids = children_;
    for (auto& c : kids) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    updateScheduled_ = false;
    if (Engine::exists()) Engine::get().events().removeListenersFor(this);
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key, int repeat,
                    float delay) {
    // A key names one timer per node, so scheduling it again replaces the old one.
    unschedule(key);
    // The first firing waits for the delay (or one interval when there is none).
    Timer t{key, std::move(fn), std::max(0.0, double(interval)), 0.0, repeat};
    // Interval 1 with delay 3 starts at -2, so the first firing comes after 3 seconds and the next
    // ones a second apart.
    t.elapsed = delay > 0 ? double(interval) - double(delay) : 0.0;
    // Read before the timer is added, because the director is told only when an idle node becomes
    // busy.
    const bool ticked = ticks();
    timers_.push_back(std::move(t));
    if (!ticked) startedTicking();
}

void Node::scheduleUpdate() {
    const bool ticked = ticks();
    updateScheduled_ = true;
    if (!ticked) startedTicking();
}

void Node::startedTicking() {
    if (Engine::exists()) Engine::get().director().startedTicking();
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // The delay serves as the interval and there are no repeats, so it fires once when that time
    // has passed.
    schedule(std::move(fn), delay, key, 0, 0);
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t.key == key) t.cancelled = true;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.key == key; }),
                  timers_.end());
}

void Node::unscheduleAllCallbacks() { timers_.clear(); }

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.key == key; });
}

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    const bool ticked = ticks();
    actions_.push_back(action);
    if (!ticked) startedTicking();
    action->startWithTarget(this);
    return action.get();
}

void Node::stopAction(Action* action) {
    // The entry stays in the list, and tick drops actions that are done after its loop.
    for (auto& a : actions_)
        if (a.get() == action) a->stop();
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (a->getTag() == tag && !a->isDone()) {
            a->stop();
            return;
        }
}

void Node::stopAllActions() {
    for (auto& a : actions_) a->stop();
    actions_.clear();
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (a->getTag() == tag && !a->isDone()) return a.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return size_t(std::count_if(actions_.begin(), actions_.end(), [](auto& a) { return !a->isDone(); }));
}

void Node::tick(float dt) {
    RefPtr<Node> self(this);  // a callback may remove this node
    if (updateScheduled_) update(dt);

    // Timers: fire those due; a callback may add or cancel timers, so work on keys.
    std::vector<std::string> due;
    for (auto& t : timers_) due.push_back(t.key);
    for (auto& key : due) {
        // Looked up afresh for each key, as an earlier callback may have removed the timer or
        // moved the vector's storage.
        auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.key == key; });
        if (it == timers_.end()) continue;
        it->elapsed += dt;
        if (it->elapsed + kTimeEpsilon < it->interval) continue;
        float passed = float(it->elapsed);
        // Keeps the overrun: interval 0.5 at 0.6 elapsed leaves 0.1 for the next round. A timer
        // fires at most once per tick, however long the frame.
        it->elapsed -= it->interval;
        // A zero interval subtracts nothing, so without the reset the time passed to the callback
        // would keep growing.
        if (it->interval <= 0) it->elapsed = 0;
        // A repeat of 2 fires at counts 2, 1 and 0, three times in all; -1 never reaches 0.
        bool last = it->repeatsLeft == 0;
        if (it->repeatsLeft > 0) --it->repeatsLeft;
        auto fn = it->fn;  // the callback may unschedule its own timer
        // Removed before the call, so that a callback can schedule the same key again without
        // losing the new timer.
        if (last) unschedule(key);
        fn(passed);
        // The callback may have taken this node out of the scene, and then its remaining timers
        // and actions must not run.
        if (!running_) return;
    }

    // Actions
    for (size_t i = 0; i < actions_.size(); ++i) {
        RefPtr<Action> a = actions_[i];
        if (!a->isDone()) a->step(dt);
        if (!running_) return;
    }
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](auto& a) { return a->isDone(); }),
                   actions_.end());
}

DrawState Node::childState(const DrawState& parent) const {
    DrawState s;
    // Only the transform is combined here; opacity and colour stay the node's own until visit
    // applies the cascade.
    s.world = parent.world * nodeToParentTransform();
    s.opacity = opacity_;
    s.color = color_;
    return s;
}

void Node::visit(Renderer& r, const DrawState& parentState) {
    if (!visible_) return;
    DrawState s = childState(parentState);
    // parentState carries what this node's parent passes on; apply it when the parent cascades.
    if (parent_ && parent_->cascadeOpacity_) s.opacity = uint8_t(opacity_ * parentState.opacity / 255);
    if (parent_ && parent_->cascadeColor_)
        s.color = {uint8_t(color_.r * parentState.color.r / 255), uint8_t(color_.g * parentState.color.g / 255),
                   uint8_t(color_.b * parentState.color.b / 255)};
    auto order = childrenInDrawOrder();
    size_t i = 0;
    // The list is sorted by z, so this stops at the first child that belongs in front, and the
    // second loop goes on from there.
    for (; i < order.size() && order[i]->z_ < 0; ++i) order[i]->visit(r, s);
    draw(r, s);
    for (; i < order.size(); ++i) order[i]->visit(r, s);
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    const std::string prefix = "engine::";
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    return name;
}

void Node::describe(Json::Value& out) const {
    out["class"] = className();
    out["tag"] = tag_;
    out["name"] = name_;
    out["z"] = z_;
    out["position"] = Json::arrayValue;
    out["position"].append(position_.x);
    out["position"].append(position_.y);
    out["anchor"] = Json::arrayValue;
    out["anchor"].append(anchor_.x);
    out["anchor"].append(anchor_.y);
    out["size"] = Json::arrayValue;
    out["size"].append(contentSize_.width);
    out["size"].append(contentSize_.height);
    out["scale"] = Json::arrayValue;
    out["scale"].append(scaleX_);
    out["scale"].append(scaleY_);
    out["rotation"] = rotation_;
    out["opacity"] = opacity_;
    out["displayedOpacity"] = getDisplayedOpacity();
    out["color"] = Json::arrayValue;
    out["color"].append(color_.r);
    out["color"].append(color_.g);
    out["color"].append(color_.b);
    out["visible"] = visible_;
}

void Node::dump(Json::Value& out) const {
    describe(out);
    // A leaf gets no "children" entry at all, rather than an empty array.
    if (children_.empty()) return;
    Json::Value& kids = out["children"] = Json::arrayValue;
    for (Node* c : childrenInDrawOrder()) {
        Json::Value v;
        c->dump(v);
        kids.append(v);
    }
}

}  // namespace engine
