// Kills a real child process (SIGKILL) right after its n-th counted file write. A test installs
// `countWrite` as the write hook of the code under test, then runs the work with `runKilledAfterWrite`
// for n = 0, 1, 2, … until the work finishes before its n-th write.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

namespace testing_support {

// Writes still allowed in this process; below 0 nothing is counted (the parent).
inline int& writesBeforeKill() {
    static int left = -1;
    return left;
}

inline void countWrite() {
    int& left = writesBeforeKill();
    if (left > 0 && --left == 0) ::raise(SIGKILL);
}

// Runs `work` in a child killed after its `killAfter`-th counted write (0: before it starts). True when
// the child was killed; false when `work` ended first.
template <class Work>
bool runKilledAfterWrite(int killAfter, Work work) {
    // The child has only this thread: nothing it touches may wait for or join the engine's workers.
    if (engine::Engine::exists()) {
        engine::Engine::get().textures().finishReady(true);
        while (engine::Engine::get().files().backgroundPending() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0) {
        if (killAfter == 0) ::raise(SIGKILL);
        writesBeforeKill() = killAfter;
        work();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid failed";
        return false;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended badly";
    return false;
}

}  // namespace testing_support
