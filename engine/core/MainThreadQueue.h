// Work handed to the main thread from any thread; the director runs it at the start of each frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(m_);
        work_.push_back(std::move(fn));
    }
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(m_);
            batch.swap(work_);
        }
        for (auto& fn : batch) fn();
    }
    size_t pending() {
        std::lock_guard<std::mutex> lock(m_);
        return work_.size();
    }

private:
    std::mutex m_;
    std::vector<std::function<void()>> work_;
};

}  // namespace engine
