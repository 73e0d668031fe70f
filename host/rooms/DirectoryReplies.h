// What the directory makes of Redis's answers and inbox lines. Redis is shared by every server of the
// cluster, so nothing read from it is trusted: an answer of the wrong shape, or with an id, code,
// serial or address that does not read as one, is a failed request (or an ignored line), never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/rooms/Directory.h"
#include "host/rooms/Redis.h"

namespace rooms {

bool isServerId(const std::string& s);
// A ticket's serial: decimal digits only, at most 19 of them (always below 2^64).
bool readSerial(const std::string& s, uint64_t& out);

// The quick-match script's answer: {"queued"} or {"paired", SERIAL, OWNER, CODE, SERVER, ADDRESS}.
// `serial` is the request's; a reply that reads as neither is a Failed event.
Directory::Event readQuickReply(const RedisReply& a, uint64_t serial, const std::string& selfId);
// The claim script's answer: {OWNER, ADDRESS}, the address empty when this server took the code.
Directory::Event readClaimReply(const RedisReply& a, uint64_t serial, const std::string& code,
                                const std::string& selfId, const std::string& selfAddress);
// An inbox line "place SERIAL CODE SERVER ADDRESS", exactly so.
std::optional<Directory::Event> readPlaceLine(const std::string& line);
// The inbox wait's answer: {KEY, LINE} with such a line, or nil when the wait ran out.
std::optional<Directory::Event> readInboxReply(const RedisReply& a);

}  // namespace rooms
