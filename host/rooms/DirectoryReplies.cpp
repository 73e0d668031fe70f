/*
 * Turns Redis replies and inbox lines into events, checking their parts on the way. Each reader of
 * a request's answer starts from an event of type Failed that carries the request's serial, and
 * sets the real type only after the last check, so an early return reports a failure. The inbox
 * readers have no request to answer and return nothing instead.
 */
#include "host/rooms/DirectoryReplies.h"

#include <sstream>

#include "host/rooms/RoomProtocol.h"

namespace rooms {

namespace {

bool isCode(const std::string& s) {
    return normalizeCode(s) == s;
}

bool isAddress(const std::string& s) {
    std::string host;
    uint16_t port = 0;
    return parseServerAddress(s, host, port);
}

// Null covers a reply that is no array, an index past its end and an item that is not text, so
// callers need no checks before asking.
const std::string* text(const RedisReply& r, size_t i) {
    if (r.type != RedisReply::Type::Array || i >= r.items.size()) return nullptr;
    return r.items[i].type == RedisReply::Type::Text ? &r.items[i].text : nullptr;
}

}  // namespace

bool isServerId(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool readSerial(const std::string& s, uint64_t& out) {
    // Nineteen nines are below 2^64, about 1.8 × 10^19, so the sum cannot overflow. After a false
    // return out may hold a part: "12x" leaves 12.
    if (s.empty() || s.size() > 19) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + uint64_t(c - '0');
    }
    return true;
}

Directory::Event readQuickReply(const RedisReply& a, uint64_t serial, const std::string& selfId) {
    Directory::Event e;
    e.serial = serial;
    const std::string* what = text(a, 0);
    if (!what) return e;
    if (*what == "queued" && a.items.size() == 1) {
        e.type = Directory::Event::Type::Queued;
        return e;
    }
    if (*what != "paired" || a.items.size() != 6) return e;
    const std::string *partner = text(a, 1), *owner = text(a, 2), *code = text(a, 3), *server = text(a, 4),
                      *address = text(a, 5);
    if (!partner || !owner || !code || !server || !address) return e;
    if (!readSerial(*partner, e.partner) || !isServerId(*owner) || !isCode(*code) || !isServerId(*server) ||
        !isAddress(*address))
        return e;
    e.code = *code, e.server = *server, e.address = *address;
    e.partnerOurs = *owner == selfId;
    e.type = Directory::Event::Type::Paired;
    return e;
}

Directory::Event readClaimReply(const RedisReply& a, uint64_t serial, const std::string& code,
                                const std::string& selfId, const std::string& selfAddress) {
    Directory::Event e;
    e.serial = serial;
    e.code = code;
    const std::string *owner = text(a, 0), *address = text(a, 1);
    if (!owner || !address || a.items.size() != 2 || !isServerId(*owner)) return e;
    // The claim script sends an empty address for this server itself, so its own is filled in
    // before the check.
    std::string where = *owner == selfId ? selfAddress : *address;
    if (!isAddress(where)) return e;
    e.server = *owner;
    e.address = where;
    e.type = Directory::Event::Type::Owner;
    return e;
}

std::optional<Directory::Event> readPlaceLine(const std::string& line) {
    std::istringstream in(line);
    std::string word, serial, rest;
    Directory::Event e;
    e.type = Directory::Event::Type::Place;
    // The read into rest must fail, which refuses a line with a sixth word.
    if (in >> word >> serial >> e.code >> e.server >> e.address && !(in >> rest) && word == "place" &&
        readSerial(serial, e.serial) && isCode(e.code) && isServerId(e.server) && isAddress(e.address))
        return e;
    return std::nullopt;
}

std::optional<Directory::Event> readInboxReply(const RedisReply& a) {
    // Item 0 is the list's key. When the wait ran out the reply is no array, and text() gives
    // null.
    const std::string* line = text(a, 1);
    if (!line || a.items.size() != 2) return std::nullopt;
    return readPlaceLine(*line);
}

}  // namespace rooms
