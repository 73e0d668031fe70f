#include "host/rooms/RoomProtocol.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdlib>
#include <random>

namespace rooms {

const char kCodeAlphabet[33] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

namespace {

class Writer {
public:
    explicit Writer(Kind k) { out.push_back(uint8_t(k)); }
    void byte(int v) { out.push_back(uint8_t(v)); }
    void u16(uint16_t v) { byte(v >> 8), byte(v & 0xff); }
    void u32(uint32_t v) { u16(uint16_t(v >> 16)), u16(uint16_t(v & 0xffff)); }
    void text(const std::string& s) {
        byte(int(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    Bytes out;
};

// Reads fields in order; the first short read or bad value spoils the whole message.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == n_; }
    int byte() {
        if (at_ >= n_) return fail(), 0;
        return d_[at_++];
    }
    int8_t signedByte() { return int8_t(byte()); }
    uint16_t u16() { return uint16_t((byte() << 8) | byte()); }
    uint32_t u32() { return (uint32_t(u16()) << 16) | u16(); }
    std::string text(size_t most) {
        size_t len = size_t(byte());
        if (!ok_ || len > most || n_ - at_ < len) return fail(), "";
        std::string s(reinterpret_cast<const char*>(d_ + at_), len);
        at_ += len;
        return s;
    }
    void check(bool good) {
        if (!good) fail();
    }

private:
    void fail() { ok_ = false; }
    const uint8_t* d_;
    size_t n_, at_ = 0;
    bool ok_ = true;
};

bool validCell(int cell, int state) {
    return cell >= 0 && cell < kBoardCells && (state == kStateEmpty || state == kStateFilled);
}

}  // namespace

bool validName(const std::string& name) {
    if (name.size() > kNameMax) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;  // no control characters in a shown name
    return true;
}

bool validCountry(const std::string& country) {
    if (country.empty()) return true;
    if (country.size() != kCountryLength) return false;
    for (unsigned char c : country)
        if (!std::isalpha(c) || c >= 0x80) return false;
    return true;
}

bool parseServerAddress(const std::string& text, std::string& ip, uint16_t& port) {
    size_t colon = text.rfind(':');
    if (text.size() > kAddressMax || colon == std::string::npos) return false;
    std::string host = text.substr(0, colon), digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long n = std::strtol(digits.c_str(), nullptr, 10);
    in_addr a{};
    if (n < 1 || n > 65535 || inet_pton(AF_INET, host.c_str(), &a) != 1) return false;
    ip = host, port = uint16_t(n);
    return true;
}

Bytes encode(const Message& m) {
    Writer w(m.kind);
    switch (m.kind) {
        case Kind::Join:
            w.byte(int(m.mode)), w.text(m.code), w.text(m.name), w.text(m.country);
            w.u32(m.wins), w.u32(m.losses);
            break;
        case Kind::Cell:
        case Kind::OppCell:
            w.byte(m.cell), w.byte(m.state);
            break;
        case Kind::Record:
            w.u32(m.wins), w.u32(m.losses);
            break;
        case Kind::Solve:
        case Kind::OppSolve:
            w.byte(m.k);
            break;
        case Kind::Waiting:
            w.text(m.code);
            break;
        case Kind::Matched:
            w.text(m.name), w.text(m.country), w.u32(m.wins), w.u32(m.losses);
            for (uint16_t s : m.stages) w.u16(s);
            break;
        case Kind::Refused:
            w.byte(int(m.reason));
            break;
        case Kind::MoveTo:
            w.text(m.address), w.byte(int(m.mode)), w.text(m.code);
            break;
        default:
            break;
    }
    return w.out;
}

std::optional<Message> decode(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > kPacketMax) return std::nullopt;
    Reader r(data, size);
    Message m;
    m.kind = Kind(r.byte());
    switch (m.kind) {
        case Kind::Join: {
            int mode = r.byte();
            r.check(mode <= int(JoinMode::Placed));
            m.mode = JoinMode(mode);
            m.code = r.text(kCodeLength);
            m.name = r.text(kNameMax);
            m.country = r.text(kCountryLength);
            m.wins = r.u32(), m.losses = r.u32();
            bool named = m.mode == JoinMode::Code || m.mode == JoinMode::Placed;
            bool codeFits = named ? normalizeCode(m.code) == m.code : m.code.empty();
            r.check(codeFits && validName(m.name) && validCountry(m.country) && m.wins <= kRecordMax &&
                    m.losses <= kRecordMax);
            break;
        }
        case Kind::Ready:
        case Kind::Leave:
        case Kind::Rematch:
        case Kind::Start:
        case Kind::OppLeft:
        case Kind::Again:
        case Kind::OppRematch:
            break;
        case Kind::Cell:
        case Kind::OppCell:
            m.cell = r.signedByte(), m.state = r.signedByte();
            r.check(validCell(m.cell, m.state));
            break;
        case Kind::Record:
            m.wins = r.u32(), m.losses = r.u32();
            r.check(m.wins <= kRecordMax && m.losses <= kRecordMax);
            break;
        case Kind::Solve:
        case Kind::OppSolve:
            m.k = r.byte();
            r.check(m.k >= 1 && m.k <= kGames);
            break;
        case Kind::Waiting:
            m.code = r.text(kCodeLength);
            r.check(m.code.empty() || normalizeCode(m.code) == m.code);
            break;
        case Kind::Matched:
            m.name = r.text(kNameMax), m.country = r.text(kCountryLength);
            m.wins = r.u32(), m.losses = r.u32();
            for (uint16_t& s : m.stages) s = r.u16();
            r.check(validName(m.name) && validCountry(m.country) && m.wins <= kRecordMax &&
                    m.losses <= kRecordMax);
            for (uint16_t s : m.stages) r.check(s <= kStageMax);
            break;
        case Kind::Refused: {
            int reason = r.byte();
            r.check(reason >= int(RefuseReason::RoomFull) && reason <= int(RefuseReason::Busy));
            m.reason = RefuseReason(reason);
            break;
        }
        case Kind::MoveTo: {
            m.address = r.text(kAddressMax);
            int mode = r.byte();
            m.mode = JoinMode(mode);
            m.code = r.text(kCodeLength);
            std::string ip;
            uint16_t port = 0;
            r.check((mode == int(JoinMode::Code) || mode == int(JoinMode::Placed)) &&
                    normalizeCode(m.code) == m.code && parseServerAddress(m.address, ip, port));
            break;
        }
        default:
            return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return m;
}

std::string newRoomCode() {
    // Codes are secrets between two friends: drawn from the system's random source.
    std::random_device rd;
    std::string code;
    for (size_t i = 0; i < kCodeLength; ++i) code += kCodeAlphabet[rd() % 32];
    return code;
}

std::optional<std::string> normalizeCode(const std::string& typed) {
    std::string code;
    for (unsigned char c : typed) {
        if (c == '-' || c == ' ') continue;
        c = char(std::toupper(c));
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        bool known = false;
        for (const char* a = kCodeAlphabet; *a; ++a) known |= *a == c;
        if (!known || code.size() == kCodeLength) return std::nullopt;
        code += char(c);
    }
    if (code.size() != kCodeLength) return std::nullopt;
    return code;
}

Message join(JoinMode mode, const std::string& code, const std::string& name, const std::string& country,
             uint32_t wins, uint32_t losses) {
    Message m;
    m.kind = Kind::Join, m.mode = mode, m.code = code, m.name = name, m.country = country;
    m.wins = wins, m.losses = losses;
    return m;
}

Message simple(Kind kind) {
    Message m;
    m.kind = kind;
    return m;
}

Message moveTo(const std::string& address, JoinMode mode, const std::string& code) {
    Message m;
    m.kind = Kind::MoveTo, m.address = address, m.mode = mode, m.code = code;
    return m;
}

Message cell(Kind kind, int cellIndex, int state) {
    Message m;
    m.kind = kind, m.cell = cellIndex, m.state = state;
    return m;
}

Message solve(Kind kind, int k) {
    Message m;
    m.kind = kind, m.k = k;
    return m;
}

Message record(uint32_t wins, uint32_t losses) {
    Message m;
    m.kind = Kind::Record, m.wins = wins, m.losses = losses;
    return m;
}

}  // namespace rooms
