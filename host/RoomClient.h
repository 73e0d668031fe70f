// The desktop host's connection to a room server: connects, sends the room messages and hands what
// arrives to its owner, polled once a frame from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/rooms/RoomProtocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

class RoomClient {
public:
    enum class Ended { Unreachable, Lost, Closed };
    struct Handlers {
        std::function<void()> connected;
        std::function<void(const rooms::Message&)> message;
        std::function<void(Ended)> ended;
    };
    static constexpr uint32_t kConnectMs = 3000, kTimeoutMs = 4000;

    explicit RoomClient(Handlers handlers) : handlers_(std::move(handlers)) {}
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Starts connecting; false (with the reason) when the address does not resolve.
    bool connect(const std::string& host, uint16_t port, std::string& why);
    void send(const rooms::Message& m);
    // Sends what is queued and closes; no handler runs afterwards.
    void close();
    void poll();
    bool open() const { return host_ != nullptr; }
    bool isConnected() const { return connected_; }
    uint64_t dropped() const { return dropped_; }

private:
    void end(Ended how);
    Handlers handlers_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    uint64_t dropped_ = 0;
};

// "HOST[:PORT]" with the default port; false for an empty host or a bad port.
bool parseRoomsAddress(const std::string& text, std::string& host, uint16_t& port);
