// Exchanges of gold under kill -9 after every file write: a hint pack is paid and delivered or
// neither, and the day's reward is granted exactly once by the next start.
#include "game/menus/MainScene.h"
#include "game/menus/MenuFixture.h"
#include "game/shop/ShopLayer.h"
#include "support/KillAfterWrite.h"

using namespace engine;
using testing_support::runKilledAfterWrite;

namespace {

constexpr int kMostWrites = 10;

class ExchangeKillTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        hDataManager::setWriteHookForTests(testing_support::countWrite);
    }
    void TearDown() override {
        hDataManager::setWriteHookForTests(nullptr);
        MenuTest::TearDown();
    }
    // A new start: the store from its files.
    void restart() {
        store->reloadForTests();
        net->messageQueue.clear();
    }
};

TEST_F(ExchangeKillTest, AHintPackIsPaidAndDeliveredOrNeither) {
    constexpr int kGold = 1000, kHints = 3, kPackTag = 7, kPrice = 500, kPackHints = 10;
    auto scene = Scene::create();
    show(scene);
    for (int n = 0; n <= kMostWrites; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        store->saveGameData(GAME_GOLD, kGold);
        store->saveGameData(GAME_HINT, kHints);
        auto shop = engine::create<ShopLayer>();
        shop->createShop(ShopLayer::PAGE_HINT);
        scene->addChild(shop, 10);
        MenuItem* pack = nullptr;
        for (auto& c : shop->getChildren())
            if (auto* m = dynamic_cast<Menu*>(c.get())) pack = dynamic_cast<MenuItem*>(m->getChildByTag(kPackTag));
        ASSERT_TRUE(pack);
        const bool killed = runKilledAfterWrite(n, [&] { shop->menuCallback(pack); });
        shop->removeFromParent();

        restart();
        const int gold = store->loadGameData(GAME_GOLD), hints = store->loadGameData(GAME_HINT);
        const bool bought = gold == kGold - kPrice && hints == kHints + kPackHints;
        EXPECT_TRUE(bought || (gold == kGold && hints == kHints)) << gold << " gold, " << hints << " hints";
        if (!killed) {
            EXPECT_TRUE(bought);
            return;
        }
    }
    FAIL() << "the purchase never finished";
}

TEST_F(ExchangeKillTest, TheDailyRewardIsGrantedOnceByTheNextStart) {
    constexpr unsigned kYesterday = 20261221, kToday = 20261222;
    constexpr int kGold = 300, kDaily = 1, kSecondDayGold = 10;
    for (int n = 0; n <= kMostWrites; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        store->saveTimeData(TIME_HINTDAY, kYesterday);
        store->saveGameData(GAME_DAILY, kDaily);
        store->saveGameData(GAME_GOLD, kGold);
        const bool killed = runKilledAfterWrite(n, [] { MainScene::createScene(); });

        restart();
        { MainScene::createScene(); }  // the next start's menu grants what is still due
        EXPECT_EQ(store->loadGameData(GAME_GOLD), kGold + kSecondDayGold);
        EXPECT_EQ(store->loadGameData(GAME_DAILY), kDaily + 1);
        EXPECT_EQ(store->loadTimeData(TIME_HINTDAY), kToday);
        if (!killed) return;
    }
    FAIL() << "the menu never finished";
}

}  // namespace
