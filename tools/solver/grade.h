// Difficulty of a puzzle as the solver experiences it.
#pragma once

#include "solver/board.h"

namespace celloma::solver {

struct Grade {
    int solutions = 0;          // 0, 1, or 2 meaning two or more
    bool lineSolvable = false;  // line logic alone completes the board
    int linePasses = 0;         // passes of line logic until it completes or stops
    int lineSolves = 0;         // single-line deductions in those passes
    bool needsProbing = false;  // unique, and line logic plus probing completes it
    bool needsSearch = false;   // probing stops short: only branching search settles it
};

Grade grade(const Clues& clues);

}  // namespace celloma::solver
