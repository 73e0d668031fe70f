/*
 * Sets up full-size scenes and layers, and turns input events into calls of a layer's virtual
 * handlers. A layer registers a listener whose callbacks capture the layer, and the stored
 * listener pointer doubles as the record that this input is on. The colour layer builds on this
 * and draws one untextured quad over its content size.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace engine {

bool Scene::init() {
    setContentSize(Engine::get().designSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

bool Layer::init() {
    setContentSize(Engine::get().designSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

void Layer::setKeyboardEnabled(bool on) {
    auto& events = Engine::get().events();
    if (!on) {
        // Removal needs the pointer, so it is cleared only afterwards.
        if (keyboard_) events.removeEventListener(keyboard_);
        keyboard_ = nullptr;
        return;
    }
    if (keyboard_) return;
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [this](int code, Event* e) { onKeyPressed(code, e); };
    l->onKeyReleased = [this](int code, Event* e) { onKeyReleased(code, e); };
    // Kept as a raw pointer: the local reference ends with this call, and the member serves only
    // to test for and remove the listener.
    keyboard_ = l.get();
    events.addEventListenerWithSceneGraphPriority(l, this);
}

void Layer::setTouchOneByOneEnabled(bool on, bool swallow) {
    auto& events = Engine::get().events();
    if (!on) {
        if (touch_) events.removeEventListener(touch_);
        touch_ = nullptr;
        return;
    }
    // A second enable changes nothing, not even `swallow`; to change that, turn touches off first
    // and on again.
    if (touch_) return;
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The handler's result goes back to the dispatcher as the claim on the touch; the base handler
    // returns false.
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    touch_ = l.get();
    events.addEventListenerWithSceneGraphPriority(l, this);
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    auto l = engine::create<LayerColor>();
    // The colour is split: red, green and blue become the node's colour, alpha its opacity, and
    // both come back through the DrawState when drawing.
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    return l;
}

void LayerColor::draw(Renderer& r, const DrawState& s) {
    Size cs = getContentSize();
    drawTexturedRect(r, s, nullptr, {}, {0, 0, cs.width, cs.height});
}

}  // namespace engine
