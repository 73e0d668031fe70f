// The desktop host's versus side on the headless engine, against a real room server and a test peer as
// the opponent: what the game is told (its queued records and the host log) and what the server sees.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Keys.h"
#include "engine/services/HostCalls.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/menus/MessageTable.h"
#include "game/net/hNetworkManager.h"
#include "host/DesktopHost.h"
#include "host/HostLog.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/RoomPeer.h"

namespace {

using namespace rooms;
using testing_support::linesOf;
using testing_support::RoomPeer;
using testing_support::RoomsProcess;

constexpr int kKorean = 1;

class VersusHostTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::get().host().setLog(dir_ + "/host.log");
        net().MultiDataInit();
    }
    void TearDown() override {
        host_.reset();
        EngineTest::TearDown();
    }
    void startHost(const std::string& rooms,
                   std::optional<VersusHost::Choice> choice = VersusHost::Choice{}) {
        DesktopHost::Config c;
        c.country = "KR";
        c.languageIndex = kKorean;
        c.openLinks = false;
        c.cloudFolder = dir_ + "/cloud";
        c.rooms = rooms;
        c.versus = choice;
        c.seed = 99;
        host_ = std::make_unique<DesktopHost>(c);
        host_->install();
        host_->start();
        frames(1);
    }
    static hNetworkManager& net() { return *hNetworkManager::SharedInstance(); }
    std::vector<int> queued() {
        std::vector<int> c;
        for (auto& r : net().messageQueue) c.push_back(r->message);
        return c;
    }
    bool queuedLast(int record) {
        return !net().messageQueue.empty() && net().messageQueue.back()->message == record;
    }
    // Frames in real time until `ready` holds.
    template <class F>
    bool until(F ready, int ms = 10000) {
        return testing_support::eventually(
            [&] {
                frames(1);
                return ready();
            },
            std::chrono::milliseconds(ms));
    }
    std::vector<Json::Value> log() { return testing_support::readHostLog(dir_ + "/host.log"); }
    // The letters given to the game, in order.
    std::string letters() {
        std::string out;
        for (auto& a : linesOf(log(), "entry", "setGooPlayMessage")) out += a[0].asString();
        return out;
    }
    std::string gameText(int code) {
        for (auto& a : linesOf(log(), "method", "doStrMessage"))
            if (a[0].asInt() == code) return a[1].asString();
        return "";
    }
    // The V key, pressed and released as the window delivers it.
    void pressV() {
        engine::Engine::get().events().dispatchKey(engine::keyLetter('v'), true);
        engine::Engine::get().events().dispatchKey(engine::keyLetter('v'), false);
    }
    // The sheets the host's panel is drawn from.
    void loadSheets() {
        for (const char* sheet : {"plist/common.plist", "plist/ingame.plist"})
            engine::Engine::get().frames().addSpriteFramesWithFile(sheet);
    }
    // A tap in design units, a frame between down and up.
    void tap(engine::Vec2 at) {
        auto& events = engine::Engine::get().events();
        events.dispatchTouch(engine::EventDispatcher::Phase::Began, 0, at);
        frames(1);
        events.dispatchTouch(engine::EventDispatcher::Phase::Ended, 0, at);
        frames(1);
    }
    // Where the main menu's VS tab and the panel's level 5 and play buttons are.
    static constexpr engine::Vec2 kTab{668, 400}, kLevel5{580, 465}, kPlay{360, 320};
    // The banner's accept and decline buttons.
    static constexpr engine::Vec2 kAccept{500, 1226}, kDecline{636, 1226};
    std::unique_ptr<DesktopHost> host_;
};

TEST_F(VersusHostTest, AQuickMatchCarriesTheMatchBothWays) {
    RoomsProcess server(dir_);
    startHost(server.address());
    ASSERT_TRUE(until([&] { return !linesOf(log(), "host", "roomWaiting").empty(); }));
    EXPECT_EQ(host_->versus().status(), gameText(VersusHost::kWaitingText));  // in the player's language
    EXPECT_NE(gameText(VersusHost::kWaitingText), "Waiting for an opponent.");

    RoomPeer opp(server.port());
    ASSERT_TRUE(opp.connect());
    opp.send(join(JoinMode::Quick, "", "Bo", "se", 7, 8));
    auto m = opp.nextOf(Kind::Matched);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->country, "kr");
    EXPECT_EQ(m->name, host_->profile().playerName);
    ASSERT_TRUE(until([&] { return queuedLast(202); }));
    EXPECT_EQ(net().enemyName, "Bo");
    EXPECT_EQ(net().enemyWin, 7);
    EXPECT_EQ(net().enemyLose, 8);
    // The opponent's name and info come before the room is reported connected.
    auto l = log();
    size_t name = 0, info = 0, connected = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].get("entry", "") == "setGooPlayOppName") name = i;
        if (l[i].get("entry", "") == "setGooPlayOppInfo") info = i;
        if (l[i].get("entry", "") == "setGooPlayMessage" && l[i]["args"][0] == "c") connected = i;
    }
    EXPECT_LT(name, connected);
    EXPECT_LT(info, connected);

    net().JniMessage(51, 0);
    opp.send(simple(Kind::Ready));
    ASSERT_TRUE(until([&] { return queuedLast(203); }));
    ASSERT_TRUE(opp.nextOf(Kind::Start));
    opp.send(cell(Kind::Cell, 12, 10));
    ASSERT_TRUE(until([&] { return queuedLast(204); }));
    EXPECT_EQ(net().messageQueue.back()->value1, 12);
    EXPECT_EQ(net().messageQueue.back()->value2, 10);
    opp.send(solve(Kind::Solve, 1));
    ASSERT_TRUE(until([&] { return queuedLast(211); }));
    EXPECT_EQ(net().messageQueue.back()->value1, 1);

    net().JniMessage(53, 6, 10);
    net().JniMessage(53, 99, 10);  // not a cell of a versus board: not sent
    net().JniMessage(61, 1);
    auto c = opp.nextOf(Kind::OppCell);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cell, 6);
    auto s = opp.next();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, Kind::OppSolve);

    // The record reported at the result is kept and told to the next opponent.
    net().JniMessage(54, 5, 2);
    EXPECT_EQ(host_->profile().wins, 5u);
    opp.send(simple(Kind::Leave));
    ASSERT_TRUE(until([&] { return queuedLast(207); }));
    EXPECT_EQ(queued(), std::vector<int>{207});
    EXPECT_FALSE(net().roomConnected);
    EXPECT_EQ(host_->versus().status(), gameText(43));
}

// The opponent asks for a rematch: the banner offers it; accepting starts the next match, declining
// leaves the room.
TEST_F(VersusHostTest, AnOpponentsRematchIsAcceptedOrDeclinedFromTheBanner) {
    RoomsProcess server(dir_);
    loadSheets();
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        net().MultiDataInit();
        const size_t waits = linesOf(log(), "host", "roomWaiting").size();
        startHost(server.address());
        RoomPeer opp(server.port());
        ASSERT_TRUE(opp.connect());
        ASSERT_TRUE(until([&] { return linesOf(log(), "host", "roomWaiting").size() > waits; }));
        opp.send(join(JoinMode::Quick, "", "Bo", "se", 0, 0));
        ASSERT_TRUE(opp.nextOf(Kind::Matched));
        ASSERT_TRUE(until([&] { return host_->versus().inMatch(); }));
        net().JniMessage(51, 0);
        opp.send(simple(Kind::Ready));
        ASSERT_TRUE(opp.nextOf(Kind::Start));
        opp.send(solve(Kind::Solve, 1));
        opp.send(solve(Kind::Solve, 2));
        opp.send(solve(Kind::Solve, 3));
        ASSERT_TRUE(until([&] { return letters().back() == 'z'; }));
        net().JniMessage(54, 0, 0);  // the result
        opp.send(simple(Kind::Rematch));
        ASSERT_TRUE(until([&] { return host_->versus().rematchOffered(); }));
        tap(accept ? kAccept : kDecline);
        if (accept) {
            ASSERT_TRUE(opp.nextOf(Kind::Again));
            ASSERT_TRUE(until([&] { return letters().back() == 'r'; }));
            EXPECT_TRUE(host_->versus().inMatch());
        } else {
            ASSERT_TRUE(opp.nextOf(Kind::OppLeft));
            EXPECT_EQ(letters().back(), 'd');
            EXPECT_FALSE(host_->versus().inMatch());
        }
        EXPECT_FALSE(host_->versus().rematchOffered());
        host_.reset();
    }
}

TEST_F(VersusHostTest, TheServerGoingAwayLosesTheMatch) {
    auto server = std::make_unique<RoomsProcess>(dir_);
    startHost(server->address());
    RoomPeer opp(server->port());
    ASSERT_TRUE(opp.connect());
    opp.send(join(JoinMode::Quick, "", "Bo", "", 0, 0));
    ASSERT_TRUE(until([&] { return host_->versus().inMatch(); }));
    server->process().kill(SIGKILL);
    ASSERT_TRUE(until([&] { return queuedLast(205); }, 15000));
    EXPECT_EQ(host_->versus().status(), gameText(VersusHost::kLostText));
    EXPECT_FALSE(host_->versus().inMatch());
}

TEST_F(VersusHostTest, BeforeTheGameSendsItsTextsTheTablesEnglishOnesShow) {
    EntryCaller entries;
    HostProfile profile;
    VersusHost::Config config;
    config.rooms = "rooms:0";  // no port: fails at once
    VersusHost versus(entries, profile, config);
    versus.begin({});
    std::vector<std::string> shown;
    for (auto& a : linesOf(log(), "host", "versusStatus")) shown.push_back(a[0].asString());
    // Waiting while it connects, then the failure; codes 40 to 46 are messages 11 to 17.
    constexpr int kFirstCode = 40;
    const std::vector<std::string> english = {
        strEnglish[kNoticeTextCount + VersusHost::kWaitingText - kFirstCode],
        strEnglish[kNoticeTextCount + VersusHost::kFailedText - kFirstCode]};
    EXPECT_EQ(shown, english);
    EXPECT_EQ(english, (std::vector<std::string>{"Waiting for an opponent.", "Failed to create a room."}));

    // The game's text for the code replaces it, and the status shown follows.
    versus.onText(VersusHost::kFailedText, strKorean[kNoticeTextCount]);
    EXPECT_EQ(versus.status(), strKorean[kNoticeTextCount]);
}

TEST_F(VersusHostTest, NoServerGivesAnErrorAndCancelGivesD) {
    // A port nothing listens on: a fresh server's, after it has gone.
    int port = 0;
    {
        RoomsProcess gone(dir_);
        port = gone.port();
    }
    startHost("127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(until([&] { return queuedLast(209); }, 15000));
    EXPECT_EQ(letters(), "e");
    EXPECT_EQ(host_->versus().status(), gameText(VersusHost::kFailedText));

    RoomsProcess server(dir_);
    host_.reset();
    net().MultiDataInit();
    startHost(server.address());
    ASSERT_TRUE(until(
        [&] { return host_->versus().waiting() && !linesOf(log(), "host", "roomConnecting").empty(); }));
    host_->versus().cancel();
    ASSERT_TRUE(until([&] { return queuedLast(208); }));
    EXPECT_FALSE(host_->versus().waiting());
}

TEST_F(VersusHostTest, APrivateRoomShowsItsCodeAndAFriendJoinsByIt) {
    RoomsProcess server(dir_);
    VersusHost::Choice privateRoom;
    privateRoom.kind = VersusHost::Choice::NewPrivate;
    startHost(server.address(), privateRoom);
    ASSERT_TRUE(until([&] { return !linesOf(log(), "host", "roomWaiting").empty(); }));
    std::string code = linesOf(log(), "host", "roomWaiting")[0][0].asString();
    EXPECT_NE(host_->versus().status().find(code), std::string::npos);
    RoomPeer friendPeer(server.port());
    ASSERT_TRUE(friendPeer.connect());
    friendPeer.send(join(JoinMode::Code, code, "Friend", "fr", 0, 0));
    ASSERT_TRUE(friendPeer.nextOf(Kind::Matched));
    ASSERT_TRUE(until([&] { return queuedLast(202); }));
    EXPECT_EQ(net().enemyNation, "fr");
}

TEST_F(VersusHostTest, TheComputerPlaysAFullMatchAtItsOwnPace) {
    VersusHost::Choice computer;
    computer.kind = VersusHost::Choice::Computer;
    computer.level = 5;
    startHost("", computer);
    EXPECT_EQ(letters(), "c");
    EXPECT_TRUE(linesOf(log(), "host", "roomConnecting").empty());  // no network
    net().JniMessage(51, 0);
    frames(1);
    EXPECT_EQ(letters(), "cs");
    frames(60 * 60);  // a minute of frames
    std::string l = letters();
    EXPECT_EQ(std::count(l.begin(), l.end(), 'z'), 3) << l;
    EXPECT_GE(std::count(l.begin(), l.end(), 'i'), 45);
    auto z = linesOf(log(), "entry", "setGooPlayMessage");
    std::vector<int> ks;
    for (auto& a : z)
        if (a[0] == "z") ks.push_back(a[1].asInt());
    EXPECT_EQ(ks, (std::vector<int>{1, 2, 3}));
    // A rematch: the computer always agrees.
    net().JniMessage(55, 0);
    frames(1);
    EXPECT_EQ(letters().back(), 'r');
}

TEST_F(VersusHostTest, TheVersusKeyAndTabOpenThePanelOnlyOnTheMainMenu) {
    RoomsProcess server(dir_);
    loadSheets();
    startHost(server.address(), std::nullopt);
    auto panelOpen = [&] { return host_->versusOverlay() && host_->versusOverlay()->panelOpen(); };
    pressV();  // no main menu yet
    tap(kTab);
    EXPECT_FALSE(panelOpen());
    net().JniMessage(123, 0);
    frames(1);
    // The computer at level 5, with the mouse: the tab, the level, play.
    tap(kTab);
    ASSERT_TRUE(panelOpen());
    tap(kLevel5);
    tap(kPlay);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(letters(), "c");
    EXPECT_EQ(net().enemyName, "Computer 5");
    net().JniMessage(52, 0);  // left that match; the scene is not the menu until it is built again
    pressV();
    EXPECT_FALSE(panelOpen());

    // A room by its code, with the keys: typed as a friend would read it out, then Join.
    net().JniMessage(123, 0);
    frames(1);
    pressV();
    ASSERT_TRUE(panelOpen());
    auto press = [&](int code) {
        engine::Engine::get().events().dispatchKey(code, true);
        engine::Engine::get().events().dispatchKey(code, false);
    };
    for (char ch : std::string("7kq2m9"))
        press(ch >= 'a' ? engine::keyLetter(ch) : engine::keyDigit(ch - '0'));
    press(engine::keyLetter('v'));  // in the panel, V is a letter of the code
    press(engine::keyLetter('x'));
    press(engine::kKeyBack);  // one too many: the back key takes it away
    press(engine::keyLetter('x'));
    for (int i = 0; i < 3; ++i) press(engine::kKeyDown);  // quick, new room, paste, join
    press(engine::kKeyEnter);
    EXPECT_FALSE(host_->versus().waiting()) << "7KQ2M9VX is one symbol too long";
    EXPECT_TRUE(panelOpen());
    press(engine::kKeyBack);
    press(engine::kKeyBack);
    press(engine::keyLetter('x'));
    press(engine::kKeyEnter);
    ASSERT_TRUE(until([&] { return !linesOf(log(), "host", "roomWaiting").empty(); }));
    EXPECT_EQ(linesOf(log(), "host", "roomWaiting")[0][0].asString(), "7KQ2M9X");
    EXPECT_FALSE(panelOpen());
    // While waiting the key stops the wait.
    pressV();
    ASSERT_TRUE(until([&] { return queuedLast(208); }));
    EXPECT_EQ(letters(), "cd");
}

TEST_F(VersusHostTest, WithNoServerNamedItServesOnThisMachine) {
    startHost("");
    ASSERT_TRUE(until([&] { return !linesOf(log(), "host", "roomWaiting").empty(); }));
    auto connecting = linesOf(log(), "host", "roomConnecting");
    ASSERT_EQ(connecting.size(), 1u);
    EXPECT_EQ(connecting[0][0].asString(), "127.0.0.1");
    EXPECT_EQ(connecting[0][1].asInt(), kDefaultPort);
    // Another player on this machine finds the same server (started here unless one already ran).
    RoomPeer opp(kDefaultPort);
    ASSERT_TRUE(opp.connect());
    opp.send(join(JoinMode::Quick, "", "Neighbour", "", 0, 0));
    ASSERT_TRUE(opp.nextOf(Kind::Matched));
    ASSERT_TRUE(until([&] { return queuedLast(202); }));
}

}  // namespace
