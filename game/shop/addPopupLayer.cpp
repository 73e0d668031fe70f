#include "game/shop/addPopupLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/ScenePattern.h"
#include "game/menus/MainLinks.h"
#include "game/net/hNetworkManager.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

constexpr const char* kButtonSound = "and_sound/button.ogg";
constexpr const char* kPopupSound = "and_sound/popup.ogg";
constexpr uint8_t kDimOpacity = 200, kPressedOpacity = 100, kRestOpacity = 255;
constexpr int kDimmerZ = -10, kPanelZ = 2, kArtZ = 3, kOverArtZ = 4, kMenuZ = 7, kNoticeZ = 9;
constexpr float kCloseDelay = 0.1f;
constexpr int kLackOfGoldNotice = 9, kPackageBoughtNotice = 10;

// Button tags.
constexpr int TAG_CLOSE = 0, TAG_BUY_PACKAGE = 1, TAG_PREVIEW = 2, TAG_PURCHASE = 3;

hDataManager* store() {
    return hDataManager::SharedInstance();
}

// Sprites here are placed by their centre.
RefPtr<Sprite> frame(const std::string& name, Vec2 at = {}) {
    auto s = Sprite::createWithSpriteFrameName(name);
    s->setPosition(at);
    return s;
}

RefPtr<Scale9Sprite> panel(const char* name, Size size, Vec2 at) {
    auto s = Scale9Sprite::createWithSpriteFrameName(name);
    s->setPreferredSize(size);
    s->setPosition(at);
    return s;
}

// Pressed feedback of the piece tiles: the tile, its children and their children.
void setTouchObjectOpacity(Sprite* tile, uint8_t value) {
    if (!tile) return;
    tile->setOpacity(value);
    for (auto& c : tile->getChildren()) {
        c->setOpacity(value);
        for (auto& g : c->getChildren()) g->setOpacity(value);
    }
}

// --- daily calendar ---
constexpr Size kCalendarPanel{666, 430};
constexpr Vec2 kCalendarAt{360, 670}, kCalendarBarAt{360, 860}, kGetAt{363, 366};
constexpr Vec2 kDayAt[7] = {{133, 720}, {283, 720}, {433, 720}, {583, 720},
                            {133, 560}, {283, 560}, {506, 560}};
constexpr Vec2 kCheckAt{38, 130}, kEffectAt{-1, -1};
constexpr Size kWideEffect{285, 147};
constexpr int kCalendarDays = 7, kCalendarCycle = 8;
constexpr float kBlinkHalf = 0.5f;

// --- package offer ---
constexpr Size kPackagePanel{538, 420};
constexpr Vec2 kGlowAt{360, 780}, kPackagePanelAt{360, 740}, kPackagePictureAt{360, 951},
    kPackageTextAt{360, 709}, kPackageCloseAt{626, 955}, kPackageBuyAt{360, 434};
constexpr float kGlowTurnSeconds = 6;

// --- piece popup ---
constexpr Size kPiecePanel{524, 720};
constexpr Vec2 kBoardAt{360, 508}, kPiecePanelAt{360, 605}, kHeaderAt{360, 850}, kCutMapAt{195, 850},
    kPackLabelAt{329, 875}, kPackNumberAt{380, 874}, kSizeLeftAt{323, 830}, kSizeTimesAt{340, 830},
    kSizeRightAt{356, 830}, kPieceCloseAt{615, 960}, kPurchaseAt{496, 171}, kPreviewAt{228, 172};
constexpr int kBoardTag = 1;
constexpr int kCutMapSide = 130, kBoardSide = 455, kTileGap = 2;
constexpr float kTouchBottom = 150, kTouchTop = 1075;
constexpr const char* kFallbackLanguage = "en";
// The lock overlay of a locked pack.
constexpr Vec2 kLockShadeAt{360, 508}, kLockAt{360, 537}, kPriceBgAt{360, 411}, kCoinAt{322, 410},
    kPriceAt{385, 411};
constexpr float kLockShadeScale = 5, kCoinScale = 0.7f;
constexpr uint8_t kLockShadeOpacity = 127;
constexpr float kUnlockGrow = 1.5f, kUnlockSeconds = 0.5f;
constexpr int kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kPackNumberDigits = 3;

// "purchase/%s.png" and "preview/%s.png" in the host's language, English while it has none of its own.
std::string languageFrame(const char* folder) {
    std::string name = std::string(folder) + "/" + hNetworkManager::SharedInstance()->languageCode + ".png";
    if (!Engine::get().frames().hasFrame(name)) name = std::string(folder) + "/" + kFallbackLanguage + ".png";
    return name;
}

// Piece entries of the kind arrays.
constexpr int kPieceHidden = 0, kPiecePeeked = 2;

int pieceIndex(const mainlinks::SpecialSelection& s, int p) {
    return p + s.cut * s.cut * (s.pack - 1);
}

}  // namespace

RefPtr<addPopupLayer> addPopupLayer::createAddPopup(int type) {
    auto popup = engine::create<addPopupLayer>();
    if (popup) popup->initPopup(type);
    return popup;
}

addPopupLayer::addPopupLayer() {
    mainlinks::setPopupOpen(true);
    mainlinks::playEffect(kPopupSound);
}

addPopupLayer::~addPopupLayer() {
    mainlinks::setPopupOpen(false);
}

void addPopupLayer::initPopup(int type) {
    auto dim = Sprite::createRect({720, 1280}, Color3B::black());
    dim->setOpacity(kDimOpacity);
    dimmer = static_cast<Sprite*>(app::placeBackground(this, dim, kDimmerZ));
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
    mainlinks::playEffect(kButtonSound);
    e->stopPropagation();
    if (mainlinks::shopOpen()) return;
    runAction(Sequence::create(DelayTime::create(kCloseDelay), RemoveSelf::create()));
}

void addPopupLayer::addButton(const std::string& name, int tag, Vec2 at) {
    auto selected = frame(name);
    selected->setOpacity(kPressedOpacity);
    auto item = MenuItemSprite::create(frame(name), selected, [this](MenuItem* item) { menuCallback(item); });
    item->setPosition(at);
    popupMenu->addItem(item, 0, tag);
}

void addPopupLayer::removeButton(int tag) {
    if (Node* item = popupMenu->getChildByTag(tag)) item->removeFromParent();
}

void addPopupLayer::createEveryDay() {
    addChild(panel("popup.png", kCalendarPanel, kCalendarAt), kPanelZ);
    addChild(frame("ccbar.png", kCalendarBarAt), kArtZ);

    // Read after the menu's grant, so "gameDaily" is 1 to 7 and today 0 to 6.
    const int today = store()->loadGameData(GAME_DAILY) % kCalendarCycle - 1;
    for (int i = 0; i < kCalendarDays; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "cc%d_%d.png", i + 1, i < today ? 1 : 0);
        Sprite* tile = addChild(frame(name, kDayAt[i]), kArtZ);
        if (i < today) tile->addChild(frame("cc_check.png", kCheckAt));
        if (i != today) continue;
        RefPtr<Sprite> glow;
        if (i == kCalendarDays - 1)
            glow = panel("cc_effect.png", kWideEffect, kEffectAt);
        else
            glow = frame("cc_effect.png", kEffectAt);
        glow->setAnchorPoint({0, 0});
        tile->addChild(glow)->runAction(
            RepeatForever::create(Sequence::create(FadeIn::create(kBlinkHalf), FadeOut::create(kBlinkHalf))));
    }
    addButton("get.png", TAG_CLOSE, kGetAt);
}

void addPopupLayer::createSpecialPackage() {
    addChild(frame("speffect.png", kGlowAt), kDimmerZ)
        ->runAction(RepeatForever::create(RotateBy::create(kGlowTurnSeconds, 360)));
    addChild(panel("popup.png", kPackagePanel, kPackagePanelAt), kPanelZ);
    addChild(frame("package_0.png", kPackagePictureAt), kArtZ);
    addChild(frame("package_1.png", kPackageTextAt), kArtZ);
    addButton("close.png", TAG_CLOSE, kPackageCloseAt);
    addButton("package_2.png", TAG_BUY_PACKAGE, kPackageBuyAt);
}

void addPopupLayer::createSelectSpecial() {
    const mainlinks::SpecialSelection sel = mainlinks::specialSelection();
    const int n = sel.cut;

    piecesBoard = addChild(frame("special_3.png", kBoardAt), kArtZ, kBoardTag);
    addChild(panel("popup.png", kPiecePanel, kPiecePanelAt), kPanelZ);
    addChild(frame("spselectbar.png", kHeaderAt), kArtZ);

    // The cut map: one white square per piece.
    auto map = engine::create<Node>();
    map->setPosition(kCutMapAt);
    const float h = float(kCutMapSide / n + kTileGap), mapShift = h * float(n - 1) / 2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto sq = frame("sp_white.png", {h * float(j) - mapShift, h * float(n - 1 - i) - mapShift});
            sq->setScale(1.0f / float(n));
            map->addChild(sq);
        }
    addChild(map, kOverArtZ);

    addChild(frame("special/spstage_no.png", kPackLabelAt), kOverArtZ);
    auto number =
        mainlinks::createNumSprite(sel.stageNum + 1, "special/spstage_", kAlignLeft, kPackNumberDigits);
    number->setPosition(kPackNumberAt);
    addChild(number, kOverArtZ);
    auto sizeLeft = mainlinks::createNumSprite(sel.size, "coin/coinnum_", kAlignRight, 0);
    sizeLeft->setPosition(kSizeLeftAt);
    addChild(sizeLeft, kOverArtZ);
    addChild(frame("coin/coinnum_x.png", kSizeTimesAt), kOverArtZ);
    auto sizeRight = mainlinks::createNumSprite(sel.size, "coin/coinnum_", kAlignLeft, 0);
    sizeRight->setPosition(kSizeRightAt);
    addChild(sizeRight, kOverArtZ);

    for (int p = 0; p < n * n; ++p) replaceTile(p);

    packPrice = kPackPrice;
    const int state = store()->loadArrayData(ARRAY_SPECIAL, sel.stageNum);
    if (state == PACK_OPEN || state == PACK_COMPLETED) {
        packOpen = true;
        addButton("close.png", TAG_CLOSE, kPieceCloseAt);
        return;
    }

    auto lock = engine::create<Node>();
    auto shade = frame("special5x5.png", kLockShadeAt);
    shade->setScale(kLockShadeScale);
    shade->setOpacity(kLockShadeOpacity);
    lock->addChild(shade, 3);
    lock->addChild(frame("spselectlock.png", kLockAt), 4);
    lock->addChild(frame("spcoinbg.png", kPriceBgAt), 5);
    auto coin = frame("coin.png", kCoinAt);
    coin->setScale(kCoinScale);
    lock->addChild(coin, 5);
    auto price = mainlinks::createNumSprite(packPrice, "coin/coinnum_", kAlignCentre, 0);
    price->setPosition(kPriceAt);
    lock->addChild(price, 5);
    lockLayer = addChild(lock, kOverArtZ);

    addButton("close.png", TAG_CLOSE, kPieceCloseAt);
    addButton(languageFrame("purchase"), TAG_PURCHASE, kPurchaseAt);
    if (state == PACK_LOCKED) addButton(languageFrame("preview"), TAG_PREVIEW, kPreviewAt);
}

void addPopupLayer::menuCallback(Ref* sender) {
    mainlinks::playEffect(kButtonSound);
    RefPtr<addPopupLayer> keep(this);  // closing removes this layer
    switch (static_cast<Node*>(sender)->getTag()) {
        case TAG_CLOSE:
            return removeFromParent();
        case TAG_BUY_PACKAGE:
            if (popupType == SPECIAL_PACKAGE) buyPackage();
            return;
        case TAG_PREVIEW:
            lockLayer->setVisible(false);
            previewMode = true;
            return;
        case TAG_PURCHASE:
            return buyPack();
        default:
            return;
    }
}

void addPopupLayer::buyPackage() {
    const int gold = store()->loadGameData(GAME_GOLD);
    if (gold - kPackagePrice < 1) {
        if (auto notice = mainlinks::createNotice(kLackOfGoldNotice)) addChild(notice, kNoticeZ);
        return;
    }
    store()->saveGameData(GAME_GOLD, gold - kPackagePrice);
    store()->specialPackageBuy(kPackageSize);
    mainlinks::requestPageRefresh();
    if (auto notice = mainlinks::createNotice(kPackageBoughtNotice)) addChild(notice, kNoticeZ);
}

void addPopupLayer::buyPack() {
    const mainlinks::SpecialSelection sel = mainlinks::specialSelection();
    const int gold = store()->loadGameData(GAME_GOLD);
    if (gold - packPrice < 1) {
        if (auto notice = mainlinks::createNotice(kLackOfGoldNotice)) addChild(notice, kNoticeZ);
    } else {
        store()->saveGameData(GAME_GOLD, gold - packPrice);
        removeButton(TAG_PREVIEW);
        removeButton(TAG_PURCHASE);
        lockLayer->setVisible(false);
        packOpen = true;
        // A tap on a piece now plays it, even when the purchase came in the middle of a peek.
        previewMode = false;
        store()->saveArrayData(ARRAY_SPECIAL, sel.stageNum, PACK_OPEN);
        mainlinks::setRefreshPack(sel.stageNum);
        auto unlocked = frame("spselectlock.png", kLockAt);
        addChild(unlocked, kOverArtZ)
            ->runAction(Sequence::create(ScaleBy::create(kUnlockSeconds, kUnlockGrow),
                                         FadeOut::create(kUnlockSeconds), RemoveSelf::create()));
    }
    hidePeekedPieces();
}

void addPopupLayer::hidePeekedPieces() {
    const mainlinks::SpecialSelection sel = mainlinks::specialSelection();
    const auto key = _arrayKey(sel.stageKey);
    for (int p = 0; p < sel.cut * sel.cut; ++p) {
        if (store()->loadArrayData(key, pieceIndex(sel, p)) != kPiecePeeked) continue;
        store()->saveArrayData(key, pieceIndex(sel, p), kPieceHidden);
        replaceTile(p);
    }
}

void addPopupLayer::replaceTile(int p) {
    const int n = mainlinks::specialSelection().cut;
    const Size board = piecesBoard->getContentSize();
    const float side = float(kBoardSide / n + kTileGap), shift = side * float(n - 1) / 2;
    const int row = p / n, col = p % n;
    piecesBoard->removeChildByTag(p);
    auto tile = checkStageClear(p);
    tile->setPosition(side * float(col) + board.width / 2 - shift,
                      side * float(n - 1 - row) + board.height / 2 - shift);
    tile->setScale(1.0f / float(n));
    piecesBoard->addChild(tile, 0, p);
}

RefPtr<Sprite> addPopupLayer::checkStageClear(int p) {
    const mainlinks::SpecialSelection sel = mainlinks::specialSelection();
    const int v = store()->loadArrayData(_arrayKey(sel.stageKey), pieceIndex(sel, p));
    if (v == kPieceHidden) {
        auto tile = frame("special_2.png");
        auto mark = frame("special_4.png");
        Size s = tile->getContentSize();
        mark->setPosition(s.width / 2, s.height / 2);
        tile->addChild(mark);
        return tile;
    }

    char name[48];
    std::snprintf(name, sizeof name, "%d_%d_%d_%d.png", sel.size, sel.cut, sel.pack, p);
    FileUtils& files = Engine::get().files();
    const std::string cached = files.getWritablePath() + name;
    if (files.isFileExist(cached)) {
        switch (mainlinks::blackCheck()) {
            case 1: {
                return Sprite::create(cached);
            }
            case 0:
                mainlinks::checkBlackSpr(cached);
                break;
            default:
                break;
        }
    }

    auto base = Sprite::createWithSpriteFrameName("special_3.png");
    base->setAnchorPoint({0, 0});
    const std::string cells = mainlinks::loadSpecial(sel.size, sel.cut, sel.pack, p);
    const int s = int(std::sqrt(double(cells.size())));
    // A missing definition leaves the piece blank rather than dividing by zero.
    if (s > 0) {
        const int c = int(base->getContentSize().width / float(s));
        for (int r = 0; r < s; ++r)
            for (int col = 0; col < s; ++col) {
                if (cells[size_t(col + r * s)] != '1') continue;
                auto cell = frame("special5x5.png");
                cell->setPosition(float(c / 2 + col * c), float(c / 2 + (s - 1 - r) * c));
                cell->setScale(5.0f / float(s));
                base->addChild(cell);
            }
    }
    Size size = base->getContentSize();
    if (auto texture = RenderTexture::create(int(size.width), int(size.height))) {
        texture->clear({0, 0, 0, 0});
        texture->render(base.get());
        texture->saveToFile(name);
    }
    base->setAnchorPoint({0.5f, 0.5f});
    return base;
}

bool addPopupLayer::onTouchBegan(Touch* t, Event*) {
    if (!previewMode && !packOpen) return true;
    Vec2 world = t->getLocation();
    if (world.y <= kTouchBottom || world.y >= kTouchTop) return true;
    Vec2 local = convertToNodeSpace(world);
    if (!piecesBoard->getBoundingBox().containsPoint(local)) return true;
    Vec2 inBoard = piecesBoard->convertToNodeSpace(world);
    for (auto& child : piecesBoard->getChildren()) {
        if (child->getBoundingBox().containsPoint(inBoard)) {
            touchedPiece = static_cast<Sprite*>(child.get());
            setTouchObjectOpacity(touchedPiece, kPressedOpacity);
            break;
        }
    }
    return true;
}

bool addPopupLayer::insideTouched(Vec2 world) const {
    return touchedPiece &&
           touchedPiece->getBoundingBox().containsPoint(piecesBoard->convertToNodeSpace(world));
}

void addPopupLayer::onTouchMoved(Touch* t, Event*) {
    if (touchedPiece)
        setTouchObjectOpacity(touchedPiece, insideTouched(t->getLocation()) ? kPressedOpacity : kRestOpacity);
}

void addPopupLayer::onTouchEnded(Touch* t, Event*) {
    if (!touchedPiece) return;
    RefPtr<addPopupLayer> keep(this);
    const bool inside = insideTouched(t->getLocation());
    const int p = touchedPiece->getTag();
    setTouchObjectOpacity(touchedPiece, kRestOpacity);
    touchedPiece = nullptr;
    if (!inside) return;
    mainlinks::playEffect(kButtonSound);
    const mainlinks::SpecialSelection sel = mainlinks::specialSelection();
    if (previewMode) {
        lockLayer->setVisible(true);
        removeButton(TAG_PREVIEW);
        previewMode = false;
        store()->saveArrayData(_arrayKey(sel.stageKey), pieceIndex(sel, p), kPiecePeeked);
        store()->saveArrayData(ARRAY_SPECIAL, sel.stageNum, PACK_PEEKED);
        replaceTile(p);
        mainlinks::setRefreshPack(sel.stageNum);
        return;
    }
    mainlinks::setSpecialPiece(p);
    if (auto game = mainlinks::specialGameScene()) Engine::get().director().replaceScene(game);
}
