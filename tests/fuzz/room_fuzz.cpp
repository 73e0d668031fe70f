// A packet from an untrusted room peer: the decoder accepts only well-formed messages, and what it
// accepts encodes back to exactly the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/rooms/RoomProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto message = rooms::decode(data, size);
    if (!message) return 0;
    if (size > rooms::kPacketMax) std::abort();
    const rooms::Bytes again = rooms::encode(*message);
    if (again.size() != size) std::abort();
    for (size_t i = 0; i < size; ++i)
        if (uint8_t(again[i]) != data[i]) std::abort();
    return 0;
}
