// Hints: choosing a cell to reveal, leaving hint mode, the notice and shop when none are left, and the
// hint button's count.
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Menu.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/hSound.h"
#include "game/menus/NoticeLayer.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/ShopLayer.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;
using puzzle::CellPos;

namespace {

constexpr const char* kSoundHintUse = "and_sound/hint_use.ogg";
// A redrawn hint button puts the plus image two points further left than a freshly built one.
constexpr Vec2 kHintPlusRedrawnAt{30, 30};

// Hint mode: the instruction picture, the cancel button, the preview mark that becomes the cell's picture.
constexpr Vec2 kHintGuideAt{360, 240}, kCancelHintAt{360, 90};
constexpr int kZHintGuide = 3, kZCancelHint = 7, kZHintPreview = -1, kZHintMark = 3;
constexpr const char* kHintGuideFallback = "use_hint/en.png";
constexpr uint8_t kPreviewOpacity = 100, kPressedOpacity = 100;
constexpr float kPreviewNudgeX = 0.5f;
constexpr float kHintMarkAt = 0.7f;  // of the preview's size
constexpr int kHintMarkScaleFrom = 10;
constexpr float kHintMarkScale = 1.7f;

constexpr int kZNotice = 9, kZShop = 8;

}  // namespace

void GameUI::useHint() {
    if (hintMode) return;  // one guide and one cancel button, however often the button is pressed
    hintMode = true;
    // The balance a hint is taken from is the stored one, even when the button has not caught up yet.
    hintCount = hDataManager::SharedInstance()->loadGameData(GAME_HINT);

    std::string guide = "use_hint/" + hNetworkManager::SharedInstance()->languageCode + ".png";
    if (!Engine::get().frames().hasFrame(guide)) guide = kHintGuideFallback;
    auto picture = centred(guide);
    picture->setPosition(kHintGuideAt);
    hintGuide = addChild(picture, kZHintGuide);

    auto pressed = centred("cancel.png");
    pressed->setOpacity(kPressedOpacity);
    auto cancel =
        MenuItemSprite::create(centred("cancel.png"), pressed, [this](MenuItem* m) { menuCallback(m); });
    cancel->setPosition(kCancelHintAt);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(cancel, 0, kTagCancelHint);
    addChild(menu, kZCancelHint, kTagCancelHint);
    // The pad goes on the next frame (update).
}

void GameUI::cancelHint() {
    if (!hintMode) return;
    // A preview left by a finger that never lifted on its cell would stay on the board as a stray mark.
    if (hintPreview) hintPreview->removeFromParent();
    hintPreview = nullptr;
    cursorX = cursorY = 0;
    endHintMode();
}

void GameUI::endHintMode() {
    hintMode = false;
    if (hintGuide) hintGuide->removeFromParent();
    hintGuide = nullptr;
    removeChildByTag(kTagCancelHint);
    if (padExists()) erasePadBtn();  // a pad rebuilt while hint mode lasted
    const int pad = hDataManager::SharedInstance()->loadGameData(GAME_PAD);
    padType = pad;
    buildPad(pad);
}

void GameUI::openLackNotice() {
    if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_LACK_HINT)) addChild(notice, kZNotice);
    auto shop = engine::create<ShopLayer>();
    shop->createShop(ShopLayer::PAGE_HINT);
    addChild(shop, kZShop);
}

void GameUI::placeHintPreview(CellPos cell) {
    Vec2 c = cellCentre(cell.x, cell.y);
    hintPreview->setPosition(c.x + kPreviewNudgeX, c.y);
    rowBar->setPosition(kRowBarX, c.y);
    colBar->setPosition(c.x, kColBarY);
    cursorX = int8_t(cell.x);
    cursorY = int8_t(cell.y);
}

void GameUI::hintBegan(Vec2 p) {
    if (auto cell = geometry_.cellAt(p.x, p.y)) {
        if (puzzle::isHinted(cells[size_t(geometry_.index(*cell))])) return;
        // A second finger moves the one preview rather than leaving a stray mark behind.
        if (hintPreview) hintPreview->removeFromParent();
        auto mark = centred("mark.png");
        mark->setScale(float(kReferenceSize) / float(boardSize));
        mark->setOpacity(kPreviewOpacity);
        hintPreview = addChild(mark, kZHintPreview);
        placeHintPreview(*cell);
    } else if (boardSprite->getBoundingBox().containsPoint(p)) {
        hideBars();
    } else {
        cursorX = cursorY = -1;
    }
}

void GameUI::hintMoved(Vec2 p) {
    if (cursorX < 0 || cursorY < 0) return;
    if (!boardSprite->getBoundingBox().containsPoint(p)) return;
    auto cell = geometry_.cellAt(p.x, p.y);
    if (!cell) {
        hideBars();
        return;
    }
    if (puzzle::isHinted(cells[size_t(geometry_.index(*cell))]) || !hintPreview) return;
    placeHintPreview(*cell);
}

void GameUI::hintEnded() {
    if (cursorX < 0 || cursorY < 0 || !hintPreview) return;
    applyHint(cursorX + boardSize * cursorY);
}

void GameUI::applyHint(int index) {
    const int n = boardSize, x = index % n, y = index / n;
    hintPreview->setOpacity(255);
    hSound::SharedInstance()->Sound_Etc(kSoundHintUse);
    cellLayer->removeChildByTag(index);
    int state = puzzle::kHintFilled;
    if (solution[size_t(index)] != puzzle::kFilled) {
        hintPreview->setSpriteFrame("x5.png");
        state = puzzle::kHintCrossed;
    }
    board_.set(index, state);
    rowLines[size_t(y)]->modifyData(x, state);
    colLines[size_t(x)]->modifyData(y, state);
    --hintCount;
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, hintCount);

    // The preview stays on the layer as the cell's picture.
    auto mark = centred("hintMark.png");
    Size ps = hintPreview->getContentSize();
    mark->setPosition(kHintMarkAt * ps.width, kHintMarkAt * ps.height);
    if (n >= kHintMarkScaleFrom) mark->setScale(kHintMarkScale);
    hintPreview->addChild(mark, kZHintMark);

    hideBars();
    hintPreview = nullptr;
    cursorX = cursorY = 0;
    endHintMode();
    if (board_.solved())
        checkCompletion();
    else
        gameFileSave();
}

void GameUI::refreshHintButton() {
    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) return;  // no hint button
    const int stored = hDataManager::SharedInstance()->loadGameData(GAME_HINT);
    if (stored == hintCount) return;
    hintCount = stored;
    auto decorate = [this](Sprite* button) { addHintCount(button, hintCount, kHintPlusRedrawnAt); };
    if (padMenu)
        if (auto* item = dynamic_cast<MenuItemSprite*>(padMenu->getChildByTag(kTagHint))) {
            auto normal = centred("btn_hint_0.png");
            decorate(normal.get());
            item->setNormalImage(normal);
            item->setSelectedImage(centred("btn_hint_1.png"));
        }
    if (penHint) {
        penHint->removeAllChildren();
        penHint->setSpriteFrame("btn_hint_0.png");
        decorate(penHint);
    }
}
