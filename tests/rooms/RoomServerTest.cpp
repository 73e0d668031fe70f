// The celloma-rooms executable on a free loopback port, with test peers speaking to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/RoomPeer.h"

namespace {

using namespace rooms;
using testing_support::RoomPeer;
using testing_support::RoomsProcess;

class RoomServer : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        server_ = std::make_unique<RoomsProcess>(dir_, std::vector<std::string>{"--timeout-ms", "3000"});
        ASSERT_GT(server_->port(), 0) << server_->process().err();
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<RoomPeer> peer() {
        auto p = std::make_unique<RoomPeer>(server_->port());
        EXPECT_TRUE(p->connect());
        return p;
    }
    // Two peers in a started quick match.
    void startMatch(RoomPeer& a, RoomPeer& b, const std::string& nameA = "Ana",
                    const std::string& nameB = "Bo") {
        a.send(join(JoinMode::Quick, "", nameA, "kr", 3, 1));
        ASSERT_TRUE(a.nextOf(Kind::Waiting));
        b.send(join(JoinMode::Quick, "", nameB, "se", 0, 2));
        auto ma = a.nextOf(Kind::Matched), mb = b.nextOf(Kind::Matched);
        ASSERT_TRUE(ma && mb);
        EXPECT_EQ(ma->name, nameB);
        EXPECT_EQ(mb->name, nameA);
        a.send(simple(Kind::Ready));
        b.send(simple(Kind::Ready));
        ASSERT_TRUE(a.nextOf(Kind::Start));
        ASSERT_TRUE(b.nextOf(Kind::Start));
    }
    std::string log() { return server_->process().err(); }
    std::string dir_;
    std::unique_ptr<RoomsProcess> server_;
};

TEST_F(RoomServer, QuickMatchPairsTheFirstTwoAndRelaysTheMatch) {
    auto a = peer(), b = peer();
    a->send(join(JoinMode::Quick, "", "Ana", "kr", 3, 1));
    auto w = a->nextOf(Kind::Waiting);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->code, "");
    b->send(join(JoinMode::Quick, "", "Bo", "se", 0, 2));
    auto ma = a->nextOf(Kind::Matched), mb = b->nextOf(Kind::Matched);
    ASSERT_TRUE(ma && mb);
    EXPECT_EQ(ma->name, "Bo");
    EXPECT_EQ(ma->country, "se");
    EXPECT_EQ(ma->losses, 2u);
    EXPECT_EQ(mb->name, "Ana");
    EXPECT_EQ(mb->wins, 3u);
    for (int g = 0; g < kGames; ++g) EXPECT_EQ(ma->stages[g], mb->stages[g]);

    // Cells before both are ready are not relayed; the start waits for both.
    a->send(cell(Kind::Cell, 1, 10));
    a->send(simple(Kind::Ready));
    b->send(simple(Kind::Ready));
    ASSERT_TRUE(a->nextOf(Kind::Start));
    auto bFirst = b->next();
    ASSERT_TRUE(bFirst);
    EXPECT_EQ(bFirst->kind, Kind::Start);

    a->send(cell(Kind::Cell, 24, 10));
    a->send(cell(Kind::Cell, 24, 0));
    b->send(solve(Kind::Solve, 2));  // out of order: dropped
    b->send(solve(Kind::Solve, 1));
    auto c1 = b->next(), c2 = b->next();
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->kind, Kind::OppCell);
    EXPECT_EQ(c1->cell, 24);
    EXPECT_EQ(c1->state, 10);
    EXPECT_EQ(c2->state, 0);
    auto s = a->next();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, Kind::OppSolve);
    EXPECT_EQ(s->k, 1);

    // A rematch needs both; the records reported meanwhile go to the new opponent info.
    a->send(record(4, 1));
    a->send(simple(Kind::Rematch));
    b->send(simple(Kind::Rematch));
    auto again = b->nextOf(Kind::Matched);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->wins, 4u);
    ASSERT_TRUE(b->nextOf(Kind::Again));
    ASSERT_TRUE(a->nextOf(Kind::Again));
    a->send(simple(Kind::Ready));
    b->send(simple(Kind::Ready));
    ASSERT_TRUE(a->nextOf(Kind::Start));

    // Leaving: the other side is told.
    b->send(simple(Kind::Leave));
    ASSERT_TRUE(a->nextOf(Kind::OppLeft));
}

TEST_F(RoomServer, PrivateRoomsPairOnlyByTheirCode) {
    auto host = peer(), stranger = peer(), friendPeer = peer(), late = peer();
    host->send(join(JoinMode::NewPrivate, "", "Ana", "kr", 0, 0));
    auto w = host->nextOf(Kind::Waiting);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->code.size(), kCodeLength);
    // A quick match does not land in a private room.
    stranger->send(join(JoinMode::Quick, "", "Stranger", "", 0, 0));
    ASSERT_TRUE(stranger->nextOf(Kind::Waiting));
    friendPeer->send(join(JoinMode::Code, w->code, "Friend", "fr", 0, 0));
    auto m = host->nextOf(Kind::Matched);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Friend");
    ASSERT_TRUE(friendPeer->nextOf(Kind::Matched));
    late->send(join(JoinMode::Code, w->code, "Late", "", 0, 0));
    auto r = late->nextOf(Kind::Refused);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reason, RefuseReason::RoomFull);
    // A code nobody holds opens a room under it.
    auto other = peer();
    other->send(join(JoinMode::Code, "ABCDEFG", "Other", "", 0, 0));
    auto ow = other->nextOf(Kind::Waiting);
    ASSERT_TRUE(ow);
    EXPECT_EQ(ow->code, "ABCDEFG");
}

TEST_F(RoomServer, APeerThatVanishesLosesToItsOpponent) {
    auto a = peer(), b = peer();
    startMatch(*a, *b);
    b->vanish();
    EXPECT_TRUE(a->nextOf(Kind::OppLeft, 12000));
}

TEST_F(RoomServer, BadPeersAreDroppedOrDisconnectedWhileOtherRoomsPlayOn) {
    auto a = peer(), b = peer();
    startMatch(*a, *b);

    auto bad = peer();
    const Bytes garbage[] = {
        {0xff, 0x13, 0x37},                           // no such kind
        {uint8_t(Kind::Cell), 3},                     // truncated
        encode(cell(Kind::Cell, 99, 10)),             // out of range
        encode(cell(Kind::Cell, 3, 7)),               // not a state
        encode(solve(Kind::Solve, 9)),                // not a game
        Bytes(kPacketMax + 50, uint8_t(Kind::Join)),  // oversized
        encode(simple(Kind::Start)),                  // the server's own message
        encode(cell(Kind::Cell, 3, 10)),              // a cell outside a match
    };
    for (const Bytes& g : garbage) bad->raw(g);
    // The match goes on meanwhile.
    a->send(cell(Kind::Cell, 7, 10));
    auto seen = b->nextOf(Kind::OppCell);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->cell, 7);
    EXPECT_FALSE(bad->disconnected(300));

    // A flood: far more packets than anyone plays in a second.
    auto flooder = peer(), victim = peer();
    startMatch(*flooder, *victim, "Flood", "Victim");
    for (int i = 0; i < 400; ++i) flooder->send(cell(Kind::Cell, i % kBoardCells, 10));
    EXPECT_TRUE(flooder->disconnected());
    EXPECT_TRUE(victim->nextOf(Kind::OppLeft));

    // Enough bad packets disconnect the sender too.
    for (unsigned i = 0; i < kDroppedMax; ++i) bad->raw({0xee});
    EXPECT_TRUE(bad->disconnected());

    // A packet far past what ENet takes in never reaches the rooms, but is counted.
    auto huge = peer();
    huge->raw(Bytes(kEnetPacketMax * 64, uint8_t(Kind::Cell)));
    huge->keepAlive(200);

    b->send(solve(Kind::Solve, 1));
    auto s = a->nextOf(Kind::OppSolve);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->k, 1);
    EXPECT_TRUE(server_->process().running());

    // One line per peer that had packets dropped and one per disconnected peer, not one per packet.
    std::string text = log();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("dropped a"), 2u)
        << text;  // the bad peer's and the huge one's first drops; the flooder's were fine
    EXPECT_EQ(count("dropped an oversized packet"), 1u)
        << text;  // the huge one's; the bad peer's was malformed
    EXPECT_EQ(count("disconnected for flooding"), 1u) << text;
    EXPECT_EQ(count("disconnected for too many bad packets"), 1u) << text;
}

}  // namespace
