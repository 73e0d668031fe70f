// The window backend on a real X server (Xvfb): start, resize with the letterbox, the mouse through the
// letterbox and its buttons, F11 fullscreen, keys, the pause on minimising; and the executable keeping
// the window's size and state between runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "desktop/WindowState.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/View.h"
#include "engine/platform/sdl/WindowPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "host/HostLog.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "window/XClicks.h"
#include "window/XvfbDisplay.h"

using namespace engine;

namespace {

testing_support::XvfbDisplay xvfb;
bool xvfbStarted = false;
std::string xvfbProblem;

class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& d = Engine::get().director();
        d.setView(View::create("window test"));
        if (!d.getView()) return false;
        d.getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
        auto s = Scene::create();
        auto bg = Sprite::createRect({720, 1280}, {40, 160, 90});
        bg->setAnchorPoint({0, 0});
        s->addChild(bg);
        d.runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override {}
    void applicationScreenSizeChanged(int w, int h) override { sizes.push_back({float(w), float(h)}); }
    int backgrounds = 0;
    std::vector<Size> sizes;
};

struct Seen {
    std::vector<Touch> touches;
    std::vector<std::pair<int, bool>> keys;
};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xvfbStarted = xvfb.start(xvfbProblem); }
    static void TearDownTestSuite() { xvfb.stop(); }

    void SetUp() override {
        testing_support::XvfbDisplay::requireOrSkip(xvfbStarted, xvfbProblem);
        if (IsSkipped() || HasFailure()) return;
        open(450, 800, false);
    }
    void TearDown() override {
        if (Engine::exists()) Engine::shutdown();
    }
    void open(int w, int h, bool fullscreen) {
        if (Engine::exists()) Engine::shutdown();
        auto p = std::make_unique<WindowPlatform>(w, h, true, fullscreen);
        window_ = p.get();
        Engine::startup(std::move(p));
        app_ = std::make_unique<TestApp>();
        ASSERT_TRUE(window_->launch(*app_));
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            seen_.touches.push_back(*t);
            return true;
        };
        Engine::get().events().addEventListenerWithFixedPriority(touches, -1);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int k, Event*) { seen_.keys.push_back({k, true}); };
        keys->onKeyReleased = [this](int k, Event*) { seen_.keys.push_back({k, false}); };
        Engine::get().events().addEventListenerWithFixedPriority(keys, -1);
        runFrames(3);
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) window_->frame(*app_);
    }
    // Runs frames until `done` holds, for at most ten seconds.
    bool waitFor(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            window_->frame(*app_);
        }
        return true;
    }
    void resizeTo(int w, int h) {
        SDL_SetWindowSize(window_->sdlWindow(), w, h);
        EXPECT_TRUE(waitFor([&] {
            return window_->letterboxPixels().size.width > 0 && windowSize() == Size{float(w), float(h)};
        })) << "the window did not reach "
            << w << "x" << h;
        runFrames(2);
    }
    Size windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
        return {float(w), float(h)};
    }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
        runFrames(1);
    }
    void click(int x, int y, Uint8 button) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.button.button = button;
        e.button.x = x, e.button.y = y;
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
    }
    void key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.window.event = what;
        push(e);
    }
    WindowPlatform* window_ = nullptr;
    std::unique_ptr<TestApp> app_;
    Seen seen_;
};

TEST_F(WindowTest, StartsAtItsSizeWithTheDesignFillingIt) {
    EXPECT_EQ(windowSize(), (Size{450, 800}));
    EXPECT_EQ(window_->letterboxPixels(), (Rect{0, 0, 450, 800}));
    EXPECT_EQ(Engine::get().director().getView()->getFrameSize(), (Size{450, 800}));
    EXPECT_FALSE(window_->isFullscreen());
}

// SDL's start is given an empty table of compose sequences (the game takes no typed text); the setting
// must not outlast it, or a browser the game opens would lose the player's compose keys.
TEST_F(WindowTest, ItsStartLeavesTheComposeSettingAsItWas) {
    const char* const kSetting = "XCOMPOSEFILE";
    for (const char* players : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
        SCOPED_TRACE(players ? players : "none");
        if (players)
            setenv(kSetting, players, 1);
        else
            unsetenv(kSetting);
        open(450, 800, false);
        const char* now = std::getenv(kSetting);
        EXPECT_EQ(now ? std::string(now) : "", players ? std::string(players) : "");
    }
    unsetenv(kSetting);
}

TEST_F(WindowTest, ResizingKeepsTheAspectWithBarsAround) {
    struct Case {
        int w, h;
        Rect box;
    };
    const Case cases[] = {
        {1000, 800, {275, 0, 450, 800}},  // wide: bars left and right
        {600, 1200, {0, 66, 600, 1067}},  // tall: bars above and below
        {360, 640, {0, 0, 360, 640}},     // the design's own aspect: no bars
    };
    for (const Case& c : cases) {
        resizeTo(c.w, c.h);
        EXPECT_EQ(window_->letterboxPixels(), c.box) << c.w << "x" << c.h;
        ASSERT_FALSE(app_->sizes.empty());
        EXPECT_EQ(app_->sizes.back(), c.box.size);  // the game is told the letterbox, not the window
        int w, h;
        Engine::get().renderer()->outputSize(w, h);
        EXPECT_EQ((Size{float(w), float(h)}), c.box.size);
    }
    // The design stays 720 × 1280 whatever the window.
    EXPECT_EQ(Engine::get().designSize(), (Size{720, 1280}));
}

TEST_F(WindowTest, TheMouseMapsThroughTheLetterboxAndKnowsItsButton) {
    resizeTo(1000, 800);  // letterbox 450 × 800 at x 275
    click(500, 400, SDL_BUTTON_LEFT);
    click(275 + 45, 80, SDL_BUTTON_RIGHT);
    click(500, 400, SDL_BUTTON_MIDDLE);  // not a touch
    ASSERT_EQ(seen_.touches.size(), 2u);
    EXPECT_NEAR(seen_.touches[0].location.x, 360, 1);
    EXPECT_NEAR(seen_.touches[0].location.y, 640, 1);
    EXPECT_FALSE(seen_.touches[0].isSecondary());
    EXPECT_NEAR(seen_.touches[1].location.x, 72, 1);
    EXPECT_NEAR(seen_.touches[1].location.y, 1152, 1);
    EXPECT_TRUE(seen_.touches[1].isSecondary());
}

TEST_F(WindowTest, F11TogglesFullscreenAndBackToTheWindowedSize) {
    key(SDLK_F11, true);
    key(SDLK_F11, false);
    EXPECT_TRUE(window_->isFullscreen());
    ASSERT_TRUE(waitFor([&] { return windowSize() == Size{1280, 1024}; })) << windowSize().width;
    runFrames(2);
    EXPECT_EQ(window_->letterboxPixels(), (Rect{352, 0, 576, 1024}));
    key(SDLK_F11, true, true);  // a held F11 does not toggle again
    EXPECT_TRUE(window_->isFullscreen());
    key(SDLK_F11, false);
    key(SDLK_F11, true);
    EXPECT_FALSE(window_->isFullscreen());
    ASSERT_TRUE(waitFor([&] {
        return windowSize() == Size{450, 800};
    })) << windowSize().width
        << "x" << windowSize().height;
    int w, h;
    window_->windowedSize(w, h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    EXPECT_TRUE(seen_.keys.empty());  // F11 belongs to the window
}

TEST_F(WindowTest, KeysReachTheGameAsKeyCodes) {
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    key(SDLK_x, true);
    key(SDLK_RIGHT, true, true);  // arrows repeat while held
    key(SDLK_SPACE, true, true);  // a tool key does not
    key(SDLK_LCTRL, true);
    key(SDLK_F1, true);  // not one of ours
    const std::vector<std::pair<int, bool>> expected = {
        {kKeyBack, true}, {kKeyBack, false}, {keyLetter('x'), true}, {kKeyRight, true}, {kKeyCtrl, true}};
    EXPECT_EQ(seen_.keys, expected);
    EXPECT_TRUE(Engine::get().events().isKeyDown(kKeyCtrl));
}

TEST_F(WindowTest, MinimisingAsksForAPauseOnce) {
    int pauses = 0;
    window_->setOnFocusLost([&] { ++pauses; });
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(app_->backgrounds, 1);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(pauses, 2);
}

TEST_F(WindowTest, StartsFullscreenWhenAsked) {
    open(500, 900, true);
    EXPECT_TRUE(window_->isFullscreen());
    ASSERT_TRUE(waitFor([&] { return windowSize() == Size{1280, 1024}; }));
    runFrames(3);
    Engine::get().director().drawScene();
    Bitmap shown;
    ASSERT_TRUE(Engine::get().renderer()->readPixels(shown));
    ASSERT_EQ(shown.width, 576);
    const size_t mid = (size_t(shown.height / 2) * size_t(shown.width) + size_t(shown.width / 2)) * 4;
    EXPECT_EQ(shown.pixels[mid + 1], 160) << int(shown.pixels[mid]) << "," << int(shown.pixels[mid + 2]);
    int w, h;
    window_->windowedSize(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 900);
}

// The window presents a frame only when its screen changed: a still scene none, whatever the number of
// frames; an exposed window, a resize and a change in the scene exactly one each.
TEST_F(WindowTest, AStillScreenPresentsNothingUntilSomethingChanges) {
    auto presented = [&](int frames) {
        unsigned long long before = window_->presentedFrames();
        runFrames(frames);
        return window_->presentedFrames() - before;
    };
    runFrames(5);  // the window's own first events
    EXPECT_EQ(presented(30), 0u);
    unsigned long long before = window_->presentedFrames();
    windowEvent(SDL_WINDOWEVENT_EXPOSED);  // pushes it and runs the frame
    EXPECT_EQ(window_->presentedFrames() - before, 1u);
    EXPECT_EQ(presented(10), 0u);
    Node* bg = Engine::get().director().getRunningScene()->getChildren().front().get();
    bg->setColor({200, 40, 40});
    EXPECT_EQ(presented(10), 1u);
    bg->setColor({200, 40, 40});
    EXPECT_EQ(presented(10), 0u);
    // The frames keep their pace while nothing is drawn: 30 frames take half a second.
    auto start = std::chrono::steady_clock::now();
    runFrames(30);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 1.5);
}

// A still screen reads no events from SDL while the X connection brings none, yet what the server sends
// reaches the game at the next frame, as on a screen that changes (not only when SDL next looks itself,
// a tenth of a second at most later: over ten clicks at different moments that would show).
TEST_F(WindowTest, ClicksFromTheServerReachAStillScreenAtTheNextFrame) {
    runFrames(10);
    const unsigned long long presented = window_->presentedFrames();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        runFrames(1 + i % 4);
        const size_t before = seen_.touches.size();
        ASSERT_TRUE(testing_support::sendXClick(window_->sdlWindow(), 100, 200));
        runFrames(2);
        EXPECT_EQ(seen_.touches.size(), before + 1);
    }
    EXPECT_EQ(window_->presentedFrames(), presented);  // still all along
}

// Drawn into the window's own surface (no GPU here): the letterbox shows the screen's pixels in the
// surface's channel order, the bars are black, and a change reaches the window within its rectangle.
TEST_F(WindowTest, ItsSurfaceShowsTheScreenInTheLetterboxWithBlackBars) {
    ASSERT_TRUE(window_->drawsIntoSurface());
    auto scene = Engine::get().director().getRunningScene();
    auto mark = Sprite::createRect({180, 320}, {250, 120, 30});  // red and blue differ
    mark->setAnchorPoint({0, 0});
    mark->setPosition({400, 900});
    scene->addChild(mark);
    // Whether every pixel of the window is the screen's inside the letterbox and black outside.
    auto windowShowsTheScreen = [&](std::string& why) {
        Bitmap screen;
        if (!Engine::get().renderer()->readPixels(screen)) return why = "no screen", false;
        SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
        if (!s) return why = "no surface", false;
        const Rect box = window_->letterboxPixels();
        const int bx = int(box.origin.x), by = int(box.origin.y);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                             size_t(y) * s->pitch + size_t(x) * 4);
                Uint8 r, g, b;
                SDL_GetRGB(px, s->format, &r, &g, &b);
                Uint8 er = 0, eg = 0, eb = 0;
                if (x >= bx && y >= by && x < bx + screen.width && y < by + screen.height) {
                    const uint8_t* e = &screen.pixels[(size_t(y - by) * screen.width + size_t(x - bx)) * 4];
                    er = e[0], eg = e[1], eb = e[2];
                }
                if (r != er || g != eg || b != eb) {
                    why = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(r) +
                          " " + std::to_string(g) + " " + std::to_string(b) + ", expected " +
                          std::to_string(er) + " " + std::to_string(eg) + " " + std::to_string(eb);
                    return false;
                }
            }
        return true;
    };
    const Size sizes[] = {
        {1000, 800}, {600, 1200}, {450, 800}};  // bars left and right, above and below, none
    for (Size size : sizes) {
        resizeTo(int(size.width), int(size.height));
        // Whatever the window held before it was exposed is drawn over, the bars too.
        SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
        windowEvent(SDL_WINDOWEVENT_EXPOSED);
        std::string why;
        EXPECT_TRUE(windowShowsTheScreen(why)) << size.width << "x" << size.height << " " << why;
        mark->setColor({30, 120, 250});
        runFrames(2);
        EXPECT_TRUE(windowShowsTheScreen(why))
            << size.width << "x" << size.height << " after a change " << why;
        mark->setColor({250, 120, 30});
        runFrames(2);
    }
}

// The executable under the X server, in a fresh folder `dir`, ended as a desktop ends it (SIGTERM) once
// its window is open: the game calls its host (the host log in `dir`/out) only from then on. Its exit
// code, or -1.
int runCelloma(const std::string& dir, std::vector<std::string> args) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    args.insert(args.begin(), {"--assets", CELLOMA_ASSETS_DIR, "--out", dir + "/out"});
    testing_support::Process game(CELLOMA_EXECUTABLE, args, dir + "/stdout", dir + "/stderr");
    auto calledTheHost = [&] {
        for (const Json::Value& line : testing_support::readHostLog(dir + "/out/host.log"))
            if (line.isMember("method")) return true;
        return false;
    };
    const bool opened = testing_support::eventually(
        [&] {
            game.wait(std::chrono::milliseconds(0));
            return !game.running() || calledTheHost();
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(opened && game.running()) << "the game did not open its window\n" << game.err();
    game.kill(SIGTERM);
    return game.wait(std::chrono::seconds(20));
}

// A script played in the window: its frames run, its shot is taken of the window's screen, and the
// game ends with the script.
TEST_F(WindowTest, TheGamePlaysAScriptInItsWindowAndEndsWithIt) {
    Engine::shutdown();
    const std::string dir = testing_support::freshFolder("window-script");
    std::ofstream(dir + "/script.txt") << "frames 20\nshot logo.png\nframes 2\n";
    testing_support::Process game(CELLOMA_EXECUTABLE,
                                  {"--assets", CELLOMA_ASSETS_DIR, "--out", dir + "/out", "--data",
                                   dir + "/data", "--size", "450x800", "--script", dir + "/script.txt"},
                                  dir + "/stdout", dir + "/stderr");
    EXPECT_EQ(game.wait(std::chrono::seconds(30)), 0) << game.err();
    int w = 0, h = 0;
    EXPECT_TRUE(readPngSize(dir + "/out/logo.png", w, h));
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    std::filesystem::remove_all(dir);
}

// The window without a GPU shows the headless screen's pixels: a script's shots taken in the window are
// those of the same script played headless.
TEST_F(WindowTest, ItsShotsAreTheHeadlessScreensOfTheSameScript) {
    Engine::shutdown();
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"logo", "frames 40\nshot a.png\n"},
        {"special select", "frames 30\nwait 2.6\ntap 363 366\nwait 0.2\ntap 255 403\nwait 0.5\nshot a.png\n"},
    };
    const std::string dir = testing_support::freshFolder("window-pixels");
    auto play = [&](const std::string& run, const char* script, std::vector<std::string> how, Bitmap& shot) {
        std::filesystem::create_directories(dir + "/" + run);
        std::ofstream(dir + "/" + run + "/script.txt") << script;
        how.insert(how.end(), {"--assets", CELLOMA_ASSETS_DIR, "--out", dir + "/" + run + "/out", "--data",
                               dir + "/" + run + "/data", "--seed", "1", "--date", "2026-12-22", "--size",
                               "450x800", "--script", dir + "/" + run + "/script.txt"});
        testing_support::Process game(CELLOMA_EXECUTABLE, how, dir + "/" + run + "/stdout",
                                      dir + "/" + run + "/stderr");
        EXPECT_EQ(game.wait(std::chrono::seconds(30)), 0) << run << ": " << game.err();
        const std::string png = dir + "/" + run + "/out/a.png";
        if (!readPngSize(png, shot.width, shot.height)) return false;
        shot.pixels.resize(size_t(shot.width) * size_t(shot.height) * 4);
        return decodePngInto(png, shot.pixels.data(), shot.width, shot.height, shot.width * 4);
    };
    int n = 0;
    for (const Case& c : cases) {
        Bitmap window, headless;
        const std::string run = std::to_string(n++);
        ASSERT_TRUE(play("window" + run, c.script, {"--software"}, window)) << c.name;
        ASSERT_TRUE(play("headless" + run, c.script, {"--headless"}, headless)) << c.name;
        ASSERT_EQ(window.width, headless.width) << c.name;
        ASSERT_EQ(window.height, headless.height) << c.name;
        size_t differ = 0;
        for (size_t i = 0; i < window.pixels.size(); ++i) differ += window.pixels[i] != headless.pixels[i];
        EXPECT_EQ(differ, 0u) << c.name << ": channel values that differ";
    }
    std::filesystem::remove_all(dir);
}

// The executable keeps the window's size and state, and starts from them the next time.
TEST_F(WindowTest, TheGameKeepsItsWindowBetweenRuns) {
    Engine::shutdown();
    const std::string dir = testing_support::freshFolder("window-state"), data = dir + "/data",
                      run = dir + "/run";
    ASSERT_EQ(runCelloma(run, {"--data", data, "--size", "500x900"}), 0);
    WindowState s = loadWindowState(data);
    EXPECT_EQ(s.width, 500);
    EXPECT_EQ(s.height, 900);
    EXPECT_FALSE(s.fullscreen);
    // Without --size the next run opens at the kept size and keeps it; --fullscreen is kept too.
    ASSERT_EQ(runCelloma(run, {"--data", data, "--fullscreen"}), 0);
    s = loadWindowState(data);
    EXPECT_EQ(s.width, 500);
    EXPECT_EQ(s.height, 900);
    EXPECT_TRUE(s.fullscreen);
    ASSERT_EQ(runCelloma(run, {"--data", data}), 0);
    EXPECT_TRUE(loadWindowState(data).fullscreen);
    std::filesystem::remove_all(dir);
}

}  // namespace
