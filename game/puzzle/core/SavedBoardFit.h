// Whether a saved board can go on with its puzzle. A board restored onto a puzzle it does not fit can
// never be solved (a hinted cell against the solution is locked for good) or is not the game that was
// saved; such a saved game is dropped instead.
#pragma once

#include <string>

namespace puzzle {

enum class Fit {
    kFits,
    kNoPuzzle,    // the definition is no playable puzzle (of the size asked for)
    kBoardSize,   // the saved board has another number of cells than the puzzle
    kCellValue,   // a saved character is no cell state
    kHintedCell,  // a hinted cell disagrees with the solution
};

// The puzzle alone, as a board reads it: n the board size its length gives (5, 10, 15 or 20, and
// `size` when that is not 0), its first n × n characters each '0' or '1', one '1' at least.
Fit puzzleFit(const std::string& definition, int size = 0);
// The saved board on that puzzle: exactly n × n characters '0' to '5' (the saved text's states), a
// hinted filled '4' only where the puzzle fills and a hinted crossed '5' only where it is empty.
Fit savedBoardFit(const std::string& definition, const std::string& board, int size = 0);
// What is wrong, in a few words for a log line.
const char* fitText(Fit fit);

}  // namespace puzzle
