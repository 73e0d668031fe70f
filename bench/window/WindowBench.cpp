// The game in a real window (under a private Xvfb when there is no display), each screen reached by a
// driver script played in the window as a player reaches it. Per screen, in a process of its own:
// - idle: a few seconds with no input: the process's CPU (% of one core) and the frames presented a
//   second;
// - drawn: every frame made to draw (the window told it was exposed): the process's CPU per presented
//   frame, and the main thread's alone at the 99th percentile of those frames;
// - the time from the launch to the first presented frame, and the process's peak resident memory.
// A program that prints a table rather than a Google Benchmark: the figures are real-time rates of a
// whole process, not the timing of a repeated call.
//
//   window_bench [--size WxH] [--software] [--idle SECONDS] [--drawn SECONDS] [--only SCREEN]
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ScreenWalks.h"
#include "desktop/Launcher.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/WindowPlatform.h"
#include "support/XvfbServer.h"

using bench::kToMenu;
using bench::kToResult;
using bench::kToSpecial;

namespace {

constexpr const char* kDate = "2026-12-22";
constexpr const char* kScreen = "1600x1400x24";  // room for a 720 × 1280 window

// The versus start screen, the host having formed a room.
const std::string kToVersus =
    "frames 30\nwait 2.6\nhost setGooPlayOppName \"Ann Lee\"\n"
    "host setGooPlayOppInfo de 5 3 11 12 13\nhost setGooPlayMessage c\nwait 0.5\n";

struct Screen {
    const char* name;
    std::string script;
    std::vector<std::string> args;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"MainMenu", kToMenu, {}},
        {"Shop", kToMenu + "tap 361 1129\nwait 0.3\n", {}},
        {"OptionsPopup", kToMenu + "tap 677 1128\nwait 0.6\n", {}},
        {"SpecialSelect", kToSpecial, {}},
        {"SpecialPiecePopup", kToSpecial + "tap 597 347\nwait 0.3\n", {}},
        {"ClassicResult", kToResult, {}},
        {"HardBoard20x20", "frames 2\nwait 0.5\n", {"--play", "hard", "0"}},
        {"VersusStart", kToVersus, {}},
    };
    return list;
}

struct Figures {
    double drawnCpuMs = 0;  // CPU per presented frame while every frame draws
    double mainP99Ms = 0;   // the main thread's CPU in such a frame, 99th percentile
    double idleFps = 0;     // frames presented a second, idle
    double idleCpuPct = 0;  // % of a core, idle
    double firstPresentMs = 0;
    long peakKb = 0;
    char renderer[32] = {};  // SDL's name of the window's renderer
    bool vsync = false;
    bool ok = false;
};

double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Runs the window's frames for `seconds`; with `drawEvery` each frame is told the window was exposed.
// The CPU spent and the frames presented; `mainPerFrame`, when given, gets the main thread's CPU in
// each frame that presented.
void runFor(double seconds, bool drawEvery, double& cpu, unsigned long long& presented,
            std::vector<double>* mainPerFrame = nullptr) {
    auto& window = static_cast<engine::WindowPlatform&>(engine::Engine::get().platform());
    auto& app = *engine::Application::getInstance();
    const double cpu0 = cpuSeconds();
    const unsigned long long p0 = window.presentedFrames();
    const auto start = Clock::now();
    while (since(start) < seconds) {
        if (drawEvery) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(window.sdlWindow());
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            SDL_PushEvent(&e);
        }
        const unsigned long long before = window.presentedFrames();
        const double main0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        if (!window.frame(app)) break;
        if (mainPerFrame && window.presentedFrames() > before)
            mainPerFrame->push_back(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0);
    }
    cpu = cpuSeconds() - cpu0;
    presented = window.presentedFrames() - p0;
}

// The child: plays the screen's script in a window and writes its figures to `fd`.
[[noreturn]] void measureInChild(const Screen& s, const std::vector<std::string>& common, double idle,
                                 double drawn, int fd) {
    const auto launched = Clock::now();
    auto dir = std::filesystem::temp_directory_path() / "celloma-window-bench" / s.name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << s.script << "measure\n";
    // The game's own lines go to a log beside the run, not into the table.
    if (FILE* log = std::fopen((dir / "game.log").c_str(), "w")) {
        dup2(fileno(log), 1);
        dup2(fileno(log), 2);
        std::fclose(log);
    }
    Figures f;
    DriverHooks hooks;
    hooks.frameTimer = [&](double) {
        auto& window = static_cast<engine::WindowPlatform&>(engine::Engine::get().platform());
        if (f.firstPresentMs == 0 && window.presentedFrames() > 0) f.firstPresentMs = since(launched) * 1000;
    };
    hooks.commands["measure"] = [&](const std::vector<std::string>&) {
        double cpu = 0;
        unsigned long long presented = 0;
        runFor(idle, false, cpu, presented);
        f.idleCpuPct = cpu / idle * 100;
        f.idleFps = double(presented) / idle;
        std::vector<double> mainPerFrame;
        runFor(drawn, true, cpu, presented, &mainPerFrame);
        f.drawnCpuMs = presented ? cpu * 1000 / double(presented) : 0;
        if (!mainPerFrame.empty()) {
            std::sort(mainPerFrame.begin(), mainPerFrame.end());
            const size_t at = std::min(mainPerFrame.size() - 1, mainPerFrame.size() * 99 / 100);
            f.mainP99Ms = mainPerFrame[at] * 1000;
        }
        auto& window = static_cast<engine::WindowPlatform&>(engine::Engine::get().platform());
        SDL_RendererInfo info;
        if (window.drawsIntoSurface())
            std::snprintf(f.renderer, sizeof f.renderer, "window surface");
        else if (SDL_GetRendererInfo(SDL_GetRenderer(window.sdlWindow()), &info) == 0)
            std::snprintf(f.renderer, sizeof f.renderer, "%s", info.name);
        f.vsync = window.vsync();
        f.ok = true;
        return std::string();
    };
    std::vector<std::string> args{"--script", (dir / "script.txt").string(),
                                  "--out",    dir.string(),
                                  "--data",   (dir / "data").string(),
                                  "--assets", CELLOMA_ASSETS_DIR,
                                  "--seed",   "1",
                                  "--date",   kDate};
    args.insert(args.end(), common.begin(), common.end());
    args.insert(args.end(), s.args.begin(), s.args.end());
    int rc = launch(args, "window_bench", hooks);
    f.ok = f.ok && rc == 0;
    if (write(fd, &f, sizeof f) != ssize_t(sizeof f)) _exit(3);
    _exit(rc);
}

Figures measure(const Screen& s, const std::vector<std::string>& common, double idle, double drawn) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        measureInChild(s, common, idle, drawn, fds[1]);
    }
    close(fds[1]);
    Figures f;
    if (read(fds[0], &f, sizeof f) != ssize_t(sizeof f)) f = {};
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    f.peakKb = usage.ru_maxrss;
    f.ok = f.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

int usage() {
    std::fprintf(stderr,
                 "usage: window_bench [--size WxH] [--software] [--idle SECONDS] [--drawn SECONDS] "
                 "[--only SCREEN]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string size = "450x800", only;
    bool software = false;
    double idle = 3, drawn = 2;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--size" && more)
            size = argv[++i];
        else if (a == "--software")
            software = true;
        else if (a == "--idle" && more)
            idle = std::atof(argv[++i]);
        else if (a == "--drawn" && more)
            drawn = std::atof(argv[++i]);
        else if (a == "--only" && more)
            only = argv[++i];
        else
            return usage();
    }
    if (idle <= 0 || drawn <= 0) return usage();

    testing_support::XvfbServer xvfb;
    if (!std::getenv("DISPLAY")) {
        std::string why;
        if (!xvfb.start(why, kScreen)) {
            std::fprintf(stderr, "window_bench: %s\n", why.c_str());
            return 1;
        }
    }
    std::vector<std::string> common{"--size", size};
    if (software) common.push_back("--software");

    double load = 0;
    if (std::ifstream in("/proc/loadavg"); in) in >> load;
    std::printf("window %s%s, load %.1f; idle %.0f s, drawn %.0f s\n", size.c_str(),
                software ? " --software" : "", load, idle, drawn);
    std::printf("%-18s %14s %12s %10s %12s %14s %11s  %s\n", "screen", "CPU/frame ms", "main p99 ms",
                "idle fps", "idle CPU %", "1st present ms", "peak MB", "renderer");
    int failed = 0;
    for (const Screen& s : screens()) {
        if (!only.empty() && only != s.name) continue;
        Figures f = measure(s, common, idle, drawn);
        if (!f.ok) {
            std::printf("%-18s did not reach its screen\n", s.name);
            ++failed;
            continue;
        }
        std::printf("%-18s %14.2f %12.2f %10.1f %12.1f %14.0f %11.1f  %s%s\n", s.name, f.drawnCpuMs,
                    f.mainP99Ms, f.idleFps, f.idleCpuPct, f.firstPresentMs, double(f.peakKb) / 1024,
                    f.renderer, f.vsync ? ", vsync" : "");
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
