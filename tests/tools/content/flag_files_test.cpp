// Every country in the committed code list has its flag image, and so does the "none" fallback;
// all are 8-bit colour PNGs of the one size the versus screens are laid out for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "read_bytes.h"

namespace {

using content_test::assetPath;
using content_test::readBytes;

constexpr uint32_t kFlagWidth = 80, kFlagHeight = 60;
// Opaque flags are written as RGB, shaped ones (Nepal) as RGBA.
constexpr uint8_t kBitDepth = 8, kColourRgb = 2, kColourRgba = 6;
constexpr size_t kIsoCodeCount = 249;  // ISO 3166-1 alpha-2 officially assigned codes

// Most significant byte first, as PNG stores its integers: 00 00 00 50 gives 80. The caller must
// make sure four bytes exist at the offset.
uint32_t be32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// ok starts false, so returning an empty value is how the reader reports a failure.
struct PngHeader {
    bool ok = false;
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0;
};

// The 33-byte minimum is the 8-byte signature plus a whole IHDR chunk: length, type, 13 data bytes
// and checksum. Width starts at byte 16, after the first two chunk fields.
PngHeader readPngHeader(const std::string& b) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    if (b.size() < 33 || b.compare(0, 8, kSignature) != 0 || be32(b, 8) != 13 ||
        b.compare(12, 4, "IHDR") != 0)
        return {};
    return {true, be32(b, 16), be32(b, 20), static_cast<uint8_t>(b[24]), static_cast<uint8_t>(b[25])};
}

// Skips blank lines and # comments. An unreadable list comes back empty, which both tests catch.
std::vector<std::string> readCodes() {
    std::ifstream in(std::string(CELLOMA_SOURCE_DIR) + "/tools/flags/codes.txt");
    std::vector<std::string> codes;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') codes.push_back(line);
    return codes;
}

TEST(FlagFiles, CodeListIsTheLowerCaseIsoSet) {
    const std::vector<std::string> codes = readCodes();
    EXPECT_EQ(codes.size(), kIsoCodeCount);
    // A set drops repeats, so its size falls below the list's when a code appears twice.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size()) << "duplicate code";
    for (const std::string& c : codes)
        EXPECT_TRUE(c.size() == 2 && c[0] >= 'a' && c[0] <= 'z' && c[1] >= 'a' && c[1] <= 'z') << c;
    for (const char* expected : {"kr", "jp", "us", "gb", "de", "th", "in", "br", "cn", "tw"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), expected), codes.end()) << expected;
}

TEST(FlagFiles, EveryFlagIsAPngOfTheLayoutSize) {
    std::vector<std::string> names = readCodes();
    ASSERT_FALSE(names.empty());
    // The fallback is not a country code, so it is added here and not in the list.
    names.push_back("none");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto bytes = readBytes(assetPath("nationflag/" + name + ".png"));
        ASSERT_TRUE(bytes.has_value()) << "missing";
        const PngHeader h = readPngHeader(*bytes);
        ASSERT_TRUE(h.ok) << "not a PNG";
        EXPECT_EQ(h.width, kFlagWidth);
        EXPECT_EQ(h.height, kFlagHeight);
        EXPECT_EQ(h.depth, kBitDepth);
        // The cast makes a failure print a number, since a uint8_t would be written as a
        // character.
        EXPECT_TRUE(h.colour == kColourRgb || h.colour == kColourRgba) << int{h.colour};
    }
}

}  // namespace
