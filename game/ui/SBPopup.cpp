/*
 * Registers a popup's touch and back key listeners on entry and removes them on exit, with one
 * static counter shared by all popups to rank their back key handlers.
 */
#include "game/ui/SBPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"

using namespace engine;

int SBPopup::_popupGravity = 0;

bool SBPopup::init() {
    if (!Layer::init()) return false;
    container_ = addChild(Node::create(), ButtonRouter::kContainerZ);
    return true;
}

void SBPopup::onEnter() {
    Layer::onEnter();
    auto& events = Engine::get().events();
    auto t = router_.makeTouchListener(true, true, false);
    auto k = ButtonRouter::makeBackKeyListener([this] { callback_btn(nullptr, TAG_BTN_BACK); });
    touch_ = t.get();
    keys_ = k.get();
    events.addEventListenerWithSceneGraphPriority(t, this);
    events.addEventListenerWithFixedPriority(k, --_popupGravity);
}

void SBPopup::onExit() {
    auto& events = Engine::get().events();
    if (touch_) events.removeEventListener(touch_);
    if (keys_) {
        events.removeEventListener(keys_);
        // Gives back the step onEnter took: from −2 the counter returns to −1, and the next popup
        // gets −2 again.
        ++_popupGravity;
    }
    touch_ = keys_ = nullptr;
    Layer::onExit();
}
