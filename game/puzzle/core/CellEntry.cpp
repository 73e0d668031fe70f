/*
 * Decides what one input does to a cell, without touching the board. A drag fixes its target from
 * the tool and its first cell, so enteredState gives the covered cells one common result, hinted
 * ones excepted.
 */
#include "game/puzzle/core/CellEntry.h"

#include <algorithm>

namespace puzzle {

int targetState(int tool, int start) {
    // Mark tools share their numbers with the cell states, so the tool itself is the state.
    if (isMarkTool(tool)) return tool;
    if (tool == kToolCycle) return start == kCrossed ? kEmpty : start == kFilled ? kCrossed : kFilled;
    return kEmpty;
}

int enteredState(int tool, int start, int current) {
    if (isHinted(current)) return current;
    int c = targetState(tool, start);
    // Filling from a filled cell (10 on 10) empties the line, crossed cells included.
    return c != kEmpty && c != start ? c : kEmpty;
}

int tileState(int toolValue, int current) {
    if (current == toolValue || isHinted(current)) return -1;
    if (isMarkTool(toolValue) || toolValue == kToolErase) return toolValue;
    return -1;
}

std::vector<CellPos> runCells(CellPos from, CellPos to, int axis) {
    std::vector<CellPos> out;
    if (axis == kAxisColumn) {
        for (int r = std::min(from.y, to.y); r <= std::max(from.y, to.y); ++r) out.push_back({from.x, r});
    } else if (axis == kAxisRow) {
        for (int c = std::min(from.x, to.x); c <= std::max(from.x, to.x); ++c) out.push_back({c, from.y});
    } else {
        out.push_back(from);
    }
    return out;
}

int clampToBoard(int v, int n) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(v, 0, std::max(0, n - 1));
}

}  // namespace puzzle
