// A private redis-server for the cluster tests, on a free loopback port, keeping nothing on disk. When
// redis-server is not installed the tests are skipped with a message saying so; under CI (the CI
// variable set) they fail.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/FindProgram.h"
#include "support/Process.h"

namespace testing_support {

class RedisServer {
public:
    explicit RedisServer(std::string dir) : dir_(std::move(dir)) {}

    // Starts it (again on the same port after stop()); false (with `why`) when it cannot.
    bool start(std::string& why) {
        program_ = program_.empty() ? findProgram("redis-server") : program_;
        if (program_.empty())
            return why =
                       "redis-server is not installed (apt-get install redis-server): the cluster tests "
                       "cannot run",
                   false;
        if (port_ == 0) port_ = freePort();
        proc_ = std::make_unique<Process>(
            program_,
            std::vector<std::string>{"--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                                     "--appendonly", "no", "--dir", dir_},
            dir_ + "/redis.out", dir_ + "/redis.err");
        if (!eventually([&] { return accepts() || !proc_->running(); }, std::chrono::seconds(10)) ||
            !proc_->running())
            return why = "redis-server did not start: " + proc_->out(), false;
        return true;
    }
    void stop() { proc_.reset(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    static void requireOrSkip(bool started, const std::string& why) {
        if (started) return;
        if (std::getenv("CI")) FAIL() << why;
        GTEST_SKIP() << why;
    }

private:
    static int freePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET, a.sin_addr.s_addr = htonl(INADDR_LOOPBACK), a.sin_port = 0;
        socklen_t n = sizeof a;
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }
    bool accepts() const {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET, a.sin_addr.s_addr = htonl(INADDR_LOOPBACK),
        a.sin_port = htons(uint16_t(port_));
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }
    std::string dir_, program_;
    int port_ = 0;
    std::unique_ptr<Process> proc_;
};

}  // namespace testing_support
