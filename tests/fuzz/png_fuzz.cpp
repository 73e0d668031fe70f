// A PNG file, through the fast RGBA decoder at the size its header claims (kept small).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sdl/RgbaPngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 16, h = 16;
    if (size >= 24) {
        auto big = [&](size_t at) {
            return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                   data[at + 3];
        };
        const uint32_t hw = big(16), hh = big(20);
        if (hw > 0 && hh > 0 && hw <= 1024 && hh <= 1024) w = int(hw), h = int(hh);
    }
    // Rows a little wider than the picture, as a texture's may be.
    const int pitch = w * 4 + 4;
    std::vector<uint8_t> pixels(size_t(pitch) * size_t(h));
    engine::decodeRgbaPng(data, size, pixels.data(), w, h, pitch);
    return 0;
}
