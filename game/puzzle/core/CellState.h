// Cell states and the record of one cell change.
#pragma once

#include <cstdint>

namespace puzzle {

enum CellState : int {
    kEmpty = 0,
    kFilled = 10,
    kCrossed = 11,
    kTicked = 12,
    kHintFilled = 13,
    kHintCrossed = 14,
};

// What a line keeps of a cell: hinted states count as their plain form.
constexpr int lineState(int s) {
    return s == kHintFilled ? kFilled : s == kHintCrossed ? kCrossed : s;
}
constexpr bool isHinted(int s) {
    return s == kHintFilled || s == kHintCrossed;
}

// One cell change: column, row, state before, state after.
struct saveData {
    int8_t x, y, before, after;
    bool operator==(const saveData&) const = default;
};

}  // namespace puzzle
