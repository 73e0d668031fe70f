// The room server: pairs players (the first two waiting for a quick match, or two sharing a private
// room's code), then relays a match between them. It keeps nothing but the live rooms.
// Peers are untrusted: a packet that does not decode, or that does not fit the peer's state, is dropped
// and counted; a peer that floods or keeps sending bad packets is disconnected. One log line is written
// per peer that has a packet dropped and per peer that is disconnected for it.
// Slots are shared out: one address holds at most `peersPerAddress` connections (completed or not), and
// a peer in no room, or a connect never acknowledged, is dropped after the join deadline, with one log
// line per address.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/rooms/RoomProtocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace rooms {

class RoomServer {
public:
    struct Config {
        std::string address = "127.0.0.1";            // "0.0.0.0" for every interface
        uint16_t port = kDefaultPort;                 // 0: any free port (read it back with port())
        size_t maxPeers = 4095;                       // ENet's most for one host
        size_t peersPerAddress = 64;                  // for players behind one shared address; at least 1
        uint32_t joinDeadlineMs = 5000;               // a peer in no room is dropped after this long
        uint32_t timeoutMs = 4000;                    // a silent peer is gone after this long
        std::function<void(const std::string&)> log;  // default: standard error
    };
    struct Stats {
        uint64_t received = 0, relayed = 0, dropped = 0, disconnected = 0;
        uint64_t unjoined = 0;  // peers dropped for not joining by the deadline, connected or not
        size_t peers = 0, rooms = 0;
    };

    RoomServer();
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the port; false (with the reason) when it cannot.
    bool open(const Config& config, std::string& why);
    uint16_t port() const { return port_; }
    // Handles what arrives within `waitMs`, then sends what is due.
    void serviceOnce(uint32_t waitMs);
    // Serves until `stop` is set.
    void run(const std::atomic<bool>& stop);
    Stats stats() const;

private:
    struct Player;
    struct Room;
    // What the server remembers of an address while it holds connections, and for a while after: which
    // lines it has written about it.
    struct Address {
        size_t held = 0;
        double seen = 0;  // when it last held a connection
        bool toldLimit = false, toldUnjoined = false;
    };
    // A connect waiting for its acknowledgement, by peer slot.
    struct Connecting {
        uint32_t connectId = 0;
        double since = -1;
    };
    static int onDatagram(ENetHost* host, ENetEvent* e);
    void inspect(const ENetHost& host);
    void dropOversized();
    void sweep(double now);
    void dropUnjoined(uint32_t address, double now);
    void handle(const ENetEvent& e);
    void receive(Player& p, const uint8_t* data, size_t size);
    void act(Player& p, const Message& m);
    void joinRoom(Player& p, const Message& m);
    void pair(Room& room, Player& second);
    void sendMatched(Room& room);
    void leaveRoom(Player& p);
    void closeRoom(Room& room);
    void drop(Player& p, const char* why);
    void disconnect(Player& p, const char* why);
    void forget(Player& p);
    void send(Player& p, const Message& m);
    Player* other(Player& p);
    void say(const std::string& line);

    Config config_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    Stats stats_;
    std::map<uint64_t, std::unique_ptr<Room>> rooms_;
    std::unordered_map<uint32_t, Address> addresses_;
    std::vector<Connecting> connecting_;
    // Packets ENet refused as too long in this service call, to be dropped once it returns.
    struct Oversized {
        ENetPeer* peer;
        uint32_t connectId;
        uint64_t key;
    };
    std::vector<Oversized> oversized_;
    double nextSweep_ = 0;
    std::map<std::string, Room*> byCode_;
    Room* waitingQuick_ = nullptr;
    uint64_t nextRoom_ = 1;
    std::mt19937 stageRandom_;
};

}  // namespace rooms
