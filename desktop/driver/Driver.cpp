/*
 * Plays a script against the running game: run() parses the whole text, then execute() carries out
 * one command at a time as touches, keys, frames or application events. Game time moves only
 * through frames(), which uses the director's main loop or the step set by the owner. Commands
 * report trouble as a text, empty when all went well, and run() adds the script line to it.
 * Screenshots are the exception: they are written in the background, and their failures are
 * gathered in shotFailure_ until run() sees them.
 */
#include "desktop/driver/Driver.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Image.h"

namespace driver {

using engine::Engine;
using Phase = engine::EventDispatcher::Phase;

namespace {
constexpr long kDefaultDragSteps = 10;
// Bounds how many full-screen bitmaps wait in memory for their PNG.
constexpr size_t kShotsInFlight = 2;

double num(const std::string& s) {
    double d = 0;
    parseNumber(s, d);
    return d;
}

long integer(const std::string& s) {
    long i = 0;
    parseInt(s, i);
    return i;
}

void touch(Phase p, long id, double x, double y, engine::TouchButton b = engine::TouchButton::Primary) {
    Engine::get().events().dispatchTouch(p, int(id), {float(x), float(y)}, b);
}

// An optional trailing word of the command; without it the touch uses the primary button.
engine::TouchButton button(const std::vector<std::string>& a, size_t i) {
    return a.size() > i ? *parseButton(a[i]) : engine::TouchButton::Primary;
}

// Presses the chord's keys in order, or releases them in reverse.
void keys(const std::string& chord, bool pressed) {
    auto codes = *parseKeyChord(chord);
    // A chord given as A then B is released B then A, so a modifier pressed first is held until
    // the last key is up.
    if (!pressed) std::reverse(codes.begin(), codes.end());
    for (int code : codes) Engine::get().events().dispatchKey(code, pressed);
}
}  // namespace

// The capture keeps a reference to the platform, which must outlive the driver.
Driver::Driver(engine::Application& app, engine::HeadlessPlatform& platform, std::string outDir)
    : Driver(
          app, [&platform](engine::Bitmap& out) { return platform.capture(out); }, std::move(outDir)) {}

void Driver::frames(long n) {
    auto& director = Engine::get().director();
    auto step = [&] { step_ ? step_() : director.mainLoop(); };
    // Asked before each frame, so a long `frames` or `wait` stops as soon as the game ends or its
    // window is closed.
    for (long i = 0; i < n && !director.isEnding(); ++i) {
        if (!frameTimer_) {
            step();
            continue;
        }
        // Only the step itself is timed, in milliseconds, on a clock that never goes back.
        auto start = std::chrono::steady_clock::now();
        step();
        frameTimer_(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
}

std::string Driver::shot(const std::string& name, int line) {
    auto& director = Engine::get().director();
    director.drawScene();  // what the screen shows after the last touches and frames
    engine::Bitmap bmp;
    if (!capture_(bmp)) return "shot: cannot read the screen";
    // The PNG is written on a worker thread while the script goes on; a few at most are in flight, and
    // all are done (or their failure reported) before the run ends.
    finishShots(kShotsInFlight - 1);
    std::string path = out_ + "/" + name;
    // The task owns the pixels and the path, so later frames and shots cannot change what is being
    // saved.
    writing_.push_back({line, name, std::async(std::launch::async, [bmp = std::move(bmp), path] {
                            return engine::savePng(bmp, path);
                        })});
    return "";
}

void Driver::finishShots(size_t keep) {
    // Waits for the oldest writes until `keep` are left: with 1 kept, a new shot makes two in
    // flight. Only the first failure is remembered, with the line of its own shot, since it may
    // come to light several commands later.
    while (writing_.size() > keep) {
        Writing w = std::move(writing_.front());
        writing_.pop_front();
        if (!w.ok.get() && shotFailure_.message.empty())
            shotFailure_ = {w.line, "shot: cannot write " + w.name};
    }
}

std::string Driver::dump(const std::string& name) {
    Json::Value v;
    Engine::get().director().dumpScene(v);
    const std::string path = out_ + "/" + name;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) return "dump: will not write through the link " + name;
    std::ostringstream text;
    Json::StyledStreamWriter("  ").write(text, v);
    // Through a temporary file and a rename, as shot does: a reader never sees half a file.
    return Engine::get().files().writeStringToFile(text.str(), path) ? "" : "dump: cannot write " + name;
}

std::string Driver::settle() {
    auto& e = Engine::get();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kSettleSeconds);
    // Three queues are watched together because work passes between them: a finished transfer can
    // leave a task for the main thread, and that task can start another transfer. No frames run
    // during this wait.
    while (e.http().inFlight() > 0 || e.files().backgroundPending() > 0 || e.mainQueue().pending() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return "settle: transfers still running after " + std::to_string(kSettleSeconds) + " s";
        e.mainQueue().drain();  // answers may start further transfers
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettlePollMs));
    }
    // One frame lets the game act on what the drained tasks changed.
    frames(1);
    return "";
}

std::string Driver::execute(const Command& c) {
    const auto& a = c.args;
    // Added commands are looked up first, so one sharing a built-in's name takes its place.
    if (auto it = extra_.find(c.name); it != extra_.end()) return it->second(a);
    // Waiting counts frames, not real time, at 60 to the second: `wait 0.5` runs 30 frames.
    if (c.name == "frames")
        frames(integer(a[0]));
    else if (c.name == "wait")
        frames(std::lround(num(a[0]) * 60));
    else if (c.name == "down")
        touch(Phase::Began, integer(a[0]), num(a[1]), num(a[2]), button(a, 3));
    else if (c.name == "move")
        touch(Phase::Moved, integer(a[0]), num(a[1]), num(a[2]));
    else if (c.name == "up")
        touch(Phase::Ended, integer(a[0]), num(a[1]), num(a[2]));
    else if (c.name == "cancel")
        touch(Phase::Cancelled, integer(a[0]), num(a[1]), num(a[2]));
    else if (c.name == "tap") {
        touch(Phase::Began, 0, num(a[0]), num(a[1]));
        // Without a frame between them, press and release would both arrive before the game had
        // updated once.
        frames(1);
        touch(Phase::Ended, 0, num(a[0]), num(a[1]));
        frames(1);
    } else if (c.name == "drag") {
        double x1 = num(a[0]), y1 = num(a[1]), x2 = num(a[2]), y2 = num(a[3]);
        // At least one step, which also keeps the division below from dividing by zero.
        long steps = a.size() > 4 ? std::max(1L, integer(a[4])) : kDefaultDragSteps;
        touch(Phase::Began, 0, x1, y1, button(a, 5));
        frames(1);
        for (long i = 1; i <= steps; ++i) {
            // From x 100 to 200 in 10 steps, step 3 has t = 0.3 and x = 130; the last has t = 1
            // and reaches the end point before the release.
            double t = double(i) / double(steps);
            touch(Phase::Moved, 0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            frames(1);
        }
        touch(Phase::Ended, 0, x2, y2);
        frames(1);
    } else if (c.name == "key") {
        // Press and release fall within the same frame; use keydown and keyup around `frames` to
        // hold a key.
        keys(a[0], true);
        keys(a[0], false);
        frames(1);
    } else if (c.name == "keydown")
        keys(a[0], true);
    else if (c.name == "keyup")
        keys(a[0], false);
    else if (c.name == "background")
        app_.applicationDidEnterBackground();
    else if (c.name == "foreground")
        app_.applicationWillEnterForeground();
    else if (c.name == "resize")
        app_.applicationScreenSizeChanged(int(integer(a[0])), int(integer(a[1])));
    else if (c.name == "shot")
        return shot(a[0], c.line);
    else if (c.name == "dump")
        return dump(a[0]);
    else if (c.name == "settle")
        return settle();
    return "";
}

int Driver::run(const std::string& scriptText) {
    // The parser is told the added names so that it can accept them in the script. A parse error
    // ends the run before any command is carried out.
    std::vector<std::string> extraNames;
    for (auto& [name, _] : extra_) extraNames.push_back(name);
    ScriptError err;
    auto script = parseScript(scriptText, extraNames, err);
    if (!script) {
        std::fprintf(stderr, "%s\n", err.text().c_str());
        return 2;
    }
    shotFailure_ = {};
    for (const Command& c : *script) {
        std::string problem = execute(c);
        if (!problem.empty()) {
            // Writes still in flight are completed first, so the shots taken before the problem
            // are on disk.
            finishShots(0);
            std::fprintf(stderr, "%s\n", ScriptError{c.line, problem}.text().c_str());
            return 2;
        }
        // The game's own end stops the script early without being an error: the run still returns
        // 0 if the shots were written.
        if (!shotFailure_.message.empty() || Engine::get().director().isEnding()) break;
    }
    // The last shots are still being written here, and their failures must count in the exit code.
    finishShots(0);
    if (!shotFailure_.message.empty()) {
        std::fprintf(stderr, "%s\n", shotFailure_.text().c_str());
        return 2;
    }
    return 0;
}

}  // namespace driver
