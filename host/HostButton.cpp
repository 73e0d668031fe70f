/*
 * Builds a button from a frame sprite with a label above it, and works out whether a point hits
 * it. The factory sets the size and label first, because init() lays both children out from them.
 * After that the setters record state and restyle the children at once, so the owner needs no
 * refresh call.
 */
#include "host/HostButton.h"

using namespace engine;

namespace {
const Color3B kPlain{255, 255, 255}, kFocused{255, 214, 140}, kSelected{150, 214, 196}, kText{52, 62, 72};
constexpr uint8_t kGreyed = 110;
constexpr float kLabelMargin = 24;
}  // namespace

RefPtr<HostButton> HostButton::create(const std::string& text, Size size, float fontSize) {
    auto b = make<HostButton>();
    b->setContentSize(size);
    b->setAnchorPoint({0.5f, 0.5f});
    // Leaves 12 units free on each side: a button 200 wide gives its text 176.
    b->label_ = hostLabel(text, fontSize, size.width - kLabelMargin, kText);
    // Without the frame sprite there is no button, so callers must be ready for null.
    if (!b->init()) return nullptr;
    return b;
}

bool HostButton::init() {
    frame_ = Scale9Sprite::createWithSpriteFrameName(kFrame);
    if (!frame_) return false;
    Size s = getContentSize();
    frame_->setPreferredSize(s);
    frame_->setPosition({s.width / 2, s.height / 2});
    addChild(frame_, 0);
    // The label must already exist here, so init() relies on create() having made it.
    label_->setPosition({s.width / 2, s.height / 2});
    addChild(label_, 1);
    setCascadeOpacityEnabled(true);
    return true;
}

void HostButton::setText(const std::string& text) {
    label_->setScale(1);
    label_->setString(text);
    fitLabel(*label_, getContentSize().width - kLabelMargin);
}

void HostButton::setEnabled(bool on) {
    enabled_ = on;
    setOpacity(on ? 255 : kGreyed);
}

void HostButton::setFocused(bool on) {
    focused_ = on;
    tint();
}

void HostButton::setSelected(bool on) {
    selected_ = on;
    tint();
}

void HostButton::tint() {
    // Focus outranks selection. Both flags are kept, so a selected button gets its own tint back
    // when focus leaves.
    frame_->setColor(focused_ ? kFocused : selected_ ? kSelected : kPlain);
}

bool HostButton::hit(Vec2 world) const {
    if (!enabled_) return false;
    // The walk starts at the button itself, so hiding it or an ancestor, such as a whole panel,
    // stops hits.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = convertToNodeSpace(world);
    Size s = getContentSize();
    // The edges count as inside.
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

RefPtr<Label> hostLabel(const std::string& text, float fontSize, float maxWidth, Color3B color) {
    auto l = Label::createWithSystemFont(text, "", fontSize);
    l->setColor(color);
    fitLabel(*l, maxWidth);
    return l;
}

void fitLabel(Label& label, float maxWidth) {
    float w = label.getContentSize().width;
    // Only ever shrinks: a text 220 wide in 176 gets scale 0.8, a shorter one gets 1. The test for
    // zero keeps an empty text out of the division.
    label.setScale(w > maxWidth && w > 0 ? maxWidth / w : 1);
}
