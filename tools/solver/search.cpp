#include "solver/search.h"

#include "solver/propagate.h"

namespace celloma::solver {
namespace {

// Branches in the line with the fewest unknown cells: its deductions cascade soonest.
int branchCell(const Grid& grid) {
    int best = -1;
    int bestUnknown = 0;
    for (int r = 0; r < grid.height; ++r) {
        int unknown = 0;
        int firstUnknown = -1;
        for (int c = 0; c < grid.width; ++c) {
            if (grid.at(c, r) != Cell::Unknown) continue;
            if (firstUnknown < 0) firstUnknown = c + grid.width * r;
            ++unknown;
        }
        if (unknown > 0 && (best < 0 || unknown < bestUnknown)) {
            best = firstUnknown;
            bestUnknown = unknown;
        }
    }
    return best;
}

class Search {
public:
    Search(const Clues& clues, int limit, Grid* first) : propagator_(clues), limit_(limit), first_(first) {}

    void explore(Grid& grid, Outcome outcome) {
        if (outcome == Outcome::Contradiction || found_ >= limit_) return;
        if (outcome == Outcome::Solved) {
            if (found_++ == 0 && first_) *first_ = grid;
            return;
        }
        const int cell = branchCell(grid);
        for (Cell guess : {Cell::Filled, Cell::Empty}) {
            Grid trial = grid;
            trial.cells[cell] = guess;
            explore(trial, propagator_.runAfter(trial, cell % grid.width, cell / grid.width));
            if (found_ >= limit_) return;
        }
    }

    int found() const { return found_; }
    Propagator& propagator() { return propagator_; }

private:
    Propagator propagator_;
    int limit_;
    Grid* first_;
    int found_ = 0;
};

}  // namespace

int countSolutions(const Clues& clues, const Grid& start, int limit, Grid* first) {
    Search search(clues, limit, first);
    Grid grid = start;
    search.explore(grid, search.propagator().run(grid));
    return search.found();
}

int countSolutions(const Clues& clues, int limit, Grid* first) {
    return countSolutions(clues, Grid(clues.width, clues.height), limit, first);
}

}  // namespace celloma::solver
