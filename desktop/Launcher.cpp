#include "desktop/Launcher.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "desktop/Options.h"
#include "desktop/Paths.h"
#include "desktop/PlayShortcut.h"
#include "desktop/WindowState.h"
#include "desktop/driver/Driver.h"
#include "desktop/driver/HostCommand.h"
#include "desktop/driver/SolveCommand.h"
#include "desktop/driver/VersusCommands.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/WindowPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "game/app/AppDelegate.h"
#include "game/consent/GdprManager.h"
#include "game/store/hDataManager.h"
#include "host/DesktopHost.h"
#include "host/LocaleChoice.h"

namespace {

constexpr int kHeadlessWidth = 720, kHeadlessHeight = 1280;

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "celloma: %s\n", message.c_str());
    return code;
}

// Noon of the given local date.
std::time_t localNoon(const std::string& ymd) {
    std::tm tm{};
    std::sscanf(ymd.c_str(), "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

DesktopHost::Config hostConfig(const Options& o) {
    HostLocale locale = localeFromEnvironment();
    DesktopHost::Config c;
    c.country = o.country.value_or(locale.country);
    c.languageIndex = o.lang.value_or(locale.languageIndex);
    c.manual = o.hostManual;
    c.openLinks = !o.headless;  // the driver only logs them
    c.cloudFolder = !o.cloud.empty() ? o.cloud : o.headless ? o.out + "/cloud" : defaultCloudFolder();
    c.rooms = o.rooms;
    std::string why;
    if (o.versus) c.versus = VersusHost::parseChoice(*o.versus, why);
    // The computer opponent plays the same moves under the same seed.
    c.seed = o.seed ? *o.seed : std::random_device{}();
    c.idSeed = o.seed;
    return c;
}

// Every host call and sound, one JSON line each, in the output folder; the log that cannot be written
// there (a link, a folder), or empty when both were started.
std::string startLogs(const std::string& out) {
    auto& e = engine::Engine::get();
    if (!e.audio().setLog(out + "/sound.log")) return out + "/sound.log";
    if (!e.host().setLog(out + "/host.log")) return out + "/host.log";
    return "";
}

// The driver's commands every run has, besides the hooks'.
void addCommands(driver::Driver& d, DesktopHost& host, const Options& o, const DriverHooks& hooks) {
    d.addCommand("host", driver::hostCommand(host.entries()));
    for (auto& [name, handler] : hooks.commands) d.addCommand(name, handler);
    if (hooks.frameTimer) d.setFrameTimer(hooks.frameTimer);
    d.addCommand("solve", driver::solveCommand(d));
    driver::addVersusCommands(d, host.versus(), o.out + "/host.log");
}

int runHeadless(const Options& o, engine::HeadlessPlatform& platform, AppDelegate& app,
                const DriverHooks& hooks) {
    std::ifstream in(o.script);
    if (!in) return fail(2, "cannot read the script " + o.script);
    std::stringstream text;
    text << in.rdbuf();
    if (auto log = startLogs(o.out); !log.empty()) return fail(2, "cannot write the log " + log);
    DesktopHost host(hostConfig(o));
    host.install();
    host.start();  // country and language reach the game before it chooses its first scene
    if (!app.applicationDidFinishLaunching()) return fail(1, "the game did not start");
    driver::Driver d(app, platform, o.out);
    addCommands(d, host, o, hooks);
    return d.run(text.str());
}

// A script played in the window, its frames at the window's real-time pace; the run ends with the
// script, or earlier when the window is closed.
int runWindowScript(const Options& o, engine::WindowPlatform& window, AppDelegate& app, DesktopHost& host,
                    const DriverHooks& hooks) {
    std::ifstream in(o.script);
    if (!in) return fail(2, "cannot read the script " + o.script);
    std::stringstream text;
    text << in.rdbuf();
    if (!window.launch(app)) return fail(1, "the game did not start");
    auto capture = [](engine::Bitmap& out) {
        auto& director = engine::Engine::get().director();
        director.drawScene();
        return engine::Engine::get().renderer()->readPixels(out);
    };
    driver::Driver d(app, capture, o.out);
    d.setFrameStep([&] {
        if (!window.frame(app)) engine::Engine::get().director().end();
    });
    addCommands(d, host, o, hooks);
    return d.run(text.str());
}

// The window's host: its start-up calls are taken in by the launch, before the first scene is chosen.
// Losing the window during the game pauses it, as the host activity's pause does.
int runWindow(const Options& o, engine::WindowPlatform& window, AppDelegate& app, const DriverHooks& hooks) {
    if (auto log = o.out.empty() ? "" : startLogs(o.out); !log.empty())
        return fail(2, "cannot write the log " + log);
    DesktopHost host(hostConfig(o));
    host.install();
    host.start();
    window.setOnFocusLost([&host] { host.entries().setGooPlayMessage(EntryCaller::message('t')); });
    if (!o.script.empty()) return runWindowScript(o, window, app, host, hooks);
    return window.run(app);
}

// The window as the player left it, unless the command line says otherwise.
WindowState startingWindow(const Options& o, const std::string& data) {
    WindowState s = loadWindowState(data);
    if (o.width) s.width = o.width, s.height = o.height;
    if (!s.width) engine::WindowPlatform::defaultWindowSize(s.width, s.height);
    s.fullscreen = s.fullscreen || o.fullscreen;
    return s;
}

}  // namespace

int launch(const std::vector<std::string>& args, const std::string& executable, const DriverHooks& hooks) {
    std::string error;
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "celloma: %s\nRun 'celloma --help' to see every option.\n", error.c_str());
        return 2;
    }
    if (!parsed->printOnly.empty()) {
        std::printf("%s", parsed->printOnly.c_str());
        return 0;
    }
    Options o = parsed->options;
    std::string assets = o.assets.empty() ? findAssetsFolder(executable) : o.assets;
    if (assets.empty() || !std::filesystem::is_directory(assets))
        return fail(1, "cannot find the assets folder; pass --assets DIR");

    std::error_code ec;
    if (!o.out.empty()) {
        std::filesystem::create_directories(o.out, ec);
        if (!std::filesystem::is_directory(o.out)) return fail(1, "cannot make the output folder " + o.out);
    }
    std::string data = !o.data.empty() ? o.data : o.headless ? o.out + "/data" : defaultDataFolder();
    // Files are read by full path from the data folder; a relative one would be looked up in the assets.
    data = std::filesystem::absolute(data, ec).string();

    engine::HeadlessPlatform* headless = nullptr;
    engine::WindowPlatform* window = nullptr;
    std::unique_ptr<engine::Platform> platform;
    if (o.headless) {
        auto p = std::make_unique<engine::HeadlessPlatform>(o.width ? o.width : kHeadlessWidth,
                                                            o.height ? o.height : kHeadlessHeight);
        if (o.plainSdl) p->setDirectDraw(false);
        headless = p.get();
        platform = std::move(p);
    } else {
        std::string why;
        if (!engine::WindowPlatform::displayAvailable(why))
            return fail(
                1,
                "no display available (" + why +
                    "). To run without a window, use the driver: celloma --headless --script FILE --out DIR");
        WindowState s = startingWindow(o, data);
        auto p = std::make_unique<engine::WindowPlatform>(s.width, s.height, o.software, s.fullscreen);
        window = p.get();
        platform = std::move(p);
    }

    engine::Engine::startup(std::move(platform));
    auto& e = engine::Engine::get();
    e.files().setAssetsRoot(assets);
    e.files().setWritablePath(data);
    if (o.date) e.clock().setFixed(localNoon(*o.date));

    if (o.resetConsent) {
        GdprManager::forgetStored();
        hDataManager::SharedInstance()->saveBaseData(BASE_PERSONALINFO, false);
    }
    AppDelegate* app = enterLibrary();
    if (o.seed) app->setSeed(*o.seed);
    if (!o.playMode.empty()) {
        int mode = playshortcut::modeNumber(o.playMode);
        std::string stage = o.playStage;
        app->setFirstScene([mode, stage] { return playshortcut::createScene(mode, stage); });
    }
    int rc = headless ? runHeadless(o, *headless, *app, hooks) : runWindow(o, *window, *app, hooks);
    if (window) {
        WindowState left;
        window->windowedSize(left.width, left.height);
        left.fullscreen = window->isFullscreen();
        saveWindowState(data, left);
    }
    engine::Engine::shutdown();
    return rc;
}
