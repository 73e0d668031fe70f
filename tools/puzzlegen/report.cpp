#include "report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace celloma::puzzlegen {
namespace {

constexpr int kTimingRounds = 5;
constexpr double kSmallestBound = 1000;  // µs  // each puzzle graded this often, the fastest round kept

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times vary from run to run and the report must not: print the power of ten they stay under, from
// 1 ms up, a bound the measured times stay far below.
std::string bound(double micros) {
    double limit = kSmallestBound;
    while (limit <= micros) limit *= 10;
    char text[32];
    if (limit >= 1000)
        std::snprintf(text, sizeof text, "< %g ms", limit / 1000);
    else
        std::snprintf(text, sizeof text, "< %g µs", limit);
    return text;
}

}  // namespace

Report::Row Report::summarise(const std::string& set, const std::vector<const solver::Picture*>& puzzles,
                              const std::vector<solver::Grade>& grades) {
    Row row;
    row.set = set;
    row.size = puzzles.front()->width;
    row.puzzles = static_cast<int>(puzzles.size());
    std::vector<int> passes, solves;
    std::vector<double> micros;
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const solver::Picture& p = *puzzles[i];
        const double fill = std::count(p.bits.begin(), p.bits.end(), 1) / static_cast<double>(p.bits.size());
        row.minFill = std::min(row.minFill, fill);
        row.maxFill = std::max(row.maxFill, fill);
        row.meanFill += fill / puzzles.size();
        passes.push_back(grades[i].linePasses);
        solves.push_back(grades[i].lineSolves);
        const solver::Clues clues = solver::cluesOf(p);
        double best = 1e30;
        for (int round = 0; round < kTimingRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const solver::Grade g = solver::grade(clues);
            const auto end = std::chrono::steady_clock::now();
            if (!g.lineSolvable) {
                std::fprintf(stderr, "puzzlegen: a %s puzzle is not line-solvable\n", set.c_str());
                std::exit(1);
            }
            best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
        }
        micros.push_back(best);
    }
    row.minPasses = *std::min_element(passes.begin(), passes.end());
    row.maxPasses = *std::max_element(passes.begin(), passes.end());
    row.medianPasses = median(passes);
    row.medianLineSolves = median(solves);
    row.medianMicros = median(micros);
    row.maxMicros = *std::max_element(micros.begin(), micros.end());
    return row;
}

void Report::addClassic(const std::string& title, const std::string& folder, int,
                        const std::vector<ClassicPuzzle>& stages) {
    std::vector<const solver::Picture*> pictures;
    std::vector<solver::Grade> grades;
    std::string sources = "**" + title + "**: ";
    for (size_t s = 0; s < stages.size(); ++s) {
        pictures.push_back(&stages[s].picture);
        grades.push_back(stages[s].grade);
        sources += (s ? ", " : "") + std::to_string(s) + " " + stages[s].icon->id();
    }
    Row row = summarise(title, pictures, grades);
    for (const ClassicPuzzle& p : stages) {
        row.touched += p.touched;
        row.flips += p.flips;
        row.changedPuzzles += p.flips > 0;
        row.maxFlips = std::max(row.maxFlips, p.flips);
    }
    (void)folder;
    rows_.push_back(row);
    sources_.push_back(sources);
}

void Report::addPacks(const std::vector<Pack>& packs) {
    for (const PackKind& kind : kPackKinds) {
        std::vector<const solver::Picture*> pictures;
        std::vector<solver::Grade> grades;
        char title[32];
        std::snprintf(title, sizeof title, "Special %d_%d", kind.board, kind.cut);
        std::string sources = std::string("**") + title + "**: ";
        std::map<std::string, int> looks;
        Row fixes;
        for (const Pack& pack : packs) {
            if (pack.board != kind.board || pack.cut != kind.cut) continue;
            for (size_t p = 0; p < pack.pieces.size(); ++p) {
                pictures.push_back(&pack.pieces[p]);
                grades.push_back(pack.grades[p]);
            }
            fixes.flips += pack.flips;
            fixes.changedPuzzles += pack.flips > 0;
            fixes.maxFlips = std::max(fixes.maxFlips, pack.flips);
            sources += (pack.number > 1 ? ", " : "") + std::to_string(pack.number) + " " + pack.icon->id();
            ++looks[std::string(decorationName(pack.decoration)) + (*pack.pattern ? " " : "") + pack.pattern];
        }
        Row row = summarise(title, pictures, grades);
        row.flips = fixes.flips;
        row.changedPuzzles = fixes.changedPuzzles;
        row.maxFlips = fixes.maxFlips;
        rows_.push_back(row);
        sources_.push_back(sources);
        std::string look = std::string("| ") + title + " | ";
        bool first = true;
        for (const auto& [name, count] : looks) {
            look += (first ? "" : ", ") + name + " " + std::to_string(count);
            first = false;
        }
        decorations_.push_back(look + " |");
    }
}

void Report::write(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "# Puzzle report\n\n"
           "Written by tools/puzzlegen/generate.sh; do not edit. Every puzzle below has a unique solution "
           "that line logic alone reaches (checked again by tests/tools/puzzles).\n\n"
           "## Sets\n\n"
           "Fill is the filled share of each puzzle. Passes count sweeps over the rows and then the columns "
           "until line logic completes the board; line solves count the single-line deductions. Touched "
           "cells "
           "were set so that no classic line is blank or full; changed cells were flipped so that line logic "
           "solves the puzzle (for packs counted per pack, the 'puzzles' column of changes counts packs).\n\n"
           "| set | size | puzzles | fill min / mean / max | passes min / median / max | median line solves "
           "| touched cells | changed cells | puzzles changed | most changed in one | solver time median / "
           "worst "
           "|\n|---|---|---|---|---|---|---|---|---|---|---|\n";
    char line[512];
    for (const Row& r : rows_) {
        std::snprintf(
            line, sizeof line,
            "| %s | %d | %d | %.0f%% / %.0f%% / %.0f%% | %d / %d / %d | %d | %d | %d | %d | %d | %s / %s |\n",
            r.set.c_str(), r.size, r.puzzles, r.minFill * 100, r.meanFill * 100, r.maxFill * 100, r.minPasses,
            r.medianPasses, r.maxPasses, r.medianLineSolves, r.touched, r.flips, r.changedPuzzles, r.maxFlips,
            bound(r.medianMicros).c_str(), bound(r.maxMicros).c_str());
        out << line;
    }
    out << "\nSolver time is the grade of one puzzle on the generating machine, given as the power of ten it "
           "stays under (from 1 ms up) so that the report does not change between runs; bench/tools/solver "
           "measures it precisely.\n\n"
           "## Pack pictures\n\n"
           "A pack picture is one icon; where a piece would be nearly empty or nearly full the generator "
           "adds, in this order, a frame, the inverted pattern inside the icon's solid parts (inlay), a "
           "background pattern kept one cell away from the icon, and both. The patterns are calm textures "
           "of one density (dots, hatching, stripes, tried in that order); of the icons tried, those that "
           "need the least texture are kept.\n\n"
           "| kind | looks |\n|---|---|\n";
    for (const std::string& d : decorations_) out << d << "\n";
    out << "\n## Credits\n\n"
           "Pictures are drawn from these icon sets (npm packages, see assets/CREDITS.md):\n\n"
           "- game-icons: Game Icons by Lorc, Delapouite and the contributors of game-icons.net, CC BY 3.0\n"
           "- mdi: Material Design Icons by Pictogrammers, Apache 2.0\n"
           "- fa6-solid: Font Awesome 6 Free Solid by Fonticons, CC BY 4.0\n\n"
           "Source icon of every stage (stage number, set:name) and pack (pack number within its kind):\n\n";
    for (const std::string& s : sources_) out << s << "\n\n";
    if (!out) {
        std::fprintf(stderr, "%s: cannot write the report\n", path.string().c_str());
        std::exit(1);
    }
}

}  // namespace celloma::puzzlegen
