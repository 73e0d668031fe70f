// Exact deduction on one line: the cells that take the same value in every placement of the clue.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solver/board.h"

namespace celloma::solver {

enum class LineResult { Contradiction, Unchanged, Changed };

// Keeps its work buffers between calls, so one instance per thread avoids allocation in the hot loop.
class LineSolver {
public:
    // Narrows the unknown cells of `line` (given with a stride into a grid) to what every placement of
    // `clue` consistent with the known cells agrees on.
    LineResult solve(const Clue& clue, Cell* line, int length, int stride);

private:
    // Reachability tables, (runs + 1) x (length + 1), row-major by run index.
    std::vector<std::uint8_t> prefix_;  // [j][i]: cells [0, i) can hold exactly runs 0..j-1
    std::vector<std::uint8_t> suffix_;  // [j][i]: cells [i, length) can hold exactly runs j..
    std::vector<int> emptyBefore_;      // known-empty cells in [0, i)
    std::vector<int> fillMarks_;        // difference array of cells some run can cover
    std::vector<std::uint8_t> canEmpty_;
    std::vector<Cell> cells_;
};

}  // namespace celloma::solver
