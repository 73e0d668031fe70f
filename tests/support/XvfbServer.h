// A private X server: Xvfb on a display number it picks itself, for the window tests and the window
// benchmark. start() says why when there is none to start.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "support/FindProgram.h"

namespace testing_support {

class XvfbServer {
public:
    static constexpr const char* kScreen = "1280x1024x24";
    static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

    // Starts the server (screen WxHxDEPTH) and points DISPLAY at it; false (with `why`) when there is
    // none to start.
    bool start(std::string& why, const char* screen = kScreen) {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) {
            why = "Xvfb is not installed (apt-get install xvfb): the window tests cannot run";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) return why = "pipe failed", false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (true) {
            ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            why = "Xvfb did not start";
            stop();
            return false;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return true;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~XvfbServer() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testing_support
