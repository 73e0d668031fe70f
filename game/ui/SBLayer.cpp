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
    if (touch_) return;
    auto& events = Engine::get().events();
    auto t = EventListenerTouchOneByOne::create();
    t->onTouchBegan = [this](Touch* touch, Event*) { return router_.press(touch->getLocation()); };
    t->onTouchMoved = [this](Touch* touch, Event*) { router_.move(touch->getLocation()); };
    t->onTouchEnded = [this](Touch* touch, Event*) { router_.lift(touch->getLocation()); };
    t->onTouchCancelled = [this](Touch* touch, Event*) { router_.lift(touch->getLocation()); };
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [this](int code, Event* e) {
        e->stopPropagation();
        if (code == kKeyBack) callback_btn(nullptr, TAG_BTN_BACK);
    };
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
