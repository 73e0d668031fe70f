/*
 * Shows the shop over whatever opened it and turns taps into purchases. The opener calls
 * createShop after init; that draws the frame and hands a page's entries to buildPage, which
 * replaces the single menu. Button tags then lead menuCallback either to the other page, to the
 * host for gold, or to buyHints. Gold paid for through the host comes back later as a queued
 * record that update credits. The gold and hints members are working copies for display, so they
 * are read again from the store before a purchase or credit changes them.
 */
#include "game/shop/ShopLayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "game/app/hSound.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayParts.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/Balance.h"
#include "game/store/StoreBatch.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

constexpr int kMsgBuyProduct = 115;
constexpr int kPackCount = 4;  // buttons 5 to 8 on either page

// Hint packs, in button order from tag 5.
struct HintPack {
    const char* frame;
    int hints;
    int price;
};
// The index is the button's tag minus 5, so the order must match kPackY from top to bottom. Bigger
// packs cost less per hint: 250 / 5 is 50 gold each, 2500 / 70 about 36.
constexpr HintPack kHintPacks[kPackCount] = {
    {"shoph70.png", 70, 2500},
    {"shoph33.png", 33, 1500},
    {"shoph10.png", 10, 500},
    {"shoph5.png", 5, 250},
};
// Gold packs, in button order from tag 5; button i sells product i.
constexpr const char* kGoldPackFrames[kPackCount] = {"shopc7000.png", "shopc3300.png", "shopc1000.png",
                                                     "shopc500.png"};
constexpr float kPackX = 370;
constexpr float kPackY[kPackCount] = {658, 537, 415, 293};

// Draw order from back to front. The menu's 7 stays below kNoticeZ (9), so a notice covers the
// buttons.
constexpr int kPanelZ = 2, kTitleZ = 3, kCoinZ = 4, kNumberZ = 5, kMenuZ = 7;
constexpr Vec2 kGoldNumberAt{464, 925};
constexpr const char* kNumberPrefix = "coin/coinnum_";
constexpr int kAlignCentre = 1, kAlignRight = 2;
constexpr int kHintDigits = 2;
constexpr const char* kHintTabSelected = "shoph_1.png";
constexpr const char* kTimesFrame = "coin/coinnum_x.png";
constexpr Vec2 kTimesAt{152, 86}, kHintNumberAt{187, 86};  // on the hint tab's image

constexpr const char* kPriceFont = "Courier";
constexpr float kPriceFontSize = 30;
constexpr Color3B kPriceColour{99, 104, 107};
constexpr float kPriceOffsetX = 110;  // from the product image's centre

hDataManager* store() {
    return hDataManager::SharedInstance();
}
hNetworkManager* net() {
    return hNetworkManager::SharedInstance();
}

RefPtr<Sprite> frameAt(const char* name, Vec2 at) {
    auto s = overlay::frame(name);
    s->setPosition(at);
    return s;
}

}  // namespace

// One button of a page: its tag, frame and centre.
struct ShopLayer::Entry {
    int tag;
    const char* frame;
    Vec2 at;
};

// The shopOpen flag follows the object's lifetime, not its place in the scene: it stays true until
// the last reference goes. addPopupLayer reads it to ignore the back key while a shop is open.
ShopLayer::ShopLayer() {
    hGamehandler::SharedInstance()->shopOpen = true;
    hSound::SharedInstance()->Sound_Etc(overlay::kPopupSound);
}

ShopLayer::~ShopLayer() {
    hGamehandler::SharedInstance()->shopOpen = false;
}

bool ShopLayer::init() {
    if (!Layer::init()) return false;
    dimmer = overlay::addDimmer(this);
    // Loaded here because createShop draws the gold and the hint tab from these members without
    // reading the store.
    gold = store()->loadGameData(GAME_GOLD);
    hints = store()->loadGameData(GAME_HINT);
    setKeyboardEnabled(true);
    // Nothing below the shop reacts while it is open.
    auto touches = EventListenerTouchOneByOne::create();
    // Claiming each touch in onTouchBegan and swallowing it is what keeps the touch from
    // travelling on to the layers underneath.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    Engine::get().events().addEventListenerWithSceneGraphPriority(touches, this);
    scheduleUpdate();
    return true;
}

// Needs init to have run. The close button belongs to the pages, so with an unknown type only the
// frame appears and the back key is the way out.
void ShopLayer::createShop(int type) {
    auto panel = overlay::panel("popup.png", {520, 814});
    panel->setPosition(370, 607);
    addChild(panel, kPanelZ);
    addChild(frameAt("shop.png", {251, 1016}), kTitleZ);
    addChild(frameAt("shopbar.png", {370, 927}), kTitleZ);
    addChild(frameAt("coinbg.png", {380, 927}), kCoinZ);
    showGold();
    if (type == PAGE_GOLD)
        createGoldShop();
    else if (type == PAGE_HINT)
        createHintShop();
}

// Draws the gold member as it stands, so callers update it first. The old sprite is removed and a
// new one made; goldNumber is a plain pointer to a child the layer owns.
void ShopLayer::showGold() {
    if (goldNumber) goldNumber->removeFromParent();
    auto number = hGamehandler::SharedInstance()->createNumSprite(gold, kNumberPrefix, kAlignRight, 0);
    number->setPosition(kGoldNumberAt);
    goldNumber = addChild(number, kNumberZ);
}

// Both pages come through here. The old menu goes first, so one page's buttons exist at a time,
// and shopPage records which meaning the pack tags 5 to 8 have now.
void ShopLayer::buildPage(int page, const Entry* entries, size_t count) {
    if (shopMenu) shopMenu->removeFromParent();
    shopPage = page;
    std::vector<RefPtr<MenuItem>> items;
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        // Only the selected hint tab carries the hint count, so it is composed by hintTab; the
        // other buttons are plain frames.
        RefPtr<Sprite> normal =
            e.tag == TAG_HINT_TAB && page == PAGE_HINT ? hintTab() : overlay::frame(e.frame);
        // Hint prices get no label here; gold prices are text supplied by the network manager. Tag
        // 7, for example, shows priceText[2], the same index menuCallback sends when that button
        // is tapped.
        if (page == PAGE_GOLD && e.tag >= TAG_FIRST_PACK) {
            Size s = normal->getContentSize();
            auto price = Label::createWithSystemFont(net()->priceText[size_t(e.tag - TAG_FIRST_PACK)],
                                                     kPriceFont, kPriceFontSize);
            price->setColor(kPriceColour);
            price->setPosition(s.width / 2 + kPriceOffsetX, s.height / 2);
            normal->addChild(price);
        }
        // A second sprite is needed because the pressed look has its own opacity. It has neither
        // the price nor the hint count on it.
        auto pressed = overlay::frame(e.frame);
        pressed->setOpacity(overlay::kPressedOpacity);
        auto item = MenuItemSprite::create(normal, pressed, [this](MenuItem* m) { menuCallback(m); });
        item->setTag(e.tag);
        item->setPosition(e.at);
        items.push_back(item);
    }
    auto menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    shopMenu = addChild(menu, kMenuZ);
}

// Three fixed buttons, then four packs: entry 3 + i gets tag 5 + i. The tabs' positions differ
// from those on the hint page because the selected and unselected images change places.
void ShopLayer::createGoldShop() {
    Entry entries[3 + kPackCount] = {
        {TAG_CLOSE, "close.png", {627, 1012}},
        {TAG_HINT_TAB, "shoph_0.png", {252, 796}},
        {TAG_GOLD_TAB, "shopc_1.png", {462, 791}},
    };
    for (int i = 0; i < kPackCount; ++i)
        entries[3 + i] = {TAG_FIRST_PACK + i, kGoldPackFrames[i], {kPackX, kPackY[i]}};
    buildPage(PAGE_GOLD, entries, std::size(entries));
}

void ShopLayer::createHintShop() {
    Entry entries[3 + kPackCount] = {
        {TAG_CLOSE, "close.png", {627, 1012}},
        {TAG_HINT_TAB, kHintTabSelected, {282, 791}},
        {TAG_GOLD_TAB, "shopc_0.png", {494, 796}},
    };
    for (int i = 0; i < kPackCount; ++i)
        entries[3 + i] = {TAG_FIRST_PACK + i, kHintPacks[i].frame, {kPackX, kPackY[i]}};
    buildPage(PAGE_HINT, entries, std::size(entries));
}

RefPtr<Sprite> ShopLayer::hintTab() {
    auto tab = overlay::frame(kHintTabSelected);
    tab->addChild(frameAt(kTimesFrame, kTimesAt));
    // Only the displayed number is capped: with 120 hints the tab reads 99 while the balance stays
    // 120.
    auto number = hGamehandler::SharedInstance()->createNumSprite(std::min(hints, kHintShown), kNumberPrefix,
                                                                  kAlignCentre, kHintDigits);
    number->setPosition(kHintNumberAt);
    hintNumber = tab->addChild(number);
    return tab;
}

// Redraws both balances after a hint purchase. The hint tab's normal image is swapped inside the
// existing menu, so the page is not rebuilt; before any page exists only the gold changes.
void ShopLayer::changeNumSpr() {
    showGold();
    if (!shopMenu) return;
    if (auto* item = dynamic_cast<MenuItemSprite*>(shopMenu->getChildByTag(TAG_HINT_TAB)))
        item->setNormalImage(hintTab());
}

void ShopLayer::menuCallback(MenuItem* item) {
    hSound::SharedInstance()->Sound_Etc(overlay::kButtonSound);
    int tag = item->getTag();
    if (tag == TAG_CLOSE) {
        // Nothing may use the layer's members after this, since detaching it can release the last
        // reference.
        removeFromParent();
    } else if (tag == TAG_HINT_TAB) {
        // A tap on the tab of the page already shown does nothing, which avoids rebuilding the
        // same menu.
        if (shopPage == PAGE_GOLD) createHintShop();
    } else if (tag == TAG_GOLD_TAB) {
        if (shopPage == PAGE_HINT) createGoldShop();
    } else if (tag >= TAG_FIRST_PACK && tag < TAG_FIRST_PACK + kPackCount) {
        int pack = tag - TAG_FIRST_PACK;
        // Gold packs are bought by the host; the gold arrives with its purchase record.
        if (shopPage == PAGE_GOLD)
            net()->JniMessage(kMsgBuyProduct, pack);
        else
            buyHints(pack);
    }
}

// Trades gold for hints in the order check, compute, redraw, save. With 600 gold, pack 2 (10 hints
// for 500) leaves 100 gold.
void ShopLayer::buyHints(int pack) {
    const HintPack& p = kHintPacks[pack];
    // The stored balances are the truth: the main menu may have credited gold under the shop.
    gold = store()->loadGameData(GAME_GOLD);
    hints = store()->loadGameData(GAME_HINT);
    // Having exactly the price is enough: 500 gold buys the 500 pack and leaves 0.
    if (gold < p.price) {
        if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_LACK_GOLD))
            addChild(notice, kNoticeZ);
        // Moves the player to the page where gold is sold, with the notice above it. No balance
        // has been changed at this point.
        createGoldShop();
        return;
    }
    gold = creditBalance(gold, -p.price);
    hints = creditBalance(hints, p.hints);
    changeNumSpr();
    // Both balances live in one file: one write pays and delivers, so a kill can never split them.
    StoreBatch batch(*store());
    // Both saves must stay inside the batch's scope, which ends with the function; moved out of
    // it, they would no longer be one write.
    store()->saveGameData(GAME_GOLD, gold);
    store()->saveGameData(GAME_HINT, hints);
}

// Handles at most one record per frame, and only the one at the front of the queue.
void ShopLayer::update(float dt) {
    (void)dt;
    MessageStack* record = net()->frontMessage();
    // A record of another kind is left in place for its own reader; purchases queued behind it
    // wait until it has been popped.
    if (!record || record->message != STACK_PURCHASE) return;
    int product = record->value1;
    // A product index outside the list is dropped uncredited rather than left to block the queue.
    if (product >= 0 && product < kShopProductCount) {
        // Starts from the stored gold rather than the member, so a credit made elsewhere in the
        // meantime is not overwritten.
        gold = creditBalance(store()->loadGameData(GAME_GOLD), kShopProducts[product].gold);
        showGold();
        store()->saveGameData(GAME_GOLD, gold);
    }
    // Reached for valid and invalid products alike, and after the save. If the record stayed at
    // the front, the next frame would credit it again.
    net()->popMessage();
}

// Closing is delayed a moment after the key. Stopping the event keeps the same press from also
// reaching a back-key handler below the shop.
void ShopLayer::onKeyReleased(int keyCode, Event* event) {
    if (keyCode != kKeyBack) return;
    event->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(overlay::kButtonSound);
    // Further presses during the delay still make the sound but do not schedule a second removal.
    if (closing_) return;
    closing_ = true;
    scheduleOnce([this](float) { removeFromParent(); }, overlay::kBackKeyCloseDelay, "close");
}
