// Solver time per puzzle, as its median and worst over a set: the shipped hard stages, and random
// boards at half fill (most of which line logic cannot finish, so probing and search are measured too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "solver/board.h"
#include "solver/grade.h"

namespace celloma::solver {
namespace {

constexpr int kHardStages = 208;
constexpr int kRandomPuzzles = 1000;
constexpr unsigned kSeed = 20240611;

std::vector<Clues> hardSet() {
    std::vector<Clues> set;
    for (int s = 0; s < kHardStages; ++s) {
        std::ifstream in(std::string(CELLOMA_ASSETS_DIR) + "/Hard/Hard" + std::to_string(s),
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Picture picture;
        if (parseDefinition(text.str(), picture)) set.push_back(cluesOf(picture));
    }
    return set;
}

std::vector<Clues> randomSet(int size) {
    std::mt19937 random(kSeed + size);
    std::vector<Clues> set;
    for (int k = 0; k < kRandomPuzzles; ++k) {
        Picture picture{size, size, std::vector<std::uint8_t>(size * size)};
        for (auto& bit : picture.bits) bit = random() % 2;
        set.push_back(cluesOf(picture));
    }
    return set;
}

// Each iteration grades every puzzle once; a puzzle's time is its fastest over the iterations.
void gradeEach(benchmark::State& state, const std::vector<Clues>& set) {
    if (set.empty()) {
        state.SkipWithError("no puzzles found");
        return;
    }
    std::vector<double> best(set.size(), 1e30);
    int unique = 0;
    for (auto _ : state) {
        unique = 0;
        for (size_t i = 0; i < set.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const Grade g = grade(set[i]);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(g);
            unique += g.solutions == 1;
            best[i] = std::min(best[i], std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(best.begin(), best.end());
    state.counters["puzzles"] = static_cast<double>(set.size());
    state.counters["unique"] = unique;
    state.counters["median_us"] = best[best.size() / 2];
    state.counters["worst_us"] = best.back();
}

void BM_GradeHardSet(benchmark::State& state) {
    static const std::vector<Clues> set = hardSet();
    gradeEach(state, set);
}
BENCHMARK(BM_GradeHardSet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GradeRandomHalfFill(benchmark::State& state) {
    const std::vector<Clues> set = randomSet(static_cast<int>(state.range(0)));
    gradeEach(state, set);
}
BENCHMARK(BM_GradeRandomHalfFill)->Arg(20)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace celloma::solver
