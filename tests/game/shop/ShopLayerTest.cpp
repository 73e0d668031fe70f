/*
 * Drives the shop through taps, keys and host records, and compares the stored balances with what
 * the layer reports and draws. Each shop starts from gold and hints written to the store
 * beforehand. Hint packs are paid for in gold on the spot, while a gold pack only sends a request
 * and is credited when the host's purchase record is taken from the message queue.
 */
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"
#include "game/shop/ShopLayer.h"
#include "game/store/Balance.h"

using namespace engine;

namespace {

class ShopTest : public OverlayTest {
protected:
    // The balances are saved before createShop so that the new shop starts from them. A test that
    // opens several shops removes or closes the previous one first, so that taps reach the new
    // one.
    ShopLayer* open(int page, int gold, int hints) {
        store->saveGameData(GAME_GOLD, gold);
        store->saveGameData(GAME_HINT, hints);
        auto shop = engine::create<ShopLayer>();
        shop->createShop(page);
        return scene->addChild(shop, 10);
    }
    // Only the first Menu among the shop's children is searched, and an unknown tag gives null.
    // Tags 5 to 8 are gold packs on the gold page and hint packs on the hint page, so the open
    // page decides what a tag buys.
    static MenuItemSprite* item(ShopLayer* s, int tag) {
        for (auto& c : s->getChildren())
            if (auto* m = dynamic_cast<Menu*>(c.get()))
                return dynamic_cast<MenuItemSprite*>(m->getChildByTag(tag));
        return nullptr;
    }
    void press(ShopLayer* s, int tag) {
        MenuItemSprite* i = item(s, tag);
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(i) << "tag " << tag;
        tap(i);
    }
    static NoticeLayer* noticeOn(ShopLayer* s) {
        for (auto& c : s->getChildren())
            if (auto* n = dynamic_cast<NoticeLayer*>(c.get())) return n;
        return nullptr;
    }
    // The digits a number sprite shows, from its children's frames ("coin/coinnum_7.png" → '7').
    static std::string digits(const Node* number) {
        std::string out;
        for (auto& d : number->getChildren()) {
            const std::string& f = static_cast<const Sprite*>(d.get())->sourceName();
            // The fifth character from the end stands just before ".png", so this relies on frame
            // names that end in a single digit.
            out += f[f.size() - 5];
        }
        return out;
    }
};

TEST_F(ShopTest, HintPacksCostGoldAndALackShowsTheNoticeAndTheGoldPage) {
    struct Case {
        int gold, tag;
        int goldAfter, hintsAfter, pageAfter;
        bool lackNotice;
    } cases[] = {
        {250, 8, 0, 7, ShopLayer::PAGE_HINT, false},  // exactly the price is enough
        {249, 8, 249, 2, ShopLayer::PAGE_GOLD, true},   {2600, 5, 100, 72, ShopLayer::PAGE_HINT, false},
        {1499, 6, 1499, 2, ShopLayer::PAGE_GOLD, true}, {500, 7, 0, 12, ShopLayer::PAGE_HINT, false},
    };
    // Tag 5 costs 2500 for 70 hints: 2600 - 2500 = 100 and 2 + 70 = 72. When gold is short,
    // neither balance changes.
    for (const auto& c : cases) {
        ShopLayer* s = open(ShopLayer::PAGE_HINT, c.gold, 2);
        press(s, c.tag);
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.goldAfter) << c.gold << " / " << c.tag;
        EXPECT_EQ(store->loadGameData(GAME_HINT), c.hintsAfter) << c.gold << " / " << c.tag;
        EXPECT_EQ(s->getPage(), c.pageAfter);
        NoticeLayer* n = noticeOn(s);
        EXPECT_EQ(n != nullptr, c.lackNotice);
        if (n) {
            EXPECT_EQ(n->getType(), NoticeLayer::NOTICE_LACK_GOLD);
            EXPECT_EQ(n->getLocalZOrder(), ShopLayer::kNoticeZ);
        }
        s->removeFromParent();
    }
}

TEST_F(ShopTest, BalancesAreRedrawnAfterAPurchaseAndTheHintTabStopsAt99) {
    ShopLayer* s = open(ShopLayer::PAGE_HINT, 300, 150);
    // Captures s by reference, so it reads the second shop once s is reassigned, and it fetches
    // the tab anew on each call.
    auto hintDigits = [&] {
        Node* tab = item(s, ShopLayer::TAG_HINT_TAB)->getNormalImage();
        return digits(tab->getChildren().back().get());
    };
    // Only the display is capped: the stored balance is 150.
    EXPECT_EQ(hintDigits(), "99");
    s->removeFromParent();

    s = open(ShopLayer::PAGE_HINT, 300, 3);
    EXPECT_EQ(hintDigits(), "03");
    press(s, 8);
    EXPECT_EQ(hintDigits(), "08");
    s->removeFromParent();
}

TEST_F(ShopTest, GoldPacksAskTheHostAndShowItsPrices) {
    ShopLayer* s = open(ShopLayer::PAGE_GOLD, 0, 0);
    EXPECT_EQ(labels(item(s, 5)->getNormalImage()), std::vector<std::string>{"BUY"});
    s->removeFromParent();

    // Entries are split by "||", and product and price by "|". The two products left out keep
    // "BUY".
    net->loadPrice("gold_500|$0.99||gold_1000|$1.99");
    s = open(ShopLayer::PAGE_GOLD, 0, 0);
    // In tag order from 5 to 8: the 500 pack is the last button, product 3.
    const char* prices[] = {"BUY", "BUY", "$1.99", "$0.99"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels(item(s, 5 + i)->getNormalImage()), std::vector<std::string>{prices[i]});
        // Cleared so that the comparison below sees only what this press sent.
        messages.clear();
        press(s, 5 + i);
        // The request carries the product index, which is the tag minus 5.
        EXPECT_EQ(messages, (std::vector<Message>{{115, i, 0}}));
    }
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 0) << "gold comes only with the host's record";
}

TEST_F(ShopTest, TabsSwitchPagesOnlyToTheOtherPage) {
    ShopLayer* s = open(ShopLayer::PAGE_GOLD, 0, 0);
    struct Step {
        int tag, page;
    } steps[] = {{ShopLayer::TAG_GOLD_TAB, 0},
                 {ShopLayer::TAG_HINT_TAB, 1},
                 {ShopLayer::TAG_HINT_TAB, 1},
                 {ShopLayer::TAG_GOLD_TAB, 0}};
    // The first and third steps tap the tab of the page already open, which must leave it there.
    for (const auto& st : steps) {
        press(s, st.tag);
        EXPECT_EQ(s->getPage(), st.page) << "tag " << st.tag;
    }
}

TEST_F(ShopTest, APurchaseRecordIsCreditedOnceWhileTheShopIsOpen) {
    ShopLayer* s = open(ShopLayer::PAGE_GOLD, 100, 0);
    // A purchase record is 'y' followed by the product index; product 0 is worth 7000 gold.
    const int8_t purchase[] = {'y', 0}, room[] = {'c'};
    net->ReceiveGooglePlayMsg(purchase, 2);
    // More than one frame, so a record credited without being taken off the queue would push the
    // gold past 7100.
    frames(3);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 7100);
    EXPECT_EQ(s->getGold(), 7100);
    EXPECT_TRUE(net->messageQueue.empty());

    net->ReceiveGooglePlayMsg(room, 1);  // not the shop's: left at the head
    net->ReceiveGooglePlayMsg(purchase, 2);
    frames(3);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 7100);
    // The purchase waits behind the room record, so neither is consumed and no gold is added.
    EXPECT_EQ(net->messageQueue.size(), 2u);
}

TEST_F(ShopTest, ShopClaimsTouchesAndCloses) {
    bool below = false;
    auto under = EventListenerTouchOneByOne::create();
    // The assignment also returns true, so this listener would claim a touch that got past the
    // shop.
    under->onTouchBegan = [&](Touch*, Event*) { return below = true; };
    Engine::get().events().addEventListenerWithSceneGraphPriority(under, scene.get());

    ShopLayer* s = open(ShopLayer::PAGE_GOLD, 0, 0);
    EXPECT_TRUE(handler->shopOpen);
    tap(Vec2{50, 50});
    EXPECT_FALSE(below);
    backKey();
    // The back key does not detach the shop at once; shopOpen is checked only after some frames
    // have run.
    EXPECT_TRUE(s->getParent());
    frames(6);
    EXPECT_FALSE(handler->shopOpen);

    s = open(ShopLayer::PAGE_HINT, 0, 0);
    press(s, ShopLayer::TAG_CLOSE);
    EXPECT_FALSE(handler->shopOpen);
}

}  // namespace

namespace {

// Gold credited under the open shop (the main menu takes a reward record) survives the shop's next
// purchase: 300 + 100 - 250 leaves 150.
TEST_F(ShopTest, PurchasesWorkFromTheStoredBalance) {
    // Working from the 300 the shop opened with would leave 50 instead of 150.
    ShopLayer* s = open(ShopLayer::PAGE_HINT, 300, 2);
    store->saveGameData(GAME_GOLD, 400);  // what the menu's reward credit writes
    press(s, 8);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 150);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 7);
    EXPECT_EQ(s->getGold(), 150);

    // The same for a host purchase: 1000 + 7000 = 8000, where adding to the shop's earlier 150
    // would give 7150.
    store->saveGameData(GAME_GOLD, 1000);
    const int8_t purchase[] = {'y', 0};
    net->ReceiveGooglePlayMsg(purchase, 2);
    frames(3);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 8000);
}

// At and near the most a balance holds, an exchange saturates the balance it credits and still takes
// the whole price from the other.
TEST_F(ShopTest, ExchangesAtAndNearTheMostSaturateTheCreditAndTakeTheWholePrice) {
    // Rows are written relative to M to hit the edge exactly: M - 71 + 70 ends at M - 1, M - 70 +
    // 70 at M, and M - 10 + 70 would pass it and is held at M.
    constexpr int M = kMaxBalance;
    enum By { HINT_PACK, PURCHASE };
    struct Case {
        int gold, hints;
        By by;
        int which;  // the hint pack's button tag, or the product of the host's purchase record
        int goldAfter, hintsAfter;
    } cases[] = {
        {2600, M, HINT_PACK, 5, 100, M},  // hints full: 70 more for 2500 gold
        {2600, M - 10, HINT_PACK, 5, 100, M},
        {2600, M - 70, HINT_PACK, 5, 100, M},  // exactly to the most
        {2600, M - 71, HINT_PACK, 5, 100, M - 1},
        {M, 0, HINT_PACK, 5, M - 2500, 70},  // spent from the most
        {M, M, HINT_PACK, 8, M - 250, M},
        {M, 5, PURCHASE, 0, M, 5},  // gold full: 7000 more
        {M - 6999, 5, PURCHASE, 0, M, 5},
        {M - 7000, 5, PURCHASE, 0, M, 5},  // exactly to the most
        {M - 7001, 5, PURCHASE, 0, M - 1, 5},
        {M - 1, 5, PURCHASE, 3, M, 5},  // 500 more
    };
    for (const auto& c : cases) {
        // Names the row in any failure below, since all rows share the same expectations.
        SCOPED_TRACE(testing::Message() << "gold " << c.gold << ", hints " << c.hints << ", "
                                        << (c.by == HINT_PACK ? "pack tag " : "product ") << c.which);
        ShopLayer* s = open(c.by == HINT_PACK ? ShopLayer::PAGE_HINT : ShopLayer::PAGE_GOLD, c.gold, c.hints);
        if (c.by == HINT_PACK) {
            press(s, c.which);
        } else {
            const int8_t purchase[] = {'y', int8_t(c.which)};
            net->ReceiveGooglePlayMsg(purchase, 2);
            frames(3);
        }
        // The store and the shop's own figures must agree, or the screen would show a balance that
        // is not the saved one.
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.goldAfter);
        EXPECT_EQ(store->loadGameData(GAME_HINT), c.hintsAfter);
        EXPECT_EQ(s->getGold(), c.goldAfter);
        EXPECT_EQ(s->getHints(), c.hintsAfter);
        // A full balance is no reason to refuse: the exchange goes through without a notice.
        EXPECT_EQ(noticeOn(s), nullptr);
        s->removeFromParent();
    }
}

}  // namespace
