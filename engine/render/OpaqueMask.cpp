/*
 * Packs an image's alpha into bits once, then answers questions about rectangles by testing up to
 * 64 pixels at a time. opaque and rowRuns both rest on scan, which checks no bounds, so they test
 * the rectangle before calling it. Both store answers in mutable maps even though they are const,
 * so calls on one mask from several threads need a lock outside.
 */
#include "engine/render/OpaqueMask.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kWordBits = 64;
constexpr uint8_t kOpaque = 255;
}  // namespace

// Words a row are rounded up, so each row starts on its own word: width 64 takes one, width 65
// two.
OpaqueMask::OpaqueMask(const uint8_t* rgba, int width, int height, int pitch)
    : width_(width), height_(height), words_((width + kWordBits - 1) / kWordBits) {
    bits_.assign(size_t(words_) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        uint64_t* out = bits_.data() + size_t(y) * size_t(words_);
        // Pixel 70 of a row, for example, is bit 6 of its word 1.
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] == kOpaque) out[x / kWordBits] |= uint64_t(1) << (x % kWordBits);
    }
}

bool OpaqueMask::opaque(int x, int y, int w, int h) const {
    if (empty() || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return false;
    uint64_t key = uint64_t(uint16_t(x)) | uint64_t(uint16_t(y)) << 16 | uint64_t(uint16_t(w)) << 32 |
                   uint64_t(uint16_t(h)) << 48;
    auto it = answers_.find(key);
    if (it != answers_.end()) return it->second;
    bool all = scan(x, y, w, h);
    answers_.emplace(key, all);
    return all;
}

const std::vector<OpaqueMask::RowRun>& OpaqueMask::rowRuns(int x, int y, int w, int h, int minRows) const {
    uint64_t key = uint64_t(uint16_t(x)) | uint64_t(uint16_t(y)) << 16 | uint64_t(uint16_t(w)) << 32 |
                   uint64_t(uint16_t(h)) << 48;
    auto it = runs_.find(key);
    if (it != runs_.end()) return it->second;
    std::vector<RowRun> runs;
    // A rectangle reaching outside is never scanned and gives one run that is not opaque; a height
    // of zero gives no runs.
    bool inside = !empty() && w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_;
    for (int row = 0; row < h; ++row) {
        bool opaque = inside && scan(x, y + row, w, 1);
        if (!runs.empty() && runs.back().opaque == opaque)
            ++runs.back().h;
        else
            runs.push_back({row, 1, opaque});
    }
    // Short opaque runs join their neighbours.
    std::vector<RowRun> merged;
    // With minRows 4, runs of 2 opaque, 1 not and 7 opaque rows become 3 not and 7 opaque.
    for (RowRun r : runs) {
        if (r.opaque && r.h < minRows) r.opaque = false;
        if (!merged.empty() && merged.back().opaque == r.opaque)
            merged.back().h += r.h;
        else
            merged.push_back(r);
    }
    // Map entries stay in place when the map grows, so the returned reference outlives later
    // calls.
    return runs_.emplace(key, std::move(merged)).first->second;
}

bool OpaqueMask::scan(int x, int y, int w, int h) const {
    for (int row = y; row < y + h; ++row) {
        const uint64_t* bits = bits_.data() + size_t(row) * size_t(words_);
        for (int c = x; c < x + w;) {
            int bit = c % kWordBits, n = std::min(kWordBits - bit, x + w - c);
            // For x 60 and w 10 the first step tests bits 60 to 63, the next bits 0 to 5 of the
            // following word. A full word is handled apart because shifting by 64 is undefined.
            uint64_t want = (n == kWordBits ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << bit;
            if ((bits[c / kWordBits] & want) != want) return false;
            c += n;
        }
    }
    return true;
}

}  // namespace engine
