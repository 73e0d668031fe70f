/*
 * Follows one button from press to lift. press picks it by global z-order first and stackingKey
 * second, move switches its look as the finger leaves and returns, and lift or cancel lets it go.
 * The listener built here captures this router, so the router must outlive it.
 */
#include "game/ui/ButtonRouter.h"

#include "engine/core/Events.h"

#include <algorithm>

using namespace engine;

void ButtonRouter::remove(Button* b) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](auto& x) { return x.get() == b; });
    if (it != buttons_.end()) buttons_.erase(it);
}

int ButtonRouter::stackingKey(const Button* b) const {
    int key = b->getLocalZOrder();
    Node* parent = b->getParent();
    // The parent's z-order outweighs the button's own: button 5 in parent 2 gives 20005, ahead of
    // button 30 in parent 1 with 10030.
    if (parent && !(skipContainer_ && parent->getLocalZOrder() == kContainerZ)) key += 10000 * parent->getLocalZOrder();
    return key;
}

bool ButtonRouter::press(Vec2 world) {
    auto snapshot = buttons_;
    for (auto& b : snapshot) {
        if (!b->isVisible() || !b->getRect().containsPoint(world)) continue;
        if (!current_) {
            current_ = b;
            continue;
        }
        int gc = int(current_->getGlobalZOrder()), gb = int(b->getGlobalZOrder());
        // The comparison is strict, so among equal buttons the one added earlier stays selected.
        bool higher = gb != gc ? gb > gc : stackingKey(b.get()) > stackingKey(current_.get());
        if (higher) {
            current_->setClick(false);
            processing_ = false;
            current_ = b;
        }
    }
    if (!current_) return false;
    current_->setClick(true);
    processing_ = true;
    return true;
}

void ButtonRouter::move(Vec2 world) {
    if (current_) current_->setClick(current_->getRect().containsPoint(world));
}

void ButtonRouter::lift(Vec2 world) {
    if (!current_) return;
    // The local reference keeps the button alive through its callback, and current_ is cleared
    // before the call, so a callback that re-enters the router finds no button held.
    RefPtr<Button> b = current_;
    b->setClick(false);
    current_ = nullptr;
    if (b->getRect().containsPoint(world)) b->callback();
}

void ButtonRouter::cancel() {
    if (current_) current_->setClick(false);
    current_ = nullptr;
    processing_ = false;
}

RefPtr<EventListenerTouchOneByOne> ButtonRouter::makeTouchListener(bool swallow, bool claimAlways, bool liftOnCancel) {
    auto t = EventListenerTouchOneByOne::create();
    t->setSwallowTouches(swallow);
    // A press claimed without a hit leaves current_ empty, so the move and lift that follow it do
    // nothing.
    t->onTouchBegan = [this, claimAlways](Touch* touch, Event*) { return press(touch->getLocation()) || claimAlways; };
    t->onTouchMoved = [this](Touch* touch, Event*) { move(touch->getLocation()); };
    t->onTouchEnded = [this](Touch* touch, Event*) { lift(touch->getLocation()); };
    if (liftOnCancel) t->onTouchCancelled = [this](Touch* touch, Event*) { lift(touch->getLocation()); };
    return t;
}

RefPtr<EventListenerKeyboard> ButtonRouter::makeBackKeyListener(std::function<void()> onBack) {
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [onBack = std::move(onBack)](int code, Event* e) {
        e->stopPropagation();
        if (code == kKeyBack) onBack();
    };
    return k;
}
