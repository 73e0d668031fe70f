/*
 * Builds a fixed 720 by 1280 page from the pictures MoreManager supplies and turns presses into
 * messages to the host or a fade to the main scene. init fetches the icons and shared pictures
 * once, and placeIcons and placeButtons then lay them out with one common scale. A failed init
 * shows up in createScene as a scene without children, which becomes null. While the layer is on
 * stage, a key listener sends the back key down the same exit path as close and start.
 */
#include "game/promo/MoreScene.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/SafeareaManager.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/menus/MainScene.h"
#include "game/net/hNetworkManager.h"

using namespace engine;

namespace {

constexpr float kDesignW = 720, kDesignH = 1280;
constexpr const char* kButtonSound = "and_sound/button.ogg";

// Per layout, indexed by VANT_SCREEN (row, column): the grid and the margins as shares of the screen.
struct Layout {
    int rows, columns;
    float left, bottom;  // the first plate's lower left corner
    float stepX, stepY;  // from one plate to the next
    float buttonBottom;  // the more and start buttons' lower edge
};
// Both grids hold twelve plates (2 x 6 and 4 x 3), so either one uses up the same icons array.
// Changing rows or columns must keep the product within MoreManager::kShownIcons.
constexpr Layout kLayouts[2] = {
    {2, 6, 0.03f, 0.25f, 0.159f, 0.285f, 0.027f},
    {4, 3, 0.047f, 0.164f, 0.328f, 0.179f, 0.02f},
};

constexpr float kPulseScale = 1.03f, kPulseSeconds = 0.35f, kPulsePause = 0.01f;

enum { Z_BACKGROUND, Z_PLATE, Z_BUTTONS };

// The pressed look of a menu item is a second sprite of the same picture, darkened by colour, so
// no separate pressed picture is needed.
RefPtr<Sprite> tinted(const std::string& path) {
    auto s = Sprite::create(path);
    s->setColor(MoreScene::kPressedTint);
    return s;
}

// Tells a usable picture from one with no area. init divides by the background's width and height,
// so it has to ask this first.
bool hasPicture(const Node* n) {
    Size sz = n->getContentSize();
    return sz.width > 0 && sz.height > 0;
}

}  // namespace

RefPtr<Scene> MoreScene::createScene() {
    RefPtr<Scene> scene = app::makeScene<MoreScene>();
    return scene->getChildrenCount() ? scene : nullptr;
}

bool MoreScene::init() {
    if (!Layer::init()) return false;
    // Only created here; onEnter registers it and onExit removes it, so the same listener serves
    // each time the layer is entered.
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](int code, Event* e) {
        if (code != kKeyBack) return;
        e->stopPropagation();
        backToMenu(false);
    };
    _MoreEtcImgInfo etc;
    MoreManager::getInstance()->getIconlist(icons, etc);
    if (etc.background.empty()) return false;

    auto bg = Sprite::create(etc.background);
    if (!hasPicture(bg.get())) return false;
    Size bgSize = bg->getContentSize();
    Vec2 bgScale = SafeareaManager::getInstance()->getBgScale();
    bg->setPosition(app::kScreenCentre);
    // The background is stretched on each axis separately to fill the design area, then widened by
    // the safe-area scale. It may therefore lose its proportions, unlike the plates and buttons.
    bg->setScale(kDesignW / bgSize.width * bgScale.x, kDesignH / bgSize.height * bgScale.y);
    addChild(bg, Z_BACKGROUND);

    // The smaller ratio keeps plates and buttons in proportion and inside the design area. A 1440
    // x 2560 background gives 0.5 on both axes; a 1440 x 1280 one gives min(0.5, 1) = 0.5.
    float s = std::min(kDesignW / bgSize.width, kDesignH / bgSize.height);
    placeIcons(etc, s);
    placeButtons(etc, s);
    return true;
}

void MoreScene::placeIcons(const _MoreEtcImgInfo& etc, float s) {
    // The comparison yields 0 or 1, so any kind other than VANT_SCREEN_COL takes the first layout.
    const Layout& l = kLayouts[MoreManager::getInstance()->screenKind == VANT_SCREEN_COL];
    for (int r = 0; r < l.rows; ++r) {
        for (int c = 0; c < l.columns; ++c) {
            const _IconInfo& slot = icons[r * l.columns + c];
            auto plate = Sprite::create(etc.iconBack);
            Size w = plate->getContentSize();
            plate->setScale(s);
            // The layout gives lower left corners while a sprite is placed by its centre, hence
            // the added half of the scaled size. In the second layout, column 1 starts at 0.047 *
            // 720 + 0.328 * 720 = 270. Rows count upwards from the bottom.
            plate->setPosition(l.left * kDesignW + c * l.stepX * kDesignW + s * w.width / 2,
                               l.bottom * kDesignH + r * l.stepY * kDesignH + s * w.height / 2);
            Sprite* onScreen = addChild(plate, Z_PLATE);

            auto normal = Sprite::create(slot.image);
            if (slot.state == 1) normal->setOpacity(kInstalledOpacity);
            // The callback outlives this loop, so it captures its own copy of the id and not the
            // slot.
            std::string appId = slot.appId;
            auto item = MenuItemSprite::create(normal, tinted(slot.image), [appId](MenuItem*) {
                hNetworkManager::SharedInstance()->stringMessage(kStorePageMessage, appId.c_str());
            });
            item->setAnchorPoint({0.5f, 1});
            // The item is a descendant of the plate, so this is in the plate's unscaled
            // coordinates: its top edge meets the plate's top, and the plate's scale applies to it
            // as well.
            item->setPosition(w.width / 2, w.height);
            if (slot.state == 1) {
                auto badge = Sprite::create(etc.gotIt);
                badge->setAnchorPoint({0.5f, 0});
                badge->setPosition(item->getContentSize().width / 2, 0);
                item->addChild(badge, 1);
            }
            onScreen->addChild(Menu::create(item));
        }
    }
}

void MoreScene::placeButtons(const _MoreEtcImgInfo& etc, float s) {
    const Layout& l = kLayouts[MoreManager::getInstance()->screenKind == VANT_SCREEN_COL];
    auto close = MenuItemSprite::create(Sprite::create(etc.close), tinted(etc.close),
                                        [this](MenuItem*) { backToMenu(true); });
    // With the anchor at its upper right corner, the button stays flush with the screen corner
    // whatever its scale.
    close->setAnchorPoint({1, 1});
    close->setPosition(kDesignW, kDesignH);
    close->setScale(s);

    auto more = MenuItemSprite::create(Sprite::create(etc.more), tinted(etc.more), [](MenuItem*) {
        hNetworkManager::SharedInstance()->JniMessage(kMakerPageMessage, 0);
        hSound::SharedInstance()->Sound_Etc(kButtonSound);
    });
    more->setAnchorPoint({0, 0});
    more->setPosition(l.left * kDesignW, l.buttonBottom * kDesignH);
    more->setScale(s);

    auto start = MenuItemSprite::create(Sprite::create(etc.start), tinted(etc.start),
                                        [this](MenuItem*) { backToMenu(true); });
    Size w = start->getContentSize();
    // Start mirrors the more button's left margin on the right: with a margin of 0.03 its right
    // edge lies at 720 - 21.6 = 698.4. It is placed by its centre, so the pulse below grows evenly
    // to all sides.
    start->setPosition(kDesignW - l.left * kDesignW - s * w.width / 2,
                       l.buttonBottom * kDesignH + s * w.height / 2);
    start->setScale(s);
    // ScaleTo takes absolute scales, so both ends carry s; a bare 1.03 would make the button jump
    // to nearly full picture size. One beat lasts 0.35 + 0.01 + 0.35 = 0.71 seconds.
    start->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale * s),
                                                            DelayTime::create(kPulsePause),
                                                            ScaleTo::create(kPulseSeconds, s))));
    addChild(Menu::create(close, more, start), Z_BUTTONS);
}

void MoreScene::onEnter() {
    Layer::onEnter();
    Engine::get().events().addEventListenerWithSceneGraphPriority(keyListener, this);
    for (int code : kEnterMessages) hNetworkManager::SharedInstance()->JniMessage(code, 0);
}

void MoreScene::onExit() {
    // The listener's callback holds a plain pointer to this layer, so it must not stay registered
    // once the layer leaves the stage.
    Engine::get().events().removeEventListener(keyListener.get());
    Layer::onExit();
}

void MoreScene::backToMenu(bool withSound) {
    // Buttons and the back key can still fire while the fade runs. The flag is never cleared, so
    // one instance starts at most one scene change.
    if (leaving_) return;
    leaving_ = true;
    Engine::get().director().replaceSceneWithFade(MainScene::createScene(), kFadeSeconds);
    if (withSound) hSound::SharedInstance()->Sound_Etc(kButtonSound);
}
