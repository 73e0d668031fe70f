// Line logic over a whole board: every row and column narrowed by the line solver until nothing changes.
#pragma once

#include <vector>

#include "solver/board.h"
#include "solver/line_solver.h"

namespace celloma::solver {

enum class Outcome { Contradiction, Stuck, Solved };

struct PropagateStats {
    int passes = 0;      // sweeps over the changed rows and then columns that deduced something
    int lineSolves = 0;  // single-line deductions run
};

class Propagator {
public:
    explicit Propagator(const Clues& clues);

    // Line logic from scratch: every line is examined at least once.
    Outcome run(Grid& grid, PropagateStats* stats = nullptr);
    // Line logic after one cell was set: starts from that cell's row and column.
    Outcome runAfter(Grid& grid, int column, int row);
    // Line logic plus probing: each unknown cell is tried both ways and a value that leads to a
    // contradiction is ruled out, until neither finds anything more.
    Outcome runWithProbing(Grid& grid, int* probeRounds = nullptr);

    const Clues& clues() const { return clues_; }

private:
    Outcome settle(Grid& grid, PropagateStats* stats);

    const Clues& clues_;
    LineSolver line_;
    std::vector<std::uint8_t> rowDirty_;
    std::vector<std::uint8_t> columnDirty_;
};

}  // namespace celloma::solver
