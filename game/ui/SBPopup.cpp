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
    auto t = EventListenerTouchOneByOne::create();
    t->setSwallowTouches(true);
    t->onTouchBegan = [this](Touch* touch, Event*) {
        router_.press(touch->getLocation());
        return true;
    };
    t->onTouchMoved = [this](Touch* touch, Event*) { router_.move(touch->getLocation()); };
    t->onTouchEnded = [this](Touch* touch, Event*) { router_.lift(touch->getLocation()); };
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [this](int code, Event* e) {
        e->stopPropagation();
        if (code == kKeyBack) callback_btn(nullptr, TAG_BTN_BACK);
    };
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
        ++_popupGravity;
    }
    touch_ = keys_ = nullptr;
    Layer::onExit();
}
