// Image files to and from straight-alpha RGBA pixels (PNG and WebP in, PNG out).
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// The longest side decoded: of a picture from the network, and of any other image (assets, screenshots).
constexpr int kMaxDownloadedImageSide = 4096;
constexpr int kMaxImageSide = 8192;

// A PNG or a WebP; false (`out` empty) for other formats, for a broken file and for a picture with a
// side longer than `maxSide` (checked in the header, before anything is allocated). Any thread.
bool decodeImageFile(const std::string& fullPath, Bitmap& out, int maxSide = kMaxImageSide);
// A PNG's size from its header; false when the file is not a readable PNG or a side is longer than
// kMaxImageSide.
bool readPngSize(const std::string& fullPath, int& w, int& h);
// Decodes a PNG of that size straight into `pixels` (R G B A bytes, rows `pitch` bytes apart): 8-bit RGBA
// files without colour chunks through the fast decoder of RgbaPngDecoder.h, the others through libpng.
// `spare`: the bytes `pixels` holds past its last row; pngSpareBytes(h) of them, with rows w × 4 bytes
// apart, let the fast decoder work in place, without a second copy of the picture.
bool decodePngInto(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch, size_t spare = 0);
inline size_t pngSpareBytes(int h) {
    return h > 0 ? size_t(h) : 0;
}
// The same through libpng alone, for any PNG (the result the fast decoder is held to).
bool decodePngWithLibpng(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch);
bool savePng(const Bitmap& bmp, const std::string& fullPath);

// An image decoded into memory: four bytes a pixel, rows from the top.
class Image {
public:
    bool initWithImageFile(const std::string& path, int maxSide = kMaxImageSide);  // asset name or full path
    const unsigned char* getData() const { return bmp_.pixels.empty() ? nullptr : bmp_.pixels.data(); }
    size_t getDataLen() const { return bmp_.pixels.size(); }
    int getWidth() const { return bmp_.width; }
    int getHeight() const { return bmp_.height; }

private:
    Bitmap bmp_;
};

}  // namespace engine
