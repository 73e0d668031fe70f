// Reads the commands of one raw ENet datagram the way ENet does, to see the packets it refuses without
// telling anyone: those longer than the host's packet limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace rooms {

struct OversizedPacket {
    uint16_t peerId = 0;  // the receiving host's peer the datagram is addressed to
    uint8_t session = 0;  // the datagram's session, checked as ENet checks it
    uint64_t key = 0;     // the same for every fragment and every resend of one packet
};

// The first packet in the datagram that claims more than `limit` bytes (ENet stops reading the
// datagram there, so there is at most one). Nothing for a connect, a compressed datagram or one
// whose commands end early.
std::optional<OversizedPacket> findOversized(const uint8_t* data, size_t size, size_t limit);

}  // namespace rooms
