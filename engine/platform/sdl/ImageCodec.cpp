#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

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

bool savePng(const Bitmap& bmp, const std::string& fullPath) {
    if (bmp.width <= 0 || bmp.height <= 0) return false;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bmp.pixels.data()), bmp.width, bmp.height, 32,
                                           bmp.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    // Through a temporary name so that a reader never sees half a file.
    std::string tmp = fullPath + ".tmp";
    bool ok = IMG_SavePNG(s, tmp.c_str()) == 0 && std::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    SDL_FreeSurface(s);
    return ok;
}

bool Image::initWithImageFile(const std::string& path) {
    bmp_ = Bitmap{};
    return decodeImageFile(Engine::get().files().fullPathForFilename(path), bmp_);
}

}  // namespace engine
