#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

namespace {
constexpr int kPngCompressionLevel = 1;
}  // namespace

bool readPngSize(const std::string& fullPath, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fullPath.c_str())) return false;
    w = int(image.width), h = int(image.height);
    png_image_free(&image);
    return w > 0 && h > 0;
}

bool decodePngInto(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fullPath.c_str())) return false;
    if (int(image.width) != w || int(image.height) != h) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    return png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
}

bool decodeImageFile(const std::string& fullPath, Bitmap& out) {
    // PNGs straight into the pixels; other formats (WebP) through SDL_image.
    int w, h;
    if (readPngSize(fullPath, w, h)) {
        out.width = w, out.height = h;
        out.pixels.resize(size_t(w) * size_t(h) * 4);
        if (decodePngInto(fullPath, out.pixels.data(), w, h, w * 4)) return true;
        out = Bitmap{};
        return false;
    }
    SDL_Surface* s = IMG_Load(fullPath.c_str());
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

bool Image::initWithImageFile(const std::string& path) {
    bmp_ = Bitmap{};
    return decodeImageFile(Engine::get().files().fullPathForFilename(path), bmp_);
}

}  // namespace engine
