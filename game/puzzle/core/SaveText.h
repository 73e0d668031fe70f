// The text form of a board kept by the saved game: one character a cell, in index order, '0' empty,
// '1' filled, '2' crossed, '3' ticked, '4' hinted filled, '5' hinted crossed. A solution written the
// same way is a puzzle definition.
#pragma once

#include <string>
#include <vector>

namespace puzzle {

// States outside the table add no character.
std::string saveText(const std::vector<int>& cells);
// The state a character stands for; any other character is an empty cell.
int savedState(char c);

}  // namespace puzzle
