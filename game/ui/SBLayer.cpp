/*
 * Connects the button router and a back key handler to the event dispatcher while the screen is
 * settled, and keeps plain pointers to both listeners so that the exit can remove exactly those
 * two.
 */
#include "game/ui/SBLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"

using namespace engine;

bool SBLayer::init() {
    if (!Layer::init()) return false;
    container_ = addChild(Node::create(), ButtonRouter::kContainerZ);
    return true;
}

void SBLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A repeated call while listeners are registered adds no second pair, which would overwrite
    // the pointers removeListeners needs.
    if (touch_) return;
    auto& events = Engine::get().events();
    auto t = router_.makeTouchListener(false, false, true);
    auto k = ButtonRouter::makeBackKeyListener([this] { callback_btn(nullptr, TAG_BTN_BACK); });
    touch_ = t.get();
    keys_ = k.get();
    events.addEventListenerWithSceneGraphPriority(t, this);
    events.addEventListenerWithSceneGraphPriority(k, this);
}

void SBLayer::removeListeners() {
    auto& events = Engine::get().events();
    if (touch_) events.removeEventListener(touch_);
    if (keys_) events.removeEventListener(keys_);
    touch_ = keys_ = nullptr;
}

void SBLayer::onExitTransitionDidStart() {
    removeListeners();
    Layer::onExitTransitionDidStart();
}
