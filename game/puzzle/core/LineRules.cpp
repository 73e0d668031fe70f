/*
 * Derives the clues of a line from a definition and judges the player's cells against them. Clues
 * are the lengths of filled runs, and the player's line is cut into runs in the same way, from the
 * front, from the back or as a whole. satisfiedClues combines these views to decide which clues to
 * grey, and lineSolved reduces the result to one answer for the line.
 */
#include "game/puzzle/core/LineRules.h"

#include <cmath>

#include "game/puzzle/core/CellState.h"

namespace puzzle {

// The floating-point root is only a first guess, and the two loops correct it with integer
// products. A length of 399 gives 19, and 400 gives 20.
int boardSizeOf(const std::string& definition) {
    int n = int(std::sqrt(double(definition.size())));
    while ((n + 1) * (n + 1) <= int(definition.size())) ++n;
    while (n * n > int(definition.size())) --n;
    return n;
}

namespace {
std::vector<int> cluesAlong(const std::string& def, int n, int start, int step) {
    std::vector<int> clues;
    int run = 0;
    for (int k = 0; k < n; ++k) {
        char ch = def[size_t(start + step * k)];
        if (ch == '1') ++run;
        if (ch == '0' && run > 0) {
            clues.push_back(run);
            run = 0;
        } else if (k == n - 1 && run > 0) {
            clues.push_back(run);
            run = 0;
        }
    }
    return clues;
}

// Scans in the given direction; stopAtEmpty makes an empty cell end the scan.
std::vector<int> runs(const std::vector<int>& cells, bool reverse, bool stopAtEmpty) {
    std::vector<int> out;
    int run = 0;
    int n = int(cells.size());
    for (int k = 0; k < n; ++k) {
        int s = cells[size_t(reverse ? n - 1 - k : k)];
        if (s == kFilled) {
            ++run;
        } else {
            // The run is stored before the empty cell can end the scan, so a run right next to the
            // gap still counts.
            if (run > 0) out.push_back(run);
            run = 0;
            if (s == kEmpty && stopAtEmpty) return out;
        }
    }
    if (run > 0) out.push_back(run);
    return out;
}
}  // namespace

std::vector<int> rowClues(const std::string& def, int n, int i) {
    if (int(def.size()) < n * n) return {};
    return cluesAlong(def, n, i * n, 1);
}

std::vector<int> columnClues(const std::string& def, int n, int i) {
    if (int(def.size()) < n * n) return {};
    return cluesAlong(def, n, i, n);
}

std::vector<int> frontRuns(const std::vector<int>& cells) {
    return runs(cells, false, true);
}
std::vector<int> backRuns(const std::vector<int>& cells) {
    return runs(cells, true, true);
}
std::vector<int> wholeRuns(const std::vector<int>& cells) {
    return runs(cells, false, false);
}

// The views from both ends grey clues first, and the whole line may then overrule them. With clues
// 1, 1 and filled cells at positions 0, 2 and 4 of five, the others empty, each end matches one
// clue, but three runs exceed two clues and both are cleared again.
std::vector<bool> satisfiedClues(const std::vector<int>& clues, const std::vector<int>& cells, int changed) {
    int n = int(cells.size());
    if (clues.empty()) {
        for (int s : cells)
            if (s == kFilled) return {false};
        return {true};
    }
    size_t count = clues.size();
    std::vector<bool> shown(count, false);
    bool complete = true;
    for (int s : cells) complete = complete && s != kEmpty;

    auto front = [&] {
        auto r = frontRuns(cells);
        if (r.empty() || r.size() > count) return;
        // Matching stops at the first difference, so a later run that happens to fit greys
        // nothing.
        for (size_t k = 0; k < r.size() && r[k] == clues[k]; ++k) shown[k] = true;
    };
    auto back = [&] {
        auto r = backRuns(cells);
        if (r.empty() || r.size() > count) return;
        for (size_t l = 1; l <= r.size() && r[l - 1] == clues[count - l]; ++l) shown[count - l] = true;
    };
    if (complete) {
        // A line without empty cells is scanned right through from either end, so just the half of
        // the changed cell decides. With n = 5, position 1 uses the front and position 2 the back.
        if (changed < n / 2)
            front();
        else
            back();
    } else {
        front();
        back();
    }

    auto whole = wholeRuns(cells);
    if (whole == clues)
        shown.assign(count, true);
    else if (whole.size() > count)
        shown.assign(count, false);
    return shown;
}

bool allSatisfied(const std::vector<int>& clues, const std::vector<bool>& shown) {
    // A filled cell in a line without clues makes shown {false}; this test lets such a line pass
    // all the same.
    if (clues.empty()) return true;
    for (bool s : shown)
        if (!s) return false;
    return true;
}

namespace {
// Whether the line's whole runs are its clues, read without building the run list.
bool wholeRunsAre(const std::vector<int>& clues, const std::vector<int>& cells) {
    size_t next = 0;
    int run = 0;
    // The loop goes one step past the end so that a run touching the last cell is closed too.
    for (size_t k = 0; k <= cells.size(); ++k) {
        if (k < cells.size() && cells[k] == kFilled) {
            ++run;
            continue;
        }
        if (run == 0) continue;
        // The count is tested first, so a surplus run cannot index past the clues.
        if (next == clues.size() || clues[next] != run) return false;
        ++next;
        run = 0;
    }
    return next == clues.size();
}
}  // namespace

bool lineSolved(const std::vector<int>& clues, const std::vector<int>& cells) {
    // Whole runs equal to the clues grey every clue: the usual answer, found without allocating.
    return wholeRunsAre(clues, cells) || allSatisfied(clues, satisfiedClues(clues, cells, 0));
}

}  // namespace puzzle
