// A child process for tests: started with its standard output and error kept in files, waited on with
// a time-out, killed by its id.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class Process {
public:
    // Runs `program` with `args`; stdout and stderr go to the given files.
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& outFile,
            const std::string& errFile)
        : out_(outFile), err_(errFile) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1), dup2(e, 2);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Process() {
        if (running()) kill(SIGKILL);
        wait(std::chrono::seconds(10));
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running() const { return pid_ > 0 && !done_; }
    void kill(int signal) {
        if (running()) ::kill(pid_, signal);
    }
    // The exit code, or -1 when it did not end within `limit` (or ended by a signal).
    int wait(std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (running()) {
            int status = 0;
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                done_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return code_;
    }
    std::string out() const { return read(out_); }
    std::string err() const { return read(err_); }
    pid_t pid() const { return pid_; }

    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
    bool done_ = false;
    int code_ = -1;
};

// Polls `ready` every 20 ms until it holds or `limit` passes.
template <class F>
bool eventually(F ready, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A celloma-rooms process on a free port of 127.0.0.1.
class RoomsProcess {
public:
    RoomsProcess(const std::string& dir, std::vector<std::string> extra = {})
        : proc_(CELLOMA_ROOMS_EXECUTABLE, withPort(extra), dir + "/rooms.out", dir + "/rooms.err") {
        eventually([&] {
            std::smatch m;
            std::string out = proc_.out();
            static const std::regex re(R"(listening on [0-9.]+:(\d+))");
            if (!std::regex_search(out, m, re)) return !proc_.running();
            port_ = std::stoi(m[1].str());
            return true;
        });
    }
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    Process& process() { return proc_; }

private:
    static std::vector<std::string> withPort(std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"--port", "0"});
        return extra;
    }
    Process proc_;
    int port_ = 0;
};

}  // namespace testing_support
