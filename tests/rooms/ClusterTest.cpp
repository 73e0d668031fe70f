// Two celloma-rooms processes sharing a real redis-server: quick matches and private rooms across the
// servers, a server killed, Redis stopped and started again mid-match.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/rooms/Directory.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/RedisServer.h"
#include "support/RoomPeer.h"

namespace {

using namespace rooms;
using namespace std::chrono_literals;
using testing_support::RedisServer;
using testing_support::RoomPeer;
using testing_support::RoomsProcess;

// A player that follows MoveTo as the desktop does: the same join on the server it is sent to.
class Player {
public:
    Player(int port, Message joinMessage) : join_(std::move(joinMessage)) { connect(port); }
    RoomPeer& peer() { return *peer_; }
    int port() const { return port_; }
    int moves() const { return moves_; }
    // The kinds of the messages heard so far, MoveTo aside, one character each.
    const std::string& heard() const { return heard_; }
    // The next message that is not a MoveTo, following any on the way.
    std::optional<Message> next(int ms = 8000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            auto m = peer_->next(50);
            if (!m) continue;
            if (m->kind != Kind::MoveTo) {
                heard_ += char(m->kind);
                return m;
            }
            std::string ip;
            uint16_t port = 0;
            EXPECT_TRUE(parseServerAddress(m->address, ip, port));
            join_.mode = m->mode, join_.code = m->code;
            ++moves_;
            connect(port);
        }
        return std::nullopt;
    }
    std::optional<Message> nextOf(Kind kind, int ms = 8000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            if (auto m = next(50); m && m->kind == kind) return m;
        return std::nullopt;
    }

private:
    void connect(int port) {
        peer_ = std::make_unique<RoomPeer>(port);
        port_ = port;
        EXPECT_TRUE(peer_->connect());
        peer_->send(join_);
    }
    Message join_;
    std::string heard_;
    std::unique_ptr<RoomPeer> peer_;
    int port_ = 0, moves_ = 0;
};

// Both players' next messages of `kind`, each served while waiting for the other (as every client polls
// all along): one may have to move before the other hears anything.
std::pair<std::optional<Message>, std::optional<Message>> bothOf(Player& a, Player& b, Kind kind,
                                                                 int ms = 8000) {
    std::optional<Message> ma, mb;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while ((!ma || !mb) && std::chrono::steady_clock::now() < end) {
        if (!ma) ma = a.nextOf(kind, 20);
        if (!mb) mb = b.nextOf(kind, 20);
    }
    return {ma, mb};
}

Message quick(const std::string& name) {
    return join(JoinMode::Quick, "", name, "kr", 1, 2);
}

class Cluster : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        redis_ = std::make_unique<RedisServer>(dir_);
        std::string why;
        started_ = redis_->start(why);
        RedisServer::requireOrSkip(started_, why);
        if (!started_) return;
        // Players that wait on one another are not served meanwhile: a long time-out keeps them.
        for (int i = 0; i < 2; ++i) server_[i] = startServer(i);
    }
    void TearDown() override {
        if (HasFailure())
            for (auto& s : server_)
                if (s) ADD_FAILURE() << "server log:\n" << s->process().err();
        for (auto& s : server_) s.reset();
        redis_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<RoomsProcess> startServer(int i) {
        std::string d = dir_ + "/server" + std::to_string(i);
        std::filesystem::create_directories(d);
        auto s = std::make_unique<RoomsProcess>(
            d, std::vector<std::string>{"--timeout-ms", "60000", "--redis", redis_->address()});
        EXPECT_GT(s->port(), 0) << s->process().err();
        return s;
    }
    int port(int i) const { return server_[i]->port(); }
    // Both ready, then a cell and a solve each way.
    static void play(Player& a, Player& b) {
        a.peer().send(simple(Kind::Ready));
        b.peer().send(simple(Kind::Ready));
        auto [sa, sb] = bothOf(a, b, Kind::Start);
        ASSERT_TRUE(sa && sb);
        a.peer().send(cell(Kind::Cell, 12, kStateFilled));
        auto c = b.nextOf(Kind::OppCell);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->cell, 12);
        b.peer().send(solve(Kind::Solve, 1));
        auto s = a.nextOf(Kind::OppSolve);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->k, 1);
    }
    // Two quick players, one on each server, paired and started.
    void match(std::unique_ptr<Player>& a, std::unique_ptr<Player>& b, const std::string& na,
               const std::string& nb, int serverA = 0, int serverB = 1) {
        a = std::make_unique<Player>(port(serverA), quick(na));
        // Sooner than a player placed with a partner that never comes is queued again (5 s).
        ASSERT_TRUE(a->nextOf(Kind::Waiting, 3000));
        b = std::make_unique<Player>(port(serverB), quick(nb));
        auto [ma, mb] = bothOf(*a, *b, Kind::Matched);
        ASSERT_TRUE(ma && mb);
        EXPECT_EQ(ma->name, nb);
        EXPECT_EQ(mb->name, na);
        EXPECT_EQ(a->port(), b->port());  // one server holds the match
        // The second player was paired at once, with the first: it never waited.
        EXPECT_EQ(b->heard(), std::string(1, char(Kind::Matched)));
        for (int g = 0; g < kGames; ++g) EXPECT_EQ(ma->stages[g], mb->stages[g]);
    }
    std::string dir_;
    bool started_ = false;
    std::unique_ptr<RedisServer> redis_;
    std::unique_ptr<RoomsProcess> server_[2];
};

TEST_F(Cluster, QuickPlayersOnDifferentServersPairAndPlayOnOne) {
    std::unique_ptr<Player> a, b, c, d;
    match(a, b, "Ana", "Bo");
    play(*a, *b);
    EXPECT_EQ(a->moves() + b->moves(), 1);  // the match went to one of their two servers
    // The next match goes to the other server: it holds fewer rooms.
    match(c, d, "Cy", "Di", 1, 0);
    EXPECT_NE(c->port(), a->port());
    play(*c, *d);
    b->peer().send(simple(Kind::Leave));
    ASSERT_TRUE(a->nextOf(Kind::OppLeft));
}

TEST_F(Cluster, APrivateRoomOpenedOnOneServerIsJoinedThroughTheOther) {
    Player host(port(0), join(JoinMode::NewPrivate, "", "Ana", "kr", 0, 0));
    auto w = host.nextOf(Kind::Waiting);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->code.size(), kCodeLength);
    // A quick player does not land in it.
    Player stranger(port(1), quick("Stranger"));
    ASSERT_TRUE(stranger.nextOf(Kind::Waiting));
    Player friendly(port(1), join(JoinMode::Code, w->code, "Friend", "fr", 0, 0));
    auto [m, hm] = bothOf(friendly, host, Kind::Matched);
    ASSERT_TRUE(m && hm);
    EXPECT_EQ(m->name, "Ana");
    EXPECT_EQ(hm->name, "Friend");
    EXPECT_EQ(friendly.port(), port(0));
    EXPECT_EQ(friendly.moves(), 1);
    play(host, friendly);
    // The room is full for a third, whichever server it reaches.
    Player late(port(1), join(JoinMode::Code, w->code, "Late", "", 0, 0));
    auto r = late.nextOf(Kind::Refused);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reason, RefuseReason::RoomFull);
    // A code nobody holds opens a room on the server reached.
    Player other(port(1), join(JoinMode::Code, "ABCDEFG", "Other", "", 0, 0));
    auto ow = other.nextOf(Kind::Waiting);
    ASSERT_TRUE(ow);
    EXPECT_EQ(ow->code, "ABCDEFG");
    EXPECT_EQ(other.port(), port(1));
}

TEST_F(Cluster, AKilledServerLosesOnlyItsOwnMatches) {
    std::unique_ptr<Player> a, b, c, d;
    match(a, b, "Ana", "Bo");
    match(c, d, "Cy", "Di");
    ASSERT_NE(a->port(), c->port());
    play(*a, *b);
    play(*c, *d);
    int doomed = a->port() == port(0) ? 0 : 1, alive = 1 - doomed;
    // A player waits on the server about to die: its ticket must not pair anyone later.
    Player waiting(port(doomed), quick("Gone"));
    ASSERT_TRUE(waiting.nextOf(Kind::Waiting));
    server_[doomed]->process().kill(SIGKILL);
    EXPECT_TRUE(a->peer().disconnected(8000));
    EXPECT_TRUE(b->peer().disconnected(8000));
    // The other server's match goes on.
    d->peer().send(cell(Kind::Cell, 3, kStateFilled));
    auto seen = c->nextOf(Kind::OppCell);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->cell, 3);
    // Once the dead server's heartbeat has expired, new players meet on the one left.
    std::this_thread::sleep_for(std::chrono::milliseconds(Directory::kExpiresMs + 500));
    std::unique_ptr<Player> e, f;
    match(e, f, "Ed", "Flo", alive, alive);
    EXPECT_EQ(e->port(), port(alive));
    play(*e, *f);
}

TEST_F(Cluster, WithRedisStoppedMatchesGoOnAndNewOnesAreRefusedUntilItIsBack) {
    std::unique_ptr<Player> a, b;
    match(a, b, "Ana", "Bo");
    play(*a, *b);
    redis_->stop();
    // Matchmaking answers at once that it cannot, on either server, in either mode.
    for (int s = 0; s < 2; ++s)
        for (JoinMode mode : {JoinMode::Quick, JoinMode::NewPrivate}) {
            Player p(port(s), join(mode, "", "Late", "", 0, 0));
            auto r = p.nextOf(Kind::Refused, 3000);
            ASSERT_TRUE(r) << "server " << s;
            EXPECT_EQ(r->reason, RefuseReason::Busy);
        }
    // The match never noticed.
    for (int i = 0; i < 5; ++i) {
        a->peer().send(cell(Kind::Cell, i, kStateFilled));
        auto c = b->nextOf(Kind::OppCell);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->cell, i);
    }
    std::string why;
    ASSERT_TRUE(redis_->start(why)) << why;
    // Matchmaking resumes by itself once the servers have registered again.
    std::unique_ptr<Player> c, d;
    for (int s = 0; s < 2; ++s)
        ASSERT_TRUE(testing_support::eventually(
            [&] {
                Player probe(port(s), quick("Probe"));
                auto m = probe.next(2000);
                if (m && m->kind == Kind::Waiting) probe.peer().send(simple(Kind::Leave));
                return m && m->kind == Kind::Waiting;
            },
            15s))
            << "server " << s;
    std::this_thread::sleep_for(200ms);  // the probes' tickets are gone from the queue
    match(c, d, "Cy", "Di");
    play(*c, *d);
    b->peer().send(solve(Kind::Solve, 2));
    auto s = a->nextOf(Kind::OppSolve);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->k, 2);
    EXPECT_TRUE(server_[0]->process().running() && server_[1]->process().running());
}

}  // namespace
