// The special-piece popup: a pack's pieces to play, peek at or unlock, and their tiles.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/hSound.h"
#include "game/menus/NoticeLayer.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/GameFlow.h"
#include "game/shop/addPopupLayer.h"
#include "game/shop/addPopupLayerShared.h"

using namespace engine;
using namespace addpopup;

namespace {

constexpr uint8_t kRestOpacity = 255;
constexpr int kOverArtZ = 4;

// Pressed feedback of the piece tiles: the tile, its children and their children.
void setTouchObjectOpacity(Sprite* tile, uint8_t value) {
    if (!tile) return;
    tile->setOpacity(value);
    for (auto& c : tile->getChildren()) {
        c->setOpacity(value);
        for (auto& g : c->getChildren()) g->setOpacity(value);
    }
}

// --- piece popup ---
constexpr Size kPiecePanel{524, 720};
constexpr Vec2 kBoardAt{360, 508}, kPiecePanelAt{360, 605}, kHeaderAt{360, 850}, kCutMapAt{195, 850},
    kPackLabelAt{329, 875}, kPackNumberAt{380, 874}, kSizeLeftAt{323, 830}, kSizeTimesAt{340, 830},
    kSizeRightAt{356, 830}, kPieceCloseAt{615, 960}, kPurchaseAt{496, 171}, kPreviewAt{228, 172};
constexpr int kBoardTag = 1;
// Both sides are divided by the cut as integers before the gap is added, so a cut of 3 spaces the
// map squares 130 / 3 + 2 = 45 apart and the board tiles 455 / 3 + 2 = 153.
constexpr int kCutMapSide = 130, kBoardSide = 455, kTileGap = 2;
constexpr float kTouchBottom = 150, kTouchTop = 1075;
constexpr const char* kFallbackLanguage = "en";
// The lock overlay of a locked pack.
constexpr Vec2 kLockShadeAt{360, 508}, kLockAt{360, 537}, kPriceBgAt{360, 411}, kCoinAt{322, 410},
    kPriceAt{385, 411};
constexpr float kLockShadeScale = 5, kCoinScale = 0.7f;
constexpr uint8_t kLockShadeOpacity = 127;
constexpr float kUnlockGrow = 1.5f, kUnlockSeconds = 0.5f;
constexpr int kPackNumberDigits = 3;

// "purchase/%s.png" and "preview/%s.png" in the host's language, English while it has none of its own.
std::string languageFrame(const char* folder) {
    std::string name = std::string(folder) + "/" + hNetworkManager::SharedInstance()->languageCode + ".png";
    if (!Engine::get().frames().hasFrame(name)) name = std::string(folder) + "/" + kFallbackLanguage + ".png";
    return name;
}

// Piece entries of the kind arrays.
constexpr int kPieceHidden = 0, kPiecePeeked = 2;

// Piece p's entry in the array of its kind, where packs lie one after another and specialPack
// counts from 1: cut 3, pack 2, piece 4 gives 4 + 9 * 1 = 13. packCompletion reads the same layout
// with a pack index that counts from 0.
int pieceIndex(const hGamehandler* gh, int p) {
    return p + gh->specialCut * gh->specialCut * (gh->specialPack - 1);
}

}  // namespace

// Builds the popup for the pack selected in hGamehandler. The stored pack state decides between
// the open form and the locked one with its overlay and extra buttons.
void addPopupLayer::createSelectSpecial() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    const int n = gh->specialCut;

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
    auto number = gh->createNumSprite(gh->stageNum + 1, "special/spstage_", hGamehandler::kAlignLeft,
                                      kPackNumberDigits);
    number->setPosition(kPackNumberAt);
    addChild(number, kOverArtZ);
    auto sizeLeft = gh->createNumSprite(gh->specialSize, "coin/coinnum_", hGamehandler::kAlignRight, 0);
    sizeLeft->setPosition(kSizeLeftAt);
    addChild(sizeLeft, kOverArtZ);
    addChild(frame("coin/coinnum_x.png", kSizeTimesAt), kOverArtZ);
    auto sizeRight = gh->createNumSprite(gh->specialSize, "coin/coinnum_", hGamehandler::kAlignLeft, 0);
    sizeRight->setPosition(kSizeRightAt);
    addChild(sizeRight, kOverArtZ);

    // piecesBoard has to exist by now, since replaceTile measures it and adds the tiles to it. A
    // locked pack gets its tiles too, beneath the overlay.
    for (int p = 0; p < n * n; ++p) replaceTile(p);

    packPrice = kPackPrice;
    const int state = store()->loadArrayData(ARRAY_SPECIAL, gh->stageNum);
    if (state == PACK_OPEN || state == PACK_COMPLETED) {
        // An open pack has no overlay and no purchase or preview button; lockLayer is not assigned
        // on this path.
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
    auto price = gh->createNumSprite(packPrice, "coin/coinnum_", hGamehandler::kAlignCenter, 0);
    price->setPosition(kPriceAt);
    lock->addChild(price, 5);
    lockLayer = addChild(lock, kOverArtZ);

    addButton("close.png", TAG_CLOSE, kPieceCloseAt);
    addButton(languageFrame("purchase"), TAG_PURCHASE, kPurchaseAt);
    // A peek is granted once: onTouchEnded stores PACK_PEEKED, and a pack in that state is offered
    // for purchase only.
    if (state == PACK_LOCKED) addButton(languageFrame("preview"), TAG_PREVIEW, kPreviewAt);
}

// Turns the locked form of the popup into the open one in place, without rebuilding it. It uses
// lockLayer, so the popup must have been built for a pack that was not open.
void addPopupLayer::buyPack() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    const int gold = store()->loadGameData(GAME_GOLD);
    if (gold <= packPrice) {  // at least one gold stays
        if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_LACK_GOLD))
            addChild(notice, kNoticeZ);
    } else {
        // The pack opens before the gold is paid: a kill between the two writes costs the player nothing.
        store()->saveArrayData(ARRAY_SPECIAL, gh->stageNum, PACK_OPEN);
        store()->saveGameData(GAME_GOLD, creditBalance(gold, -packPrice));
        removeButton(TAG_PREVIEW);
        removeButton(TAG_PURCHASE);
        lockLayer->setVisible(false);
        packOpen = true;
        // A tap on a piece now plays it, even when the purchase came in the middle of a peek.
        previewMode = false;
        gh->refreshPack = gh->stageNum;
        // The overlay's own lock vanished with lockLayer, so a second sprite plays the effect:
        // half a second of growing, half a second of fading, then it removes itself.
        auto unlocked = frame("spselectlock.png", kLockAt);
        addChild(unlocked, kOverArtZ)
            ->runAction(Sequence::create(ScaleBy::create(kUnlockSeconds, kUnlockGrow),
                                         FadeOut::create(kUnlockSeconds), RemoveSelf::create()));
    }
    // Reached after a refusal as well as after a purchase, so peeked pieces are covered again in
    // both cases.
    hidePeekedPieces();
}

void addPopupLayer::hidePeekedPieces() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    const auto key = _arrayKey(gh->stageKey);
    for (int p = 0; p < gh->specialCut * gh->specialCut; ++p) {
        if (store()->loadArrayData(key, pieceIndex(gh, p)) != kPiecePeeked) continue;
        store()->saveArrayData(key, pieceIndex(gh, p), kPieceHidden);
        // Must follow the save, because checkStageClear reads the stored entry to choose the
        // picture.
        replaceTile(p);
    }
}

// Rebuilds the tile of piece p from its stored entry. The piece number doubles as the child's tag,
// which is how the old tile is found here and how onTouchEnded learns which piece was tapped.
void addPopupLayer::replaceTile(int p) {
    const int n = hGamehandler::SharedInstance()->specialCut;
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

// Returns the sprite for piece p: the cover with its mark while the entry is hidden, otherwise the
// picture, read from a saved file or drawn from its cells. A peeked piece therefore looks like a
// cleared one.
RefPtr<Sprite> addPopupLayer::checkStageClear(int p) {
    hGamehandler* gh = hGamehandler::SharedInstance();
    const int v = store()->loadArrayData(_arrayKey(gh->stageKey), pieceIndex(gh, p));
    if (v == kPieceHidden) {
        auto tile = frame("special_2.png");
        auto mark = frame("special_4.png");
        Size s = tile->getContentSize();
        mark->setPosition(s.width / 2, s.height / 2);
        tile->addChild(mark);
        return tile;
    }

    char name[48];
    std::snprintf(name, sizeof name, "%d_%d_%d_%d.png", gh->specialSize, gh->specialCut, gh->specialPack, p);
    FileUtils& files = Engine::get().files();
    const std::string cached = files.getWritablePath() + name;
    if (files.isFileExist(cached)) {
        // Only a blackCheck of 1 returns the stored picture. With 0 the path is handed to
        // checkBlackSpr and the drawing below still runs, as it does for other values.
        switch (gh->blackCheck) {
            case 1: {
                return Sprite::create(cached);
            }
            case 0:
                gh->checkBlackSpr(cached.c_str());
                break;
            default:
                break;
        }
    }

    auto base = Sprite::createWithSpriteFrameName("special_3.png");
    // With its anchor in the corner the sprite fills the texture from the origin. The centre
    // anchor is restored before returning, because replaceTile places tiles by their centre.
    base->setAnchorPoint({0, 0});
    // The text holds one character per cell, row by row from the top, with '1' for a filled cell.
    // The side is the square root of its length, so 100 characters make a 10 by 10 piece.
    const std::string cells = gh->loadSpecial(gh->specialSize, gh->specialCut, gh->specialPack, p);
    const int s = int(std::sqrt(double(cells.size())));
    // A missing definition leaves the piece blank rather than dividing by zero.
    if (s > 0) {
        const int c = int(base->getContentSize().width / float(s));
        for (int r = 0; r < s; ++r)
            for (int col = 0; col < s; ++col) {
                if (cells[size_t(col + r * s)] != '1') continue;
                auto cell = frame("special5x5.png");
                cell->setPosition(float(c / 2 + col * c), float(c / 2 + (s - 1 - r) * c));
                // The cell art keeps its own size at five cells a side, so ten a side take a scale
                // of 0.5 and twenty take 0.25.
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

// Picks the tile under the finger. Every path claims the touch by returning true, and while
// touchedPiece is null the later handlers do nothing.
bool addPopupLayer::onTouchBegan(Touch* t, Event*) {
    if (!previewMode && !packOpen) return true;
    Vec2 world = t->getLocation();
    if (world.y <= kTouchBottom || world.y >= kTouchTop) return true;
    Vec2 local = convertToNodeSpace(world);
    // Bounding boxes are in the parent's coordinates, so the board is tested in the layer's space
    // and the tiles in the board's.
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

// Acts only when the finger lifts over the tile it pressed. In preview mode the tap uncovers one
// piece and ends the peek; otherwise it starts the game with that piece.
void addPopupLayer::onTouchEnded(Touch* t, Event*) {
    if (!touchedPiece) return;
    // replaceScene may release the last outside reference to this layer, so this one keeps it
    // alive until the handler returns.
    RefPtr<addPopupLayer> keep(this);
    const bool inside = insideTouched(t->getLocation());
    const int p = touchedPiece->getTag();
    setTouchObjectOpacity(touchedPiece, kRestOpacity);
    // Forgotten before replaceTile takes the tile off the board.
    touchedPiece = nullptr;
    if (!inside) return;
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (previewMode) {
        lockLayer->setVisible(true);
        removeButton(TAG_PREVIEW);
        previewMode = false;
        store()->saveArrayData(_arrayKey(gh->stageKey), pieceIndex(gh, p), kPiecePeeked);
        store()->saveArrayData(ARRAY_SPECIAL, gh->stageNum, PACK_PEEKED);
        replaceTile(p);
        gh->refreshPack = gh->stageNum;
        return;
    }
    // The chosen piece is stored before the scene is requested; when no scene comes back, the
    // popup stays open.
    gh->specialPiece = p;
    if (auto game = gameflow::gameSceneFor(hGamehandler::kSpecial))
        Engine::get().director().replaceScene(game);
}
