// Which pixels of an image are fully opaque, one bit a pixel, so that a draw can tell whether a source
// rectangle needs blending at all.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class OpaqueMask {
public:
    OpaqueMask() = default;
    // rgba: four bytes a pixel (alpha last), rows of `pitch` bytes from the top.
    OpaqueMask(const uint8_t* rgba, int width, int height, int pitch);
    bool empty() const { return width_ == 0; }
    // Whether every pixel of the rectangle is opaque; false for a rectangle outside the image. Answers
    // are remembered per rectangle, as the same frames are drawn every frame.
    bool opaque(int x, int y, int w, int h) const;

private:
    bool scan(int x, int y, int w, int h) const;
    int width_ = 0, height_ = 0, words_ = 0;  // words_: 64-bit words a row
    std::vector<uint64_t> bits_;
    mutable std::unordered_map<uint64_t, bool> answers_;
};

}  // namespace engine
