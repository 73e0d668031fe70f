// Screens: a scene is the root of what is shown; layers fill the design space; a colour layer is a
// full-size plain rectangle (dimmers, backgrounds).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create() { return engine::create<Scene>(); }
    bool init() override;
};

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
struct Touch;

// A full-screen group. With the keyboard enabled it hears key presses and releases, and with touches
// enabled it hears one touch at a time, through the virtual handlers (scene-graph priority).
class Layer : public Node {
public:
    static RefPtr<Layer> create() { return engine::create<Layer>(); }
    bool init() override;
    void setKeyboardEnabled(bool on);
    bool isKeyboardEnabled() const { return keyboard_ != nullptr; }
    virtual void onKeyPressed(int keyCode, Event* e) { (void)keyCode, (void)e; }
    virtual void onKeyReleased(int keyCode, Event* e) { (void)keyCode, (void)e; }
    // A one-by-one touch listener; with swallow the touches the layer claims go no further.
    void setTouchOneByOneEnabled(bool on, bool swallow = true);
    virtual bool onTouchBegan(Touch* t, Event* e) { return (void)t, (void)e, false; }
    virtual void onTouchMoved(Touch* t, Event* e) { (void)t, (void)e; }
    virtual void onTouchEnded(Touch* t, Event* e) { (void)t, (void)e; }
    virtual void onTouchCancelled(Touch* t, Event* e) { (void)t, (void)e; }
    void cleanup() override {
        keyboard_ = nullptr;  // the listeners go with the node's others
        touch_ = nullptr;
        Node::cleanup();
    }

private:
    EventListenerKeyboard* keyboard_ = nullptr;
    EventListenerTouchOneByOne* touch_ = nullptr;
};

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);
    void draw(Renderer& r, const DrawState& s) override;
    Rect drawnArea() const override {
        Size cs = getContentSize();
        return {0, 0, cs.width, cs.height};
    }
};

}  // namespace engine
