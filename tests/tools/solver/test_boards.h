// Small boards drawn as text ('#' filled, '.' empty, '?' unknown), one string per row.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "solver/board.h"

namespace celloma::solver::testing {

// Needs at least one row, and rows of equal length: the width comes from the first and the bits
// are appended row after row without a check. Only '#' sets a bit, so a '?' becomes an empty cell.
inline Picture pictureFromRows(std::initializer_list<std::string_view> rows) {
    Picture picture;
    picture.height = static_cast<int>(rows.size());
    picture.width = static_cast<int>(rows.begin()->size());
    for (std::string_view row : rows)
        for (char c : row) picture.bits.push_back(c == '#');
    return picture;
}

// Each row ends in a newline, the last one too, so expected texts must as well.
inline std::string rowsOf(const Grid& grid) {
    std::string text;
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            const Cell cell = grid.at(c, r);
            text += cell == Cell::Filled ? '#' : cell == Cell::Empty ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}

}  // namespace celloma::solver::testing
