// Runs a script against the headless backend, one fixed 1/60 s frame at a time, or in a window, whose
// frames keep to real time.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <map>
#include <string>

#include "desktop/driver/Script.h"

namespace engine {
class Application;
class HeadlessPlatform;
struct Bitmap;
}  // namespace engine

namespace driver {

class Driver {
public:
    // An extra command: returns an empty text on success, else the message for the error line.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    // What `shot` saves: the screen as the scene stands now.
    using Capture = std::function<bool(engine::Bitmap& out)>;
    Driver(engine::Application& app, engine::HeadlessPlatform& platform, std::string outDir);
    Driver(engine::Application& app, Capture capture, std::string outDir)
        : app_(app), capture_(std::move(capture)), out_(std::move(outDir)) {}
    // How one frame runs: the director's frame by default; a window's runs its events and pacing too.
    void setFrameStep(std::function<void()> step) { step_ = std::move(step); }
    void addCommand(const std::string& name, Handler h) { extra_[name] = std::move(h); }
    // Called after every frame the script runs with that frame's wall time in milliseconds.
    using FrameTimer = std::function<void(double ms)>;
    void setFrameTimer(FrameTimer t) { frameTimer_ = std::move(t); }

    // 0 when the script ran to its end; 2 for a bad line (reported as script:LINE: message).
    int run(const std::string& scriptText);

    void frames(long n);

private:
    std::string execute(const Command& c);
    std::string shot(const std::string& name, int line);
    // Waits until at most `keep` screenshots are still being written; keeps the first failure.
    void finishShots(size_t keep);
    std::string dump(const std::string& name);
    // Waits (in real time) until every HTTP transfer has answered and its answer has run, then one frame.
    std::string settle();
    static constexpr int kSettleSeconds = 30, kSettlePollMs = 2;
    engine::Application& app_;
    Capture capture_;
    std::function<void()> step_;
    std::string out_;
    std::map<std::string, Handler> extra_;
    FrameTimer frameTimer_;
    struct Writing {  // a screenshot being written on a worker thread
        int line;
        std::string name;
        std::future<bool> ok;
    };
    std::deque<Writing> writing_;
    ScriptError shotFailure_;
};

}  // namespace driver
