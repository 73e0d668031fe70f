/*
 * Repeats line deductions over the board until no line can add anything. Dirty flags hold the rows
 * and columns still to be examined; a cell deduced in a row marks its column and the other way
 * round. The public methods differ in which lines they mark first, and settle does the shared
 * work. Probing builds on this by testing guesses on a copy of the grid.
 */
#include "solver/propagate.h"

#include <algorithm>

namespace celloma::solver {

// Only a reference to the clues is kept, so they must outlive the propagator.
Propagator::Propagator(const Clues& clues)
    : clues_(clues), rowDirty_(clues.height, 0), columnDirty_(clues.width, 0) {}

Outcome Propagator::run(Grid& grid, PropagateStats* stats) {
    std::fill(rowDirty_.begin(), rowDirty_.end(), 1);
    std::fill(columnDirty_.begin(), columnDirty_.end(), 1);
    return settle(grid, stats);
}

Outcome Propagator::runAfter(Grid& grid, int column, int row) {
    // Clears marks left behind when an earlier call stopped at a contradiction. Starting from two
    // lines is enough only if the rest of the grid was already settled before the cell was set.
    std::fill(rowDirty_.begin(), rowDirty_.end(), 0);
    std::fill(columnDirty_.begin(), columnDirty_.end(), 0);
    rowDirty_[row] = 1;
    columnDirty_[column] = 1;
    return settle(grid, nullptr);
}

Outcome Propagator::settle(Grid& grid, PropagateStats* stats) {
    const int w = grid.width;
    const int h = grid.height;
    std::vector<Cell> before;
    bool pending = true;
    while (pending) {
        pending = false;
        bool deduced = false;
        for (int r = 0; r < h; ++r) {
            if (!rowDirty_[r]) continue;
            rowDirty_[r] = 0;
            Cell* line = &grid.cells[w * r];
            // The line solver writes in place and reports only that something changed, so a copy
            // is needed to find which cells did.
            before.assign(line, line + w);
            if (stats) ++stats->lineSolves;
            const LineResult result = line_.solve(clues_.rows[r], line, w, 1);
            if (result == LineResult::Contradiction) return Outcome::Contradiction;
            if (result == LineResult::Unchanged) continue;
            deduced = true;
            for (int c = 0; c < w; ++c)
                if (line[c] != before[c]) columnDirty_[c] = 1;
        }
        for (int c = 0; c < w; ++c) {
            if (!columnDirty_[c]) continue;
            columnDirty_[c] = 0;
            Cell* line = &grid.cells[c];
            before.resize(h);
            for (int r = 0; r < h; ++r) before[r] = line[r * w];
            if (stats) ++stats->lineSolves;
            const LineResult result = line_.solve(clues_.columns[c], line, h, w);
            if (result == LineResult::Contradiction) return Outcome::Contradiction;
            if (result == LineResult::Unchanged) continue;
            deduced = true;
            for (int r = 0; r < h; ++r) {
                if (line[r * w] != before[r]) {
                    rowDirty_[r] = 1;
                    // Only column changes call for another pass: columns marked by the row sweep
                    // are handled later in the same pass, but the rows are already behind.
                    pending = true;
                }
            }
        }
        if (stats && deduced) ++stats->passes;
    }
    return grid.complete() ? Outcome::Solved : Outcome::Stuck;
}

Outcome Propagator::runWithProbing(Grid& grid, int* probeRounds) {
    Outcome outcome = run(grid);
    if (probeRounds) *probeRounds = 0;
    Grid trial;
    while (outcome == Outcome::Stuck) {
        if (probeRounds) ++*probeRounds;
        bool found = false;
        for (int i = 0; i < static_cast<int>(grid.cells.size()) && outcome == Outcome::Stuck; ++i) {
            if (grid.cells[i] != Cell::Unknown) continue;
            const int column = i % grid.width;
            const int row = i / grid.width;
            for (Cell guess : {Cell::Filled, Cell::Empty}) {
                trial = grid;
                trial.cells[i] = guess;
                // A guess that solves the trial is not adopted, since the other value might lead
                // to a second solution. Only a contradiction proves something, namely the opposite
                // value.
                if (runAfter(trial, column, row) != Outcome::Contradiction) continue;
                grid.cells[i] = guess == Cell::Filled ? Cell::Empty : Cell::Filled;
                outcome = runAfter(grid, column, row);
                found = true;
                break;
            }
        }
        // A full round without a refuted guess would repeat itself unchanged, so the board stays
        // stuck.
        if (!found) break;
    }
    return outcome;
}

}  // namespace celloma::solver
