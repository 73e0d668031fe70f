// The room server's wire format, shared by the server, the desktop host's room client and the tests.
// A packet is one kind byte and its fields; texts carry a one-byte length, numbers are big-endian.
// Decoding checks every field's range and the exact length: anything else is not a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rooms {

using Bytes = std::vector<uint8_t>;

enum class Kind : uint8_t {
    // player → server
    Join = 1,      // mode, code, name, country, wins, losses
    Ready = 51,    // the versus scene is ready
    Leave = 52,    // leaves the room (also cancels waiting)
    Cell = 53,     // cell, state
    Record = 54,   // wins, losses
    Rematch = 55,  // asks for a rematch
    Solve = 61,    // k
    // server → player
    Waiting = 100,  // code (empty for a quick match)
    Matched = 101,  // the opponent's name, country, wins, losses and three stage numbers
    Refused = 102,  // reason
    Start = 's',
    OppCell = 'i',   // cell, state
    OppSolve = 'z',  // k
    OppLeft = 'o',
    Again = 'r',
};

enum class JoinMode : uint8_t { Quick = 0, NewPrivate = 1, Code = 2 };
enum class RefuseReason : uint8_t { RoomFull = 1, Busy = 2 };

constexpr int kBoardCells = 25;  // versus boards are 5 × 5
constexpr int kStateEmpty = 0, kStateFilled = 10;
constexpr int kGames = 3;
constexpr size_t kNameMax = 255;
constexpr size_t kCountryLength = 2;
constexpr size_t kCodeLength = 7;  // 7 symbols of 5 bits: 35 bits
constexpr uint32_t kRecordMax = 1000000;
constexpr uint16_t kStageMax = 207;
constexpr size_t kPacketMax = 1 + 1 + 1 + kCodeLength + 1 + kNameMax + 1 + kCountryLength + 4 + 4;
constexpr uint16_t kDefaultPort = 7797;
// What ENet itself accepts from a peer before a packet reaches the decoder (its defaults are 32 MB):
// big enough that packets a little oversized still reach the decoder, small enough to cost nothing.
// ENet refuses longer ones without a word; the server finds them in the raw datagrams and counts them.
constexpr size_t kEnetPacketMax = 1024, kEnetWaitingMax = 64 * 1024;
// A peer may send this many packets at once and this many a second on average.
constexpr double kFloodBurst = 120, kFloodPerSecond = 60;
// A peer whose packets are dropped this many times is disconnected.
constexpr unsigned kDroppedMax = 20;

struct Message {
    Kind kind = Kind::Ready;
    JoinMode mode = JoinMode::Quick;
    RefuseReason reason = RefuseReason::RoomFull;
    std::string code, name, country;
    uint32_t wins = 0, losses = 0;
    uint16_t stages[kGames] = {0, 0, 0};
    int cell = 0, state = 0, k = 0;
};

Bytes encode(const Message& m);
// Nothing unless the bytes are exactly one well-formed message with every field in range.
std::optional<Message> decode(const uint8_t* data, size_t size);
inline std::optional<Message> decode(const Bytes& b) {
    return decode(b.data(), b.size());
}

// Room codes: symbols that read aloud without confusion (no I, L, O, U).
extern const char kCodeAlphabet[33];
std::string newRoomCode();
// Upper case, '-' and spaces dropped, O read as 0 and I, L as 1; nothing unless a full code remains.
std::optional<std::string> normalizeCode(const std::string& typed);

bool validName(const std::string& name);
bool validCountry(const std::string& country);  // empty or two ASCII letters

// Shorthands.
Message join(JoinMode mode, const std::string& code, const std::string& name, const std::string& country,
             uint32_t wins, uint32_t losses);
Message simple(Kind kind);
Message cell(Kind kind, int cell, int state);
Message solve(Kind kind, int k);
Message record(uint32_t wins, uint32_t losses);

}  // namespace rooms
