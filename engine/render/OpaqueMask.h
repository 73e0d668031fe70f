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

    // The rectangle's rows from the top in runs that are wholly opaque or not; opaque runs shorter than
    // minRows count as not opaque. Remembered per rectangle.
    struct RowRun {
        int y, h;
        bool opaque;
    };
    const std::vector<RowRun>& rowRuns(int x, int y, int w, int h, int minRows) const;

private:
    bool scan(int x, int y, int w, int h) const;
    int width_ = 0, height_ = 0, words_ = 0;  // words_: 64-bit words a row
    std::vector<uint64_t> bits_;
    mutable std::unordered_map<uint64_t, bool> answers_;
    mutable std::unordered_map<uint64_t, std::vector<RowRun>> runs_;
};

}  // namespace engine
