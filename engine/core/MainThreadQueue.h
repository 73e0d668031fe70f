// Work handed to the main thread from any thread; the director runs it at the start of each frame.
//
// `post` always queues: the engine's own work, such as transfer answers, that the game waits for.
// `offer` is for calls from outside (the host's entry points) that arrive at whatever pace the caller
// likes: beyond kMaxOffered calls, or kMaxOfferedBytes of their arguments, waiting for the next frame
// they are dropped, with one line on stderr when the dropping starts and one when it ends.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

class MainThreadQueue {
public:
    static constexpr size_t kMaxOffered = 1024;
    static constexpr size_t kMaxOfferedBytes = size_t(16) << 20;

    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(m_);
        work_.push_back(std::move(fn));
    }
    // False when the work was dropped; `bytes` is what it holds (the copied arguments).
    bool offer(std::function<void()> fn, size_t bytes = 0) {
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (offered_ >= kMaxOffered || bytes > kMaxOfferedBytes - offeredBytes_) {
                first = dropped_++ == 0;
                ++droppedSinceDrain_;
            } else {
                ++offered_;
                offeredBytes_ += bytes;
                work_.push_back(std::move(fn));
                return true;
            }
        }
        if (first)
            logLine("main", "too many calls waiting for the main thread (%zu, %zu bytes): dropping calls",
                    kMaxOffered, kMaxOfferedBytes);
        return false;
    }
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        size_t endedBurst = 0;
        {
            std::lock_guard<std::mutex> lock(m_);
            batch.swap(work_);
            offered_ = offeredBytes_ = 0;
            // A burst ends at the first frame after which nothing more was dropped.
            if (dropped_ > 0 && droppedSinceDrain_ == 0) std::swap(endedBurst, dropped_);
            droppedSinceDrain_ = 0;
        }
        if (endedBurst) logLine("main", "calls flow again; %zu were dropped", endedBurst);
        for (auto& fn : batch) fn();
    }
    size_t pending() {
        std::lock_guard<std::mutex> lock(m_);
        return work_.size();
    }

private:
    std::mutex m_;
    std::vector<std::function<void()>> work_;
    size_t offered_ = 0, offeredBytes_ = 0;       // offers among the waiting work
    size_t dropped_ = 0, droppedSinceDrain_ = 0;  // in the current burst; since the last drain
};

}  // namespace engine
