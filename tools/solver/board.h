// Board values shared by every solver stage: cell knowledge, clues and a partly known grid.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace celloma::solver {

enum class Cell : std::int8_t { Unknown = -1, Empty = 0, Filled = 1 };

// Run lengths of one line, in order; an empty line has no runs (no zero entries).
using Clue = std::vector<int>;

struct Clues {
    int width = 0;
    int height = 0;
    std::vector<Clue> rows;     // height entries, top to bottom
    std::vector<Clue> columns;  // width entries, left to right
};

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;  // index = column + width * row

    Grid() = default;
    Grid(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w) * h, Cell::Unknown) {}
    Cell& at(int column, int row) { return cells[column + width * row]; }
    Cell at(int column, int row) const { return cells[column + width * row]; }
    bool complete() const;
    int unknownCount() const;
};

// A solved picture: one bool per cell, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    bool at(int column, int row) const { return bits[column + width * row] != 0; }
};

Clue clueOfLine(const std::uint8_t* first, int length, int stride);
Clues cluesOf(const Picture& picture);

// Reads a square definition text of n*n '0'/'1' characters; returns false (picture untouched) if the
// length is not a square or another character occurs.
bool parseDefinition(std::string_view text, Picture& picture);
std::string toDefinition(const Picture& picture);
Picture pictureOf(const Grid& solved);

}  // namespace celloma::solver
