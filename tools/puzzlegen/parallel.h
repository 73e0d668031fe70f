// Runs independent jobs on every core; each job writes only its own slot, so results do not depend on
// the order in which threads pick them.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace celloma::puzzlegen {

template <typename Job>
void parallelFor(int count, Job job) {
    const int threads = std::max(1, std::min<int>(count, std::thread::hardware_concurrency()));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) job(i);
        });
    }
    for (std::thread& thread : pool) thread.join();
}

}  // namespace celloma::puzzlegen
