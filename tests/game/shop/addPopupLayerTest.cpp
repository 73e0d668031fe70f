// The reward and package popups: the calendar by day, the package price edge, and the piece popup's
// peek, purchase and touch band.
#include <climits>

#include "engine/scene/Scale9Sprite.h"
#include "game/menus/MenuFixture.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/addPopupLayer.h"
#include "game/store/Balance.h"

using namespace engine;

namespace {

// Plays the popups as a player would, with taps, a key and frames, then compares the store and the
// node tree with what should follow. Each test first writes gold, day or pack state, and for a
// piece popup selects the pack on the shared hGamehandler, because open() builds the popup from
// that state. Taps on pieces or buttons then change the pack's entry in ARRAY_SPECIAL, its pieces
// in ARRAY_SPECIAL_10_2 and the gold, and the tests check these together.
constexpr Vec2 kPackageBuy{360, 434}, kPreview{228, 172}, kPurchase{496, 171};

class AddPopupTest : public MenuTest {
protected:
    // The scene owns the popup and popup_ is only a plain pointer into it. Once a popup may have
    // closed, ask stillOpen(), which searches the scene, instead of using popup_.
    addPopupLayer* open(int type) {
        scene_ = Scene::create();
        popup_ = scene_->addChild(addPopupLayer::createAddPopup(type), 8);
        show(scene_);
        return popup_;
    }
    // Pack 2 of the 10 × 10 kind cut in 2 × 2: "special" entry 1, pieces 4 to 7 of "special_10_2".
    void choosePack(int state) {
        // stageNum counts packs from 0 and specialPack from 1, so 1 and 2 name the same pack. A 2
        // × 2 cut gives 4 pieces a pack, so its pieces start at (2 - 1) * 4 = 4.
        hGamehandler* h = hGamehandler::SharedInstance();
        h->stageNum = 1;
        h->specialSize = 10;
        h->specialCut = 2;
        h->specialPack = 2;
        h->stageKey = ARRAY_SPECIAL_10_2;
        store->saveArrayData(ARRAY_SPECIAL, 1, state);
    }
    int piece(int p) { return store->loadArrayData(ARRAY_SPECIAL_10_2, 4 + p); }
    Node* board() { return popup_->getChildByTag(1); }
    // The position is read at each call and converted through the board, so the result follows a
    // board that a test has moved.
    Vec2 tileCentre(int p) { return board()->convertToWorldSpace(board()->getChildByTag(p)->getPosition()); }
    Node* menu() {
        for (auto& c : popup_->getChildren())
            if (dynamic_cast<Menu*>(c.get())) return c.get();
        return nullptr;
    }
    bool hasButton(int tag) { return menu()->getChildByTag(tag) != nullptr; }
    int openPacks() {
        // Peeked and completed packs are left out. A new store already has open packs, so the
        // tests compare this count before and after a purchase.
        int open = 0;
        for (int i = 0; i < kSpecialPackTotal; ++i)
            open += store->loadArrayData(ARRAY_SPECIAL, i) == PACK_OPEN;
        return open;
    }
    bool stillOpen() { return find<addPopupLayer>(scene_.get()) != nullptr; }
    RefPtr<Scene> scene_;
    addPopupLayer* popup_ = nullptr;
};

TEST_F(AddPopupTest, CalendarChecksTakenDaysAndHighlightsToday) {
    for (int daily = 1; daily <= 7; ++daily) {
        store->saveGameData(GAME_DAILY, daily);
        addPopupLayer* popup = open(addPopupLayer::DAILY_REWARD);
        int day = 0, checks = 0, highlighted = -1;
        for (auto& c : popup->getChildren()) {
            auto* tile = dynamic_cast<Sprite*>(c.get());
            // Tiles are recognised by the "cc" prefix of their image, less the bar. Days are
            // numbered by child order, so the popup must add its tiles from day 1 to day 7.
            if (!tile || tile->sourceName().rfind("cc", 0) != 0 || tile->sourceName() == "ccbar.png")
                continue;
            ++day;
            // With daily 3, days 1 and 2 show the "_1" image and a check, days 3 to 7 show "_0",
            // and only day 3 carries the effect.
            const bool taken = day < daily;
            EXPECT_EQ(tile->sourceName(), "cc" + std::to_string(day) + (taken ? "_1.png" : "_0.png"));
            for (auto& mark : tile->getChildren()) {
                auto* s = static_cast<Sprite*>(mark.get());
                if (s->sourceName() == "cc_check.png") ++checks;
                if (s->sourceName() != "cc_effect.png") continue;
                highlighted = day;
                // Day 7 has a larger tile, so its highlight must be a stretchable sprite of 285 ×
                // 147 where the other days use a plain one.
                EXPECT_EQ(dynamic_cast<Scale9Sprite*>(s) != nullptr, day == 7);
                if (day == 7) {
                    EXPECT_EQ(s->getContentSize(), Size(285, 147));
                }
                EXPECT_GT(s->getNumberOfRunningActions(), 0u);
            }
        }
        EXPECT_EQ(day, 7);
        EXPECT_EQ(checks, daily - 1);
        EXPECT_EQ(highlighted, daily);
    }
    // The popup on screen is now the one from the last round, with daily at 7.
    tap({363, 366});  // get
    EXPECT_FALSE(stillOpen());
    EXPECT_FALSE(hGamehandler::SharedInstance()->popupOpen);
}

TEST_F(AddPopupTest, BackKeyClosesThePopupATenthOfASecondLater) {
    bool heardBelow = false;
    open(addPopupLayer::SPECIAL_PACKAGE);
    auto below = EventListenerKeyboard::create();
    below->onKeyReleased = [&](int, Event*) { heardBelow = true; };
    // This listener hangs on the scene, below the popup, so hearing the key would mean the popup
    // had let it through.
    Engine::get().events().addEventListenerWithSceneGraphPriority(below, scene_.get());
    Engine::get().events().dispatchKey(kKeyBack, false);
    EXPECT_FALSE(heardBelow);
    // Still there after 3 frames and gone after 8 in all: the close is delayed, not immediate.
    frames(3);
    EXPECT_TRUE(stillOpen());
    frames(5);
    EXPECT_FALSE(stillOpen());
    EXPECT_FALSE(hGamehandler::SharedInstance()->popupOpen);
}

TEST_F(AddPopupTest, PackageNeedsMoreThanItsPrice) {
    struct Case {
        int gold, goldAfter, opened;
    };
    // The comparison is strict: 500 gold does not buy the package that costs 500, while 501 buys
    // it, leaves 1 and opens 10 packs.
    for (const Case& c : {Case{500, 500, 0}, Case{501, 1, 10}}) {
        store->saveGameData(GAME_GOLD, c.gold);
        int before = openPacks();
        open(addPopupLayer::SPECIAL_PACKAGE);
        tap(kPackageBuy);
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.goldAfter);
        EXPECT_EQ(openPacks() - before, c.opened);
        EXPECT_TRUE(stillOpen());  // the offer stays open either way
    }
}

TEST_F(AddPopupTest, PurchasesAtTheEdgesOfTheGoldBalance) {
    // A stored balance outside 0 to kMaxBalance (an old or edited file) buys nothing when it is
    // negative and leaves at most kMaxBalance.
    struct Case {
        int type, gold, goldAfter;
        bool bought;
    };
    // The price comes off before the cap is applied. From INT_MAX, 70 less is still above the cap
    // and ends at kMaxBalance, whereas a balance of exactly kMaxBalance ends 70 below it.
    const Case cases[] = {
        {addPopupLayer::SPECIAL_PIECE, INT_MIN, INT_MIN, false},
        {addPopupLayer::SPECIAL_PIECE, -1, -1, false},
        {addPopupLayer::SPECIAL_PIECE, 70, 70, false},
        {addPopupLayer::SPECIAL_PIECE, 71, 1, true},
        {addPopupLayer::SPECIAL_PIECE, kMaxBalance, kMaxBalance - 70, true},
        {addPopupLayer::SPECIAL_PIECE, INT_MAX, kMaxBalance, true},
        {addPopupLayer::SPECIAL_PACKAGE, INT_MIN, INT_MIN, false},
        {addPopupLayer::SPECIAL_PACKAGE, 501, 1, true},
        {addPopupLayer::SPECIAL_PACKAGE, INT_MAX, kMaxBalance, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.gold));
        // Clears the packs bought in earlier rows; it has to come before choosePack(), which
        // writes the state of the pack under test.
        store->saveArrayData(ARRAY_ALL, 0, 0);
        choosePack(PACK_LOCKED);
        store->saveGameData(GAME_GOLD, c.gold);
        const int before = openPacks();
        open(c.type);
        tap(c.type == addPopupLayer::SPECIAL_PIECE ? kPurchase : kPackageBuy);
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.goldAfter);
        // Only a rise is checked, since the piece popup opens one pack and the package several.
        EXPECT_EQ(openPacks() > before, c.bought);
    }
}

TEST_F(AddPopupTest, PeekThenBuyTurnsThePeekedPieceBackAndOpensThePack) {
    choosePack(PACK_LOCKED);
    store->saveGameData(GAME_GOLD, 71);
    open(addPopupLayer::SPECIAL_PIECE);
    // Tag 2 is the preview button and tag 3 the purchase button; both go away once they have
    // served.
    EXPECT_TRUE(hasButton(0) && hasButton(2) && hasButton(3));

    tap(tileCentre(1));  // locked: no piece reacts
    EXPECT_EQ(piece(1), 0);

    tap(kPreview);
    EXPECT_TRUE(popup_->isPreviewMode());
    // One tap in preview mode does three things: it stores 2 for the piece, marks the pack
    // PACK_PEEKED and ends the mode.
    tap(tileCentre(1));
    EXPECT_EQ(piece(1), 2);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), PACK_PEEKED);
    EXPECT_FALSE(popup_->isPreviewMode());
    EXPECT_FALSE(hasButton(2));  // one peek per pack
    // The mark gave way to the picture, drawn from the piece's cells.
    auto* peeked = static_cast<Sprite*>(board()->getChildByTag(1));
    EXPECT_EQ(peeked->sourceName(), "special_3.png");
    EXPECT_GT(peeked->getChildrenCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(path("10_2_2_1.png")));

    tap(kPurchase);
    // 71 less the price of 70 leaves 1. The peeked piece goes back to 0, so the bought pack starts
    // with nothing solved or shown.
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), PACK_OPEN);
    EXPECT_EQ(piece(1), 0);
    EXPECT_TRUE(popup_->isPackOpen());
    EXPECT_FALSE(hasButton(3));
}

TEST_F(AddPopupTest, FailedPurchaseStillHidesThePeekAndKeepsThePackLocked) {
    choosePack(PACK_PEEKED);
    // Entry 7 is the pack's last piece, left showing as an earlier peek would leave it.
    store->saveArrayData(ARRAY_SPECIAL_10_2, 4 + 3, 2);
    store->saveGameData(GAME_GOLD, 70);
    open(addPopupLayer::SPECIAL_PIECE);
    EXPECT_TRUE(hasButton(0) && hasButton(3));
    EXPECT_FALSE(hasButton(2));  // already peeked

    tap(kPurchase);
    // 70 gold is not more than the price, so nothing is paid. The piece is turned back all the
    // same: hiding the peek does not depend on the payment.
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 70);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), PACK_PEEKED);
    EXPECT_EQ(piece(3), 0);
    EXPECT_FALSE(popup_->isPackOpen());
}

TEST_F(AddPopupTest, BuyingDuringAPeekLetsTheNextTapPlayInsteadOfPeeking) {
    choosePack(PACK_LOCKED);
    store->saveGameData(GAME_GOLD, 1000);
    open(addPopupLayer::SPECIAL_PIECE);
    tap(kPreview);
    // The purchase must also end preview mode. If it stayed on, the next tap would store 2 for
    // piece 0 and set the open pack back to PACK_PEEKED.
    tap(kPurchase);
    tap(tileCentre(0));
    EXPECT_EQ(piece(0), 0);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), PACK_OPEN);
}

TEST_F(AddPopupTest, OnlyTheBandBetween150And1075SelectsAPiece) {
    choosePack(PACK_LOCKED);
    open(addPopupLayer::SPECIAL_PIECE);
    // Without preview mode a locked pack ignores taps on its pieces, and the band would not be
    // what stops the first tap.
    tap(kPreview);
    // Squeeze the board so that its lower pieces reach below the band.
    board()->setPositionY(200);
    Vec2 low = tileCentre(2);
    // Guards the set-up: the tap proves something only if the moved piece really lies below 150.
    ASSERT_LT(low.y, 150);
    tap(low);
    EXPECT_EQ(piece(2), 0);
    // A tap outside the band does not use up the peek, so the tap inside it still works.
    EXPECT_TRUE(popup_->isPreviewMode());
    tap(tileCentre(0));
    EXPECT_EQ(piece(0), 2);
}

}  // namespace
