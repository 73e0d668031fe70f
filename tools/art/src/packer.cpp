/*
 * Finds the smallest power-of-two sheet that holds all the items without overlap. Candidate sizes
 * are tried by growing area, each with a fresh set of free boxes, and the first that takes every
 * item wins. Positions are written into the caller's items during each try, so they count only
 * when the result is ok.
 */
#include "packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace art {
namespace {

struct Box {
    int x, y, w, h;
};

bool contains(const Box& a, const Box& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Free boxes may overlap one another; each is a largest empty rectangle, so a long item can still
// use space shared by several.
class MaxRects {
public:
    MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

    // Picks the free box with the least room left on its tighter side, then on the other. A 100 x
    // 50 item prefers a 110 x 300 box (10 left) to a 120 x 200 one (20 left). On failure the
    // outputs stay untouched.
    bool insert(int w, int h, int& outX, int& outY) {
        int bestShort = INT_MAX, bestLong = INT_MAX;
        Box best{0, 0, 0, 0};
        bool found = false;
        for (const Box& f : free_) {
            if (w <= f.w && h <= f.h) {
                const int leftW = f.w - w, leftH = f.h - h;
                const int s = std::min(leftW, leftH), l = std::max(leftW, leftH);
                if (s < bestShort || (s == bestShort && l < bestLong)) {
                    best = {f.x, f.y, w, h};
                    bestShort = s;
                    bestLong = l;
                    found = true;
                }
            }
        }
        if (!found) return false;
        place(best);
        outX = best.x;
        outY = best.y;
        return true;
    }

private:
    void place(const Box& used) {
        std::vector<Box> next;
        for (const Box& f : free_) {
            // Touching edges do not count as overlap. Every overlapped box must be cut, not just
            // the chosen one, or a later item could land on this one.
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h ||
                used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            // Using 40 x 30 at the corner of a 100 x 100 box leaves 60 x 100 on the right and 100
            // x 70 below, which overlap.
            if (used.x + used.w < f.x + f.w)
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h)
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free boxes contained in others.
        std::vector<Box> pruned;
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                // Identical boxes contain each other; the index test keeps the first, so they
                // don't both vanish.
                if (i != j && contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i)) {
                    inside = true;
                }
            }
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
    }

    std::vector<Box> free_;
};

}  // namespace

PackResult pack(std::vector<PackItem>& items, int gap, int maxSide) {
    // Sorting indices leaves the items in place, as the caller pairs them with its frames by
    // position.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Large items first; ties keep the manifest order so the result is stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ma = std::max(items[a].w, items[a].h), mb = std::max(items[b].w, items[b].h);
        if (ma != mb) return ma > mb;
        return items[a].w * items[a].h > items[b].w * items[b].h;
    });
    std::vector<std::pair<int, int>> sizes;
    for (int w = 256; w <= maxSide; w *= 2) {
        for (int h = 256; h <= maxSide; h *= 2) sizes.push_back({w, h});
    }
    // At equal area 512 x 256 is tried before 256 x 512.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        if (a.first * a.second != b.first * b.second) return a.first * a.second < b.first * b.second;
        return a.first > b.first;  // prefer wide sheets on ties
    });
    for (auto [w, h] : sizes) {
        // Every item gets `gap` extra on its right and bottom; the sheet gets it on top and left.
        MaxRects bin(w - gap, h - gap);
        bool ok = true;
        for (size_t i : order) {
            int x, y;
            if (!bin.insert(items[i].w + gap, items[i].h + gap, x, y)) {
                ok = false;
                break;
            }
            // Shifting by the gap turns the spare right and bottom strip into a margin on all
            // sides: with gap 2 on a 256 sheet, items span 2 to 254 at most.
            items[i].x = x + gap;
            items[i].y = y + gap;
        }
        if (ok) return {w, h, true};
    }
    return {};
}

}  // namespace art
