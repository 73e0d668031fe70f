// Exchanges of gold under kill -9 after every file write: a hint pack is paid and delivered or
// neither, packs never stay locked once paid, and the day's reward is granted exactly once by the next
// start.
#include "game/menus/MainScene.h"
#include "game/menus/MenuFixture.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/addPopupLayer.h"
#include "support/KillAfterWrite.h"

using namespace engine;
using testing_support::runKilledAfterWrite;

namespace {

// Repeats each exchange with the kill one write later every round, until a round runs to its end.
// A round writes the starting values, runs the action under runKilledAfterWrite(), reloads the
// store from its files with restart() and judges only what those files hold. The round that is not
// killed must show the full exchange, so an action that does nothing cannot pass. kMostWrites
// bounds the rounds, which makes an action that never finishes a failure instead of an endless
// loop.
constexpr int kMostWrites = 10;

class ExchangeKillTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The hook counts file writes, which is how a run knows when to die. TearDown() takes it
        // out again before the base class cleans up, so it does not reach later tests.
        hDataManager::setWriteHookForTests(testing_support::countWrite);
    }
    void TearDown() override {
        hDataManager::setWriteHookForTests(nullptr);
        MenuTest::TearDown();
    }
    // The button with `tag` among the menus of `layer`.
    static MenuItem* button(Node* layer, int tag) {
        // A layer may hold several menus, so the search goes on until one has a menu item with the
        // tag. The result is null if none has, which callers must check.
        for (auto& c : layer->getChildren())
            if (auto* m = dynamic_cast<Menu*>(c.get()))
                if (auto* item = dynamic_cast<MenuItem*>(m->getChildByTag(tag))) return item;
        return nullptr;
    }
    // A new start: the store from its files.
    void restart() {
        store->reloadForTests();
        // Messages queued by the round before must not carry over into the new start.
        net->messageQueue.clear();
    }
};

TEST_F(ExchangeKillTest, AHintPackIsPaidAndDeliveredOrNeither) {
    constexpr int kGold = 1000, kHints = 3, kPackTag = 7, kPrice = 500, kPackHints = 10;
    auto scene = Scene::create();
    show(scene);
    for (int n = 0; n <= kMostWrites; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        // Written anew each round, since the round before may have completed the purchase.
        store->saveGameData(GAME_GOLD, kGold);
        store->saveGameData(GAME_HINT, kHints);
        auto shop = engine::create<ShopLayer>();
        shop->createShop(ShopLayer::PAGE_HINT);
        scene->addChild(shop, 10);
        MenuItem* pack = button(shop.get(), kPackTag);
        ASSERT_TRUE(pack);
        const bool killed = runKilledAfterWrite(n, [&] { shop->menuCallback(pack); });
        shop->removeFromParent();

        restart();
        const int gold = store->loadGameData(GAME_GOLD), hints = store->loadGameData(GAME_HINT);
        // From 1000 gold and 3 hints only 500 and 13, or 1000 and 3, are accepted. 500 with 3
        // would be a lost payment and 1000 with 13 a free pack.
        const bool bought = gold == kGold - kPrice && hints == kHints + kPackHints;
        EXPECT_TRUE(bought || (gold == kGold && hints == kHints)) << gold << " gold, " << hints << " hints";
        if (!killed) {
            EXPECT_TRUE(bought);
            return;
        }
    }
    // Reached only if all 11 rounds, from 0 to kMostWrites, were killed.
    FAIL() << "the purchase never finished";
}

TEST_F(ExchangeKillTest, PaidPacksAreOpen) {
    constexpr int kGold = 1000, kPackButton = 3, kPackageButton = 1;
    // Pack 2 of the 10 × 10 packs cut 2 × 2 ("special" entry 1), locked.
    hGamehandler* h = hGamehandler::SharedInstance();
    h->stageNum = 1;
    h->specialSize = 10;
    h->specialCut = 2;
    h->specialPack = 2;
    h->stageKey = ARRAY_SPECIAL_10_2;
    auto openPacks = [&] {
        int open = 0;
        for (int i = 0; i < kSpecialPackTotal; ++i)
            open += store->loadArrayData(ARRAY_SPECIAL, i) == PACK_OPEN;
        return open;
    };
    struct Case {
        int popup, tag, price, packs;
    };
    for (const Case c : {Case{addPopupLayer::SPECIAL_PIECE, kPackButton, addPopupLayer::kPackPrice, 1},
                         Case{addPopupLayer::SPECIAL_PACKAGE, kPackageButton, addPopupLayer::kPackagePrice,
                              addPopupLayer::kPackageSize}}) {
        // The loop has no end condition of its own: it stops at the first round that is not
        // killed, or at the assertion on kMostWrites.
        for (int n = 0;; ++n) {
            SCOPED_TRACE("popup " + std::to_string(c.popup) + " killed after write " + std::to_string(n));
            ASSERT_LE(n, kMostWrites);
            store->saveArrayData(ARRAY_ALL, 0, 0);
            store->saveArrayData(ARRAY_SPECIAL, h->stageNum, PACK_LOCKED);
            store->saveGameData(GAME_GOLD, kGold);
            // Counted after the reset and the lock, so that packs already open do not count as
            // bought.
            const int before = openPacks();
            auto popup = addPopupLayer::createAddPopup(c.popup);
            MenuItem* buy = button(popup.get(), c.tag);
            ASSERT_TRUE(buy);
            const bool killed = runKilledAfterWrite(n, [&] { popup->menuCallback(buy); });

            restart();
            const int gold = store->loadGameData(GAME_GOLD), opened = openPacks() - before;
            EXPECT_TRUE(gold == kGold || gold == kGold - c.price) << gold << " gold";
            // A package must open as a whole; 4 of its packs open, say, would fail.
            EXPECT_TRUE(opened == 0 || opened == c.packs) << opened << " packs";
            // The check runs one way only. Packs open with the gold still there are accepted after
            // a kill, but gold gone with packs locked is not.
            if (gold < kGold) {
                EXPECT_EQ(opened, c.packs) << "paid for packs that stayed locked";
            }
            if (!killed) {
                EXPECT_EQ(gold, kGold - c.price);
                break;
            }
        }
    }
}

TEST_F(ExchangeKillTest, TheDailyRewardIsGrantedOnceByTheNextStart) {
    constexpr unsigned kYesterday = 20261221, kToday = 20261222;
    constexpr int kGold = 300, kDaily = 1, kSecondDayGold = 10;
    for (int n = 0; n <= kMostWrites; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        store->saveTimeData(TIME_HINTDAY, kYesterday);
        store->saveGameData(GAME_DAILY, kDaily);
        store->saveGameData(GAME_GOLD, kGold);
        // Building the menu scene is itself the action that grants the reward, so no button is
        // pressed.
        const bool killed = runKilledAfterWrite(n, [] { MainScene::createScene(); });

        restart();
        { MainScene::createScene(); }  // the next start's menu grants what is still due
        // The same totals hold in every round: 300 + 10 = 310 gold and day 2. A reward lost to the
        // kill would leave 300, and one granted again by the second start would give 320. The last
        // round, which is not killed, also shows that a second start on the same day grants
        // nothing.
        EXPECT_EQ(store->loadGameData(GAME_GOLD), kGold + kSecondDayGold);
        EXPECT_EQ(store->loadGameData(GAME_DAILY), kDaily + 1);
        EXPECT_EQ(store->loadTimeData(TIME_HINTDAY), kToday);
        if (!killed) return;
    }
    FAIL() << "the menu never finished";
}

}  // namespace
