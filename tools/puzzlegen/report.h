// docs/puzzles/report.md: what was generated, how it grades, what the fixes changed, and credits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "classic.h"
#include "packs.h"

namespace celloma::puzzlegen {

class Report {
public:
    void addClassic(const std::string& title, const std::string& folder, int size,
                    const std::vector<ClassicPuzzle>& stages);
    void addPacks(const std::vector<Pack>& packs);
    void write(const std::filesystem::path& path) const;

private:
    struct Row {
        std::string set;
        int size = 0;
        int puzzles = 0;
        double minFill = 1, meanFill = 0, maxFill = 0;
        int minPasses = 0, medianPasses = 0, maxPasses = 0;
        int medianLineSolves = 0;
        int touched = 0;  // cells set for the every-line rule
        int flips = 0;    // cells changed for line solvability
        int changedPuzzles = 0;
        int maxFlips = 0;
        double medianMicros = 0, maxMicros = 0;
    };
    static Row summarise(const std::string& set, const std::vector<const solver::Picture*>& puzzles,
                         const std::vector<solver::Grade>& grades);

    std::vector<Row> rows_;
    std::vector<std::string> sources_;  // one line per set or kind: puzzle -> icon
    std::vector<std::string> decorations_;
};

}  // namespace celloma::puzzlegen
