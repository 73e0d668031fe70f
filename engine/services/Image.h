// Image files to and from straight-alpha RGBA pixels (PNG and WebP in, PNG out).
#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

bool decodeImageFile(const std::string& fullPath, Bitmap& out);
bool savePng(const Bitmap& bmp, const std::string& fullPath);

// An image decoded into memory: four bytes a pixel, rows from the top.
class Image {
public:
    bool initWithImageFile(const std::string& path);  // asset name or full path
    const unsigned char* getData() const { return bmp_.pixels.empty() ? nullptr : bmp_.pixels.data(); }
    size_t getDataLen() const { return bmp_.pixels.size(); }
    int getWidth() const { return bmp_.width; }
    int getHeight() const { return bmp_.height; }

private:
    Bitmap bmp_;
};

}  // namespace engine
