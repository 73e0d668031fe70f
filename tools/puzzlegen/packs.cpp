/*
 * Builds the special packs. For each kind, makePacks ranks the unused icons in a fixed shuffled
 * order and has tryIcon work on a batch of them in parallel. tryIcon composes icon, frame and
 * pattern into one large picture, cuts it into pieces and fixes those, moving on to a heavier
 * decoration when a piece fails. Back on one thread, the plainest complete packs whose pieces are
 * all new are kept, then numbered by mean line passes. The sets of used icons, families and
 * pictures change only in that serial part, which keeps the result independent of thread timing.
 */
#include "packs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "fixer.h"
#include "parallel.h"
#include "patterns.h"

namespace celloma::puzzlegen {
namespace {

using solver::Picture;

constexpr double kMinFill = 0.15;  // every piece, after the fixes
constexpr double kMaxFill = 0.85;
// With the limits above, a composed piece must lie within 0.18 to 0.82 before any fixing starts.
constexpr double kFillMargin = 0.03;  // composition leaves this much room for the fixes
constexpr double kMaxStretch = 1.1;   // pack pictures keep their proportions
constexpr int kLargePicture = 50;     // from this side on, detailed icons make the better pictures
constexpr float kPatternCost = 0.5f;  // a flip in the pattern or frame shows less than in the icon
constexpr float kGapCost = 0.8f;      // the empty gap that outlines the icon
constexpr int kSpareCandidates = 6;   // icons tried beyond the packs needed, per round
constexpr int kLargeChoice = 3;       // large pictures: icons tried per pack needed, the plainest kept

// tryIcon returns at the first decoration that works, so this order decides how plain a pack ends
// up. It matches the enum order, which readsBetter also compares.
constexpr Decoration kDecorations[] = {Decoration::None, Decoration::Frame, Decoration::Inlay,
                                       Decoration::Background, Decoration::Both};

// Relies on the enum order: None and Frame come before Inlay, the patterned ones from there on. A
// new value has to be placed with this comparison in mind.
bool textured(Decoration decoration) {
    return decoration >= Decoration::Inlay;
}

// Cells of `mask` within Chebyshev distance `radius` of a set cell (grow) or of an unset one (shrink).
std::vector<std::uint8_t> morph(const std::vector<std::uint8_t>& mask, int size, int radius, bool grow) {
    // The result goes to a separate buffer because neighbouring cells still need the unmodified
    // mask.
    std::vector<std::uint8_t> out(mask.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Starts from the answer that holds if nothing is found; one cell equal to `grow` in
            // the window flips it and ends both inner loops. Cells outside the picture count as
            // unset, so shrinking also eats inwards from the border.
            bool hit = !grow;
            for (int dy = -radius; dy <= radius && hit != grow; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int u = x + dx, v = y + dy;
                    const bool set = u >= 0 && v >= 0 && u < size && v < size && mask[u + size * v];
                    if (set == grow) {
                        hit = grow;
                        break;
                    }
                }
            }
            out[x + size * y] = hit;
        }
    }
    return out;
}

struct Composition {
    Picture whole;
    std::vector<float> cost;
    int textured = 0;  // cells the pattern changed
};

// Draws the icon and gives each cell a cost for makeLineSolvable. Anything but None then gets a
// frame, an empty ring inside it and, depending on the decoration, a pattern around the icon,
// within it or both.
Composition compose(const Icon& icon, const InkBox& ink, const PackKind& kind, Decoration decoration,
                    Pattern pattern) {
    const int size = kind.board * kind.cut;
    // Board sizes 10, 15 and 20 give frames of 1, 1 and 2 cells and bands of 3, 3 and 4.
    const int frame = std::max(1, kind.board / 10);
    const int band = std::max(3, kind.board / 5);
    const bool framed = decoration != Decoration::None;
    // The extra cell is the empty ring between frame and icon. For board 20 the frame takes edge
    // distances 0 and 1, the ring distance 2, and the icon starts at 3.
    const double inset = framed ? frame + 1 : 0;
    const Coverage coverage = render(icon, ink, size, fitInSquare(ink, size, inset, kMaxStretch));
    Composition out{binarise(coverage, 0.5f), std::vector<float>(coverage.values.size())};
    // A cell near half coverage could go either way and costs little; a clearly full or empty one
    // costs up to 1. Coverage 0.6 gives 0.2, coverage 0.95 gives 0.9.
    for (size_t i = 0; i < coverage.values.size(); ++i)
        out.cost[i] = std::min(1.0f, 2.0f * std::abs(coverage.values[i] - 0.5f));
    if (!framed) return out;

    // A copy, because the loop below overwrites the bits while still asking what belonged to the
    // icon.
    const std::vector<std::uint8_t> silhouette = out.whole.bits;
    const std::vector<std::uint8_t> halo = morph(silhouette, size, 1, true);
    // Only icon cells more than `frame` cells inside the outline stay set, so an inlay leaves a
    // solid rim of that width.
    const std::vector<std::uint8_t> deep = morph(silhouette, size, frame, false);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const size_t i = x + size * y;
            const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            if (edge < frame) {
                out.whole.bits[i] = 1;
                out.cost[i] = kPatternCost;
            } else if (edge == frame) {
                out.whole.bits[i] = 0;
                out.cost[i] = kGapCost;
            } else if (!silhouette[i] && decoration >= Decoration::Background) {  // Background or Both
                out.whole.bits[i] = !halo[i] && patternCell(pattern, x, y, size, band);
                out.cost[i] = halo[i] ? kGapCost : kPatternCost;
                // The cell was empty before, so each filled one is a change. Frame cells are not
                // counted, which leaves this total at 0 for None and Frame.
                out.textured += out.whole.bits[i];
            } else if (deep[i] && (decoration == Decoration::Inlay || decoration == Decoration::Both)) {
                // Inverted: pattern cells become holes, so the icon stays mostly dark. The holes
                // are what is counted.
                out.whole.bits[i] = !patternCell(pattern, x, y, size, band);
                out.cost[i] = kPatternCost;
                out.textured += !out.whole.bits[i];
            }
        }
    }
    return out;
}

// Pieces are indexed row by row. With board 10 and cut 3, index 7 is column 1 of row 2, so its
// corner is at (10, 20).
Picture piece(const Picture& whole, int board, int index, int cut) {
    const int left = (index % cut) * board;
    const int top = (index / cut) * board;
    Picture p{board, board, std::vector<std::uint8_t>(static_cast<size_t>(board) * board)};
    for (int r = 0; r < board; ++r)
        for (int c = 0; c < board; ++c) p.bits[c + board * r] = whole.at(left + c, top + r);
    return p;
}

// Must use the same indexing as piece(), or the costs would belong to other cells than the ones
// being fixed.
std::vector<float> pieceCost(const std::vector<float>& cost, int size, int board, int index, int cut) {
    std::vector<float> out(static_cast<size_t>(board) * board);
    const int left = (index % cut) * board;
    const int top = (index / cut) * board;
    for (int r = 0; r < board; ++r)
        for (int c = 0; c < board; ++c) out[c + board * r] = cost[left + c + size * (top + r)];
    return out;
}

// Tries the decorations from the plainest; the pack is complete when every piece is fixed.
Pack tryIcon(const Icon& icon, const InkBox& ink, const PackKind& kind) {
    const PuzzleRules roomy{kMinFill + kFillMargin, kMaxFill - kFillMargin, false, 0};
    const PuzzleRules rules{kMinFill, kMaxFill, false, kind.board};
    const int pieces = kind.cut * kind.cut;
    for (Decoration decoration : kDecorations) {
        // Decorations without a pattern run once; compose() does not look at the pattern for them.
        const int patternTries = textured(decoration) ? std::size(kPatterns) : 1;
        for (int t = 0; t < patternTries; ++t) {
            const Pattern pattern = kPatterns[t];
            Composition c = compose(icon, ink, kind, decoration, pattern);
            // A fresh pack for each attempt, so flips and pieces from a failed one are not carried
            // over.
            Pack pack;
            pack.board = kind.board;
            pack.cut = kind.cut;
            pack.icon = &icon;
            pack.decoration = decoration;
            pack.pattern = textured(decoration) ? patternName(pattern) : "";
            pack.textured = c.textured;
            // A check on all pieces before the fixing starts; one piece outside the roomy limits
            // rejects the whole attempt.
            bool fits = true;
            for (int p = 0; p < pieces && fits; ++p)
                fits = meetsRules(piece(c.whole, kind.board, p, kind.cut), roomy);
            if (!fits) continue;
            bool fixed = true;
            for (int p = 0; p < pieces && fixed; ++p) {
                Picture part = piece(c.whole, kind.board, p, kind.cut);
                const FixResult fix = makeLineSolvable(
                    part, pieceCost(c.cost, kind.board * kind.cut, kind.board, p, kind.cut), rules);
                fixed = fix.ok;
                pack.flips += fix.flips;
                pack.pieces.push_back(std::move(part));
            }
            if (!fixed) continue;
            // The fixed pieces make up the picture shown when the pack is complete.
            pack.whole = c.whole;
            const int size = kind.board * kind.cut;
            for (int p = 0; p < pieces; ++p) {
                const int left = (p % kind.cut) * kind.board, top = (p / kind.cut) * kind.board;
                for (int r = 0; r < kind.board; ++r)
                    for (int col = 0; col < kind.board; ++col)
                        pack.whole.bits[left + col + size * (top + r)] = pack.pieces[p].at(col, r);
                // Graded after the fixes, since flipped cells change the clues.
                pack.grades.push_back(solver::grade(solver::cluesOf(pack.pieces[p])));
            }
            pack.ok = true;
            return pack;
        }
    }
    // No decoration worked: `ok` is false and `icon` is null, so callers have to test `ok` first.
    return {};
}

// Text before the first dash, so "cat-face" and "cat-eyes" share "cat". Without a dash find()
// returns npos and the whole name is the family.
std::string family(const Icon& icon) {
    return icon.name.substr(0, icon.name.find('-'));
}

// Unsigned arithmetic wraps modulo 2^64, so overflow is well defined and the order repeats between
// runs.
uint64_t scramble(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a: a fixed order that looks unsorted
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ULL;
    return h;
}

// Plainer pictures read better: less texture first, then the fewer changed cells.
bool readsBetter(const Pack& a, const Pack& b) {
    // None and Frame both have no textured cells, so the decoration's enum order separates them.
    return std::make_tuple(a.textured, a.decoration, a.flips) <
           std::make_tuple(b.textured, b.decoration, b.flips);
}

// Needs at least one grade; a pack that is ok has one for each piece.
double meanPasses(const Pack& pack) {
    double sum = 0;
    for (const solver::Grade& g : pack.grades) sum += g.linePasses;
    return sum / pack.grades.size();
}

}  // namespace

const char* decorationName(Decoration decoration) {
    switch (decoration) {
        case Decoration::None:
            return "plain";
        case Decoration::Frame:
            return "frame";
        case Decoration::Background:
            return "background";
        case Decoration::Inlay:
            return "inlay";
        case Decoration::Both:
            return "background and inlay";
    }
    return "?";
}

// `inks` and `hasInk` run parallel to `icons`. The two used sets are read and extended, so what
// earlier calls recorded is avoided here. Packs point into `icons`, which must therefore outlive
// them and not be reallocated.
std::vector<Pack> makePacks(const std::vector<Icon>& icons, const std::vector<InkBox>& inks,
                            const std::vector<char>& hasInk, std::set<std::string>& usedIcons,
                            std::unordered_set<std::string>& usedPictures) {
    std::vector<Pack> all;
    // Lives across all kinds, so two packs from one call never share a family.
    std::set<std::string> families;
    for (const PackKind& kind : kPackKinds) {
        const int size = kind.board * kind.cut;
        std::vector<int> ranked;
        for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
            if (!hasInk[i] || usedIcons.count(icons[i].id())) continue;
            // The size is that of the whole picture: 10_5 reaches 50 and is restricted, 15_3 has
            // 45 and is not.
            if (size >= kLargePicture && icons[i].set != "game-icons") continue;
            ranked.push_back(i);
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](int a, int b) { return scramble(icons[a].id()) < scramble(icons[b].id()); });
        std::vector<Pack> chosen;
        size_t cursor = 0;
        while (static_cast<int>(chosen.size()) < kind.packs) {
            std::vector<int> batch;
            const int want = kind.packs - static_cast<int>(chosen.size());
            // For 116 large packs this is 348 tries, 354 with the spares; for 7 small ones 7 + 1,
            // so 14.
            const int tries = size >= kLargePicture ? kLargeChoice * want : want + want / 4;
            std::set<std::string> batchFamilies;
            while (cursor < ranked.size() && static_cast<int>(batch.size()) < tries + kSpareCandidates) {
                const int i = ranked[cursor++];
                // Skips families already chosen and lets one icon per family into a batch. The
                // cursor has moved on, so a skipped icon does not return for this kind, even if
                // its relative fails.
                if (families.count(family(icons[i])) || !batchFamilies.insert(family(icons[i])).second)
                    continue;
                batch.push_back(i);
            }
            if (batch.empty()) {
                std::fprintf(stderr, "puzzlegen: only %zu pictures for packs %d_%d\n", chosen.size(),
                             kind.board, kind.cut);
                std::exit(1);
            }
            // Sized before the threads start, so each job can assign its own slot without moving
            // the others.
            std::vector<Pack> tried(batch.size());
            parallelFor(static_cast<int>(batch.size()),
                        [&](int b) { tried[b] = tryIcon(icons[batch[b]], inks[batch[b]], kind); });
            // Complete packs first, the best reading ahead. Two failed packs compare as equal,
            // which keeps the ordering valid for the sort.
            std::stable_sort(tried.begin(), tried.end(), [](const Pack& a, const Pack& b) {
                return a.ok != b.ok ? a.ok : a.ok && readsBetter(a, b);
            });
            for (Pack& pack : tried) {
                // Good packs beyond the number needed are dropped without being recorded, so their
                // icons remain available to later kinds.
                if (!pack.ok || static_cast<int>(chosen.size()) >= kind.packs) continue;
                bool fresh = true;
                std::vector<std::string> texts;
                for (const Picture& p : pack.pieces) {
                    texts.push_back(solver::toDefinition(p));
                    fresh = fresh && !usedPictures.count(texts.back());
                }
                // Sorting puts equal pieces side by side, which lets adjacent_find detect a pack
                // that repeats a puzzle within itself.
                std::sort(texts.begin(), texts.end());
                if (!fresh || std::adjacent_find(texts.begin(), texts.end()) != texts.end()) continue;
                // Recorded only once both checks have passed, so a rejected pack blocks nothing.
                usedPictures.insert(texts.begin(), texts.end());
                usedIcons.insert(pack.icon->id());
                families.insert(family(*pack.icon));
                chosen.push_back(std::move(pack));
            }
        }
        // Fewer mean line passes come first, and the numbers from 1 follow that order.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Pack& a, const Pack& b) { return meanPasses(a) < meanPasses(b); });
        for (size_t k = 0; k < chosen.size(); ++k) chosen[k].number = static_cast<int>(k) + 1;
        std::fprintf(stderr, "puzzlegen: packs %d_%d done\n", kind.board, kind.cut);
        for (Pack& pack : chosen) all.push_back(std::move(pack));
    }
    return all;
}

}  // namespace celloma::puzzlegen
