/*
 * Runs a paged grid of cells as a strip of three neighbouring pages, of which the middle one is in
 * view at rest. A drag or a page button slides the strip; when the slide ends, changeIndex moves
 * page_, rebuilds the three slots around it and puts the strip back at zero, so the strip never
 * has to grow. busy_ locks out touches and page buttons while a turn is under way. A derived
 * screen sets lastPage_, calls createSelectStage once, and supplies the cells and the reaction to
 * a tap.
 */
#include "game/scenes/PagedSelectLayer.h"

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "game/app/hSound.h"
#include "game/menus/MainScene.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/SelectPaging.h"
#include "game/scenes/StagePicture.h"
#include "game/store/hDataManager.h"

using namespace engine;
namespace paging = select_paging;

namespace {

constexpr float kColumnX[paging::kColumns] = {126, 283, 440, 597};
constexpr float kRowY[4] = {932, 718, 504, 290};
// Strip slots lie a page width apart; blank cells fill one more page on either side so that an
// overshooting drag never shows an empty screen edge.
constexpr float kSlotOffset[3] = {-paging::kPageWidth, 0, paging::kPageWidth};
constexpr float kBlankOffset[2] = {-2 * paging::kPageWidth, 2 * paging::kPageWidth};
constexpr const char* kBlankCell = "stage_0.png";

constexpr uint8_t kPressedOpacity = 100, kRestOpacity = 255;

struct ButtonPlace {
    int tag;
    const char* frame;
    Vec2 at;
};
constexpr ButtonPlace kButtons[] = {
    {PagedSelectLayer::kBackButton, "back.png", {42, 1129}},
    {PagedSelectLayer::kFirstPage, "bottombtn_0.png", {124, 70}},
    {PagedSelectLayer::kPreviousPage, "bottombtn_1.png", {232, 70}},
    {PagedSelectLayer::kNextPage, "bottombtn_2.png", {490, 70}},
    {PagedSelectLayer::kLastPage, "bottombtn_3.png", {597, 70}},
};

constexpr Vec2 kTitleAt{360, 1130};
constexpr const char* kCounterDigits = "time/timenum_";
constexpr Vec2 kPageNumberAt{335, 70}, kPageCountAt{385, 70}, kSlashAt{360, 67};
constexpr const char* kSlash = "time/timenum_slash.png";
constexpr const char* kCellDigits = "stage/stagenum_";
constexpr int kCellNumberDigits = 3;

constexpr const char* kPageSound = "and_sound/page.ogg";
constexpr const char* kButtonSound = "and_sound/button.ogg";

}  // namespace

RefPtr<Sprite> PagedSelectLayer::withNumber(RefPtr<Sprite> cell, int number, Vec2 at) {
    auto digits = hGamehandler::SharedInstance()->createNumSprite(
        number, kCellDigits, hGamehandler::kAlignCenter, kCellNumberDigits);
    digits->setPosition(at);
    cell->addChild(digits);
    return cell;
}

// The item takes separate sprites for its two looks, so the same frame is created twice and one
// copy is dimmed. Presses end up in the virtual menuCallback, which tells the buttons apart by the
// tag set here.
RefPtr<MenuItemSprite> PagedSelectLayer::button(const char* frame, Vec2 at, int tag) {
    auto pressed = Sprite::createWithSpriteFrameName(frame);
    pressed->setOpacity(kPressedOpacity);
    auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed,
                                       [this](MenuItem* sender) { menuCallback(sender); });
    item->setPosition(at);
    item->setTag(tag);
    return item;
}

// lastPage_ must already be set, counted from zero, because the remembered page, the page count
// and the wrapping of neighbours depend on it. It must also run before input arrives, since the
// touch handlers use stageLayer_ without checking it.
void PagedSelectLayer::createSelectStage() {
    std::vector<RefPtr<MenuItem>> items;
    for (const ButtonPlace& b : kButtons) items.push_back(button(b.frame, b.at, b.tag));
    // The screen's own buttons join the list before the menu is made, so they share its position
    // and z-order with the page buttons.
    addButtons(items);
    auto menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    menu_ = addChild(menu, kMenuZ);

    addChild(StagePicture::frameAt(titleFrame(), kTitleAt));
    addChild(StagePicture::frameAt(kSlash, kSlashAt), kCounterZ);

    // A remembered page outside the book (a damaged file) opens the first page.
    int remembered = hDataManager::SharedInstance()->loadArrayData(pageKey(), kTrailingSlot);
    page_ = remembered >= 0 && remembered <= lastPage_ ? remembered : 0;
    showPageNumber();
    auto count = hGamehandler::SharedInstance()->createNumSprite(lastPage_ + 1, kCounterDigits,
                                                                 hGamehandler::kAlignLeft, 0);
    count->setPosition(kPageCountAt);
    addChild(count, kCounterZ);

    stageLayer_ = addChild(engine::create<Sprite>());
    for (int slot = kPreviousSlot; slot <= kNextSlot; ++slot) {
        // The slots 0, 1 and 2 stand for the pages before, at and after page_. With page_ at 0 the
        // previous slot asks for page -1, which checkIndex wraps to the last page.
        int page = checkIndex(page_ + slot - kCurrentSlot);
        for (int i = 0; i < paging::kCellsPerPage; ++i) placeCell(slot, i, page, cellPosition(slot, i));
    }
    for (float offset : kBlankOffset) {
        // These fillers get no slot tag and are not touched by changeStageSpr, so they stay in
        // place while the cells between them are replaced.
        for (int i = 0; i < paging::kCellsPerPage; ++i) {
            Vec2 at{kColumnX[i % paging::kColumns] + offset, kRowY[i / paging::kColumns]};
            stageLayer_->addChild(StagePicture::frameAt(kBlankCell, at), kCellZ);
        }
    }
}

Vec2 PagedSelectLayer::cellPosition(int slot, int index) const {
    // Index 6 is column 6 % 4 = 2 and row 6 / 4 = 1, so in the current slot it lies at (440, 718),
    // and in the next slot one page width further right.
    return {kColumnX[index % paging::kColumns] + kSlotOffset[slot], kRowY[index / paging::kColumns]};
}

void PagedSelectLayer::placeCell(int slot, int index, int page, Vec2 at) {
    auto cell = createCell(page, index);
    cell->setPosition(at);
    // The tag encodes slot and index together: cell 5 of the current slot gets 1 * 16 + 5 = 21.
    // changeStageSpr and the touch code find cells by this number, so the formula must stay the
    // same in all of them.
    stageLayer_->addChild(cell, kCellZ, slot * paging::kCellsPerPage + index);
}

void PagedSelectLayer::showPageNumber() {
    // The number is rebuilt rather than edited. On the first call there is nothing to remove yet.
    if (pageNumber_) pageNumber_->removeFromParent();
    auto number = hGamehandler::SharedInstance()->createNumSprite(page_ + 1, kCounterDigits,
                                                                  hGamehandler::kAlignRight, 0);
    number->setPosition(kPageNumberAt);
    pageNumber_ = addChild(number, kCounterZ);
}

int PagedSelectLayer::checkIndex(int page) const {
    return paging::wrapPage(page, lastPage_);
}

void PagedSelectLayer::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    setTouchOneByOneEnabled(true);
}

void PagedSelectLayer::onExit() {
    setKeyboardEnabled(false);
    Layer::onExit();
}

void PagedSelectLayer::onKeyReleased(int keyCode, Event* event) {
    if (keyCode != kKeyBack) return;
    event->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    goToMainMenu();
}

// Page keys do what the page buttons do: Page Up or Left, Page Down or Right, Home, End.
void PagedSelectLayer::onKeyPressed(int keyCode, Event* event) {
    (void)event;
    static constexpr struct {
        int key, button;
    } kPageKeys[] = {{kKeyPageUp, kPreviousPage}, {kKeyLeft, kPreviousPage}, {kKeyPageDown, kNextPage},
                     {kKeyRight, kNextPage},      {kKeyHome, kFirstPage},     {kKeyEnd, kLastPage}};
    const hGamehandler* handler = hGamehandler::SharedInstance();
    // The keys bypass the menu's own touch handling, so open windows have to be checked here. The
    // busy_ lock is left to menuCallback.
    if (handler->popupOpen || handler->noticeOpen || handler->shopOpen || !menu_) return;
    for (const auto& k : kPageKeys)
        if (k.key == keyCode)
            if (auto* item = dynamic_cast<MenuItem*>(menu_->getChildByTag(k.button))) menuCallback(item);
}

void PagedSelectLayer::goToMainMenu() {
    Engine::get().director().replaceScene(MainScene::createScene());
}

bool PagedSelectLayer::onTouchBegan(Touch* touch, Event*) {
    // The touch is accepted even when it presses nothing, so that a drag can also begin between
    // cells or during a turn.
    if (busy_) return true;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    auto tag = paging::touchedTag(p.x, p.y);
    if (!tag) return true;
    lastPoint_ = p;
    touchedTag_ = *tag;
    Node* cell = stageLayer_->getChildByTag(touchedTag_);
    // Only one cell can be pressed at a time; a further touch leaves the first one in charge until
    // it is released.
    if (cell && cell->getBoundingBox().containsPoint(p) && !pressedCell_) {
        pressedCell_ = static_cast<Sprite*>(cell);
        setTouchObjectOpacity(cell, kPressedOpacity);
    }
    return true;
}

void PagedSelectLayer::onTouchMoved(Touch* touch, Event*) {
    // Once the drag has reached kMaxDrag the strip stops following the finger until the lift. The
    // check comes before the move is added, so the last step may go somewhat past the limit.
    if (busy_ || std::fabs(drag_) >= paging::kMaxDrag) return;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    if (p.y > paging::kBandBottom && p.y < paging::kBandTop) {
        float dx = p.x - lastPoint_.x;
        drag_ += dx;
        stageLayer_->setPositionX(stageLayer_->getPositionX() + dx);
        // The square is measured from the previous sample, not from where the finger came down. A
        // slow drag that is long enough to turn the page is therefore caught separately in
        // onTouchEnded.
        if (paging::leavesTapSquare(lastPoint_.x, lastPoint_.y, p.x, p.y)) dragged_ = true;
    }
    // Updated outside the band as well, so that a finger coming back into it does not make the
    // strip jump by the distance covered meanwhile.
    lastPoint_ = p;
    if (pressedCell_) {
        bool inside = pressedCell_->getBoundingBox().containsPoint(lastPoint_);
        setTouchObjectOpacity(pressedCell_.get(), inside ? kPressedOpacity : kRestOpacity);
    }
}

void PagedSelectLayer::onTouchEnded(Touch*, Event*) {
    // A lift that turns the page is never also a tap, however gently the finger moved.
    bool turning = !busy_ && std::fabs(drag_) >= paging::kTurnDistance;
    // turning had to be worked out before this call, which zeroes drag_ and may set busy_.
    moveStageLayer();
    if (!pressedCell_) {
        dragged_ = false;
        return;
    }
    // Holds a reference of its own, so the cell stays alive for the opacity reset whatever
    // cellTapped does to the strip or to pressedCell_.
    RefPtr<Sprite> cell = pressedCell_;
    if (!turning && !dragged_ && cell->getBoundingBox().containsPoint(lastPoint_)) cellTapped(touchedTag_);
    setTouchObjectOpacity(cell.get(), kRestOpacity);
    dragged_ = false;
    pressedCell_ = nullptr;
}

void PagedSelectLayer::moveStageLayer() {
    if (busy_) return;
    busy_ = true;
    paging::Settle settle = paging::settleDrag(drag_);
    drag_ = 0;
    if (settle.pageDelta == 0) {
        stageLayer_->runAction(MoveBy::create(settle.seconds, {settle.moveBy, 0}));
        busy_ = false;
        return;
    }
    // busy_ stays set on this path; changeIndex clears it when the animation has finished. A snap
    // back releases it at once, as no page change follows.
    animateTurn(settle.moveBy, settle.seconds, 1, settle.pageDelta);
}

void PagedSelectLayer::animateTurn(float by, float seconds, int legs, int delta) {
    Sprite* strip = stageLayer_;
    // The page change is the last action of the sequence, because it swaps the cells and recentres
    // the strip, which would show if the strip were still moving.
    auto turn = CallFunc::create([this, delta] { changeIndex(delta); });
    if (legs == 1) {
        strip->runAction(Sequence::create(MoveBy::create(seconds, {by, 0}), turn));
        return;
    }
    // The first and last page buttons sweep two pages' worth so that a long jump reads as one.
    auto rewind = CallFunc::create([strip] { strip->setPosition(0, 0); });
    // seconds counts per leg, so a two-leg jump lasts twice as long. The rewind between the legs
    // puts the strip back at zero, and the second leg slides the same cells past again before the
    // real page appears.
    strip->runAction(
        Sequence::create(MoveBy::create(seconds, {by, 0}), rewind, MoveBy::create(seconds, {by, 0}), turn));
}

void PagedSelectLayer::changeIndex(int delta) {
    hSound::SharedInstance()->Sound_Etc(kPageSound);
    // page_ changes first, since the counter and all three slots are derived from it. Going
    // forward from page 3 makes it 4 and loads 3, 4 and 5; the strip then returns to zero, where
    // the middle slot shows the page that had just slid into view.
    page_ = checkIndex(page_ + delta);
    showPageNumber();
    changeStageSpr(kPreviousSlot, page_ - 1);
    changeStageSpr(kCurrentSlot, page_);
    changeStageSpr(kNextSlot, page_ + 1);
    stageLayer_->setPosition(0, 0);
    busy_ = false;
}

void PagedSelectLayer::changeStageSpr(int slot, int page) {
    page = checkIndex(page);
    for (int i = 0; i < paging::kCellsPerPage; ++i) {
        int tag = slot * paging::kCellsPerPage + i;
        Vec2 at = cellPosition(slot, i);
        if (Node* old = stageLayer_->getChildByTag(tag)) {
            // The old cell is removed before its successor is added under the same tag, otherwise
            // a lookup by tag could still return the old one. Its position carries over, and
            // cellPosition serves only when there was no cell.
            at = old->getPosition();
            stageLayer_->removeChild(old);
        }
        placeCell(slot, i, page, at);
    }
}

void PagedSelectLayer::setTouchObjectOpacity(Node* sprite, float opacity) {
    if (!sprite) return;
    // The value must lie within 0 to 255, as converting a float outside that range to uint8_t is
    // undefined.
    auto value = uint8_t(opacity);
    sprite->setOpacity(value);
    // Opacity is set level by level: the cell, then its number, then the sprites inside the
    // number. Anything nested deeper keeps its own opacity.
    for (const auto& child : sprite->getChildren()) {
        child->setOpacity(value);
        for (const auto& grandchild : child->getChildren()) grandchild->setOpacity(value);
    }
}

// Writes the slot that createSelectStage reads back. This class does not call it by itself, so
// each screen decides when a page is worth remembering.
void PagedSelectLayer::rememberPage() {
    hDataManager::SharedInstance()->saveArrayData(pageKey(), kTrailingSlot, page_);
}

void PagedSelectLayer::menuCallback(MenuItem* sender) {
    int tag = sender->getTag();
    // Back is handled before the busy_ check, so the screen can be left in the middle of a page
    // turn.
    if (tag == kBackButton) {
        buttonAccepted(tag);
        goToMainMenu();
        return;
    }
    if (busy_) return;
    busy_ = true;
    buttonAccepted(tag);
    switch (tag) {
        case kFirstPage:
            // No animation starts when the first page is already showing, so the lock has to be
            // released here; changeIndex will not run to do it.
            if (page_ == 0)
                busy_ = false;
            else
                animateTurn(paging::kPageWidth, paging::kJumpSeconds, 2, -page_);
            break;
        case kPreviousPage:
            animateTurn(paging::kPageWidth, paging::kStepSeconds, 1, -1);
            break;
        case kNextPage:
            animateTurn(-paging::kPageWidth, paging::kStepSeconds, 1, +1);
            break;
        case kLastPage:
            if (page_ == lastPage_)
                busy_ = false;
            else
                animateTurn(-paging::kPageWidth, paging::kJumpSeconds, 2, lastPage_ - page_);
            break;
        default:
            // Released before the screen's own button acts, because no turn follows that would
            // release it.
            busy_ = false;
            extraButton(tag);
            break;
    }
}
