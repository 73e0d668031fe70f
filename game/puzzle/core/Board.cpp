/*
 * Holds one board in flat arrays where a cell's index is column + size * row. reset fixes the size
 * and must come before setPuzzle, which cuts the definition into clues by that size. During an
 * action apply writes cells and fills stroke, commit stores the stroke as an undo entry, and undo
 * and redo pass entries between the two stacks through replay.
 */
#include "game/puzzle/core/Board.h"

#include <cstddef>

#include "game/puzzle/core/LineRules.h"

namespace puzzle {

namespace {
bool isFilled(int state) {
    return lineState(state) == kFilled;
}
}  // namespace

void Board::reset(int n) {
    size = n;
    cells.assign(std::size_t(n * n), kEmpty);
    solution.assign(std::size_t(n * n), kEmpty);
    rows.clear();
    columns.clear();
    stroke.clear();
    undoStack.clear();
    redoStack.clear();
    finished = false;
}

void Board::setPuzzle(const std::string& definition) {
    const int n = size;
    rows.clear();
    columns.clear();
    solution.assign(std::size_t(n * n), kEmpty);
    if (int(definition.size()) < n * n) return;
    for (int i = 0; i < n; ++i) {
        rows.push_back(rowClues(definition, n, i));
        columns.push_back(columnClues(definition, n, i));
    }
    for (int i = 0; i < n * n; ++i)
        if (definition[std::size_t(i)] == '1') solution[std::size_t(i)] = kFilled;
}

int Board::at(int index) const {
    return index >= 0 && index < int(cells.size()) ? cells[std::size_t(index)] : -1;
}

void Board::set(int index, int state) {
    if (index >= 0 && index < int(cells.size())) cells[std::size_t(index)] = state;
}

int Board::apply(int index, int state) {
    const int before = at(index);
    if (before < 0) return before;
    cells[std::size_t(index)] = state;
    // The index is split back into column and row: on a board of size 10, index 23 becomes column
    // 3, row 2.
    stroke.push_back({int8_t(index % size), int8_t(index / size), int8_t(before), int8_t(state)});
    return before;
}

void Board::commit() {
    // The stroke is copied, not emptied, so later apply calls extend the same records unless
    // stroke is cleared in between.
    commitStroke(stroke, undoStack, redoStack);
}

std::vector<ReplayStep> Board::undo() {
    return replay(undoStack, redoStack, false);
}

std::vector<ReplayStep> Board::redo() {
    return replay(redoStack, undoStack, true);
}

std::vector<ReplayStep> Board::replay(HistoryStack& from, HistoryStack& to, bool forward) {
    if (from.empty()) return {};
    // planReplay already writes the new states into cells. It has to run before moveLastEntry,
    // which takes the entry away from the stack it is read from.
    std::vector<ReplayStep> steps = planReplay(from.back(), cells, size, forward);
    moveLastEntry(from, to);
    return steps;
}

bool Board::solved() const {
    const int n = size;
    // A board of size 0 would skip the loop and count as solved, and missing clue lists would be
    // indexed out of range.
    if (n <= 0 || int(rows.size()) < n || int(columns.size()) < n) return false;
    const std::size_t length = std::size_t(n);
    std::vector<int> row(length), column(length);
    for (int k = 0; k < n; ++k) {
        for (int p = 0; p < n; ++p) {
            // One pass collects row k and column k together. With n = 5, k = 1 and p = 2 the row
            // reads index 7 and the column index 11. Hinted cells are turned into plain ones
            // because the line rules compare with kFilled.
            row[std::size_t(p)] = lineState(cells[std::size_t(p + n * k)]);
            column[std::size_t(p)] = lineState(cells[std::size_t(k + n * p)]);
        }
        if (!lineSolved(rows[std::size_t(k)], row) || !lineSolved(columns[std::size_t(k)], column)) return false;
    }
    return true;
}

// Crosses and ticks count as not filled, so a cross on an empty cell of the solution is no
// mistake.
int Board::firstWrongCell() const {
    for (std::size_t i = 0; i < cells.size() && i < solution.size(); ++i)
        if (isFilled(cells[i]) != isFilled(solution[i])) return int(i);
    return -1;
}

}  // namespace puzzle
