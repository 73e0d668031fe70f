#include "host/rooms/RoomServer.h"

#include <enet/enet.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>

#include "host/rooms/Enet.h"
#include "host/rooms/EnetDatagram.h"

namespace rooms {

namespace {

constexpr uint8_t kChannel = 0;
constexpr size_t kChannels = 1;
// How often slots are looked over for peers past the join deadline and addresses at their limit.
constexpr double kSweepSeconds = 0.1;
// An address that holds nothing is forgotten after this long, and its lines may be written again.
constexpr double kForgetSeconds = 60;
// A placed quick match whose second player has not come by then: the first one queues again.
constexpr double kPlacedWaitSeconds = 5;
// Tries at a new private room's code before giving up (another server holding it is rare).
constexpr int kFreshCodeTries = 3;
constexpr size_t kSocketBuffer = 4u << 20;

// The server whose host is being serviced on this thread: ENet's datagram callback knows only the host.
thread_local RoomServer* tServicing = nullptr;

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string ipText(uint32_t host) {
    ENetAddress a{};
    a.host = host;
    char ip[64] = "?";
    enet_address_get_host_ip(&a, ip, sizeof ip);
    return ip;
}

std::string addressText(const ENetAddress& a) {
    return ipText(a.host) + ":" + std::to_string(a.port);
}

// ENet is set up once per process, for every server and client in it.
struct EnetLibrary {
    EnetLibrary() { ok = enet_initialize() == 0; }
    ~EnetLibrary() {
        if (ok) enet_deinitialize();
    }
    bool ok = false;
};

}  // namespace

bool enetReady() {
    static EnetLibrary library;
    return library.ok;
}

struct RoomServer::Player {
    ENetPeer* peer = nullptr;
    std::string where;
    std::string name, country;
    uint32_t wins = 0, losses = 0;
    Room* room = nullptr;
    int seat = 0;
    double tokens = kFloodBurst, refilled = 0;
    unsigned dropped = 0;
    double roomless = 0;   // since when the peer is in no room
    uint64_t serial = 0;   // names the player to the directory
    bool pending = false;  // a directory request is under way for its join
    bool fresh = false;    // … for a new private room's code
    int tries = 0;
    std::vector<uint64_t> oversized;  // the packets ENet refused as too long, each counted once
};

struct RoomServer::Room {
    uint64_t id = 0;
    std::string code;        // a private room's; empty for a quick match
    std::string placedCode;  // a placed quick match's, while it waits for its second player
    bool ticket = false;     // its player waits in the cluster's quick-match queue
    double opened = 0;
    Player* seats[2] = {nullptr, nullptr};
    bool ready[2] = {false, false}, rematch[2] = {false, false};
    int solves[2] = {0, 0};
    bool started = false;
    bool full() const { return seats[0] && seats[1]; }
};

RoomServer::RoomServer() : stageRandom_(std::random_device{}()) {}

RoomServer::~RoomServer() {
    if (!host_) return;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* peer = &host_->peers[i];
        delete static_cast<Player*>(peer->data);
        peer->data = nullptr;
    }
    enet_host_destroy(host_);
}

bool RoomServer::open(const Config& config, std::string& why) {
    config_ = config;
    if (!enetReady()) return why = "cannot set up ENet", false;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config_.address.c_str()) != 0)
        return why = "not an IP address: " + config_.address, false;
    address.port = config_.port;
    host_ = enet_host_create(&address, config_.maxPeers, kChannels, 0, 0);
    if (!host_) return why = "cannot bind " + config_.address + ":" + std::to_string(config_.port), false;
    host_->maximumPacketSize = kEnetPacketMax;
    host_->maximumWaitingData = kEnetWaitingMax;
    // ENet refuses a connect from an address that holds this many peers already, connecting or not.
    host_->duplicatePeers = std::max<size_t>(1, config_.peersPerAddress);
    host_->intercept = &RoomServer::onDatagram;
    // Room for a burst of arrivals: ENet's 256 KiB fills in a few milliseconds of thousands of players,
    // and a dropped datagram costs its sender a resend half a second later. The system may grant less.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, int(kSocketBuffer));
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, int(kSocketBuffer));
    connecting_.assign(host_->peerCount, Connecting{});
    ENetAddress bound{};
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : config_.port;
    if (config_.redis.empty()) return true;
    Directory::Config d;
    std::string ip;
    uint16_t port = 0;
    if (!parseServerAddress(config_.redis, d.redisHost, d.redisPort))
        return why = "the Redis address is not IP:PORT: " + config_.redis, false;
    d.address = config_.announce.empty() ? config_.address + ":" + std::to_string(port_) : config_.announce;
    if (!parseServerAddress(d.address, ip, port) || ip == "0.0.0.0")
        return why = "players cannot be sent to " + d.address + " (give --announce IP:PORT)", false;
    d.id = newServerId();
    directory_ = std::make_unique<Directory>(d);
    say("in the cluster of Redis " + config_.redis + " as " + d.id + " at " + d.address);
    return true;
}

void RoomServer::serviceOnce(uint32_t waitMs) {
    // Sleeps until a datagram comes, the directory answers or the wait is over (ENet's own resends,
    // pings and time-outs are looked at on every pass).
    pollfd wake[2] = {{int(host_->socket), POLLIN, 0}, {directory_ ? directory_->wakeFd() : -1, POLLIN, 0}};
    ::poll(wake, directory_ ? 2 : 1, int(waitMs));
    ENetEvent e;
    tServicing = this;
    int got = enet_host_service(host_, &e, 0);
    while (got > 0) {
        handle(e);
        got = enet_host_check_events(host_, &e);
    }
    tServicing = nullptr;
    dropOversized();
    if (directory_) {
        if (wake[1].revents & POLLIN)
            for (const Directory::Event& de : directory_->poll()) onDirectory(de);
        directory_->setLoad(rooms_.size());
    }
    double now = nowSeconds();
    if (now >= nextSweep_) {
        sweep(now);
        requeueStale(now);
        nextSweep_ = now + kSweepSeconds;
    }
    enet_host_flush(host_);
}

// Every datagram, before ENet reads it: ENet drops a packet over its limit without a word, so the
// server looks for one here. The peer is dropped after the service call, not inside ENet's loop.
int RoomServer::onDatagram(ENetHost* host, ENetEvent*) {
    if (tServicing && tServicing->host_ == host) tServicing->inspect(*host);
    return 0;  // ENet goes on to read the datagram itself
}

void RoomServer::inspect(const ENetHost& host) {
    auto found = findOversized(host.receivedData, host.receivedDataLength, host.maximumPacketSize);
    if (!found || found->peerId >= host.peerCount) return;
    ENetPeer* peer = &host.peers[found->peerId];
    bool fromPeer =
        peer->state != ENET_PEER_STATE_DISCONNECTED && peer->address.host == host.receivedAddress.host &&
        peer->address.port == host.receivedAddress.port &&
        (peer->outgoingPeerID >= ENET_PROTOCOL_MAXIMUM_PEER_ID || found->session == peer->incomingSessionID);
    // The peer may not have a player yet: the same datagram can complete its connect.
    if (fromPeer) oversized_.push_back({peer, peer->connectID, found->key});
}

void RoomServer::dropOversized() {
    for (const Oversized& o : oversized_) {
        auto* p = static_cast<Player*>(o.peer->data);
        if (!p || o.peer->connectID != o.connectId) continue;
        if (std::find(p->oversized.begin(), p->oversized.end(), o.key) != p->oversized.end()) continue;
        p->oversized.push_back(o.key);  // at most kDroppedMax: the peer is disconnected then
        ++stats_.received;
        drop(*p, "an oversized packet");
    }
    oversized_.clear();
}

// Drops the connects never acknowledged and the peers in no room past the deadline, and notes the
// addresses at their limit.
void RoomServer::sweep(double now) {
    double deadline = config_.joinDeadlineMs / 1000.0;
    for (auto& [host, a] : addresses_) a.held = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* peer = &host_->peers[i];
        Connecting& c = connecting_[i];
        if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
            c = Connecting{};
            continue;
        }
        uint32_t host = peer->address.host;
        if (peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            if (c.since < 0 || c.connectId != peer->connectID) {
                c = Connecting{peer->connectID, now};
            } else if (now - c.since >= deadline) {
                enet_peer_reset(peer);  // never connected: no event, nothing to tell
                c = Connecting{};
                dropUnjoined(host, now);
                continue;
            }
        } else {
            c = Connecting{};
            auto* p = static_cast<Player*>(peer->data);
            if (p && !p->room && !p->pending && now - p->roomless >= deadline) {
                forget(*p);
                enet_peer_disconnect_now(peer, 0);
                dropUnjoined(host, now);
                continue;
            }
        }
        Address& a = addresses_[host];
        ++a.held, a.seen = now;
    }
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        Address& a = it->second;
        if (a.held == 0) {
            it = now - a.seen > kForgetSeconds ? addresses_.erase(it) : std::next(it);
            continue;
        }
        if (a.held >= host_->duplicatePeers && !a.toldLimit) {
            a.toldLimit = true;
            say("address " + ipText(it->first) + ": at its limit of " +
                std::to_string(host_->duplicatePeers) + " connections; more are refused");
        }
        ++it;
    }
}

void RoomServer::dropUnjoined(uint32_t host, double now) {
    ++stats_.unjoined;
    Address& a = addresses_[host];
    a.seen = now;
    if (a.toldUnjoined) return;
    a.toldUnjoined = true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", config_.joinDeadlineMs / 1000.0);
    say("address " + ipText(host) + ": dropped peers that did not join within " + seconds + " s");
}

void RoomServer::run(const std::atomic<bool>& stop) {
    constexpr uint32_t kWaitMs = 5;
    while (!stop.load()) serviceOnce(kWaitMs);
}

RoomServer::Stats RoomServer::stats() const {
    Stats s = stats_;
    s.rooms = rooms_.size();
    return s;
}

void RoomServer::handle(const ENetEvent& e) {
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            auto* p = new Player;
            p->peer = e.peer;
            p->where = addressText(e.peer->address);
            p->refilled = p->roomless = nowSeconds();
            p->serial = nextSerial_++;
            players_[p->serial] = p;
            e.peer->data = p;
            enet_peer_timeout(e.peer, 0, config_.timeoutMs / 2, config_.timeoutMs);
            ++stats_.peers;
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            if (auto* p = static_cast<Player*>(e.peer->data))
                receive(*p, e.packet->data, e.packet->dataLength);
            enet_packet_destroy(e.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (auto* p = static_cast<Player*>(e.peer->data)) forget(*p);
            break;
        default:
            break;
    }
}

void RoomServer::receive(Player& p, const uint8_t* data, size_t size) {
    ++stats_.received;
    double now = nowSeconds();
    p.tokens = std::min(kFloodBurst, p.tokens + (now - p.refilled) * kFloodPerSecond);
    p.refilled = now;
    if (p.tokens < 1) return disconnect(p, "flooding");
    p.tokens -= 1;
    auto m = decode(data, size);
    if (!m) return drop(p, size > kPacketMax ? "an oversized packet" : "a malformed packet");
    act(p, *m);
}

void RoomServer::act(Player& p, const Message& m) {
    Room* room = p.room;
    bool playing = room && room->full() && room->started;
    switch (m.kind) {
        case Kind::Join:
            if (room || p.pending) return drop(p, "a second join");
            return joinRoom(p, m);
        case Kind::Ready:
            if (!room || !room->full() || room->started) return drop(p, "a ready outside a match");
            room->ready[p.seat] = true;
            if (room->ready[0] && room->ready[1]) {
                room->started = true;
                send(*room->seats[0], simple(Kind::Start));
                send(*room->seats[1], simple(Kind::Start));
            }
            return;
        case Kind::Cell:
            if (!playing) return drop(p, "a cell outside a match");
            ++stats_.relayed;
            return send(*other(p), cell(Kind::OppCell, m.cell, m.state));
        case Kind::Solve:
            if (!playing || m.k != room->solves[p.seat] + 1) return drop(p, "a solve out of order");
            room->solves[p.seat] = m.k;
            ++stats_.relayed;
            return send(*other(p), solve(Kind::OppSolve, m.k));
        case Kind::Record:
            p.wins = m.wins, p.losses = m.losses;
            return;
        case Kind::Rematch:
            if (!playing) return drop(p, "a rematch outside a match");
            // The first to ask: the other is told, to accept or decline.
            if (!room->rematch[p.seat] && !room->rematch[1 - p.seat])
                send(*other(p), simple(Kind::OppRematch));
            room->rematch[p.seat] = true;
            if (room->rematch[0] && room->rematch[1]) {
                Room fresh;
                fresh.id = room->id, fresh.code = room->code;
                fresh.seats[0] = room->seats[0], fresh.seats[1] = room->seats[1];
                *room = fresh;
                sendMatched(*room);
                send(*room->seats[0], simple(Kind::Again));
                send(*room->seats[1], simple(Kind::Again));
            }
            return;
        case Kind::Leave:
            if (p.pending) return void(p.pending = false);  // what the directory answers is ignored
            if (!room) return drop(p, "a leave outside a room");
            return leaveRoom(p);
        default:
            return drop(p, "a server message");
    }
}

void RoomServer::joinRoom(Player& p, const Message& m) {
    p.name = m.name, p.country = m.country, p.wins = m.wins, p.losses = m.losses;
    switch (m.mode) {
        case JoinMode::Quick:
            if (directory_) return askQuick(p);
            if (waitingQuick_ && waitingQuick_->seats[0] != &p) {
                Room* room = waitingQuick_;
                waitingQuick_ = nullptr;
                return pair(*room, p);
            }
            return openRoom(p, Origin::Quick, "");
        case JoinMode::Placed:
            return joinPlaced(p, m.code);
        case JoinMode::Code: {
            auto it = byCode_.find(m.code);
            if (it != byCode_.end()) return joinPrivate(*it->second, p);
            if (directory_) return askOwner(p, m.code, false);
            return openRoom(p, Origin::Private, m.code);
        }
        case JoinMode::NewPrivate:
            if (directory_) return p.tries = 0, askOwner(p, unusedCode(), true);
            return openRoom(p, Origin::Private, unusedCode());
    }
}

// A room with `p` in its first seat, waiting for the second.
void RoomServer::openRoom(Player& p, Origin origin, const std::string& code) {
    auto made = std::make_unique<Room>();
    Room* room = made.get();
    room->id = nextRoom_++;
    room->opened = nowSeconds();
    if (origin == Origin::Private) {
        room->code = code;
        byCode_[code] = room;
    } else if (origin == Origin::Placed) {
        room->placedCode = code;
        placed_[code] = room;
    } else if (directory_) {
        room->ticket = true;
    } else {
        waitingQuick_ = room;
    }
    room->seats[0] = &p;
    p.room = room, p.seat = 0;
    rooms_[room->id] = std::move(made);
    if (origin == Origin::Placed) return;  // the player already waits, and its partner is on the way
    Message waiting = simple(Kind::Waiting);
    waiting.code = room->code;
    send(p, waiting);
}

void RoomServer::joinPrivate(Room& room, Player& p) {
    if (room.full()) return send(p, simple(Kind::Refused));  // the reason is RoomFull
    pair(room, p);
}

void RoomServer::joinPlaced(Player& p, const std::string& code) {
    auto it = placed_.find(code);
    if (it == placed_.end()) return openRoom(p, Origin::Placed, code);
    Room* room = it->second;
    placed_.erase(it);
    room->placedCode.clear();
    pair(*room, p);
}

// A placed match whose second player never came (it left, or its server died on the way): the first
// one waits for a quick match again.
void RoomServer::requeueStale(double now) {
    std::vector<Player*> alone;
    for (auto& [code, room] : placed_)
        if (now - room->opened >= kPlacedWaitSeconds) alone.push_back(room->seats[0]);
    for (Player* p : alone) {
        closeRoom(*p->room);
        if (directory_) {
            askQuick(*p);
        } else if (waitingQuick_) {
            Room* room = waitingQuick_;
            waitingQuick_ = nullptr;
            pair(*room, *p);
        } else {
            openRoom(*p, Origin::Quick, "");
        }
    }
}

std::string RoomServer::unusedCode() const {
    std::string code;
    do code = newRoomCode();
    while (byCode_.count(code));
    return code;
}

// Asks the directory for the cluster's first waiting player; the code names the match if paired.
void RoomServer::askQuick(Player& p) {
    p.pending = true, p.fresh = false;
    directory_->quick(p.serial, newRoomCode());
}

// Asks the directory which server holds a private room's code (`fresh`: a new room's).
void RoomServer::askOwner(Player& p, const std::string& code, bool fresh) {
    p.pending = true, p.fresh = fresh;
    directory_->claim(p.serial, code);
}

RoomServer::Player* RoomServer::find(uint64_t serial) {
    auto it = players_.find(serial);
    return it == players_.end() ? nullptr : it->second;
}

void RoomServer::onDirectory(const Directory::Event& e) {
    using Type = Directory::Event::Type;
    Player* p = find(e.serial);
    // Whether this answers the player's own request (a Place or a Back answers none).
    bool asked = p && p->pending && e.type != Type::Place && e.type != Type::Back;
    if (asked) p->pending = false;
    if (e.type == Type::Failed) {
        if (!redisDown_) say("the directory is unreachable: new matches are refused until it answers");
        redisDown_ = true;
        if (asked) refuseBusy(*p);
        return;
    }
    bool waitingTicket = p && p->room && p->room->ticket && !p->room->full();
    switch (e.type) {
        case Type::Queued:
            if (asked) return openRoom(*p, Origin::Quick, "");
            if (!waitingTicket) directory_->forgetTicket(e.serial);  // it left meanwhile
            return;
        case Type::Paired:
            if (e.partnerOurs) placeWaiting(e.partner, e);
            if (asked)
                place(*p, e);
            else if (waitingTicket)
                placeWaiting(e.serial, e);
            return;
        case Type::Place:
            return placeWaiting(e.serial, e);
        case Type::Owner: {
            bool ours = e.server == directory_->id();
            if (!asked) {
                if (ours && !byCode_.count(e.code)) directory_->releaseCode(e.code);
                return;
            }
            if (!ours) {
                if (!p->fresh) return moveTo(*p, e.address, JoinMode::Code, e.code);
                // Another server holds the new code: draw another.
                if (++p->tries < kFreshCodeTries) return askOwner(*p, unusedCode(), true);
                return refuseBusy(*p);
            }
            auto it = byCode_.find(e.code);
            if (it != byCode_.end()) return joinPrivate(*it->second, *p);
            return openRoom(*p, Origin::Private, e.code);
        }
        case Type::Back: {
            say("the directory answers again");
            redisDown_ = false;
            // Its quick-match queue may be gone: the players waiting here queue again.
            for (auto& [id, room] : rooms_)
                if (room->ticket && !room->full()) directory_->quick(room->seats[0]->serial, newRoomCode());
            return;
        }
        default:
            return;
    }
}

// Our player `serial`, waiting in the queue, was paired by the directory. The inbox may bring this
// before the answer that it was queued: then it is placed at once, and that answer is ignored.
void RoomServer::placeWaiting(uint64_t serial, const Directory::Event& e) {
    Player* p = find(serial);
    if (p && p->pending && !p->fresh && !p->room) {
        p->pending = false;
        return place(*p, e);
    }
    if (!p || !p->room || !p->room->ticket || p->room->full()) return;  // its partner queues again later
    p->room->ticket = false;                                            // already out of the queue
    closeRoom(*p->room);
    place(*p, e);
}

void RoomServer::place(Player& p, const Directory::Event& e) {
    if (e.server == directory_->id()) return joinPlaced(p, e.code);
    moveTo(p, e.address, JoinMode::Placed, e.code);
}

// The player's room is on another server: it is told where, and closes this connection itself (or is
// dropped at the join deadline).
void RoomServer::moveTo(Player& p, const std::string& address, JoinMode mode, const std::string& code) {
    ++stats_.moved;
    p.roomless = nowSeconds();
    send(p, rooms::moveTo(address, mode, code));
}

void RoomServer::refuseBusy(Player& p) {
    Message m = simple(Kind::Refused);
    m.reason = RefuseReason::Busy;
    p.roomless = nowSeconds();
    send(p, m);
}

void RoomServer::pair(Room& room, Player& second) {
    room.seats[1] = &second;
    second.room = &room, second.seat = 1;
    sendMatched(room);
}

void RoomServer::sendMatched(Room& room) {
    Message m = simple(Kind::Matched);
    std::uniform_int_distribution<int> stage(0, kStageMax);
    for (uint16_t& s : m.stages) s = uint16_t(stage(stageRandom_));
    for (int seat = 0; seat < 2; ++seat) {
        Player& opp = *room.seats[1 - seat];
        m.name = opp.name, m.country = opp.country, m.wins = opp.wins, m.losses = opp.losses;
        send(*room.seats[seat], m);
    }
}

void RoomServer::leaveRoom(Player& p) {
    Room* room = p.room;
    if (!room) return;
    if (Player* o = other(p)) send(*o, simple(Kind::OppLeft));
    closeRoom(*room);
}

// Both players are left without a room: a match is only ever between the two who started it.
void RoomServer::closeRoom(Room& room) {
    double now = nowSeconds();
    for (Player* s : room.seats)
        if (s) s->room = nullptr, s->roomless = now;
    if (waitingQuick_ == &room) waitingQuick_ = nullptr;
    if (!room.code.empty()) {
        byCode_.erase(room.code);
        if (directory_) directory_->releaseCode(room.code);
    }
    if (!room.placedCode.empty()) placed_.erase(room.placedCode);
    if (room.ticket && room.seats[0]) directory_->forgetTicket(room.seats[0]->serial);
    rooms_.erase(room.id);
}

RoomServer::Player* RoomServer::other(Player& p) {
    return p.room ? p.room->seats[1 - p.seat] : nullptr;
}

void RoomServer::drop(Player& p, const char* why) {
    ++stats_.dropped;
    if (p.dropped++ == 0) say("peer " + p.where + ": dropped " + why);
    if (p.dropped >= kDroppedMax) disconnect(p, "too many bad packets");
}

void RoomServer::disconnect(Player& p, const char* why) {
    ++stats_.disconnected;
    say("peer " + p.where + ": disconnected for " + why + " (" + std::to_string(p.dropped) + " dropped)");
    ENetPeer* peer = p.peer;
    forget(p);
    enet_peer_disconnect_now(peer, 0);
}

// The peer is gone: its opponent wins by its leaving.
void RoomServer::forget(Player& p) {
    leaveRoom(p);
    players_.erase(p.serial);
    p.peer->data = nullptr;
    --stats_.peers;
    delete &p;
}

void RoomServer::send(Player& p, const Message& m) {
    Bytes b = encode(m);
    ENetPacket* packet = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(p.peer, kChannel, packet) != 0) enet_packet_destroy(packet);
}

void RoomServer::say(const std::string& line) {
    if (config_.log) return config_.log(line);
    std::fprintf(stderr, "celloma-rooms: %s\n", line.c_str());
}

}  // namespace rooms
