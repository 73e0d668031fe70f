/*
 * Checks pictures against the fill and line rules, and repairs those that line logic cannot
 * finish. Each round of makeLineSolvable() collects the undecided cells, tries flipping the
 * cheapest ones, keeps the best flip and measures again, until no cell is open, the flip budget is
 * spent or no flip is allowed. flipAllowed() applies the tests of meetsRules() to a single flip,
 * so the two must change together. The picture is edited in place, and flips already made stay in
 * it when the search gives up.
 */
#include "fixer.h"

#include <algorithm>
#include <numeric>

#include "solver/propagate.h"

namespace celloma::puzzlegen {
namespace {

using solver::Cell;
using solver::Grid;
using solver::Outcome;
using solver::Picture;
using solver::Propagator;

constexpr int kMaxCandidates = 96;   // unknown cells tried per flip, cheapest first
constexpr float kCostWeight = 0.6f;  // visual cost against the share of cells left undecided

// Cells line logic leaves undecided; 0 when it solves the picture.
int undecided(const Picture& picture, std::vector<int>* cells) {
    const solver::Clues clues = solver::cluesOf(picture);
    Propagator propagator(clues);
    Grid grid(picture.width, picture.height);
    propagator.run(grid);
    int count = 0;
    for (int i = 0; i < static_cast<int>(grid.cells.size()); ++i) {
        if (grid.cells[i] != Cell::Unknown) continue;
        ++count;
        if (cells) cells->push_back(i);
    }
    return count;
}

struct LineCounts {
    std::vector<int> rows, columns;
    int filled = 0;
};

LineCounts countLines(const Picture& p) {
    LineCounts counts{std::vector<int>(p.height), std::vector<int>(p.width), 0};
    for (int r = 0; r < p.height; ++r) {
        for (int c = 0; c < p.width; ++c) {
            if (!p.at(c, r)) continue;
            ++counts.rows[r];
            ++counts.columns[c];
            ++counts.filled;
        }
    }
    return counts;
}

// Judges the flip from the counts without making it. Only the cell's own row and column are
// tested, which is enough because the picture met the rules before. In a row of 10 with 9 filled,
// filling the last gives 10 and is refused.
bool flipAllowed(const Picture& p, const LineCounts& counts, int cell, const PuzzleRules& rules) {
    const int delta = p.bits[cell] ? -1 : 1;
    const double total = static_cast<double>(p.bits.size());
    const double fill = (counts.filled + delta) / total;
    if (fill < rules.minFill || fill > rules.maxFill) return false;
    if (!rules.everyLineMixed) return true;
    const int row = counts.rows[cell / p.width] + delta;
    const int column = counts.columns[cell % p.width] + delta;
    // A row has p.width cells and a column p.height, hence the crossed limits.
    return row > 0 && row < p.width && column > 0 && column < p.height;
}

}  // namespace

bool meetsRules(const Picture& picture, const PuzzleRules& rules) {
    const LineCounts counts = countLines(picture);
    const double fill = counts.filled / static_cast<double>(picture.bits.size());
    if (fill < rules.minFill || fill > rules.maxFill) return false;
    if (!rules.everyLineMixed) return true;
    for (int n : counts.rows)
        if (n == 0 || n == picture.width) return false;
    for (int n : counts.columns)
        if (n == 0 || n == picture.height) return false;
    return true;
}

bool lineSolvable(const Picture& picture) {
    return undecided(picture, nullptr) == 0;
}

FixResult makeLineSolvable(Picture& picture, const std::vector<float>& cost, const PuzzleRules& rules) {
    FixResult result;
    std::vector<int> open;
    int remaining = undecided(picture, &open);
    while (remaining > 0) {
        if (result.flips >= rules.maxFlips) return result;
        // Stable, so cells of equal cost stay in board order and the result is repeatable.
        std::stable_sort(open.begin(), open.end(), [&](int a, int b) { return cost[a] < cost[b]; });
        // Each candidate costs a full run of line logic, so this cap bounds the work of a round.
        if (open.size() > static_cast<size_t>(kMaxCandidates)) open.resize(kMaxCandidates);
        const LineCounts counts = countLines(picture);
        int best = -1;
        float bestScore = 0;
        for (int cell : open) {
            if (!flipAllowed(picture, counts, cell, rules)) continue;
            picture.bits[cell] ^= 1;
            const int left = undecided(picture, nullptr);
            picture.bits[cell] ^= 1;
            // Lower is better. With 40 cells open, a flip that leaves 10 at cost 0.5 scores 0.25 +
            // 0.3 = 0.55 and loses to one that leaves 20 at cost 0, which scores 0.5.
            const float score = static_cast<float>(left) / remaining + kCostWeight * cost[cell];
            if (best < 0 || score < bestScore) {
                best = cell;
                bestScore = score;
            }
        }
        if (best < 0) return result;
        picture.bits[best] ^= 1;
        ++result.flips;
        open.clear();
        remaining = undecided(picture, &open);
    }
    result.ok = true;
    return result;
}

}  // namespace celloma::puzzlegen
