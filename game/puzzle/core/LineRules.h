// The rules of one line (a row or a column): clues from a definition, and which clues show as
// satisfied after a cell changes. Pure functions over plain vectors.
#pragma once

#include <string>
#include <vector>

namespace puzzle {

// Board size of a definition: the integer square root of its length.
int boardSizeOf(const std::string& definition);

// Clue numbers of row i (left to right) or column i (top to bottom); empty for a line with no filled cell.
std::vector<int> rowClues(const std::string& definition, int n, int i);
std::vector<int> columnClues(const std::string& definition, int n, int i);

// Runs of filled cells from the start (front) or the end (back) of the line. The scan stops at an empty
// cell, keeping the run it was in; crossed and ticked cells end a run without stopping the scan.
std::vector<int> frontRuns(const std::vector<int>& cells);
std::vector<int> backRuns(const std::vector<int>& cells);
// Every run of filled cells of the whole line.
std::vector<int> wholeRuns(const std::vector<int>& cells);

// Which clues show as satisfied once the cell at `changed` has been set. Cells hold line states (0, 10,
// 11, 12). A line without clues has one entry: its 0, satisfied while no cell is filled.
std::vector<bool> satisfiedClues(const std::vector<int>& clues, const std::vector<int>& cells, int changed);

// A line reports all its clues satisfied (a line without clues always does).
bool allSatisfied(const std::vector<int>& clues, const std::vector<bool>& shown);

// Whether a line shows all its clues satisfied. This does not depend on which cell changed last: a
// complete line greys every clue only when its whole runs are the clues.
bool lineSolved(const std::vector<int>& clues, const std::vector<int>& cells);

}  // namespace puzzle
