/*
 * Counts solutions by depth-first search, up to a limit. At each node, probing first fixes every
 * value it can prove and picks a cell to branch on; both values of that cell are then explored on
 * separate copies. The branches differ in that cell, so no solution is counted twice. One
 * propagator serves the whole search, as it resets its marks on each run.
 */
#include "solver/search.h"

#include <algorithm>

#include "solver/propagate.h"

namespace celloma::solver {
namespace {

class Search {
public:
    Search(const Clues& clues, int limit, Grid* first) : propagator_(clues), limit_(limit), first_(first) {}

    // The outcome must describe the grid as it stands after propagation, because a solved or
    // contradictory grid ends the branch here without further checks.
    void explore(Grid& grid, Outcome outcome) {
        if (outcome == Outcome::Contradiction || found_ >= limit_) return;
        if (outcome == Outcome::Solved) {
            if (found_++ == 0 && first_) *first_ = grid;
            return;
        }
        int cell = -1;
        outcome = probe(grid, cell);
        if (outcome != Outcome::Stuck) return explore(grid, outcome);
        for (Cell guess : {Cell::Filled, Cell::Empty}) {
            // Works on a copy so the second value starts from the same grid as the first.
            Grid trial = grid;
            trial.cells[cell] = guess;
            explore(trial, propagator_.runAfter(trial, cell % grid.width, cell / grid.width));
            if (found_ >= limit_) return;
        }
    }

    int found() const { return found_; }

private:
    // Tries both values of every unknown cell. A value that fails rules itself out; among the cells
    // that stay open, the one whose weaker value still decides the most cells is the branch: both
    // subtrees then start well narrowed.
    Outcome probe(Grid& grid, int& branch) {
        Grid trial;
        for (bool fixed = true; fixed;) {
            fixed = false;
            // A cell chosen in an earlier round may have been fixed since, so the choice starts
            // afresh. The last round fixes nothing, which leaves the chosen cell unknown.
            branch = -1;
            int bestGain = -1;
            for (int i = 0; i < static_cast<int>(grid.cells.size()); ++i) {
                if (grid.cells[i] != Cell::Unknown) continue;
                const int column = i % grid.width, row = i / grid.width;
                const int before = grid.unknownCount();
                int gain[2] = {0, 0};
                bool failed = false;
                for (int k = 0; k < 2 && !failed; ++k) {
                    const Cell guess = k == 0 ? Cell::Filled : Cell::Empty;
                    trial = grid;
                    trial.cells[i] = guess;
                    if (propagator_.runAfter(trial, column, row) == Outcome::Contradiction) {
                        grid.cells[i] = guess == Cell::Filled ? Cell::Empty : Cell::Filled;
                        const Outcome outcome = propagator_.runAfter(grid, column, row);
                        // The opposite value was forced, so a contradiction now condemns the whole
                        // node, and a solved grid is its only solution.
                        if (outcome != Outcome::Stuck) return outcome;
                        failed = fixed = true;
                    } else {
                        gain[k] = before - trial.unknownCount();
                    }
                }
                // Compares cells by their weaker value: gains of 5 and 6 beat 12 and 3. The
                // guessed cell counts itself, so an open cell gains at least 1 and beats the
                // initial -1.
                if (!failed && std::min(gain[0], gain[1]) > bestGain) {
                    bestGain = std::min(gain[0], gain[1]);
                    branch = i;
                }
            }
        }
        return Outcome::Stuck;
    }

public:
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
    // The start grid may hold cells whose consequences were never worked out, so all lines are
    // examined before the search begins.
    search.explore(grid, search.propagator().run(grid));
    return search.found();
}

int countSolutions(const Clues& clues, int limit, Grid* first) {
    return countSolutions(clues, Grid(clues.width, clues.height), limit, first);
}

}  // namespace celloma::solver
