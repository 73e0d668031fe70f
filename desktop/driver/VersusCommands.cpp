/*
 * Adds commands to the driver that start or cancel a versus match, let real time pass, and wait
 * for an entry in the host log. The two waiting commands keep the program running by stepping
 * frames at a real-time pace until their deadline. Successive `waitfor` commands share one
 * position in the log, so each looks only past the entry that the one before it matched. The
 * driver and the versus host are held by reference and must outlive the handlers.
 */
#include "desktop/driver/VersusCommands.h"

#include <json/json.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "host/VersusHost.h"

namespace driver {

namespace {

using Args = std::vector<std::string>;
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kLongestWait = 600;

// Runs one frame and sleeps to the next slot of a 60 Hz real-time clock.
void realFrame(Driver& d, Clock::time_point& next) {
    d.frames(1);
    // Advances from the last slot, not from the present time, so small sleep errors do not add up.
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    // A frame that overran its slot restarts the clock from now; without this, a slow frame would
    // be followed by a burst of frames with no sleep.
    auto now = Clock::now();
    if (next > now)
        std::this_thread::sleep_until(next);
    else
        next = now;
}

bool seconds(const std::string& text, double& out) {
    return parseNumber(text, out) && out >= 0 && out <= kLongestWait;
}

// Gives a logged value the form it has as a script word, so that JSON true matches `true` and 5
// matches `5`. Strings are handled first because the styled form would put quotes round them.
std::string argText(const Json::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isBool()) return v.asBool() ? "true" : "false";
    if (v.isIntegral()) return std::to_string(v.asInt64());
    return v.toStyledString();
}

// Reads the host log line by line from where the last match left off.
struct LogCursor {
    std::string path;
    // Moves only on a match, to the matching line, so entries passed over on the way can't be
    // matched later.
    long lineNo = 0;  // lines already looked at

    // Opens the file afresh on each call and skips the lines already used. `kind` is the key whose
    // value must equal `name`, and `want` needs to match only the leading arguments: an empty
    // `want` accepts any.
    bool find(const std::string& kind, const std::string& name, const Args& want) {
        std::ifstream in(path);
        std::string line;
        for (long i = 0; i < lineNo && std::getline(in, line); ++i) {
        }
        Json::Reader reader;
        long at = lineNo;
        while (std::getline(in, line)) {
            ++at;
            // Reaching the end of the file here means the line has no newline yet. As `lineNo`
            // stays put, the next call reads it again.
            if (in.eof()) break;  // a line still being written
            Json::Value v;
            if (!reader.parse(line, v) || v.get(kind, "").asString() != name) continue;
            const Json::Value& args = v["args"];
            bool same = args.size() >= want.size();
            for (Json::ArrayIndex i = 0; same && i < want.size(); ++i) same = argText(args[i]) == want[i];
            if (same) {
                lineNo = at;
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void addVersusCommands(Driver& d, VersusHost& versus, const std::string& hostLog) {
    d.addCommand("versus", [&versus](const Args& a) -> std::string {
        if (a.size() == 1 && a[0] == "cancel") {
            versus.cancel();
            return "";
        }
        std::string why;
        auto choice = VersusHost::parseChoice(a, why);
        if (!choice) return "versus: " + why + ", or cancel";
        versus.begin(*choice);
        return "";
    });
    d.addCommand("realwait", [&d](const Args& a) -> std::string {
        double s = 0;
        if (a.size() != 1 || !seconds(a[0], s)) return "realwait: expected realwait SECONDS (0 to 600)";
        auto next = Clock::now();
        // The deadline is tested before each frame, so 0 seconds runs none and the last frame may
        // end a little late.
        auto end = next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
        while (Clock::now() < end) realFrame(d, next);
        return "";
    });
    // Held by a shared pointer because the handler outlives this function and a std::function may
    // be copied; all copies then use the same position.
    auto cursor = std::make_shared<LogCursor>();
    cursor->path = hostLog;
    d.addCommand("waitfor", [&d, cursor](const Args& a) -> std::string {
        double s = 0;
        if (a.size() < 3 || !seconds(a.back(), s))
            return "waitfor: expected waitfor KIND NAME [ARG…] SECONDS";
        // What lies between the name and the final seconds: `waitfor K N a b 5` wants a and b. The
        // size check above keeps this range from running backwards.
        Args want(a.begin() + 2, a.end() - 1);
        auto next = Clock::now();
        auto end = next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
        constexpr int kFramesPerLook = 3;
        for (int frame = 0;; ++frame) {
            // Looks on every third frame, since each look reads the log from its start. It comes
            // before the deadline test, so a wait of 0 seconds still looks once.
            if (frame % kFramesPerLook == 0 && cursor->find(a[0], a[1], want)) return "";
            if (Clock::now() >= end) break;
            realFrame(d, next);
        }
        std::string what = a[0] + " " + a[1];
        for (auto& w : want) what += " " + w;
        return "waitfor: no '" + what + "' in the host log within " + a.back() + " s";
    });
}

}  // namespace driver
