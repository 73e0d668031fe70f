// Many connections to a room server from one local address, as one hostile client opens them, on a
// thread of their own: completed connections that never send a room message (the crowd answers
// ENet's pings), or connects that are never acknowledged (the crowd sends them and then reads nothing).
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/rooms/Enet.h"
#include "host/rooms/RoomProtocol.h"

namespace testing_support {

class RoomCrowd {
public:
    enum class Mode { Answering, Unacknowledged };

    RoomCrowd(const std::string& localIp, int serverPort, size_t connections, Mode mode) {
        rooms::enetReady();
        ENetAddress local{};
        enet_address_set_host_ip(&local, localIp.c_str());
        host_ = enet_host_create(&local, connections, 1, 0, 0);
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = uint16_t(serverPort);
        if (host_)
            thread_ = std::thread([this, server, connections, mode] { run(server, connections, mode); });
    }
    ~RoomCrowd() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (host_) enet_host_destroy(host_);
    }
    RoomCrowd(const RoomCrowd&) = delete;
    RoomCrowd& operator=(const RoomCrowd&) = delete;

    bool made() const { return host_ != nullptr; }
    // Completed connections so far, and those the server has ended.
    size_t connected() const { return connected_; }
    size_t disconnected() const { return disconnected_; }
    bool allSent() const { return allSent_; }
    // Sends `bytes` once on every completed connection (answering crowds only).
    void sendOnEach(rooms::Bytes bytes, uint32_t flags) {
        std::lock_guard<std::mutex> lock(m_);
        outbox_.emplace_back(std::move(bytes), flags);
    }

private:
    void run(ENetAddress server, size_t connections, Mode mode) {
        std::vector<ENetPeer*> peers;
        // A few connects at a time: a burst of hundreds overflows the sockets' buffers.
        for (size_t i = 0; i < connections && !stop_; ++i) {
            if (ENetPeer* p = enet_host_connect(host_, &server, 1, 0)) peers.push_back(p);
            if (i % 16 == 15) {
                enet_host_flush(host_);
                if (mode == Mode::Answering) service(2);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        enet_host_flush(host_);
        allSent_ = true;
        while (!stop_) {
            if (mode == Mode::Unacknowledged) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            service(10);
            std::deque<std::pair<rooms::Bytes, uint32_t>> out;
            {
                std::lock_guard<std::mutex> lock(m_);
                out.swap(outbox_);
            }
            for (auto& [bytes, flags] : out)
                for (ENetPeer* p : peers)
                    if (p->state == ENET_PEER_STATE_CONNECTED)
                        enet_peer_send(p, 0, enet_packet_create(bytes.data(), bytes.size(), flags));
            enet_host_flush(host_);
        }
    }
    void service(int ms) {
        ENetEvent e;
        for (int got = enet_host_service(host_, &e, uint32_t(ms)); got > 0;
             got = enet_host_check_events(host_, &e)) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) ++disconnected_;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
    }

    ENetHost* host_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false}, allSent_{false};
    std::atomic<size_t> connected_{0}, disconnected_{0};
    std::mutex m_;
    std::deque<std::pair<rooms::Bytes, uint32_t>> outbox_;
};

}  // namespace testing_support
