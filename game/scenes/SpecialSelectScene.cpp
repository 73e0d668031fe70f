/*
 * Shows the special packs as pages of cells and opens popups and the shop over them. init expands
 * the handler's table of pack counts into packKinds_, one kind per pack, and from a pack's kind
 * follow its board size, its cut and its storage key. A tap writes that selection to hGamehandler
 * for the piece popup and the game scene. Other screens ask for work through flags in
 * hGamehandler, which update polls and resets.
 */
#include "game/scenes/SpecialSelectScene.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/SelectPaging.h"
#include "game/scenes/StagePicture.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/addPopupLayer.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

constexpr const char* kButtonSound = "and_sound/button.ogg";

constexpr int kCutsPerSize = 4;
constexpr int kBoardSizes[] = {10, 15, 20};
// The cut pictures for n = 2 … 5.
constexpr const char* kCutFrames[] = {"sp4.png", "sp9.png", "sp16.png", "sp25.png"};

constexpr const char* kPackCell = "stagea_0.png";
constexpr const char* kPictureBase = "stagebg_0.png";
constexpr Vec2 kNumberAt{37, 180};
constexpr Vec2 kPictureAt{68, 98};

// Completion: yellow digits below half, red from half on.
constexpr int kRedFrom = 50;
constexpr int kComplete = 100;
constexpr Vec2 kPercentSignAt{120, 180}, kPercentAt{98.5f, 180};
constexpr Vec2 kClearAt{100, 180};
constexpr Vec2 kLockAt{115, 188};
constexpr int kBadgeZ = 3;
// The board size label reads "10 x 10".
constexpr float kSizeLabelScale = 0.8f;
constexpr Vec2 kTimesAt{70, 20}, kSizeLeftAt{50, 20}, kSizeRightAt{90, 20};

// The package button and its sparkle, 13 frames of 0.2 s.
constexpr Vec2 kPackageAt{632, 1130};
constexpr int kSparkleFrames = 13;
constexpr float kSparkleSeconds = 0.2f;

// The package offer opens at start with this chance (a draw 0 … 99 at most 40) while more than this
// many packs are still locked.
constexpr int kOfferChanceMax = 40;
constexpr int kOfferMinLocked = 9;

// A kind encodes size and cut together, four cuts per board size: kind 5 is cut 5 % 4 + 2 = 3 on
// board kBoardSizes[5 / 4], which is 15.
int cutOf(int kind) {
    return kind % kCutsPerSize + 2;
}
int boardOf(int kind) {
    return kBoardSizes[kind / kCutsPerSize];
}

}  // namespace

RefPtr<Scene> SpecialSelectScene::createScene() {
    return app::makeScene<SpecialSelectScene>();
}

SpecialSelectScene::SpecialSelectScene() {
    // Drops a request left over from before this screen, which the first update would otherwise
    // answer by opening the shop.
    hGamehandler::SharedInstance()->openShopRequest = false;
}

bool SpecialSelectScene::init() {
    if (!Layer::init()) return false;
    app::placeBackground(this, Sprite::createWithSpriteFrameName("bg.png"));
    addChild(StagePicture::frameAt("bg2.png", app::kScreenCentre));

    hGamehandler* handler = hGamehandler::SharedInstance();
    totalPacks_ = handler->specialPackCount;
    // Pages count from 0, so 48 packs give 48 / 16 - 1 = 2.
    lastPage_ = totalPacks_ / select_paging::kCellsPerPage - 1;
    for (int kind = 0; kind < int(handler->specialPackTable.size()); ++kind)
        packKinds_.insert(packKinds_.end(), size_t(handler->specialPackTable[size_t(kind)]), kind);
    // Cells are looked up by global pack index; a table shorter than the count must not be read past.
    packKinds_.resize(size_t(totalPacks_), int(handler->specialPackTable.size()) - 1);
    page_ = 0;
    // The cells look up their kind in packKinds_, so the table has to be complete by now.
    createSelectStage();
    offerPackage();
    scheduleUpdate();
    return true;
}

int SpecialSelectScene::indexInKind(int p) const {
    // Packs of one kind lie next to each other, so counting equal neighbours backwards gives the
    // place within the kind. With kinds 0, 0, 0, 1, 1 pack 4 has index 1; the first test stops the
    // walk at pack 0.
    int index = 0;
    while (p - index - 1 >= 0 && packKinds_[size_t(p - index - 1)] == packKinds_[size_t(p)]) ++index;
    return index;
}

std::string SpecialSelectScene::thumbnailName(int board, int n, int index) {
    char name[32];
    // Size, cut and index identify a pack without its global number: the second 15 × 15 pack cut 3
    // × 3 is 15_3_1.png.
    std::snprintf(name, sizeof name, "%d_%d_%d.png", board, n, index);
    return name;
}

RefPtr<Sprite> SpecialSelectScene::createCell(int page, int index) {
    int p = page * select_paging::kCellsPerPage + index;
    return withNumber(checkStageClear(p), p + 1, kNumberAt);
}

RefPtr<Sprite> SpecialSelectScene::checkStageClear(int p) {
    hDataManager* store = hDataManager::SharedInstance();
    hGamehandler* handler = hGamehandler::SharedInstance();
    int kind = packKind(p), n = cutOf(kind), board = boardOf(kind), index = indexInKind(p);

    auto cell = StagePicture::frameAt(kPackCell, {});
    // Cuts start at 2, so n - 2 is the index into the four frames.
    cell->addChild(StagePicture::frameAt(kCutFrames[n - 2], kPictureAt));

    int state = store->loadArrayData(ARRAY_SPECIAL, p);
    // Any other state counts as locked and gets the lock badge in place of a percentage.
    if (state == PACK_OPEN || state == PACK_COMPLETED) {
        int done = store->specialClearCheck(_arrayKey(kind), index, n);
        if (done < kComplete) {
            // 49 is still yellow, 50 is red; sign and digits must use the same colour.
            bool red = done >= kRedFrom;
            cell->addChild(StagePicture::frameAt(red ? "rnum_p.png" : "ynum_p.png", kPercentSignAt));
            auto digits = handler->createNumSprite(done, red ? "ingame/rnum_" : "ingame/ynum_",
                                                   hGamehandler::kAlignRight, 0);
            digits->setPosition(kPercentAt);
            cell->addChild(digits);
        } else {
            cell->addChild(StagePicture::frameAt("spclear.png", kClearAt));
            // The picture is fetched by name, so it is asked for here only at 100 percent; a
            // partly solved one could otherwise be kept under that name.
            auto picture = createSpecialSpr(_arrayKey(kind), board, n, index);
            picture->setPosition(kPictureAt);
            cell->addChild(picture);
        }
    } else {
        cell->addChild(StagePicture::frameAt("splock.png", kLockAt), kBadgeZ);
    }

    auto times = StagePicture::frameAt("stage/stagenum_x.png", kTimesAt);
    times->setScale(kSizeLabelScale);
    cell->addChild(times, kBadgeZ);
    // Boards are square, so the same number goes on both sides of the cross, 20 to the left and 20
    // to the right of its x.
    for (auto [align, at] :
         {std::pair{hGamehandler::kAlignRight, kSizeLeftAt}, {hGamehandler::kAlignLeft, kSizeRightAt}}) {
        auto size = handler->createNumSprite(board, "stage/stagenum_", align, 0);
        size->setPosition(at);
        size->setScale(kSizeLabelScale);
        cell->addChild(size, kBadgeZ);
    }
    return cell;
}

RefPtr<Sprite> SpecialSelectScene::createSpecialSpr(_arrayKey kind, int board, int n, int index) {
    // The builder captures its arguments by value and so does not depend on this call's locals.
    return StagePicture::fetch(thumbnailName(board, n, index), [=] {
        hDataManager* store = hDataManager::SharedInstance();
        hGamehandler* handler = hGamehandler::SharedInstance();
        auto base = StagePicture::frameAt(kPictureBase, {});
        Size size = base->getContentSize();
        int m = int(size.width) / n;
        for (int q = 0; q < n * n; ++q) {
            // Same layout as SpecialGameScene::gameResult writes, but with the pack counted from
            // 0. Pieces not yet cleared leave their place on the base empty.
            if (store->loadArrayData(kind, n * n * index + q) == 0) continue;
            // Pieces run left to right from the top row. On a base 120 wide with n = 3, m is 40
            // and piece 4 is centred at x 60, 60 below the top edge.
            Vec2 at{m / 2.0f + float((q % n) * m), size.height - m / 2.0f - float((q / n) * m)};
            auto piece = StagePicture::frameAt(kPictureBase, at);
            // loadSpecial counts packs from 1, index from 0.
            StagePicture::paintSolution(piece.get(), handler->loadSpecial(board, n, index + 1, q));
            piece->setScale(1.0f / float(n));
            base->addChild(piece);
        }
        return base;
    });
}

void SpecialSelectScene::cellTapped(int tag) {
    int p = select_paging::indexOfTag(page_, tag);
    int kind = packKind(p);
    hGamehandler* handler = hGamehandler::SharedInstance();
    handler->stageNum = p;
    // The kind doubles as the _arrayKey under which the pack's pieces are stored, so the two
    // numberings must stay in step.
    handler->stageKey = kind;
    handler->specialSize = boardOf(kind);
    handler->specialCut = cutOf(kind);
    // SpecialGameScene subtracts this 1 again when it computes a piece's entry.
    handler->specialPack = indexInKind(p) + 1;
    rememberPage();
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    addPopup(kPiecePopup);
}

void SpecialSelectScene::addButtons(std::vector<RefPtr<MenuItem>>& items) {
    auto package = button("sppack.png", kPackageAt, kPackageButton);
    Node* normal = package->getNormalImage();
    Size size = normal->getContentSize();
    Animation sparkle;
    sparkle.delayPerUnit = kSparkleSeconds;
    for (int i = 0; i < kSparkleFrames; ++i)
        sparkle.frames.push_back(
            Engine::get().frames().getSpriteFrameByName("sp_" + std::to_string(i) + ".png"));
    auto glow = StagePicture::frameAt("sp_0.png", {size.width / 2, size.height / 2});
    glow->runAction(RepeatForever::create(Animate::create(sparkle)));
    // As a child of the button's image the glow is placed in the image's own coordinates and goes
    // away with the button.
    normal->addChild(glow);
    items.push_back(package);
}

void SpecialSelectScene::buttonAccepted(int) {
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
}

void SpecialSelectScene::extraButton(int tag) {
    if (tag == kPackageButton) addPopup(kPackagePopup);
}

void SpecialSelectScene::addPopup(int kind) {
    if (auto popup = addPopupLayer::createAddPopup(kind)) addChild(popup, kPopupZ);
}

void SpecialSelectScene::offerPackage() {
    // update answers a pending request with the piece popup, so no offer is stacked on it.
    if (hGamehandler::SharedInstance()->openPackageRequest) return;
    hDataManager* store = hDataManager::SharedInstance();
    if (store->specialRemainStage() <= kOfferMinLocked || !store->loadBaseData(BASE_REVIEWPOPUP)) return;
    // Draws 0 to 40 pass, 41 of the 100 possible values.
    if (std::rand() % 100 <= kOfferChanceMax) addPopup(kPackagePopup);
}

void SpecialSelectScene::update(float) {
    hGamehandler* handler = hGamehandler::SharedInstance();
    // Each request below is reset once handled, otherwise it would be repeated on the next frame.
    if (handler->openPackageRequest) {
        addPopup(kPiecePopup);
        handler->openPackageRequest = false;
    }
    // The button goes at the same limit at which offerPackage stops. This runs every frame, so the
    // button may already be gone.
    if (hDataManager::SharedInstance()->specialRemainStage() <= kOfferMinLocked &&
        menu_->getChildByTag(kPackageButton))
        menu_->removeChildByTag(kPackageButton);
    if (handler->refreshPageRequest) {
        changeStageSpr(kPreviousSlot, page_ - 1);
        changeStageSpr(kCurrentSlot, page_);
        changeStageSpr(kNextSlot, page_ + 1);
        handler->refreshPageRequest = false;
    }
    if (handler->openShopRequest) {
        if (!handler->shopOpen) {
            auto shop = engine::create<ShopLayer>();
            shop->createShop(ShopLayer::PAGE_GOLD);
            addChild(shop, kPopupZ);
        }
        // Reset even while a shop is open, so that the request does not open a second one after
        // the first closes.
        handler->openShopRequest = false;
    }
    if (handler->refreshPack != 0) {
        int p = handler->refreshPack;
        // Only a pack on the current page has a cell to redraw; any other would overwrite a neighbour.
        if (p > 0 && p < totalPacks_ && p / select_paging::kCellsPerPage == page_) {
            // The reverse of indexOfTag: pack 37 lies on page 2 and has tag 37 % 16 + 16 = 21.
            int tag = p % select_paging::kCellsPerPage + select_paging::kCellsPerPage;
            if (Node* old = stageLayer_->getChildByTag(tag)) {
                // The position is copied before the old cell is removed. The new cell takes over
                // position, z and tag, so taps and later redraws still find it.
                Vec2 at = old->getPosition();
                stageLayer_->removeChild(old);
                auto cell = createCell(page_, p % select_paging::kCellsPerPage);
                cell->setPosition(at);
                stageLayer_->addChild(cell, kCellZ, tag);
            }
        }
        handler->refreshPack = 0;
    }
}
