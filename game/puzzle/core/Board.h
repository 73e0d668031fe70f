// The board's state: its size, the player's cells, the solution and the clues, the action in progress
// and the undo history, and whether the board is finished. Entering cells, committing an action, undo
// and redo change it here; the board layer only shows what they report.
#pragma once

#include <string>
#include <vector>

#include "game/puzzle/core/CellState.h"
#include "game/puzzle/core/History.h"

namespace puzzle {

class Board {
public:
    // A board of size n (0 for none): every cell empty, no solution or clues, no history, not finished.
    void reset(int n);
    // The solution and the clues of a definition, one character a cell row by row from the top, '1'
    // filled. A definition shorter than the board leaves it without a solution or clues: never solved.
    void setPuzzle(const std::string& definition);

    // A cell's state; -1 outside the board.
    int at(int index) const;
    // Sets one cell, recorded nowhere (hints, a restored game).
    void set(int index, int state);
    // Enters one cell change of the action in progress: the cell takes `state` and `stroke` gets its
    // record, even when nothing changed. Returns the state the cell had.
    int apply(int index, int state);
    // Commits the action in progress as one undo entry (an empty one too) and forgets every undone one.
    void commit();
    // Takes back the last action (undo) or replays the last undone one (redo) and moves its entry to the
    // other stack. Returns the cells changed, in order, with their new states; hinted cells never change.
    // Nothing happens with nothing to undo or redo.
    std::vector<ReplayStep> undo();
    std::vector<ReplayStep> redo();

    // Every row and column shows all its clues satisfied.
    bool solved() const;
    // The first cell whose filling (hinted or not) differs from the solution; -1 when none does.
    int firstWrongCell() const;

    int size = 0;
    std::vector<int> cells;
    std::vector<int> solution;
    std::vector<std::vector<int>> rows, columns;  // the clues of each line
    Stroke stroke;
    HistoryStack undoStack, redoStack;
    bool finished = false;

private:
    std::vector<ReplayStep> replay(HistoryStack& from, HistoryStack& to, bool forward);
};

}  // namespace puzzle
