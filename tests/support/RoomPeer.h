// A room-server peer for tests: an ENet client that speaks the room protocol, or anything else.
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "host/rooms/Enet.h"
#include "host/rooms/RoomProtocol.h"

namespace testing_support {

class RoomPeer {
public:
    explicit RoomPeer(int port) {
        rooms::enetReady();
        host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = uint16_t(port);
        peer_ = enet_host_connect(host_, &a, 1, 0);
        enet_peer_timeout(peer_, 0, 2000, 4000);
    }
    ~RoomPeer() {
        if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    RoomPeer(const RoomPeer&) = delete;
    RoomPeer& operator=(const RoomPeer&) = delete;

    bool connect(int ms = 5000) {
        pump(ms, [&] { return connected_; });
        return connected_;
    }
    void raw(const rooms::Bytes& b) {
        ENetPacket* p = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer_, 0, p);
        enet_host_flush(host_);
    }
    void send(const rooms::Message& m) { raw(rooms::encode(m)); }
    // The next message from the server, within `ms`.
    std::optional<rooms::Message> next(int ms = 5000) {
        pump(ms, [&] { return !inbox_.empty(); });
        if (inbox_.empty()) return std::nullopt;
        rooms::Message m = inbox_.front();
        inbox_.pop_front();
        return m;
    }
    // Skips messages until one of `kind` arrives.
    std::optional<rooms::Message> nextOf(rooms::Kind kind, int ms = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            auto m = next(int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count()));
            if (m && m->kind == kind) return m;
        }
        return std::nullopt;
    }
    // True when the server disconnects this peer within `ms`.
    bool disconnected(int ms = 5000) {
        pump(ms, [&] { return gone_; });
        return gone_;
    }
    // Vanishes without a word, as a killed process does.
    void vanish() {
        enet_peer_reset(peer_);
        peer_ = nullptr, connected_ = false;
    }
    size_t undecodable() const { return undecodable_; }
    // Answers the server for `ms` (an unserviced peer times out); messages are kept for next().
    void keepAlive(int ms) {
        pump(ms, [] { return false; });
    }

private:
    template <class F>
    void pump(int ms, F done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        ENetEvent e;
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (enet_host_service(host_, &e, 10) <= 0) continue;
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) gone_ = true, connected_ = false;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                auto m = rooms::decode(e.packet->data, e.packet->dataLength);
                if (m)
                    inbox_.push_back(*m);
                else
                    ++undecodable_;
                enet_packet_destroy(e.packet);
            }
        }
    }
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false, gone_ = false;
    std::deque<rooms::Message> inbox_;
    size_t undecodable_ = 0;
};

}  // namespace testing_support
