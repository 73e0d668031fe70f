// Classic stages: one icon drawn on the whole board.
#pragma once

#include "fixer.h"
#include "icons.h"
#include "raster.h"
#include "solver/grade.h"

namespace celloma::puzzlegen {

struct ClassicPuzzle {
    const Icon* icon = nullptr;
    solver::Picture picture;
    std::vector<float> cost;  // visual cost of flipping each cell
    double error = 0;         // drawing error of the raster (lower reads better)
    double rank = 0;          // selection order: error, less for symmetric and solid pictures
    int touched = 0;          // cells set so that every line has a filled and an empty cell
    int flips = 0;            // cells changed so that line logic solves it
    solver::Grade grade;
    bool ok = false;
};

PuzzleRules classicRules(int size);
// Raster, threshold and line rule; cheap, so every icon can be tried at every size.
ClassicPuzzle drawClassic(const Icon& icon, const InkBox& ink, int size);
// The costly part: flips towards line solvability and the final grade.
void finishClassic(ClassicPuzzle& puzzle, int size);

}  // namespace celloma::puzzlegen
