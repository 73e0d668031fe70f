// Undo and redo records: an action is the sequence of its cell changes; the history is two stacks of
// actions. Replaying an action (back to its "before" states or on to its "after" states) is planned here
// against the current cells, so that the board only carries the plan out.
#pragma once

#include <vector>

#include "game/puzzle/core/CellState.h"

namespace puzzle {

using Stroke = std::vector<saveData>;
using HistoryStack = std::vector<Stroke>;

// Appends a copy of the stroke as one entry and forgets every undone action.
void commitStroke(const Stroke& stroke, HistoryStack& undoStack, HistoryStack& redoStack);

// Moves the last entry of `from` to the end of `to`; false when `from` is empty.
bool moveLastEntry(HistoryStack& from, HistoryStack& to);

// One cell step of a replay: empty the cell first (when `clear`), then enter `state` (when not 0).
struct ReplayStep {
    int index;
    bool clear;
    int state;
    bool operator==(const ReplayStep&) const = default;
};

// The steps that bring the cells to each record's before (undo) or after (redo) state, in record order.
// Records whose cell already holds the target, and hinted cells, are skipped. `cells` is updated as the
// steps are planned, so later records of the same cell see the earlier ones.
std::vector<ReplayStep> planReplay(const Stroke& entry, std::vector<int>& cells, int n, bool toAfter);

}  // namespace puzzle
