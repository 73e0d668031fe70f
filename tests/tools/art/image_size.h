// Reads an image's pixel size from its header (PNG IHDR, WebP VP8/VP8L/VP8X) without decoding it.
#pragma once

#include <optional>
#include <string>

struct ImageSize {
    int w, h;
};

std::optional<ImageSize> readImageSize(const std::string& path);
