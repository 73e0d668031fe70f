// Versus matches between real processes on loopback: a celloma-rooms server and two headless games,
// each driven by a script that waits on its own host log. What each game recorded is read back from its
// data folder and host log.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "host/HostLog.h"
#include "host/HostTexts.h"
#include "host/LocaleChoice.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/RedisServer.h"
#include "support/RoomPeer.h"

namespace {

using testing_support::linesOf;
using testing_support::Process;
using testing_support::RoomPeer;
using testing_support::RoomsProcess;
using namespace std::chrono_literals;

// From the start to the main menu, as the scenario scripts do.
constexpr const char* kToMainMenu = "frames 30\nwait 2.6\n";
constexpr const char* kConnected = "waitfor entry setGooPlayMessage c 30\n";
constexpr const char* kStarted = "waitfor entry setGooPlayMessage s 30\n";
constexpr const char* kResult = "waitfor method doJniMessage 54 60\n";
constexpr int kFirstDayGold = 305, kWinGold = 5;  // a new player's gold with the day's reward

class Game {
public:
    Game(const std::string& dir, const std::string& name, const std::string& script, const std::string& rooms,
         const std::string& extra = "")
        : dir_(dir + "/" + name) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ + "/script.txt") << script;
        std::vector<std::string> args = {"--headless",   "--script",    dir_ + "/script.txt",
                                         "--out",        dir_ + "/out", "--data",
                                         dir_ + "/data", "--assets",    CELLOMA_ASSETS_DIR,
                                         "--seed",       "1",           "--date",
                                         "2026-12-22",   "--country",   "KR"};
        if (!rooms.empty()) args.insert(args.end(), {"--rooms", rooms});
        if (!extra.empty()) args.push_back(extra);
        proc_ = std::make_unique<Process>(CELLOMA_EXECUTABLE, args, dir_ + "/stdout", dir_ + "/stderr");
    }
    // The exit code once it ends (scripts stop with 2 when a waitfor runs out of time).
    int finish() { return proc_->wait(120s); }
    Process& process() { return *proc_; }
    std::vector<Json::Value> log() const { return testing_support::readHostLog(dir_ + "/out/host.log"); }
    bool logged(const std::string& kind, const std::string& name, const std::string& first = "") const {
        return testing_support::hasLine(log(), kind, name, first);
    }
    // The letters the host gave the game, in order.
    std::string letters() const {
        std::string out;
        for (auto& a : linesOf(log(), "entry", "setGooPlayMessage")) out += a[0].asString();
        return out;
    }
    Json::Value store(const std::string& file) const {
        Json::Value v;
        Json::Reader().parse(Process::read(dir_ + "/data/" + file), v);
        return v;
    }
    int record(const char* key) const { return store("iRecordData.json")[key].asInt(); }
    int gold() const { return store("iScoreData.json")["gameGold"].asInt(); }
    std::string err() const { return proc_->err(); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::unique_ptr<Process> proc_;
};

class MatchProcess : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void startServer() {
        server_ = std::make_unique<RoomsProcess>(dir_, std::vector<std::string>{"--timeout-ms", "2000"});
        ASSERT_GT(server_->port(), 0);
    }
    std::string rooms() const { return server_->address(); }
    std::string dir_;
    std::unique_ptr<RoomsProcess> server_;
};

TEST_F(MatchProcess, AFullMatchThenARematchFromBothResultScreens) {
    startServer();
    const std::string rematch = std::string("realwait 1\ntap 495 400\n") +
                                "waitfor entry setGooPlayMessage r 30\n" + kStarted +
                                "realwait 1\nshot rematch.png\n";
    Game a(dir_, "a",
           std::string(kToMainMenu) + "versus quick\n" + kConnected + "realwait 0.5\nshot start.png\n" +
               kStarted + "realwait 1\nsolve\nrealwait 0.5\nshot playing.png\nsolve\nsolve\n" + kResult +
               "realwait 1\nshot won.png\n" + rematch,
           rooms());
    Game b(dir_, "b",
           std::string(kToMainMenu) + "versus quick\n" + kConnected + kStarted +
               "waitfor entry setGooPlayMessage z 1 30\nrealwait 0.5\nshot opponent_one.png\n" +
               "waitfor entry setGooPlayMessage z 3 60\n" + kResult + "realwait 1\nshot lost.png\n" + rematch,
           rooms());
    EXPECT_EQ(a.finish(), 0) << a.err();
    EXPECT_EQ(b.finish(), 0) << b.err();

    EXPECT_EQ(a.record("multiwin"), 1);
    EXPECT_EQ(a.record("multilose"), 0);
    EXPECT_EQ(a.gold(), kFirstDayGold + kWinGold);
    EXPECT_EQ(b.record("multiwin"), 0);
    EXPECT_EQ(b.record("multilose"), 1);
    EXPECT_EQ(b.gold(), kFirstDayGold);
    // Solved to the end: no reason under either result (up to the rematch each asked for).
    for (const Game* g : {&a, &b}) {
        for (const Json::Value& line : g->log()) {
            if (line["method"] == "doJniMessage" && line["args"][0].asInt() == 55) break;
            EXPECT_NE(line["host"].asString(), "resultReason") << line.toStyledString();
        }
    }
    EXPECT_TRUE(a.logged("method", "doJniMessage", "54"));
    EXPECT_TRUE(b.logged("method", "doJniMessage", "54"));
    // Each learned the other's name before the room was connected; the rematch started again.
    EXPECT_TRUE(a.logged("entry", "setGooPlayOppName"));
    EXPECT_EQ(a.letters().substr(0, 2), "cs");
    EXPECT_NE(a.letters().find("rs"), std::string::npos) << a.letters();
    EXPECT_NE(b.letters().find("rs"), std::string::npos) << b.letters();
    // B saw A's cells and all three solves.
    std::string bl = b.letters();
    EXPECT_GE(std::count(bl.begin(), bl.end(), 'i'), 15);
    EXPECT_EQ(std::count(bl.begin(), bl.end(), 'z'), 3);
}

// Two servers sharing a Redis: each game reaches a different one, and the host follows the move to
// the server holding the match without the game seeing anything but a quick match.
TEST_F(MatchProcess, GamesOnTwoServersOfAClusterPlayAQuickMatch) {
    testing_support::RedisServer redis(dir_);
    std::string why;
    bool started = redis.start(why);
    testing_support::RedisServer::requireOrSkip(started, why);
    if (!started) return;
    std::unique_ptr<RoomsProcess> servers[2];
    for (int i = 0; i < 2; ++i) {
        std::string d = dir_ + "/server" + std::to_string(i);
        std::filesystem::create_directories(d);
        servers[i] = std::make_unique<RoomsProcess>(
            d, std::vector<std::string>{"--timeout-ms", "2000", "--redis", redis.address()});
        ASSERT_GT(servers[i]->port(), 0) << servers[i]->process().err();
    }
    Game a(dir_, "a",
           std::string(kToMainMenu) + "versus quick\n" + kConnected + kStarted +
               "realwait 1\nsolve\nsolve\nsolve\n" + kResult + "realwait 1\nshot cluster_won.png\n",
           servers[0]->address());
    ASSERT_TRUE(testing_support::eventually([&] { return a.logged("host", "roomWaiting"); }, 60s));
    Game b(dir_, "b",
           std::string(kToMainMenu) + "versus quick\n" + kConnected + kStarted +
               "waitfor entry setGooPlayMessage z 3 60\n" + kResult + "realwait 1\n",
           servers[1]->address());
    EXPECT_EQ(a.finish(), 0) << a.err();
    EXPECT_EQ(b.finish(), 0) << b.err();
    EXPECT_EQ(a.record("multiwin"), 1);
    EXPECT_EQ(b.record("multilose"), 1);
    // One of them moved; the game saw a plain quick match: no room code, "c" then "s".
    EXPECT_EQ(int(a.logged("host", "roomMoved")) + int(b.logged("host", "roomMoved")), 1);
    for (const Game* g : {&a, &b}) {
        EXPECT_EQ(g->letters().substr(0, 2), "cs") << g->letters();
        for (auto& w : linesOf(g->log(), "host", "roomWaiting")) EXPECT_EQ(w[0].asString(), "");
    }
    auto names = linesOf(b.log(), "entry", "setGooPlayOppName");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0][0].asString().rfind("Player ", 0), 0u);
}

TEST_F(MatchProcess, AKilledOpponentLosesToThePlayerStillThere) {
    startServer();
    Game a(dir_, "a",
           std::string(kToMainMenu) + "versus quick\n" + kConnected + kStarted + "realwait 1\nsolve\n" +
               "waitfor entry setGooPlayMessage o 30\n" + kResult + "realwait 1\nshot won_by_leaving.png\n",
           rooms());
    Game b(dir_, "b", std::string(kToMainMenu) + "versus quick\n" + kConnected + kStarted + "realwait 120\n",
           rooms());
    ASSERT_TRUE(
        testing_support::eventually([&] { return b.logged("entry", "setGooPlayMessage", "s"); }, 60s));
    b.process().kill(SIGKILL);
    EXPECT_EQ(a.finish(), 0) << a.err();
    EXPECT_EQ(a.record("multiwin"), 1);
    EXPECT_EQ(a.gold(), kFirstDayGold + kWinGold);
    auto reasons = linesOf(a.log(), "host", "resultReason");
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0][0].asString(),
              hostText(HostText::OpponentLeft, localeFromEnvironment().languageIndex));
}

TEST_F(MatchProcess, TheServerGoingAwayLosesTheMatchForBoth) {
    startServer();
    std::string script = std::string(kToMainMenu) + "versus quick\n" + kConnected + kStarted +
                         "waitfor entry setGooPlayMessage l 30\n" + kResult + "realwait 1\nshot lost.png\n";
    Game a(dir_, "a", script, rooms()), b(dir_, "b", script, rooms());
    ASSERT_TRUE(testing_support::eventually(
        [&] {
            return a.logged("entry", "setGooPlayMessage", "s") && b.logged("entry", "setGooPlayMessage", "s");
        },
        60s));
    server_->process().kill(SIGKILL);
    EXPECT_EQ(a.finish(), 0) << a.err();
    EXPECT_EQ(b.finish(), 0) << b.err();
    EXPECT_EQ(a.record("multilose"), 1);
    EXPECT_EQ(b.record("multilose"), 1);
    // Under each result the host says why it ended.
    for (const Game* g : {&a, &b}) {
        auto reasons = linesOf(g->log(), "host", "resultReason");
        ASSERT_EQ(reasons.size(), 1u);
        EXPECT_EQ(reasons[0][0].asString(),
                  hostText(HostText::ConnectionLost, localeFromEnvironment().languageIndex));
    }
}

TEST_F(MatchProcess, TheServerGoingAwayBeforeTheStartShowsTheNetworkNotice) {
    startServer();
    Game a(
        dir_, "a",
        std::string(kToMainMenu) + "versus quick\n" + kConnected + "waitfor method doJniMessage 51 30\n" +
            "waitfor entry setGooPlayMessage l 30\nrealwait 1\nshot network_notice.png\ndump notice.json\n",
        rooms());
    // An opponent that joins and never gets ready: the match cannot start.
    ASSERT_TRUE(testing_support::eventually([&] { return a.logged("host", "roomWaiting"); }, 60s));
    RoomPeer opp(server_->port());
    ASSERT_TRUE(opp.connect());
    opp.send(rooms::join(rooms::JoinMode::Quick, "", "Idle", "", 0, 0));
    ASSERT_TRUE(opp.nextOf(rooms::Kind::Matched));
    ASSERT_TRUE(testing_support::eventually(
        [&] {
            opp.keepAlive(20);
            return a.logged("method", "doJniMessage", "51");
        },
        30s));
    server_->process().kill(SIGKILL);
    EXPECT_EQ(a.finish(), 0) << a.err();
    // The versus scene is still on its start screen, with the network notice over it; nothing is counted.
    Json::Value dump;
    Json::Reader().parse(Process::read(a.dir() + "/out/notice.json"), dump);
    std::string text = dump.toStyledString();
    EXPECT_NE(text.find("\"MultiGameScene\""), std::string::npos);
    EXPECT_NE(text.find("\"NoticeLayer\""), std::string::npos) << text.substr(0, 2000);
    EXPECT_EQ(text.find("multi_lose.png"), std::string::npos);
    EXPECT_EQ(a.record("multilose"), 0);
}

TEST_F(MatchProcess, AFriendJoinsAPrivateRoomByItsCode) {
    startServer();
    Game a(dir_, "a", std::string(kToMainMenu) + "versus new\n" + kConnected + kStarted + "realwait 1\n",
           rooms());
    std::string code;
    ASSERT_TRUE(testing_support::eventually(
        [&] {
            for (auto& w : linesOf(a.log(), "host", "roomWaiting")) code = w[0].asString();
            return !code.empty();
        },
        60s));
    // A stranger's quick match does not land in the private room.
    RoomPeer stranger(server_->port());
    ASSERT_TRUE(stranger.connect());
    stranger.send(rooms::join(rooms::JoinMode::Quick, "", "Stranger", "", 0, 0));
    ASSERT_TRUE(stranger.nextOf(rooms::Kind::Waiting));
    Game b(dir_, "b",
           std::string(kToMainMenu) + "versus " + code + "\n" + kConnected + kStarted + "realwait 1\n",
           rooms());
    EXPECT_EQ(a.finish(), 0) << a.err();
    EXPECT_EQ(b.finish(), 0) << b.err();
    auto names = linesOf(b.log(), "entry", "setGooPlayOppName");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0][0].asString().rfind("Player ", 0), 0u);
}

TEST_F(MatchProcess, AQuickMatchWithNobodyElseIsCancelled) {
    startServer();
    Game a(dir_, "a",
           std::string(kToMainMenu) + "versus quick\nwaitfor host roomWaiting 30\nversus cancel\n" +
               "waitfor entry setGooPlayMessage d 10\nrealwait 1\ndump menu.json\n",
           rooms());
    EXPECT_EQ(a.finish(), 0) << a.err();
    EXPECT_EQ(a.letters(), "d");
    std::string dump = Process::read(a.dir() + "/out/menu.json");
    EXPECT_NE(dump.find("\"MainScene\""), std::string::npos);
    EXPECT_EQ(dump.find("\"MultiGameScene\""), std::string::npos);
}

TEST_F(MatchProcess, TheComputerLosesToAQuickPlayerAndBeatsASlowOne) {
    // Level 1 is slow: three quick solves win. Level 5 solves its three while the player does nothing.
    Game quick(dir_, "quick",
               std::string(kToMainMenu) + "versus computer 1\n" + kConnected + kStarted +
                   "solve\nsolve\nsolve\n" + kResult + "wait 1\nshot computer_lost.png\n",
               "");
    const std::string slow = std::string(kToMainMenu) + "versus computer 5\n" + kConnected + kStarted;
    Game idle(dir_, "idle", slow + "wait 70\nshot computer_won.png\n", ""),
        again(dir_, "again", slow + "wait 8\n", "");
    EXPECT_EQ(quick.finish(), 0) << quick.err();
    EXPECT_EQ(idle.finish(), 0) << idle.err();
    EXPECT_EQ(again.finish(), 0) << again.err();
    EXPECT_EQ(quick.record("multiwin"), 1);
    EXPECT_EQ(idle.record("multilose"), 1);
    EXPECT_TRUE(idle.logged("method", "doJniMessage", "54"));
    std::string l = idle.letters();
    EXPECT_EQ(std::count(l.begin(), l.end(), 'z'), 3) << l;
    // The same seed, the same computer: move for move.
    auto moves = [](const Game& g) {
        std::vector<std::string> out;
        for (auto& a : linesOf(g.log(), "entry", "setGooPlayMessage")) out.push_back(a.toStyledString());
        return out;
    };
    auto all = moves(idle), part = moves(again);
    ASSERT_GT(part.size(), 5u);
    ASSERT_LT(part.size(), all.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
}

// A player who waits for a quick match and then leaves (for a mode of the main menu, or by quitting) is
// never paired: the next two players to look for a match get each other.
TEST_F(MatchProcess, APlayerWhoLeftTheMenuIsNeverPaired) {
    struct Case {
        const char* name;
        const char* leave;  // what the waiting player does after the server has the ticket
        const char* gone;   // the game's message that it left the menu, or empty when the process just ends
    };
    // The easy button of the main menu; a script that ends closes the game like a window's close.
    const Case cases[] = {{"mode", "tap 363 366\nrealwait 0.5\ntap 148 660\nrealwait 8\n", "108"},
                          {"quit", "", ""}};
    startServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game left(dir_, std::string("left_") + c.name,
                  std::string(kToMainMenu) + "versus quick\nwaitfor host roomWaiting 30\n" + c.leave,
                  rooms());
        if (*c.gone)
            ASSERT_TRUE(testing_support::eventually(
                [&] { return left.logged("method", "doJniMessage", c.gone); }, 60s))
                << left.err();
        else
            ASSERT_EQ(left.finish(), 0) << left.err();
        Game next(dir_, std::string("next_") + c.name,
                  std::string(kToMainMenu) + "versus quick\nwaitfor host roomWaiting 30\n" + kConnected,
                  rooms());
        ASSERT_TRUE(testing_support::eventually(
            [&] {
                return next.logged("host", "roomWaiting") || next.letters().find('c') != std::string::npos;
            },
            60s))
            << next.err();
        ASSERT_EQ(next.letters().find('c'), std::string::npos)
            << "the next player was paired with the one who left";
        // A third player joins: the server pairs it with the one who is still there.
        RoomPeer third(server_->port());
        ASSERT_TRUE(third.connect());
        third.send(rooms::join(rooms::JoinMode::Quick, "", "Third", "", 0, 0));
        auto matched = third.nextOf(rooms::Kind::Matched, 10000);
        ASSERT_TRUE(matched)
            << "the third player was left waiting: the next one was paired with the one who left";
        EXPECT_EQ(next.finish(), 0) << next.err();
        auto names = linesOf(next.log(), "entry", "setGooPlayOppName");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names[0][0].asString(), "Third");
        EXPECT_EQ(left.finish(), 0) << left.err();
        EXPECT_EQ(left.letters().find('c'), std::string::npos) << left.letters();
        // Leaving the menu says nothing to the game: there is no menu left to read it.
        EXPECT_EQ(left.letters().find('d'), std::string::npos) << left.letters();
    }
}

}  // namespace
