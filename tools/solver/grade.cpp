/*
 * Grades a puzzle by trying ever stronger methods on one grid, each continuing from what the last
 * one deduced, and stopping at the first that settles it.
 */
#include "solver/grade.h"

#include "solver/propagate.h"
#include "solver/search.h"

namespace celloma::solver {

Grade grade(const Clues& clues) {
    Grade result;
    Propagator propagator(clues);
    Grid grid(clues.width, clues.height);
    PropagateStats stats;
    const Outcome lineOutcome = propagator.run(grid, &stats);
    result.linePasses = stats.passes;
    result.lineSolves = stats.lineSolves;
    if (lineOutcome != Outcome::Stuck) {
        result.lineSolvable = lineOutcome == Outcome::Solved;
        result.solutions = result.lineSolvable ? 1 : 0;
        return result;
    }
    const Outcome probed = propagator.runWithProbing(grid);
    if (probed == Outcome::Solved) {
        result.needsProbing = true;
        result.solutions = 1;
        return result;
    }
    // The solution count keeps its default of 0 here.
    if (probed == Outcome::Contradiction) return result;
    // A limit of 2 is enough to tell a unique puzzle from an ambiguous one.
    result.solutions = countSolutions(clues, grid, 2);
    result.needsSearch = true;
    return result;
}

}  // namespace celloma::solver
