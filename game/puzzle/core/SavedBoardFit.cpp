/*
 * Tests a definition first and the saved board on it second, and reports the first misfit found.
 * The order matters: the puzzle test establishes the cell count, and the length test makes the
 * cell by cell comparison stay inside both strings.
 */
#include "game/puzzle/core/SavedBoardFit.h"

#include "game/puzzle/core/LineRules.h"

namespace puzzle {

namespace {
bool boardSize(int n) {
    return n == 5 || n == 10 || n == 15 || n == 20;
}
}  // namespace

Fit puzzleFit(const std::string& definition, int size) {
    // The size comes from the length rounded down to a square, so 101 characters are read as a 10
    // × 10 puzzle and the last one is ignored.
    const int n = boardSizeOf(definition);
    if (!boardSize(n) || (size != 0 && n != size)) return Fit::kNoPuzzle;
    bool filled = false;
    for (size_t i = 0; i < size_t(n * n); ++i) {
        if (definition[i] != '0' && definition[i] != '1') return Fit::kNoPuzzle;
        filled = filled || definition[i] == '1';
    }
    // A grid with no filled cell is not accepted as a puzzle.
    return filled ? Fit::kFits : Fit::kNoPuzzle;
}

Fit savedBoardFit(const std::string& definition, const std::string& board, int size) {
    if (const Fit fit = puzzleFit(definition, size); fit != Fit::kFits) return fit;
    const size_t cells = size_t(boardSizeOf(definition) * boardSizeOf(definition));
    if (board.size() != cells) return Fit::kBoardSize;
    for (size_t i = 0; i < cells; ++i) {
        const char c = board[i];
        if (c < '0' || c > '5') return Fit::kCellValue;
        const bool fills = definition[i] == '1';
        // For example, '4' over a '0' fails, while a plain '1' there passes, since the player can
        // still change it.
        if ((c == '4' && !fills) || (c == '5' && fills)) return Fit::kHintedCell;
    }
    return Fit::kFits;
}

const char* fitText(Fit fit) {
    switch (fit) {
        case Fit::kFits:
            return "";
        case Fit::kNoPuzzle:
            return "its puzzle is not a playable one of its mode's size";
        case Fit::kBoardSize:
            return "its board has another number of cells than its puzzle";
        case Fit::kCellValue:
            return "its board holds a character that is no cell state";
        case Fit::kHintedCell:
            return "a hinted cell of its board disagrees with its puzzle";
    }
    return "";
}

}  // namespace puzzle
