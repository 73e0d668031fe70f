/*
 * Routes touches to menu items and switches the images that show an item's state. The listener set
 * up in init passes a touch to touchBegan, which claims it if itemAt finds an item; moves shift
 * the selection, and lifting the finger activates the item under it. The handlers share tracked_,
 * which is null while the finger is off the items, and trackedTouch_, which stays set for the
 * whole touch. Ending, cancelling and leaving the scene reset both.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

void MenuItem::activate() {
    if (enabled_ && callback_) {
        RefPtr<MenuItem> keep(this);  // the callback may remove the menu
        callback_(this);
    }
}

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                              const RefPtr<Node>& disabled, Callback cb) {
    auto item = engine::create<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    return item;
}

namespace {
Node* replaceImage(Node* owner, Node* old, const RefPtr<Node>& n) {
    // The old image leaves first, so passing the same node again works: by then it has no parent
    // and addChild accepts it.
    if (old) owner->removeChild(old);
    if (!n) return nullptr;
    n->setAnchorPoint({0, 0});
    n->setPosition(0, 0);
    owner->addChild(n);
    // A raw pointer is enough because the owner's child list holds the reference.
    return n.get();
}
}  // namespace

void MenuItemSprite::setNormalImage(const RefPtr<Node>& n) {
    normal_ = replaceImage(this, normal_, n);
    // Only the normal image sets the item's size, and with it the area that itemAt tests.
    if (normal_) setContentSize(normal_->getContentSize());
    refresh();
}
void MenuItemSprite::setSelectedImage(const RefPtr<Node>& n) {
    selected_img_ = replaceImage(this, selected_img_, n);
    refresh();
}
void MenuItemSprite::setDisabledImage(const RefPtr<Node>& n) {
    disabled_ = replaceImage(this, disabled_, n);
    refresh();
}

void MenuItemSprite::refresh() {
    // An image that is absent never hides the normal one, and disabled wins over selected when
    // both apply.
    bool sel = selected_ && selected_img_;
    bool dis = !enabled_ && disabled_;
    if (normal_) normal_->setVisible(!sel && !dis);
    if (selected_img_) selected_img_->setVisible(sel && !dis);
    if (disabled_) disabled_->setVisible(dis);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    refresh();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    refresh();
}
void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    refresh();
}

RefPtr<MenuItemSprite> MenuItemImage::create(const std::string& normalFrame, const std::string& selectedFrame,
                                             MenuItem::Callback cb) {
    RefPtr<Node> sel;
    if (!selectedFrame.empty()) sel = Sprite::createWithSpriteFrameName(selectedFrame);
    return MenuItemSprite::create(Sprite::createWithSpriteFrameName(normalFrame), sel, std::move(cb));
}

RefPtr<MenuItemLabel> MenuItemLabel::create(const RefPtr<Node>& label, Callback cb) {
    auto item = engine::create<MenuItemLabel>();
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    item->label_ = item->addChild(label);
    item->setContentSize(label->getContentSize());
    item->setCallback(std::move(cb));
    return item;
}

RefPtr<Menu> Menu::createWithArray(const std::vector<RefPtr<MenuItem>>& items) {
    auto m = engine::create<Menu>();
    if (!m) return nullptr;
    for (auto& i : items)
        if (i) m->addChild(i);
    return m;
}

bool Menu::init() {
    setContentSize(Engine::get().designSize());
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    l->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    // The callbacks hold a raw this, which works because the listener is tied to this node and
    // ~Node removes it.
    Engine::get().events().addEventListenerWithSceneGraphPriority(l, this);
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    // Item rectangles are in their parent's space, which is the menu's, so the point is converted
    // once for all of them.
    Vec2 p = convertToNodeSpace(world);
    auto order = childrenInDrawOrder();
    // Goes from the last drawn to the first, so the item on top wins where two overlap.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    // Testing tracked_ alone would let a second finger in while the first has slid off the items.
    if (!enabled_ || tracked_ || trackedTouch_ != -1) return false;
    // isVisible tells only a node's own flag, so hidden ancestors have to be looked for.
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    tracked_ = itemAt(t->getLocation());
    if (!tracked_) return false;
    trackedTouch_ = t->getID();
    tracked_->selected();
    return true;
}

void Menu::touchMoved(Touch* t) {
    MenuItem* now = itemAt(t->getLocation());
    if (now == tracked_.get()) return;
    if (tracked_) tracked_->unselected();
    tracked_ = now;
    if (tracked_) tracked_->selected();
}

void Menu::touchEnded(Touch* t) {
    MenuItem* item = itemAt(t->getLocation());
    RefPtr<MenuItem> was = tracked_;
    tracked_ = nullptr;
    trackedTouch_ = -1;
    if (was) was->unselected();
    // Comes last, with the state already reset, because the callback may remove this menu.
    if (item && item == was.get()) item->activate();
}

void Menu::touchCancelled() {
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_ = -1;
}

void Menu::onExit() {
    // Without this, leaving in mid-touch would keep trackedTouch_ set and touchBegan would refuse
    // later touches.
    touchCancelled();
    Node::onExit();
}

}  // namespace engine
