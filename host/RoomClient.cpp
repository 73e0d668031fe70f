/*
 * Runs the client end of a room connection over ENet, with a single peer. connect() only starts
 * the attempt; poll() must then be called regularly, as it moves the traffic and calls the
 * handlers. The connection ends either through close(), which calls no handler, or through end(),
 * which reports a loss.
 */
#include "host/RoomClient.h"

#include <enet/enet.h>

#include <cstdlib>

#include "host/rooms/Enet.h"

namespace {
constexpr uint8_t kChannel = 0;
constexpr size_t kChannels = 1;
}  // namespace

RoomClient::~RoomClient() {
    if (host_) enet_host_destroy(host_);
}

bool RoomClient::connect(const std::string& hostName, uint16_t port, std::string& why) {
    if (!rooms::enetReady()) return why = "cannot set up ENet", false;
    // Drops an earlier connection first, so its socket is not leaked.
    close();
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0)
        return why = "unknown host " + hostName, false;
    address.port = port;
    // A null address makes a host that accepts no incoming connections; the 1 is its only peer.
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return why = "cannot open a socket", false;
    host_->maximumPacketSize = rooms::kEnetPacketMax;
    host_->maximumWaitingData = rooms::kEnetWaitingMax;
    peer_ = enet_host_connect(host_, &address, kChannels, 0);
    if (!peer_) {
        close();
        return why = "cannot connect", false;
    }
    enet_peer_timeout(peer_, 0, kConnectMs, kTimeoutMs);
    // True means the attempt has begun. Messages sent before the connected handler runs are
    // dropped.
    return true;
}

void RoomClient::send(const rooms::Message& m) {
    if (!connected_) return;
    rooms::Bytes b = rooms::encode(m);
    ENetPacket* packet = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when it is queued, so a refused one must be freed here.
    if (enet_peer_send(peer_, kChannel, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void RoomClient::close() {
    if (!host_) return;
    if (connected_) {
        // A polite goodbye: the server learns at once rather than after the time-out.
        enet_host_flush(host_);
        enet_peer_disconnect_now(peer_, 0);
    }
    enet_host_destroy(host_);
    host_ = nullptr, peer_ = nullptr, connected_ = false;
}

void RoomClient::end(Ended how) {
    // Remembered before the reset, so an attempt that never connected is reported as Unreachable.
    // The state is cleared before the handler runs, which lets the handler call connect() again.
    bool wasConnected = connected_;
    enet_host_destroy(host_);
    host_ = nullptr, peer_ = nullptr, connected_ = false;
    if (handlers_.ended) handlers_.ended(wasConnected ? how : Ended::Unreachable);
}

void RoomClient::poll() {
    ENetEvent e;
    // A handler may have closed the client, so host_ is tested again before each event. The zero
    // time-out keeps the call from waiting.
    while (host_ && enet_host_service(host_, &e, 0) > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                if (handlers_.connected) handlers_.connected();
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // The server is a peer like any other: what does not decode is dropped.
                auto m = rooms::decode(e.packet->data, e.packet->dataLength);
                // A received packet is ours to free, whether it decodes or not.
                enet_packet_destroy(e.packet);
                if (!m)
                    ++dropped_;
                else if (handlers_.message)
                    handlers_.message(*m);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // end() has destroyed the host, so the loop is left at once.
                return end(Ended::Lost);
            default:
                break;
        }
    }
}

bool parseRoomsAddress(const std::string& text, std::string& host, uint16_t& port) {
    host = text;
    port = rooms::kDefaultPort;
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        std::string p = text.substr(colon + 1);
        char* end = nullptr;
        long n = std::strtol(p.c_str(), &end, 10);
        // "host:80" gives port 80; "host:", "host:80x" and "host:70000" are refused. The outputs
        // have already been written by then, so use them only when the result is true.
        if (p.empty() || *end || n < 1 || n > 65535) return false;
        port = uint16_t(n);
        host = text.substr(0, colon);
    }
    return !host.empty();
}
