// The main menu: the daily grant, the banner alternation, the title (its name and hops), the buttons' targets
// and the host records it takes from the queue.
#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "game/app/AppDelegate.h"
#include "game/menus/MainScene.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/PopupLayer.h"
#include "game/net/MultiGameScene.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/addPopupLayer.h"
#include "game/store/Balance.h"

using namespace engine;

namespace {

// build() only creates the menu, which is enough for what happens during construction, such as the
// daily grant and the banner. run() puts it on the director, as taps, keys and frames need. Both
// return a raw pointer that is valid only while its scene lives.
class MainSceneTest : public MenuTest {
protected:
    MainScene* build() {
        // scene_ owns the scene behind the returned pointer. The next build() replaces it, so a
        // menu from an earlier call must not be used afterwards.
        scene_ = MainScene::createScene();
        return static_cast<MainScene*>(scene_->getChildren().at(0).get());
    }
    MainScene* run() {
        show(MainScene::createScene());
        return static_cast<MainScene*>(Engine::get().director().getRunningScene()->getChildren().at(0).get());
    }
    // Days are written as year, month and day in one number, such as 20261222. The grant happens
    // while the menu is built, so this has to come before build() or run().
    void setDailyState(unsigned lastDay, int daily, int gold) {
        store->saveTimeData(TIME_HINTDAY, lastDay);
        store->saveGameData(GAME_DAILY, daily);
        store->saveGameData(GAME_GOLD, gold);
    }
    RefPtr<Scene> scene_;
};

TEST_F(MainSceneTest, DailyGoldIsGrantedOncePerDayByTheDayNumber) {
    struct Case {
        unsigned lastDay;
        int daily, today;
        int gold, daily_after;
        bool popup;
    };
    // A grant is due when today's number is greater than the stored one, which also holds over the
    // year's end: 20270101 is above 20261231. The count then goes up by one, from 7 back to 1, and
    // picks the reward: day 1 gives 5, day 2 gives 10, day 4 gives 30 and day 7 gives 100. A count
    // of -2 becomes -1, which still uses up the day but pays nothing.
    const Case cases[] = {
        {0, 0, 20261222, 305, 1, true},           // first start
        {20261221, 1, 20261222, 310, 2, true},    // the next day: the next reward
        {20261221, 6, 20261222, 400, 7, true},    // day 7
        {20261221, 7, 20261222, 305, 1, true},    // the week starts over
        {20261222, 3, 20261222, 300, 3, false},   // the same day again
        {20261231, 3, 20261225, 300, 3, false},   // clock set back
        {20261231, 3, 20270101, 330, 4, true},    // over the year's end
        {20261221, -2, 20261222, 300, -1, true},  // a negative count adds nothing
    };
    for (const Case& c : cases) {
        setDailyState(c.lastDay, c.daily, 300);
        setDate(c.today);
        MainScene* menu = build();
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.gold) << c.daily << " " << c.today;
        // Read from the file rather than the store, because the grant must already be on disk when
        // the menu is built.
        EXPECT_EQ(readJson("iScoreData.json")["gameDaily"].asInt(), c.daily_after)
            << c.daily << " " << c.today;
        // The stored day moves only with a grant. With the clock set back it keeps the later date,
        // so the same days cannot be earned twice.
        EXPECT_EQ(int(store->loadTimeData(TIME_HINTDAY)), c.popup ? c.today : int(c.lastDay));
        EXPECT_EQ(find<addPopupLayer>(menu) != nullptr, c.popup) << c.daily << " " << c.today;
    }
}

TEST_F(MainSceneTest, EachBuildFlipsTheBannerAndTellsTheHost) {
    const int expected[] = {14, 15, 14};
    for (int tag : expected) {
        MainScene* menu = build();
        EXPECT_NE(menu->getBtn(tag), nullptr);
        // The two banner tags add up to 29, so 29 - 14 gives 15 and the other way round.
        EXPECT_EQ(menu->getBtn(29 - tag), nullptr);  // the other banner
    }
    EXPECT_EQ(messagesWithCode(123).size(), 3u);
    EXPECT_EQ(messagesWithCode(123).front(), (Message{123, 0, 0}));
}

TEST_F(MainSceneTest, TitleLettersHopOneAfterAnotherEveryThreeAndAHalfSeconds) {
    // The stored day is the current one, so no daily popup covers the menu and no gold is added.
    // Other tests here start the same way.
    setDailyState(20261222, 1, 300);
    MainScene* menu = run();
    std::vector<Node*> letters;
    for (auto& c : menu->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(c.get());
        if (s && s->sourceName().rfind("etc/title_", 0) == 0) letters.push_back(s);
    }
    ASSERT_EQ(letters.size(), 8u);
    int elapsed = 0;
    // Takes a frame number counted from the start of the menu and runs only the frames still
    // missing, so the targets must go up from call to call.
    auto runTo = [&](int frame) {
        frames(frame - elapsed);
        elapsed = frame;
    };
    // Letter k (from 1) starts 0.35·k s = 21·k frames into its cycle and is up 10.5 frames later.
    for (int cycle = 0; cycle < 2; ++cycle)
        for (int k = 1; k <= 8; ++k) {
            // Aims at the top of each hop. Letter 1 in the first cycle is looked at after 0 + 21 +
            // 10 + 1 = 32 frames, letter 8 in the second after 210 + 168 + 10 + 1 = 389. A cycle
            // is 210 frames, 3.5 s at 60 frames a second. At each of these moments the seven other
            // letters must be at rest.
            runTo(cycle * 210 + 21 * k + 10 + 1);  // +1: the scene's first frame only entered it
            for (int i = 0; i < 8; ++i) {
                float y = letters[size_t(i)]->getPositionY();
                if (i == k - 1)
                    EXPECT_GT(y, 980) << "letter " << k << " cycle " << cycle;
                else
                    EXPECT_FLOAT_EQ(y, 956) << "letter " << i + 1 << " while " << k << " hops";
            }
        }
}

// The name the desktop entry and the software-centre description give the game.
std::string packagedName(const std::string& file, const std::string& before, const std::string& after) {
    // A file that cannot be opened leaves the text empty, so the function returns an empty string
    // and the comparison with the name fails.
    std::ifstream in(std::string(CELLOMA_SOURCE_DIR) + "/desktop/share/" + file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t from = s.find(before);
    if (from == std::string::npos) return "";
    const size_t start = from + before.size();
    // If the closing mark is missing, find() gives npos and substr() returns the rest of the file,
    // which cannot pass for the name either.
    return s.substr(start, s.find(after, start) - start);
}

TEST_F(MainSceneTest, TitleSpellsTheNameTheWindowAndThePackageGiveThenACell) {
    setDailyState(20261222, 1, 300);
    MainScene* menu = run();
    std::string word;
    std::vector<std::string> tiles;
    for (auto& c : menu->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(c.get());
        if (!s || s->sourceName().rfind("etc/title_", 0) != 0) continue;
        EXPECT_GT(s->getContentSize().width, 0) << s->sourceName() << " did not load";
        tiles.push_back(s->sourceName());
    }
    ASSERT_EQ(tiles.size(), 8u);
    // Stops before the last tile, which is the picture of a cell and not a letter.
    for (size_t i = 0; i + 1 < tiles.size(); ++i) {
        const std::string& t = tiles[i];
        // The length check makes sure that exactly one character stands between "etc/title_" and
        // ".png", so the one picked below is the whole letter.
        ASSERT_EQ(t.size(), std::string("etc/title_x.png").size()) << t;
        word += t[std::string("etc/title_").size()];
    }
    EXPECT_EQ(word, AppDelegate::kViewName);  // the window's title
    // The line break before "Name=" ties the match to the start of a line; without it a key such
    // as "GenericName=" could match first.
    EXPECT_EQ(word, packagedName("com.vantrel.celloma.desktop", "\nName=", "\n"));
    EXPECT_EQ(word, packagedName("com.vantrel.celloma.metainfo.xml.in", "<name>", "</name>"));
    EXPECT_EQ(tiles.back(), "etc/title_cell.png");
}

TEST_F(MainSceneTest, ButtonsReachTheirTargetsOrTheHostFallbacks) {
    setDailyState(20261222, 1, 300);
    const std::vector<Message> none;
    struct Case {
        Vec2 at;
        std::vector<Message> sent;
        const char* screen;   // the running screen afterwards
        const char* overlay;  // a layer opened on the menu, or null
        int z;
    };
    // Positions are design points and messages are a code with two values. The five game buttons
    // send code 108 with 21 to 25 and change the screen. The overlay buttons must leave the menu
    // running and put their layer at the given depth.
    const Case cases[] = {
        {{90, 188}, {{120, 30, 0}}, "MainScene", nullptr, 0},   // achievements
        {{360, 188}, {{121, 30, 0}}, "MainScene", nullptr, 0},  // leaderboards
        {{630, 188}, {{104, 30, 0}}, "MainScene", nullptr, 0},  // more games, no catalogue
        {{87, 60}, {{104, 30, 0}}, "MainScene", nullptr, 0},    // the bottom bar's more games
        {{259, 60}, {{101, 30, 0}}, "MainScene", nullptr, 0},   // share
        {{453, 60}, {{99, 30, 0}}, "MainScene", nullptr, 0},    // the video banner of the first menu
        {{148, 656}, {{108, 21, 0}}, "SelectScene", nullptr, 0},
        {{363, 656}, {{108, 22, 0}}, "SelectScene", nullptr, 0},
        {{583, 656}, {{108, 23, 0}}, "SelectScene", nullptr, 0},
        {{255, 403}, {{108, 24, 0}}, "SpecialSelectScene", nullptr, 0},
        {{471, 404}, {{108, 25, 0}}, "ChallengeGameScene", nullptr, 0},
        {{361, 1129}, none, "MainScene", "ShopLayer", 10},
        {{451, 1127}, none, "MainScene", "ShopLayer", 10},
        {{677, 1128}, none, "MainScene", "PopupLayer", 8},           // options
        {{648, 60}, none, "MainScene", "PopupLayer", 8},             // game menu
        {{43, 1130}, {{125, 0, 0}}, "MainScene", "NoticeLayer", 9},  // quit
    };
    for (const Case& c : cases) {
        // Each new menu flips the banner, so the choice is set to the same value before each run.
        // Otherwise the button at (453, 60) would differ from case to case.
        hGamehandler::SharedInstance()->mainBanner = 99;
        MainScene* menu = run();
        // Building the menu sends messages of its own, such as code 123. They are dropped here
        // because the whole list is compared below.
        messages.clear();
        tap(c.at);
        frames(1);
        std::string where = std::to_string(int(c.at.x)) + "," + std::to_string(int(c.at.y));
        EXPECT_EQ(messages, c.sent) << where;
        Node* screen = Engine::get().director().getRunningScene()->getChildren().at(0).get();
        EXPECT_EQ(screen->className(), c.screen) << where;
        // Must come before the menu is used again: in the cases that change the screen, the raw
        // pointer may belong to a scene that is already gone.
        if (!c.overlay) continue;
        Node* overlay = nullptr;
        for (auto& child : menu->getChildren())
            if (child->className() == c.overlay) overlay = child.get();
        ASSERT_NE(overlay, nullptr) << where;
        EXPECT_EQ(overlay->getLocalZOrder(), c.z) << where;
    }
}

TEST_F(MainSceneTest, SavedGameHoldsClassicAndChallengeButNotSpecial) {
    setDailyState(20261222, 1, 300);
    // A value other than 0 in slot 0 says that a game is kept, and the value is its mode. The
    // board itself is in the file written next.
    store->saveArrayData(ARRAY_SAVEDATA, 0, 1);
    std::ofstream(dir_ + "/GameSaveFile") << std::string(100, '0');  // an empty board of Easy/Easy0
    // The first point is the easy button, the second the challenge button. The menu must be built
    // anew for the second, since the first one now has a notice over it.
    for (Vec2 at : {Vec2{148, 656}, Vec2{471, 404}}) {
        MainScene* menu = run();
        messages.clear();
        tap(at);
        frames(1);
        // Code 108 normally goes out with the change of screen, so its absence shows that the
        // start was held back before anything was announced.
        EXPECT_TRUE(messagesWithCode(108).empty());
        EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().at(0).get(), menu);
        auto* notice = find<NoticeLayer>(menu);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getLocalZOrder(), 9);
    }
    // The same saved game is still stored, yet the special button leads straight on.
    run();
    tap({255, 403});
    frames(1);
    EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().at(0)->className(),
              "SpecialSelectScene");
}

TEST_F(MainSceneTest, BackKeyAsksToQuitUnlessSomethingIsOpen) {
    setDailyState(20261222, 1, 300);
    MainScene* menu = run();
    Engine::get().events().dispatchKey(kKeyBack, false);
    frames(1);
    auto* quit = find<NoticeLayer>(menu);
    ASSERT_NE(quit, nullptr);
    // Depth 8 here, while the quit button on the menu opens the same kind of notice at depth 9.
    EXPECT_EQ(quit->getLocalZOrder(), 8);

    // A new menu is needed, because the old one still has the quit notice open.
    menu = run();
    tap({677, 1128});  // options
    ASSERT_NE(find<PopupLayer>(menu), nullptr);
    Engine::get().events().dispatchKey(kKeyBack, false);
    frames(1);
    // The open popup takes the key for itself; the menu must not react to the same press as well.
    EXPECT_EQ(find<NoticeLayer>(menu), nullptr);
}

TEST_F(MainSceneTest, HostRecordsAreTakenOnePerFrameFromTheHead) {
    setDailyState(20261222, 1, 300);
    MainScene* menu = run();
    auto push = [&](int code, int v1 = 0) {
        net->messageQueue.push_back(MessageStack::createWithStack(code, v1));
    };

    // Another screen's record blocks the ones behind it.
    push(203);
    // The menu looks only at the head of the queue. Code 203 is not its own, so the purchase
    // behind it stays untouched however many frames run, until the test removes the head itself.
    push(212, 2);
    frames(3);
    ASSERT_EQ(net->messageQueue.size(), 2u);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
    net->popMessage();

    frames(1);  // the purchase of product 2
    // Product 2 adds 1000 to the 300 the test began with.
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 1300);
    EXPECT_EQ(readJson("iScoreData.json")["gameGold"].asInt(), 1300);
    EXPECT_EQ(menu->shownGold(), 1300);

    struct Case {
        int code, value1, rewardGold, goldAfter;
    };
    // The expected balances build on each other from 1300. Product 0 adds 7000 to make 8300,
    // product 3 adds 500 to make 8800, and a reward of 50 makes 8850. A reward of 0 and the
    // remaining codes are taken from the queue but leave the balance alone.
    const Case cases[] = {
        {212, 0, 0, 8300}, {212, 3, 0, 8800}, {213, 0, 50, 8850}, {213, 0, 0, 8850}, {200, 0, 0, 8850},
        {201, 0, 0, 8850}, {205, 0, 0, 8850}, {207, 0, 0, 8850},  {208, 0, 0, 8850}, {209, 0, 0, 8850},
    };
    // All records are queued up front, so the loop below can show that one frame takes exactly one
    // record, in the order of the queue.
    for (const Case& c : cases) push(c.code, c.value1);
    for (const Case& c : cases) {
        // The amount of a reward does not travel in the record but in this shared field, so it is
        // set just before the frame that takes the record.
        net->rewardGold = c.rewardGold;
        size_t before = net->messageQueue.size();
        frames(1);
        EXPECT_EQ(net->messageQueue.size(), before - 1) << c.code;
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.goldAfter) << c.code;
        // The field must be back at 0 after the record is handled, or the next reward would pay
        // the old amount again.
        EXPECT_EQ(net->rewardGold, 0) << c.code;
    }

    // The balance is redrawn two units lower whenever it changes.
    int goldSprites = 0;
    // Only the balance uses depth 4. Finding one child there after several changes shows that each
    // redraw removes the sprite before it.
    for (auto& c : menu->getChildren())
        if (c->getLocalZOrder() == 4) {
            ++goldSprites;
            EXPECT_EQ(c->getPosition(), Vec2(414, 1126));
        }
    EXPECT_EQ(goldSprites, 1);

    // With the shop open the purchase is the shop's to credit: once, not twice.
    tap({361, 1129});
    ASSERT_TRUE(hGamehandler::SharedInstance()->shopOpen);
    push(212, 3);
    frames(3);
    EXPECT_TRUE(net->messageQueue.empty());
    // Product 3 is worth 500, so a balance of 9850 would mean that the menu and the shop had both
    // credited it.
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 8850 + 500);
}

}  // namespace

namespace {

// Balances saturate at their documented maximum instead of wrapping round.
TEST_F(MainSceneTest, GoldSaturatesAtItsMaximum) {
    setDailyState(20261221, 6, 2147483647);  // a stored balance beyond the maximum
    setDate(20261222);
    build();
    // Day 7 pays 100, and 2147483647 is the largest 32-bit int, so adding first and limiting
    // afterwards would overflow. The limit has to be applied without forming that sum.
    EXPECT_EQ(store->loadGameData(GAME_GOLD), kMaxBalance);

    setDailyState(20261222, 1, 300);
    MainScene* menu = run();
    // Without a limit the sum would be 300 + 3 x 999999999 = 3000000297. The third reward would go
    // past the largest 32-bit int, so each addition has to be held at the maximum.
    for (int i = 0; i < 3; ++i) {
        // Set again on each pass, because taking a reward puts the field back to 0.
        net->rewardGold = 999999999;
        net->messageQueue.push_back(MessageStack::createWithStack(STACK_REWARD, 0));
        frames(1);
    }
    EXPECT_EQ(store->loadGameData(GAME_GOLD), kMaxBalance);
    EXPECT_EQ(menu->shownGold(), kMaxBalance);
    net->messageQueue.push_back(MessageStack::createWithStack(STACK_PURCHASE, 3));
    frames(1);
    // A purchase at the maximum leaves the balance there, and its record is handled by a different
    // path from the reward's.
    EXPECT_EQ(store->loadGameData(GAME_GOLD), kMaxBalance);
}

// A stored saved-game record that no board can continue (a stage out of range, a negative time, an
// unknown mode) is not offered: it is dropped and the menu goes on as if none were kept.
TEST_F(MainSceneTest, AnUnusableSavedGameIsNotOffered) {
    setDailyState(20261222, 1, 300);
    struct Case {
        int mode, stage, seconds;
    };
    const Case cases[] = {{1, 2147483647, 10}, {2, -1, 10}, {3, 208, 10}, {1, 0, -1}, {9, 0, 0}, {4, 0, 0}};
    for (const Case& c : cases) {
        // Slots 0, 1 and 2 hold the mode, the stage and the seconds. All three are written before
        // run(), so the new menu meets the complete record.
        store->saveArrayData(ARRAY_SAVEDATA, 0, c.mode);
        store->saveArrayData(ARRAY_SAVEDATA, 1, c.stage);
        store->saveArrayData(ARRAY_SAVEDATA, 2, c.seconds);
        run();
        tap({148, 656});  // easy: straight to the stage select, no saved-game notice
        frames(1);
        // Slot 0 is back at 0, so the record is really dropped from the store and not just passed
        // over for this tap.
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0) << c.mode << " " << c.stage;
        EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().at(0)->className(), "SelectScene")
            << c.mode << " " << c.stage;
    }
}

TEST_F(MainSceneTest, ConnectedRoomOpensTheVersusScene) {
    setDailyState(20261222, 1, 300);
    run();
    net->messageQueue.push_back(MessageStack::createWithStack(202));
    // The menu takes the record in one frame; the second gives the new scene time to become the
    // running one.
    frames(2);
    EXPECT_TRUE(net->messageQueue.empty());
    Scene* running = Engine::get().director().getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    auto* versus = dynamic_cast<MultiGameScene*>(running->getChildren().front().get());
    ASSERT_NE(versus, nullptr);
    // The mode is kept in the shared handler, so the menu has to set it for the versus scene as
    // part of the change.
    EXPECT_EQ(hGamehandler::SharedInstance()->gameMode, hGamehandler::kVersus);
    EXPECT_NE(versus->startLayer, nullptr);
}

}  // namespace
