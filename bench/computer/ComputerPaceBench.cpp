// The computer opponent's pace: for each level, the match time (three 5 × 5 puzzles, in the game's
// seconds) over many seeds, played at the frame rate the game gives it. The counters are the figures
// the README's table states: the median, and the quickest and slowest tenth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "host/ComputerOpponent.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kMatches = 201;
constexpr double kLongest = 3600;  // a match that has not ended by then counts as this long

double matchSeconds(uint32_t seed, int level) {
    ComputerOpponent c(seed, level);
    c.start();
    double t = 0;
    while (c.playing() && t < kLongest) {
        c.advance(kFrame);
        t += kFrame;
    }
    return t;
}

void BM_ComputerMatch(benchmark::State& state) {
    const int level = int(state.range(0));
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (uint32_t seed = 1; seed <= kMatches; ++seed) times.push_back(matchSeconds(seed, level));
        benchmark::DoNotOptimize(times.data());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_s"] = times[times.size() / 2];
    state.counters["p10_s"] = times[times.size() / 10];
    state.counters["p90_s"] = times[times.size() * 9 / 10];
}

}  // namespace

BENCHMARK(BM_ComputerMatch)
    ->DenseRange(ComputerOpponent::kLowestLevel, ComputerOpponent::kHighestLevel)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
