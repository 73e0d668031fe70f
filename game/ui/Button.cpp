/*
 * Builds a button from one or two child nodes and switches its look between rest and pressed. The
 * create functions end in initWithNode, which attaches the nodes and stores the callback. A touch
 * router hit-tests with getRect, calls setClick as the finger moves, and calls callback for the
 * click.
 */
#include "game/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"

using namespace engine;

RefPtr<Node> Button::spriteFor(const std::string& file) {
    // A null result makes creation fail for the normal image, but for the pressed one it only
    // selects dimming.
    if (file.empty()) return nullptr;
    auto s = Sprite::create(file);
    if (!s->hasImage()) return nullptr;
    return s;
}

RefPtr<Button> Button::create(const std::string& normalFile, Callback cb) { return create(normalFile, "", std::move(cb)); }

RefPtr<Button> Button::create(const std::string& normalFile, const std::string& clickFile, Callback cb) {
    RefPtr<Button> b(new Button());
    if (!b->initWithFile(normalFile, clickFile, std::move(cb))) return nullptr;
    return b;
}

RefPtr<Button> Button::create(const RefPtr<Node>& normal, Callback cb) { return create(normal, nullptr, std::move(cb)); }

RefPtr<Button> Button::create(const RefPtr<Node>& normal, const RefPtr<Node>& click, Callback cb) {
    RefPtr<Button> b(new Button());
    if (!b->initWithNode(normal, click, std::move(cb))) return nullptr;
    return b;
}

bool Button::initWithFile(const std::string& normalFile, const std::string& clickFile, Callback cb) {
    return initWithNode(spriteFor(normalFile), spriteFor(clickFile), std::move(cb));
}

bool Button::initWithNode(const RefPtr<Node>& normal, const RefPtr<Node>& click, Callback cb) {
    if (!normal) return false;
    normal_ = addChild(normal);
    if (click) {
        click->setVisible(false);
        click_ = addChild(click);
    }
    callback_ = std::move(cb);
    return true;
}

void Button::dim(Node* n, bool pressed) {
    // A tag from 0 up is the resting opacity: a node tagged 180 drops to 0 when pressed and
    // returns to 180, and 300 is clamped to 255.
    int tag = n->getTag();
    if (tag == kKeepOpacityTag) return;
    if (tag < 0) n->setOpacity(pressed ? kDimmed : kRest);
    else n->setOpacity(pressed ? 0 : uint8_t(std::min(tag, 255)));
}

void Button::setClick(bool pressed) {
    if (click_) {
        if (normal_) normal_->setVisible(!pressed);
        click_->setVisible(pressed);
        return;
    }
    if (!normal_) return;
    dim(normal_, pressed);
    auto kids = normal_->getChildren();  // snapshot
    for (auto& c : kids) dim(c.get(), pressed);
}

void Button::setSprite(const std::string& normalFile, const std::string& clickFile) {
    if (normal_) removeChild(normal_);
    if (click_) removeChild(click_);
    // Both pointers are cleared because a name that loads no image leaves its slot empty, which
    // the other methods test for.
    normal_ = click_ = nullptr;
    if (auto n = spriteFor(normalFile)) normal_ = addChild(n);
    if (auto c = spriteFor(clickFile)) {
        c->setVisible(false);
        click_ = addChild(c);
    }
}

void Button::setButtonAction(const RefPtr<Action>& normalAction, const RefPtr<Action>& clickAction) {
    if (normal_ && normalAction) normal_->runAction(normalAction);
    if (click_ && clickAction) click_->runAction(clickAction);
}

void Button::swapButton() {
    if (!normal_ || !click_) return;
    normal_->setVisible(!normal_->isVisible());
    click_->setVisible(!click_->isVisible());
    // Trading the pointers too keeps normal_ the image shown at rest, so later setClick and
    // getRect calls follow the swap.
    std::swap(normal_, click_);
}

Rect Button::getRect() const {
    if (!normal_) return {};
    return nodeToWorldTransform().applyRect(normal_->getBoundingBox());
}

void Button::callback() {
    if (callback_) {
        // The callback may drop the last outside reference to this button; keep holds it until the
        // call returns.
        RefPtr<Button> keep(this);
        callback_(this);
    }
}
