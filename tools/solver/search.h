// Complete search for solutions: line logic at every node, branching on one unknown cell.
#pragma once

#include "solver/board.h"

namespace celloma::solver {

// Counts the solutions of `clues` consistent with `start`, stopping once `limit` are found. The first
// solution found is stored in `first` when given.
int countSolutions(const Clues& clues, int limit = 2, Grid* first = nullptr);
int countSolutions(const Clues& clues, const Grid& start, int limit, Grid* first = nullptr);

}  // namespace celloma::solver
