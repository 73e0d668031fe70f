// What one address may cost the room server: connections that never join, connects that are never
// acknowledged and packets longer than ENet takes in. The crowds come from 127.0.0.2, the players
// from 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "RoomCrowd.h"
#include "host/rooms/RoomServer.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/RoomPeer.h"

namespace {

using namespace rooms;
using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::RoomCrowd;
using testing_support::RoomPeer;
using testing_support::RoomsProcess;

const char* const kCrowdIp = "127.0.0.2";

class RoomSlots : public ::testing::Test {
protected:
    void start(std::vector<std::string> args = {}) {
        dir_ = testing_support::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        server_ = std::make_unique<RoomsProcess>(dir_, std::move(args));
        ASSERT_GT(server_->port(), 0) << server_->process().err();
    }
    void TearDown() override {
        server_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<RoomCrowd> crowd(size_t connections, RoomCrowd::Mode mode) {
        auto c = std::make_unique<RoomCrowd>(kCrowdIp, server_->port(), connections, mode);
        EXPECT_TRUE(c->made());
        EXPECT_TRUE(eventually([&] { return c->allSent(); }));
        return c;
    }
    // Two new players join a quick match, start it and relay a cell.
    void playOneCell(int connectMs = 5000) {
        RoomPeer a(server_->port()), b(server_->port());
        ASSERT_TRUE(a.connect(connectMs)) << log();
        ASSERT_TRUE(b.connect(connectMs)) << log();
        a.send(join(JoinMode::Quick, "", "Ana", "kr", 0, 0));
        ASSERT_TRUE(a.nextOf(Kind::Waiting));
        b.send(join(JoinMode::Quick, "", "Bo", "se", 0, 0));
        ASSERT_TRUE(a.nextOf(Kind::Matched) && b.nextOf(Kind::Matched));
        a.send(simple(Kind::Ready));
        b.send(simple(Kind::Ready));
        ASSERT_TRUE(a.nextOf(Kind::Start) && b.nextOf(Kind::Start));
        a.send(cell(Kind::Cell, 12, kStateFilled));
        auto seen = b.nextOf(Kind::OppCell);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->cell, 12);
    }
    std::string log() { return server_->process().err(); }
    size_t count(const std::string& what) {
        std::string text = log();
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::string dir_;
    std::unique_ptr<RoomsProcess> server_;
};

// One address opening far more connections than the server has slots, some completed and never
// joining, some never acknowledged, holds only its share: new players still join and play.
TEST_F(RoomSlots, OneAddressOpeningManyConnectionsDoesNotLockNewPlayersOut) {
    start({"--max-peers", "200"});
    auto completed = crowd(300, RoomCrowd::Mode::Answering);
    auto halfOpen = crowd(300, RoomCrowd::Mode::Unacknowledged);
    EXPECT_TRUE(eventually([&] { return completed->connected() > 0; }));
    std::this_thread::sleep_for(500ms);
    EXPECT_LE(completed->connected(), RoomServer::Config{}.peersPerAddress);
    playOneCell();
    EXPECT_EQ(count(std::string("address ") + kCrowdIp + ": at its limit"), 1u) << log();
    EXPECT_TRUE(server_->process().running());
}

// A peer that connects and never joins is dropped after the join deadline (5 s by default), with
// one log line for its address however many such peers it has; a peer waiting in a room stays.
TEST_F(RoomSlots, APeerThatDoesNotJoinIsDroppedAfterTheDeadline) {
    start();
    auto silent = crowd(3, RoomCrowd::Mode::Answering);
    ASSERT_TRUE(eventually([&] { return silent->connected() == 3; }, 5s));
    RoomPeer waiting(server_->port());
    ASSERT_TRUE(waiting.connect());
    waiting.send(join(JoinMode::NewPrivate, "", "Ana", "kr", 0, 0));
    ASSERT_TRUE(waiting.nextOf(Kind::Waiting));

    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(eventually([&] { return silent->disconnected() > 0; }, 3s));
    EXPECT_TRUE(eventually([&] { return silent->disconnected() == 3; }, 6s)) << log();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 7s);
    EXPECT_FALSE(waiting.disconnected(1000));
    EXPECT_EQ(count(std::string("address ") + kCrowdIp + ": dropped peers that did not join"), 1u) << log();
    EXPECT_EQ(count("127.0.0.1"), 0u) << log();
}

// Connects that are never acknowledged hold their slots only until the join deadline, not for
// ENet's own half-minute: here they take every slot, and a new player gets in after the deadline.
TEST_F(RoomSlots, UnacknowledgedConnectsFreeTheirSlotsAfterTheDeadline) {
    start({"--max-peers", "20"});
    auto halfOpen = crowd(40, RoomCrowd::Mode::Unacknowledged);
    std::this_thread::sleep_for(6s);
    playOneCell(6000);
}

// A packet longer than ENet takes in (1 KiB) is counted and logged like any other bad packet, once
// however often ENet's reliable resends bring it back: in one datagram, in fragments, reliable or not.
// Six peers have one log line each; the two unreliable ones send four packets each: twelve drops.
TEST_F(RoomSlots, APacketOverOneKibibyteIsCountedAndLogged) {
    start();
    std::vector<std::unique_ptr<RoomPeer>> peers;
    for (size_t size : {kEnetPacketMax + 1, size_t(1300), size_t(5000), size_t(64 * 1024)}) {
        peers.push_back(std::make_unique<RoomPeer>(server_->port()));
        ASSERT_TRUE(peers.back()->connect());
        peers.back()->raw(Bytes(size, uint8_t(Kind::Cell)));
    }
    auto unreliable = crowd(2, RoomCrowd::Mode::Answering);
    ASSERT_TRUE(eventually([&] { return unreliable->connected() == 2; }, 5s));
    unreliable->sendOnEach(Bytes(1100, uint8_t(Kind::Cell)), 0);
    unreliable->sendOnEach(Bytes(1200, uint8_t(Kind::Cell)), ENET_PACKET_FLAG_UNSEQUENCED);
    unreliable->sendOnEach(Bytes(3000, uint8_t(Kind::Cell)), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    unreliable->sendOnEach(Bytes(3000, uint8_t(Kind::Cell)), 0);  // sent as reliable fragments
    for (int round = 0; round < 6; ++round)  // long enough for the reliable ones to be sent again
        for (auto& p : peers) p->keepAlive(60);

    EXPECT_TRUE(eventually([&] { return count("dropped an oversized packet") == 6; }, 3s)) << log();
    server_->process().kill(SIGTERM);
    ASSERT_EQ(server_->process().wait(5s), 0);
    EXPECT_NE(server_->process().out().find(", 12 dropped,"), std::string::npos) << server_->process().out();
}

}  // namespace
