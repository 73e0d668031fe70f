// How one input action changes cells: the state a drag or pen line enters, the game pad's press, the
// run of cells a line covers, and the completion rule. Pure functions over plain values.
#pragma once

#include <vector>

#include "game/puzzle/core/BoardGeometry.h"
#include "game/puzzle/core/CellState.h"

namespace puzzle {

// Tools (the board's `tool` and the game pad's `toolValue`).
enum Tool : int {
    kToolNone = -1,
    kToolErase = 0,
    kToolCycle = 4,
    kToolFill = 10,
    kToolCross = 11,
    kToolTick = 12
};

// Drag axes.
enum Axis : int { kAxisNone = -1, kAxisRow = 1, kAxisColumn = 2 };

constexpr bool isMarkTool(int tool) {
    return tool == kToolFill || tool == kToolCross || tool == kToolTick;
}

// The state a drag or pen line means to enter, from the tool and the state of the action's first cell.
int targetState(int tool, int start);

// The state a cell holds after a drag or pen line covers it: a hinted cell keeps its state; otherwise
// the target, unless it equals the start state, in which case the cell is emptied.
int enteredState(int tool, int start, int current);

// The game pad's press with `toolValue` on a cell: the new state, or -1 when the press changes nothing
// and records nothing.
int tileState(int toolValue, int current);

// The cells from `from` to `to` along one axis, in increasing order; `to` is first brought onto the
// axis through `from` (a row run keeps from's row, a column run from's column).
std::vector<CellPos> runCells(CellPos from, CellPos to, int axis);

// A lift point across the drag's axis, off the board, is clamped to the board's first or last line.
int clampToBoard(int v, int n);

}  // namespace puzzle
