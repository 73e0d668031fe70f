/*
 * Moves actions between the undo and redo stacks and replays them on the cells. The caller plans a
 * replay from the top entry first and moves that entry afterwards.
 */
#include "game/puzzle/core/History.h"

#include <cstddef>

namespace puzzle {

void commitStroke(const Stroke& stroke, HistoryStack& undoStack, HistoryStack& redoStack) {
    undoStack.push_back(stroke);
    redoStack.clear();
}

bool moveLastEntry(HistoryStack& from, HistoryStack& to) {
    if (from.empty()) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

std::vector<ReplayStep> planReplay(const Stroke& entry, std::vector<int>& cells, int n, bool toAfter) {
    std::vector<ReplayStep> steps;
    for (const saveData& r : entry) {
        int i = r.x + n * r.y;
        if (r.x < 0 || r.y < 0 || r.x >= n || r.y >= n || i >= int(cells.size())) continue;
        int t = toAfter ? r.after : r.before;
        int& cell = cells[std::size_t(i)];
        if (cell == t || isHinted(cell)) continue;
        // Read before the cell is overwritten: empty to filled needs no clearing, filled to
        // crossed does.
        bool clear = cell != kEmpty || t == kEmpty;
        cell = t;
        steps.push_back({i, clear, t});
    }
    return steps;
}

}  // namespace puzzle
