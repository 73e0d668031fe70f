// Image files built byte by byte, for decoders fed what a hostile server or a damaged asset could hold:
// headers that claim any size over a few bytes of pixel data.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

inline void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

inline void putLittle(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
}

inline uint32_t crc32Of(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putPngChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, uint32_t(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    putBig32(out, crc32Of(typed));
}

// An RGBA PNG whose header says `w` × `h`, followed by one empty compressed block and the end.
inline std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putBig32(ihdr, w);
    putBig32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    putPngChunk(png, "IHDR", ihdr);
    putPngChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    putPngChunk(png, "IEND", "");
    return png;
}

// A lossless WebP whose header says `w` × `h` (each 1 … 16384); the image data is cut off after it.
inline std::string webpClaiming(uint32_t w, uint32_t h) {
    std::string body = "VP8L";
    putLittle(body, 10, 4);
    body += '\x2f';
    putLittle(body, (w - 1) | ((h - 1) << 14) | (1u << 28), 4);  // sizes, alpha used, version 0
    body += std::string(5, '\0');
    std::string out = "RIFF";
    putLittle(out, uint32_t(body.size() + 4), 4);
    return out + "WEBP" + body;
}

// An uncompressed 24-bit BMP of `w` × `h` black pixels.
inline std::string bmpOf(uint32_t w, uint32_t h) {
    uint32_t row = (w * 3 + 3) / 4 * 4;
    std::string out = "BM";
    putLittle(out, 54 + row * h, 4);
    putLittle(out, 0, 4);
    putLittle(out, 54, 4);
    putLittle(out, 40, 4);
    putLittle(out, w, 4);
    putLittle(out, h, 4);
    putLittle(out, 1, 2);
    putLittle(out, 24, 2);
    putLittle(out, 0, 4);
    putLittle(out, row * h, 4);
    putLittle(out, 2835, 4);
    putLittle(out, 2835, 4);
    putLittle(out, 0, 4);
    putLittle(out, 0, 4);
    return out + std::string(size_t(row) * h, '\0');
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testing_support
