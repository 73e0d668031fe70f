/*
 * Finds which cells of one line are forced, without listing the placements. One table records
 * which leading runs fit in each left part of the line, the other which remaining runs fit in each
 * right part. Joining the two around a cell or a run tells whether that cell can be empty or
 * filled, and a cell with just one possibility is written back.
 */
#include "solver/line_solver.h"

namespace celloma::solver {

LineResult LineSolver::solve(const Clue& clue, Cell* line, int length, int stride) {
    const int runs = static_cast<int>(clue.size());
    const int width = length + 1;
    cells_.resize(length);
    emptyBefore_.resize(width);
    emptyBefore_[0] = 0;
    for (int i = 0; i < length; ++i) {
        cells_[i] = line[i * stride];
        emptyBefore_[i + 1] = emptyBefore_[i] + (cells_[i] == Cell::Empty);
    }
    auto mayEmpty = [&](int i) { return cells_[i] != Cell::Filled; };
    // Equal counts at both ends mean that no known-empty cell lies between them.
    auto mayFill = [&](int from, int to) { return emptyBefore_[to] == emptyBefore_[from]; };

    prefix_.assign(static_cast<size_t>(runs + 1) * width, 0);
    suffix_.assign(static_cast<size_t>(runs + 1) * width, 0);
    auto pre = [&](int j, int i) -> std::uint8_t& { return prefix_[j * width + i]; };
    auto suf = [&](int j, int i) -> std::uint8_t& { return suffix_[j * width + i]; };

    pre(0, 0) = 1;
    for (int j = 0; j <= runs; ++j) {
        for (int i = 1; i <= length; ++i) {
            bool ok = pre(j, i - 1) && mayEmpty(i - 1);
            if (!ok && j > 0) {
                const int start = i - clue[j - 1];
                // The run ending at i needs an empty cell before it, with the earlier runs fitting
                // to the left of that gap. At the line's start there is no gap, so it must be the
                // first run.
                if (start >= 0 && mayFill(start, i))
                    ok = start == 0 ? j == 1 : mayEmpty(start - 1) && pre(j - 1, start - 1);
            }
            pre(j, i) = ok;
        }
    }
    // No placement fits the known cells; the line has not been modified yet.
    if (!pre(runs, length)) return LineResult::Contradiction;

    suf(runs, length) = 1;
    for (int j = runs; j >= 0; --j) {
        for (int i = length - 1; i >= 0; --i) {
            bool ok = suf(j, i + 1) && mayEmpty(i);
            if (!ok && j < runs) {
                const int end = i + clue[j];
                if (end <= length && mayFill(i, end))
                    ok = end == length ? j == runs - 1 : mayEmpty(end) && suf(j + 1, end + 1);
            }
            suf(j, i) = ok;
        }
    }

    canEmpty_.assign(length, 0);
    fillMarks_.assign(width, 0);
    for (int i = 0; i < length; ++i) {
        if (!mayEmpty(i)) continue;
        for (int j = 0; j <= runs; ++j) {
            // Cell i can be empty if, for some j, the first j runs fit before it and the rest fit
            // after it.
            if (pre(j, i) && suf(j, i + 1)) {
                canEmpty_[i] = 1;
                break;
            }
        }
    }
    for (int j = 0; j < runs; ++j) {
        const int run = clue[j];
        for (int start = 0; start + run <= length; ++start) {
            const int end = start + run;
            if (!mayFill(start, end)) continue;
            const bool left = start == 0 ? j == 0 : mayEmpty(start - 1) && pre(j, start - 1);
            if (!left) continue;
            const bool right = end == length ? j == runs - 1 : mayEmpty(end) && suf(j + 1, end + 1);
            if (!right) continue;
            // Marks a whole placement with two writes, and the running sum below restores the
            // cover. Clue 3 on 5 unknown cells starts at 0, 1 or 2 and gives cover 1, 2, 3, 2, 1.
            // Only the middle cell cannot be empty, so only it becomes filled. The end may equal
            // the length, hence the extra entry.
            ++fillMarks_[start];
            --fillMarks_[end];
        }
    }

    LineResult result = LineResult::Unchanged;
    int covered = 0;
    for (int i = 0; i < length; ++i) {
        covered += fillMarks_[i];
        const bool canFill = covered > 0;
        if (canFill == static_cast<bool>(canEmpty_[i])) {
            if (!canFill) return LineResult::Contradiction;
            continue;
        }
        const Cell known = canFill ? Cell::Filled : Cell::Empty;
        if (cells_[i] != known) {
            line[i * stride] = known;
            result = LineResult::Changed;
        }
    }
    return result;
}

}  // namespace celloma::solver
