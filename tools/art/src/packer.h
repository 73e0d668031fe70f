// MaxRects bin packing (best short side fit) for the sprite sheets.
#pragma once

#include <vector>

namespace art {

struct PackItem {
    int w, h;          // size of the frame
    int x = 0, y = 0;  // placed position (output)
};

struct PackResult {
    int width = 0, height = 0;
    bool ok = false;
};

// Places every item inside one sheet, `gap` pixels apart and from nothing else. Tries power-of-two
// sheet sizes from small to `maxSide` and keeps the first (smallest area) that holds all items.
PackResult pack(std::vector<PackItem>& items, int gap, int maxSide);

}  // namespace art
