// The reward popup's frame: the dimmer, the menu and its buttons, the back key and closing. Each face is
// built in its own file.
#include "game/shop/addPopupLayer.h"

#include "engine/actions/Action.h"
#include "engine/core/Events.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/addPopupLayerShared.h"

using namespace engine;
using namespace addpopup;

namespace {

constexpr const char* kPopupSound = "and_sound/popup.ogg";
constexpr uint8_t kDimOpacity = 200;
constexpr int kMenuZ = 7;
constexpr float kCloseDelay = 0.1f;

}  // namespace

// Passes on null when creation fails, so callers check the result. The face is complete on return,
// although input starts only in onEnter.
RefPtr<addPopupLayer> addPopupLayer::createAddPopup(int type) {
    auto popup = engine::create<addPopupLayer>();
    if (popup) popup->initPopup(type);
    return popup;
}

// popupOpen is set for as long as the object exists, even before it is added to a scene; the
// destructor clears it.
addPopupLayer::addPopupLayer() {
    hGamehandler::SharedInstance()->popupOpen = true;
    hSound::SharedInstance()->Sound_Etc(kPopupSound);
}

addPopupLayer::~addPopupLayer() {
    hGamehandler::SharedInstance()->popupOpen = false;
}

void addPopupLayer::initPopup(int type) {
    auto dim = Sprite::createRect({720, 1280}, Color3B::black());
    dim->setOpacity(kDimOpacity);
    dimmer = static_cast<Sprite*>(app::placeBackground(this, dim, kDimmerZ));
    // The type and the menu must both be in place before the switch, because the faces add their
    // buttons through addButton, which uses popupMenu. An unknown type leaves just the dimmer and
    // an empty menu, closable with the back key.
    popupType = type;
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    popupMenu = addChild(menu, kMenuZ);
    switch (type) {
        case DAILY_REWARD:
            return createEveryDay();
        case SPECIAL_PIECE:
            return createSelectSpecial();
        case SPECIAL_PACKAGE:
            return createSpecialPackage();
        default:
            return;
    }
}

// Keys and touches are taken only while the popup is in a running scene; onExit undoes this in
// reverse order.
void addPopupLayer::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    setTouchOneByOneEnabled(true);
}

void addPopupLayer::onExit() {
    setKeyboardEnabled(false);
    setTouchOneByOneEnabled(false);
    Layer::onExit();
}

void addPopupLayer::onKeyReleased(int keyCode, Event* e) {
    if (keyCode != kKeyBack) return;
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    e->stopPropagation();
    // With the shop open the key is still consumed and heard, but the popup stays.
    if (hGamehandler::SharedInstance()->shopOpen) return;
    runAction(Sequence::create(DelayTime::create(kCloseDelay), RemoveSelf::create()));
}

// Builds the frame twice, as the pressed sprite needs its own opacity. The tag is what
// menuCallback and removeButton find the button by.
void addPopupLayer::addButton(const std::string& name, int tag, Vec2 at) {
    auto selected = frame(name);
    selected->setOpacity(kPressedOpacity);
    auto item = MenuItemSprite::create(frame(name), selected, [this](MenuItem* item) { menuCallback(item); });
    item->setPosition(at);
    popupMenu->addItem(item, 0, tag);
}

void addPopupLayer::removeButton(int tag) {
    // A tag with no button is simply ignored.
    if (Node* item = popupMenu->getChildByTag(tag)) item->removeFromParent();
}

void addPopupLayer::menuCallback(Ref* sender) {
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    RefPtr<addPopupLayer> keep(this);  // closing removes this layer
    switch (static_cast<Node*>(sender)->getTag()) {
        case TAG_CLOSE:
            return removeFromParent();
        case TAG_BUY_PACKAGE:
            if (popupType == SPECIAL_PACKAGE) buyPackage();
            return;
        case TAG_PREVIEW:
            // lockLayer starts out null, so a preview button belongs only on a face that has built
            // that layer.
            lockLayer->setVisible(false);
            previewMode = true;
            return;
        case TAG_PURCHASE:
            return buyPack();
        default:
            return;
    }
}
