/*
 * Walks the commands of one datagram from the front until one announces a packet over the limit.
 * The header gives the peer and session; then each command's size leads to its payload, and the
 * payload's length to the next command. A data command sets the key from its sequence numbers
 * before the limit is tested, so the returned key belongs to the oversized packet. A bad command
 * or length ends the walk without a result.
 */
#include "host/rooms/EnetDatagram.h"

#include <enet/enet.h>

#include <cstring>

namespace rooms {

namespace {

// Which sequence a packet belongs to, so that one packet gets one key.
enum class Sequence : uint64_t { Reliable = 1, Unreliable = 2, Unsequenced = 3 };

// Kind from bit 32 up, reliable number in bits 16 to 31, the other below: Unreliable, 5 and 7 give
// 0x200050007.
uint64_t keyOf(Sequence s, uint16_t reliable, uint16_t other) {
    return (uint64_t(s) << 32) | (uint64_t(reliable) << 16) | other;
}

}  // namespace

std::optional<OversizedPacket> findOversized(const uint8_t* data, size_t size, size_t limit) {
    constexpr size_t kShortHeader = sizeof(enet_uint16);  // a header without the sent time
    if (size < kShortHeader) return std::nullopt;
    uint16_t peerId = uint16_t((data[0] << 8) | data[1]);
    uint16_t flags = peerId & ENET_PROTOCOL_HEADER_FLAG_MASK;
    OversizedPacket found;
    found.session =
        uint8_t((peerId & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
    found.peerId = peerId & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (found.peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED))
        return std::nullopt;
    size_t at = flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? sizeof(ENetProtocolHeader) : kShortHeader;
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
        uint8_t number = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        if (number >= ENET_PROTOCOL_COMMAND_COUNT) break;
        size_t commandSize = enet_protocol_command_size(number);
        if (commandSize == 0 || at + commandSize > size) break;
        // Copied because the datagram's bytes need not be aligned for the union. Only the first
        // commandSize bytes of c are set, which cover the fields of this command.
        ENetProtocol c;
        std::memcpy(&c, data + at, commandSize);
        at += commandSize;
        uint16_t reliable = ENET_NET_TO_HOST_16(c.header.reliableSequenceNumber);
        size_t length = 0, total = 0;
        switch (number) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                length = total = ENET_NET_TO_HOST_16(c.sendReliable.dataLength);
                found.key = keyOf(Sequence::Reliable, reliable, 0);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                length = total = ENET_NET_TO_HOST_16(c.sendUnreliable.dataLength);
                found.key = keyOf(Sequence::Unreliable, reliable,
                                  ENET_NET_TO_HOST_16(c.sendUnreliable.unreliableSequenceNumber));
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                length = total = ENET_NET_TO_HOST_16(c.sendUnsequenced.dataLength);
                found.key =
                    keyOf(Sequence::Unsequenced, 0, ENET_NET_TO_HOST_16(c.sendUnsequenced.unsequencedGroup));
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
                length = ENET_NET_TO_HOST_16(c.sendFragment.dataLength);
                total = ENET_NET_TO_HOST_32(c.sendFragment.totalLength);
                uint16_t start = ENET_NET_TO_HOST_16(c.sendFragment.startSequenceNumber);
                // Reliable fragments each carry a sequence number of their own, so the key takes
                // the start number they share. Unreliable ones share the header's number, and the
                // start tells their packet from others.
                found.key = number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT
                                ? keyOf(Sequence::Reliable, start, 0)
                                : keyOf(Sequence::Unreliable, reliable, start);
                break;
            }
            default:
                continue;  // carries no packet data
        }
        // A short fragment is caught by its total: with a limit of 1000, 500 bytes out of 3000
        // return here.
        if (length > limit || total > limit) return found;
        if (length > size - at) break;  // ENet refuses the datagram's rest too
        at += length;
    }
    return std::nullopt;
}

}  // namespace rooms
