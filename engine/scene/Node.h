// The scene-graph node: transform, colour and opacity, children in z-order, actions and timers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace Json {
class Value;
}

namespace engine {

class Action;
class Renderer;

// What a parent passes down while drawing.
struct DrawState {
    Affine world;          // node space → design space of the target
    uint8_t opacity = 255; // displayed (cascaded) opacity
    Color3B color;         // displayed (cascaded) colour
};

class Node : public Ref {
public:
    static RefPtr<Node> create();
    ~Node() override;

    // Set-up after construction; a false result means the node is unusable and is discarded.
    virtual bool init() { return true; }

    // Tree
    template <typename T>
    T* addChild(const RefPtr<T>& child, int z = 0, int tag = -1) {
        addChildNode(child.get(), z, tag);
        return child.get();
    }
    template <typename T>
    T* addChild(const RefPtr<T>& child, int z, const std::string& name) {
        addChildNode(child.get(), z, -1);
        child->setName(name);
        return child.get();
    }
    void addChildNode(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup) { (void)cleanup, removeFromParent(); }
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int z);
    // Children sorted for drawing: z ascending, equal z in insertion order.
    std::vector<Node*> childrenInDrawOrder() const;

    // Properties
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    int getLocalZOrder() const { return z_; }
    // A free number that buttons compare before their stacking order; drawing ignores it.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    void setLocalZOrder(int z);

    // Setters that change how the node looks tell the screen (setting the same value changes nothing).
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPosition(Vec2 p) { set(position_, p); }
    void setPosition(float x, float y) { set(position_, Vec2{x, y}); }
    void setPositionX(float x) { set(position_.x, x); }
    void setPositionY(float y) { set(position_.y, y); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { set(anchor_, a); }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool v) { set(ignoreAnchor_, v); }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { set(contentSize_, s); }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        set(scaleX_, sx);
        set(scaleY_, sy);
    }
    void setScaleX(float s) { set(scaleX_, s); }
    void setScaleY(float s) { set(scaleY_, s); }
    float getRotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { set(rotation_, degreesClockwise); }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { set(visible_, v); }

    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { set(opacity_, o); }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { set(color_, c); }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool v) { set(cascadeOpacity_, v); }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool v) { set(cascadeColor_, v); }

    // Geometry
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;  // up to the scene
    Rect getBoundingBox() const;          // in the parent's space
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // Lifecycle (called by the tree and the director)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers and drops the node's event listeners.
    virtual void cleanup();

    // Per-frame update and timers. They only advance while the node is in the running scene.
    virtual void update(float dt) { (void)dt; }
    void scheduleUpdate();
    void unscheduleUpdate() { updateScheduled_ = false; }
    bool isUpdateScheduled() const { return updateScheduled_; }
    // repeat: extra firings after the first (-1 forever).
    void schedule(std::function<void(float)> fn, float interval, const std::string& key, int repeat = -1,
                  float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Actions
    Action* runAction(const RefPtr<Action>& action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // One frame step of this node's update, timers and actions (the director walks the tree).
    void tick(float dt);
    // Whether tick has anything to do: an update, a timer or an action.
    bool ticks() const { return updateScheduled_ || !timers_.empty() || !actions_.empty(); }

    // Drawing: children with z < 0, then draw(), then the others.
    virtual void visit(Renderer& r, const DrawState& parent);
    virtual void draw(Renderer& r, const DrawState& state) { (void)r, (void)state; }
    // The part of the node's own space that draw() paints (empty: nothing). A class that overrides
    // draw() overrides this too.
    virtual Rect drawnArea() const { return {}; }
    // Where the node and its subtree were on the screen (design units) when the last frame was drawn;
    // empty when hidden or not drawn yet.
    const Rect& shownBounds() const { return shownBounds_; }

    // Inspection: this node and its subtree as JSON, children in draw order.
    void dump(Json::Value& out) const;
    virtual void describe(Json::Value& out) const;
    std::string className() const;

    Node();

protected:
    // Opacity and colour as the node itself sees them while drawing.
    DrawState childState(const DrawState& parent) const;
    // Tells the screen that the node looks different, when it is in the running scene.
    void noteChange();
    template <typename T>
    void set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        noteChange();
    }

private:
    friend class ScreenChanges;
    // The subtree's bounds on the screen under the parent's transform, kept in each node's shownBounds_.
    Rect measureShown(const Affine& parentWorld);
    // The same from the node's place in the tree now; its ancestors' bounds grow to hold the result.
    Rect remeasureShown();
    struct Timer {
        std::string key;
        std::function<void(float)> fn;
        double interval, elapsed;
        int repeatsLeft;  // -1 forever
        bool cancelled = false;
    };
    void setParent(Node* p) { parent_ = p; }
    void startedTicking();  // ticks() has just become true
    void detachChild(size_t index, bool cleanup);

    int tag_ = -1;
    std::string name_;
    int z_ = 0;
    float globalZ_ = 0;
    unsigned arrival_ = 0;
    Vec2 position_, anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true, ignoreAnchor_ = false, running_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    std::vector<RefPtr<Action>> actions_;
    std::vector<Timer> timers_;
    bool updateScheduled_ = false;
    Rect shownBounds_;
    bool changeNoted_ = false;  // listed in the screen's changes of this frame
};

// Builds a node of type T: constructs it, runs init(), and returns null when init fails.
template <typename T, typename... Args>
RefPtr<T> create(Args&&... args) {
    RefPtr<T> n(new T(std::forward<Args>(args)...));
    if (!n->init()) return nullptr;
    return n;
}

}  // namespace engine
