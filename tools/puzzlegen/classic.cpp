#include "classic.h"

#include <algorithm>
#include <cmath>

namespace celloma::puzzlegen {
namespace {

constexpr double kMinFill = 0.30;
constexpr double kMaxFill = 0.75;
constexpr double kMaxStretch = 1.3;  // classic pictures fill the board, a little stretched
constexpr float kThresholds[] = {0.5f, 0.42f, 0.58f, 0.35f, 0.65f};  // tried in turn for the fill
constexpr float kMinLineInk = 0.12f;       // a blank line borrows its inkiest cell only above this
constexpr double kAsymmetryWeight = 0.15;  // selection preference for mirror-symmetric pictures
constexpr double kSolidFill = 0.4;         // below this fill a picture is mostly thin strokes
constexpr int kFlipsPerSide = 1;           // flip budget: this many per board side ...
constexpr int kTouchedPerSide = 3;         // ... and line-rule touches per this many cells of side

// Gives every row and column a filled and an empty cell, touching the cell whose ink is nearest to
// the missing value. Returns the cells touched, or -1 if a blank line has no ink to speak of or more
// than `limit` touches would be needed (one touch can undo another).
int mixEveryLine(solver::Picture& p, const Coverage& coverage, int limit) {
    const int n = p.width;
    int touched = 0;
    for (bool changed = true; changed;) {
        if (touched > limit) return -1;
        changed = false;
        for (int line = 0; line < 2 * n; ++line) {
            const bool isRow = line < n;
            const int index = isRow ? line : line - n;
            auto cellAt = [&](int k) { return isRow ? k + n * index : index + n * k; };
            int filled = 0;
            for (int k = 0; k < n; ++k) filled += p.bits[cellAt(k)];
            if (filled > 0 && filled < n) continue;
            const bool wantFilled = filled == 0;
            int best = -1;
            for (int k = 0; k < n; ++k) {
                const int cell = cellAt(k);
                if (best < 0 || (wantFilled ? coverage.values[cell] > coverage.values[best]
                                            : coverage.values[cell] < coverage.values[best]))
                    best = cell;
            }
            if (wantFilled && coverage.values[best] < kMinLineInk) return -1;
            p.bits[best] = wantFilled;
            ++touched;
            changed = true;
        }
    }
    return touched;
}

// Share of cells equal to their left-right mirror: symmetric things (faces, trees, cups) read best
// at small sizes, while thin diagonal things turn into stairs.
double mirrorSymmetry(const solver::Picture& p) {
    int same = 0;
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c) same += p.at(c, r) == p.at(p.width - 1 - c, r);
    return same / static_cast<double>(p.bits.size());
}

double fillOf(const solver::Picture& p) {
    return std::count(p.bits.begin(), p.bits.end(), 1) / static_cast<double>(p.bits.size());
}

}  // namespace

PuzzleRules classicRules(int size) {
    return {kMinFill, kMaxFill, true, kFlipsPerSide * size};
}

ClassicPuzzle drawClassic(const Icon& icon, const InkBox& ink, int size) {
    ClassicPuzzle puzzle;
    puzzle.icon = &icon;
    const Coverage coverage = render(icon, ink, size, fitInSquare(ink, size, 0, kMaxStretch));
    const PuzzleRules rules = classicRules(size);
    for (float threshold : kThresholds) {
        solver::Picture p = binarise(coverage, threshold);
        const double error = drawingError(coverage, p);
        const int touched = mixEveryLine(p, coverage, size / kTouchedPerSide);
        if (touched < 0 || !meetsRules(p, rules)) continue;
        puzzle.picture = std::move(p);
        puzzle.error = error + touched / static_cast<double>(size * size);
        puzzle.touched = touched;
        puzzle.rank = puzzle.error + kAsymmetryWeight * (1 - mirrorSymmetry(puzzle.picture)) +
                      std::max(0.0, kSolidFill - fillOf(puzzle.picture));
        puzzle.ok = true;
        break;
    }
    if (!puzzle.ok) return puzzle;
    puzzle.cost.resize(coverage.values.size());
    for (size_t i = 0; i < coverage.values.size(); ++i)
        puzzle.cost[i] = std::min(1.0f, 2.0f * std::abs(coverage.values[i] - 0.5f));
    return puzzle;
}

void finishClassic(ClassicPuzzle& puzzle, int size) {
    const FixResult fix = makeLineSolvable(puzzle.picture, puzzle.cost, classicRules(size));
    puzzle.flips = fix.flips;
    puzzle.ok = fix.ok;
    if (fix.ok) puzzle.grade = solver::grade(solver::cluesOf(puzzle.picture));
}

}  // namespace celloma::puzzlegen
