/*
 * Looks at no more than the first 64 bytes of a file and tries them as PNG, then as WebP. Each
 * parser checks length and signature before reading a field and returns nullopt for bytes it does
 * not recognise, which is what lets the next one have its turn.
 */
#include "image_size.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t le16(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
uint32_t le24(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}
uint32_t le32(const uint8_t* p) {
    return le24(p) | (uint32_t{p[3]} << 24);
}

std::optional<ImageSize> pngSize(const std::vector<uint8_t>& b) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(be32(&b[16])), static_cast<int>(be32(&b[20]))};
}

std::optional<ImageSize> webpSize(const std::vector<uint8_t>& b) {
    if (b.size() < 30 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WEBP", 4) != 0) {
        return std::nullopt;
    }
    // The RIFF header takes 12 bytes and the chunk header 8, so the payload starts at 20; the
    // 30-byte minimum covers the furthest read, data[9].
    const uint8_t* chunk = &b[12];
    const uint8_t* data = &b[20];
    if (std::memcmp(chunk, "VP8L", 4) == 0 && data[0] == 0x2f) {
        // Two 14-bit fields, each stored minus one: 0x4AC18F gives 399 + 1 = 400 wide and 299 + 1
        // = 300 high.
        const uint32_t bits = le32(data + 1);
        return ImageSize{static_cast<int>((bits & 0x3fff) + 1),
                         static_cast<int>(((bits >> 14) & 0x3fff) + 1)};
    }
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        return ImageSize{static_cast<int>(le24(data + 4) + 1), static_cast<int>(le24(data + 7) + 1)};
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0 && data[3] == 0x9d && data[4] == 0x01 && data[5] == 0x2a) {
        // Lossy sizes are stored as they are, with scaling bits above the low 14.
        return ImageSize{static_cast<int>(le16(data + 6) & 0x3fff),
                         static_cast<int>(le16(data + 8) & 0x3fff)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<uint8_t> head(64);
    f.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Trimming to the bytes really read keeps zero padding from passing the parsers' length
    // checks.
    head.resize(static_cast<size_t>(f.gcount()));
    if (auto s = pngSize(head)) return s;
    return webpSize(head);
}
