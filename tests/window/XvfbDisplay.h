// The private X server of the window tests. When Xvfb is not installed the tests are skipped with a
// message saying so; under CI (the CI variable set) they fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/XvfbServer.h"

namespace testing_support {

class XvfbDisplay : public XvfbServer {
public:
    // Skips the test, or fails it under CI, when no server could be started.
    static void requireOrSkip(bool started, const std::string& why) {
        if (started) return;
        if (std::getenv("CI")) FAIL() << why;
        GTEST_SKIP() << why;
    }
};

}  // namespace testing_support
