#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/RgbaPngDecoder.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

namespace {

constexpr int kPngCompressionLevel = 1;

uint32_t little(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A WebP's canvas size from its first chunk (extended, lossless or lossy); false when the file is not
// a WebP.
bool readWebPSize(const std::string& fullPath, uint32_t& w, uint32_t& h) {
    unsigned char head[30] = {};
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < sizeof head || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0)
        return false;
    const unsigned char* chunk = head + 12;
    const unsigned char* data = head + 20;
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        w = little(data + 4, 3) + 1, h = little(data + 7, 3) + 1;
    } else if (std::memcmp(chunk, "VP8L", 4) == 0 && data[0] == 0x2f) {
        uint32_t bits = little(data + 1, 4);
        w = (bits & 0x3fff) + 1, h = ((bits >> 14) & 0x3fff) + 1;
    } else if (std::memcmp(chunk, "VP8 ", 4) == 0 && data[3] == 0x9d && data[4] == 0x01 && data[5] == 0x2a) {
        w = little(data + 6, 2) & 0x3fff, h = little(data + 8, 2) & 0x3fff;
    } else {
        return false;
    }
    return true;
}

bool pngHeaderSize(const std::string& fullPath, uint32_t& w, uint32_t& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fullPath.c_str())) return false;
    w = image.width, h = image.height;
    png_image_free(&image);
    return true;
}

// True (with a log line) when a header's size is empty or has a side longer than `maxSide`.
bool refuseSize(const std::string& fullPath, uint32_t w, uint32_t h, int maxSide) {
    if (w > 0 && h > 0 && w <= uint32_t(maxSide) && h <= uint32_t(maxSide)) return false;
    logLine("engine", "%s is %u x %u, not decoded (at most %d x %d)", fullPath.c_str(), w, h, maxSide,
            maxSide);
    return true;
}

bool decodeWebP(const std::string& fullPath, Bitmap& out) {
    // SDL_image sets its decoders up on first use, which is not safe from two threads at once.
    static std::mutex loading;
    SDL_Surface* s;
    {
        std::lock_guard<std::mutex> lock(loading);
        s = IMG_Load(fullPath.c_str());
    }
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + size_t(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool readPngSize(const std::string& fullPath, int& w, int& h) {
    uint32_t pw, ph;
    if (!pngHeaderSize(fullPath, pw, ph) || refuseSize(fullPath, pw, ph, kMaxImageSide)) return false;
    w = int(pw), h = int(ph);
    return true;
}

bool decodePngInto(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch, size_t spare) {
    switch (decodeRgbaPngFile(fullPath, pixels, w, h, pitch, spare)) {
        case RgbaPngResult::Decoded: return true;
        case RgbaPngResult::Failed: return false;
        case RgbaPngResult::NotMine: break;
    }
    return decodePngWithLibpng(fullPath, pixels, w, h, pitch);
}

bool decodePngWithLibpng(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fullPath.c_str())) return false;
    if (int64_t(image.width) != w || int64_t(image.height) != h) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    return png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
}

bool decodeImageFile(const std::string& fullPath, Bitmap& out, int maxSide) {
    // The size comes from the header before anything is allocated. PNGs go straight into the pixels,
    // WebPs through SDL_image; other formats are not read (their decoders allocate what they claim).
    out = Bitmap{};
    maxSide = std::min(maxSide, kMaxImageSide);
    uint32_t w = 0, h = 0;
    bool png = pngHeaderSize(fullPath, w, h);
    if (!png && !readWebPSize(fullPath, w, h)) return false;
    if (refuseSize(fullPath, w, h, maxSide)) return false;
    bool ok;
    if (png) {
        out.width = int(w), out.height = int(h);
        // Room for decoding in place; given back (the allocation stays, only its size changes).
        out.pixels.resize(size_t(w) * size_t(h) * 4 + pngSpareBytes(out.height));
        ok = decodePngInto(fullPath, out.pixels.data(), out.width, out.height, out.width * 4,
                           pngSpareBytes(out.height));
        out.pixels.resize(size_t(w) * size_t(h) * 4);
    } else {
        ok = decodeWebP(fullPath, out) && uint32_t(out.width) == w && uint32_t(out.height) == h;
    }
    if (!ok) out = Bitmap{};
    return ok;
}

namespace {
// Unfiltered rows deflated at the fastest level: screenshots are written often and read by tools.
bool writePngFile(const Bitmap& bmp, FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(bmp.width), png_uint_32(bmp.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kPngCompressionLevel);
    png_write_info(png, info);
    for (int y = 0; y < bmp.height; ++y)
        png_write_row(png, bmp.pixels.data() + size_t(y) * size_t(bmp.width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool savePng(const Bitmap& bmp, const std::string& fullPath) {
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.pixels.size() < size_t(bmp.width) * size_t(bmp.height) * 4)
        return false;
    // Through a temporary name so that a reader never sees half a file.
    std::string tmp = fullPath + ".tmp";
    FILE* f = FileUtils::openForWriting(tmp, FileUtils::WriteMode::Replace);
    if (!f) return false;
    bool written = writePngFile(bmp, f);
    bool ok = std::fclose(f) == 0 && written && std::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

bool Image::initWithImageFile(const std::string& path, int maxSide) {
    return decodeImageFile(Engine::get().files().fullPathForFilename(path), bmp_, maxSide);
}

}  // namespace engine
