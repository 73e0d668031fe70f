// Every sound the game plays exists, is a well-formed Ogg Vorbis stream and lasts as long as its
// use allows: board ticks are short enough to repeat during a drag, the music about a minute.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "read_bytes.h"

namespace {

using content_test::assetPath;
using content_test::readBytes;

// Least significant byte first, so the loop runs backwards from the fourth byte: 44 AC 00 00 gives
// 44100.
uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

uint64_t le64(const std::string& b, size_t at) {
    return (uint64_t{le32(b, at + 4)} << 32) | le32(b, at);
}

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, no reflection, initial value 0.
uint32_t oggCrc(const std::string& page) {
    // Built on the first call and reused for every page; entry i is the remainder left by byte i
    // after its eight shifts.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    // The stored checksum was computed with its own four bytes set to zero, so they must be zeroed
    // here too or no page would match.
    for (size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte =
            (i >= 22 && i < 26) ? 0 : static_cast<uint8_t>(page[i]);  // checksum field as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

struct OggInfo {
    std::string error;                 // empty when the stream is well formed
    std::vector<std::string> packets;  // the first three (Vorbis headers)
    int channels = 0;
    uint32_t rate = 0;
    uint64_t lastGranule = 0;
};

OggInfo failure(std::string why) {
    OggInfo info;
    info.error = std::move(why);
    return info;
}

// Fixed part of a page header, up to and including the segment count at byte 26. The granule
// position is at 6, the serial at 14, the sequence number at 18 and the checksum at 22.
constexpr size_t kPageHeader = 27;
constexpr uint8_t kFirstPage = 0x02, kLastPage = 0x04;

// Walks the bytes page by page and returns at the first fault. It accepts one logical stream only:
// pages must touch, share the first page's serial and be numbered from 0. Each length is checked
// before the bytes it covers are read, so the order of the checks matters. Empty input skips the
// loop and fails for lack of header packets.
OggInfo readOgg(const std::string& b) {
    OggInfo info;
    std::string packet;
    uint32_t serial = 0;
    size_t pos = 0;
    for (uint32_t seq = 0; pos < b.size(); ++seq) {
        if (b.size() - pos < kPageHeader || b.compare(pos, 4, "OggS") != 0 || b[pos + 4] != 0)
            return failure("no Ogg page at byte " + std::to_string(pos));
        const uint8_t flags = static_cast<uint8_t>(b[pos + 5]);
        const size_t segments = static_cast<uint8_t>(b[pos + 26]);
        if (b.size() - pos < kPageHeader + segments) return failure("truncated page header");
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += static_cast<uint8_t>(b[pos + kPageHeader + s]);
        const size_t length = kPageHeader + segments + body;
        if (b.size() - pos < length) return failure("truncated page body");
        const std::string page = b.substr(pos, length);
        if (oggCrc(page) != le32(page, 22)) return failure("bad checksum on page " + std::to_string(seq));
        if (seq == 0) serial = le32(page, 14);
        if (le32(page, 14) != serial || le32(page, 18) != seq) return failure("page out of sequence");
        if (((flags & kFirstPage) != 0) != (seq == 0)) return failure("first-page flag misplaced");
        // The page that ends exactly at the end of the data must carry the last-page flag, and no
        // earlier page may.
        const bool last = pos + length == b.size();
        if (((flags & kLastPage) != 0) != last) return failure("last-page flag misplaced");
        if (last) info.lastGranule = le64(page, 6);

        size_t at = kPageHeader + segments;
        // A segment of 255 bytes means the packet goes on; a shorter one ends it. A 600-byte
        // packet is laced 255, 255, 90, and a 510-byte one 255, 255, 0. The packet buffer lives
        // outside the page loop because a header may span pages. Collecting stops at three, while
        // the page checks continue to the end.
        for (size_t s = 0; s < segments && info.packets.size() < 3; ++s) {
            const size_t lace = static_cast<uint8_t>(page[kPageHeader + s]);
            packet += page.substr(at, lace);
            at += lace;
            if (lace < 255) info.packets.push_back(std::move(packet)), packet.clear();
        }
        pos += length;
    }
    if (info.packets.size() < 3) return failure("fewer than three header packets");
    // Identification, comment and setup headers: type byte then "vorbis".
    const char types[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i)
        if (info.packets[i].size() < 7 || info.packets[i][0] != types[i] ||
            info.packets[i].compare(1, 6, "vorbis") != 0)
            return failure("Vorbis header " + std::to_string(i) + " missing");
    const std::string& id = info.packets[0];
    // In the identification header the version is at byte 7, the channel count at 11 and the
    // sample rate at 12.
    if (id.size() < 30 || le32(id, 7) != 0) return failure("unsupported Vorbis version");
    info.channels = static_cast<uint8_t>(id[11]);
    info.rate = le32(id, 12);
    return info;
}

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
};

// Ticks fire on every cell of a drag, so they must end quickly; fanfares may ring for a few seconds.
constexpr SoundCase kSounds[] = {
    {"button.ogg", 0.05, 0.3},        {"popup.ogg", 0.1, 1.5},    {"horizontal_move.ogg", 0.03, 0.3},
    {"vertical_move.ogg", 0.03, 0.3}, {"delete.ogg", 0.05, 0.4},  {"hint_use.ogg", 0.3, 4.0},
    {"result.ogg", 1.0, 5.0},         {"net_win.ogg", 1.0, 5.0},  {"net_lose.ogg", 1.0, 5.0},
    {"net_intro.ogg", 0.5, 4.0},      {"net_aram.ogg", 0.3, 3.0}, {"page.ogg", 0.1, 0.6},
    {"ingame_bgm.ogg", 50.0, 80.0},
};

TEST(SoundFiles, EverySoundIsAnOggVorbisStreamOfSaneLength) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        const auto bytes = readBytes(assetPath(std::string("and_sound/") + c.file));
        ASSERT_TRUE(bytes.has_value()) << "missing";
        const OggInfo info = readOgg(*bytes);
        ASSERT_EQ(info.error, "");
        EXPECT_TRUE(info.channels == 1 || info.channels == 2) << info.channels;
        EXPECT_TRUE(info.rate == 22050 || info.rate == 44100 || info.rate == 48000) << info.rate;
        // The last granule position counts samples per channel, so the channel count plays no
        // part: 66150 at 44100 Hz is 1.5 seconds.
        const double seconds = static_cast<double>(info.lastGranule) / info.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
    }
}

// Shows that the reader can fail, without which the test above would prove little. A page is at
// least 27 bytes, so cutting 10 always leaves the final one incomplete, and the 12-byte RIFF text
// is too short for any page header.
TEST(SoundFiles, ReaderRejectsDamagedStreams) {
    const auto bytes = readBytes(assetPath("and_sound/button.ogg"));
    ASSERT_TRUE(bytes.has_value());
    std::string flipped = *bytes;
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_NE(readOgg(flipped).error, "");
    EXPECT_NE(readOgg(bytes->substr(0, bytes->size() - 10)).error, "");
    EXPECT_NE(readOgg("RIFF....WAVE").error, "");
}

}  // namespace
