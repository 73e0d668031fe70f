/*
 * Converts between the forms a puzzle takes: a text of digits, a picture, its clues and a solver
 * grid. Cells run row by row in all of them, so text, picture and grid convert index by index,
 * while clues come from walking each row and column.
 */
#include <cmath>
#include <string>

#include "solver/board.h"

namespace celloma::solver {

bool Grid::complete() const {
    for (Cell c : cells)
        if (c == Cell::Unknown) return false;
    return true;
}

int Grid::unknownCount() const {
    int n = 0;
    for (Cell c : cells) n += c == Cell::Unknown;
    return n;
}

// The stride lets one loop read rows (stride 1) and columns (stride of the width). Cells 1 1 0 1
// give the clue 2, 1.
Clue clueOfLine(const std::uint8_t* first, int length, int stride) {
    Clue clue;
    int run = 0;
    for (int i = 0; i < length; ++i) {
        if (first[i * stride]) {
            ++run;
        } else if (run > 0) {
            clue.push_back(run);
            run = 0;
        }
    }
    // A run that touches the end of the line has no empty cell after it to close it.
    if (run > 0) clue.push_back(run);
    return clue;
}

Clues cluesOf(const Picture& picture) {
    Clues clues;
    clues.width = picture.width;
    clues.height = picture.height;
    for (int r = 0; r < picture.height; ++r)
        clues.rows.push_back(clueOfLine(&picture.bits[picture.width * r], picture.width, 1));
    for (int c = 0; c < picture.width; ++c)
        clues.columns.push_back(clueOfLine(&picture.bits[c], picture.height, picture.width));
    return clues;
}

bool parseDefinition(std::string_view text, Picture& picture) {
    // Rounds the root, then squares it to check: 225 characters give 15 and pass, 200 give 14 and
    // fail because 14 * 14 is 196. Empty text gives 0 and is refused.
    int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(text.size()))));
    if (n <= 0 || static_cast<size_t>(n) * n != text.size()) return false;
    Picture parsed{n, n, std::vector<std::uint8_t>(text.size())};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '0' && text[i] != '1') return false;
        parsed.bits[i] = text[i] == '1';
    }
    picture = std::move(parsed);
    return true;
}

std::string toDefinition(const Picture& picture) {
    std::string text(picture.bits.size(), '0');
    for (size_t i = 0; i < text.size(); ++i)
        if (picture.bits[i]) text[i] = '1';
    return text;
}

Picture pictureOf(const Grid& solved) {
    Picture picture{solved.width, solved.height, std::vector<std::uint8_t>(solved.cells.size())};
    // Cells still unknown come out as empty.
    for (size_t i = 0; i < solved.cells.size(); ++i) picture.bits[i] = solved.cells[i] == Cell::Filled;
    return picture;
}

}  // namespace celloma::solver
