// Icon rasterising: the ink of an SVG icon mapped onto a grid of cells as per-cell coverage.
#pragma once

#include <vector>

#include "icons.h"
#include "solver/board.h"

namespace celloma::puzzlegen {

// Fraction of each cell covered by ink, 0..1, row by row from the top.
struct Coverage {
    int size = 0;
    std::vector<float> values;
    float at(int column, int row) const { return values[column + size * row]; }
};

// Bounding box of the icon's ink, in the icon's own units.
struct InkBox {
    double left = 0, top = 0, width = 0, height = 0;
    double aspect() const { return width / height; }
};

// Where the ink box lands on the grid, in cells.
struct Placement {
    double left = 0, top = 0, width = 0, height = 0;
};

// False when librsvg cannot read the icon or it has no ink.
bool findInk(const Icon& icon, InkBox& ink);
Coverage render(const Icon& icon, const InkBox& ink, int gridSize, const Placement& where);
// The largest placement of the ink inside the square [inset, gridSize - inset), centred, stretched
// at most by `maxStretch` towards a square.
Placement fitInSquare(const InkBox& ink, int gridSize, double inset, double maxStretch);

}  // namespace celloma::puzzlegen

namespace celloma::puzzlegen {

// Cells whose coverage reaches the threshold, without specks: a lone filled cell that is mostly
// empty, or a lone hole that is mostly ink, reads as noise at puzzle sizes.
solver::Picture binarise(const Coverage& coverage, float threshold);
// Mean distance between coverage and the cells: how faithfully the grid draws the icon.
double drawingError(const Coverage& coverage, const solver::Picture& picture);

}  // namespace celloma::puzzlegen
