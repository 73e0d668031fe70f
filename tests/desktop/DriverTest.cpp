/*
 * Runs the script driver inside the test process against a small two-screen application and checks
 * what it leaves behind: dumps, screenshots, return codes and error lines. Each test launches the
 * application first, which gives the director a view and a running scene, and then hands it to a
 * Driver together with an output folder and a script as text. A tap on the first screen's button
 * fades to the second, so a script has a result that shows in dumps and pixels. The other tests
 * cover added commands, links in the output folder, shots written alongside the script and waiting
 * for HTTP transfers.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>

#include "CatalogueServer.h"
#include "desktop/driver/Driver.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Image.h"
#include "support/EngineFixture.h"
#include "support/TestCertificate.h"

using namespace engine;

namespace {

// Two test screens: a grey one whose button fades to a green one.
class FirstScreen : public Layer {
public:
    bool init() override {
        Layer::init();
        // Fills the 720 by 1280 screen from its corner and lies behind the button through the
        // order -1. Its grey also tells the screens apart in a shot, since the second one has no
        // background.
        auto bg = Sprite::createRect({720, 1280}, {90, 90, 90});
        bg->setAnchorPoint({0, 0});
        addChild(bg, -1);
        auto button =
            MenuItemSprite::create(Sprite::createRect({200, 100}, {250, 200, 0}), nullptr, [](MenuItem*) {
                auto next = Scene::create();
                next->addChild(engine::create<SecondScreen>());
                // The scripts' waits depend on this half second.
                Engine::get().director().replaceSceneWithFade(next, 0.5f);
            });
        button->setPosition(360, 300);
        addChild(Menu::create(button));
        return true;
    }
    struct SecondScreen : Layer {
        bool init() override {
            Layer::init();
            auto tile = Sprite::createRect({300, 300}, {20, 180, 60});
            // Centred here, the tile covers x 50 to 350 and y 750 to 1050, so a test can pick a
            // point that is surely outside it. The tag lets the test make sure it has found this
            // node in the dump.
            tile->setPosition(200, 900);
            tile->setAnchorPoint({0.5f, 0.5f});
            tile->setTag(5);
            addChild(tile);
            return true;
        }
    };
};

class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& d = Engine::get().director();
        d.setView(View::create("test"));
        auto s = Scene::create();
        s->addChild(create<FirstScreen>());
        d.runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationScreenSizeChanged(int, int) override {}
};

class DriverTest : public testing_support::EngineTest {};

TEST_F(DriverTest, TapFadesToTheSecondScreenAndTheShotShowsWhatTheDumpSays) {
    TestApp app;
    app.applicationDidFinishLaunching();
    driver::Driver d(app, *platform_, dir_);
    // The tap starts a fade of 0.5 s. The first dump comes after 0.2 s, in the middle of it; the
    // second after 0.7 s in all, when it is over.
    int rc = d.run(
        "frames 2\n"
        "tap 360 300\n"
        "wait 0.2\n"
        "dump fading.json\n"
        "wait 0.5\n"
        "dump after.json\n"
        "shot after.png\n");
    ASSERT_EQ(rc, 0);

    Json::Value fading, after;
    Json::Reader reader;
    std::ifstream f1(dir_ + "/fading.json"), f2(dir_ + "/after.json");
    ASSERT_TRUE(reader.parse(f1, fading));
    ASSERT_TRUE(reader.parse(f2, after));
    // Mid-fade the dump shows the incoming screen; afterwards it is the running one.
    EXPECT_EQ(fading["children"][0]["class"].asString(), "(anonymous namespace)::FirstScreen::SecondScreen");
    // From the scene to its screen to the tile. The tag is asserted next, before position and
    // colour are taken from this node.
    const Json::Value& tile = after["children"][0]["children"][0];
    ASSERT_EQ(tile["tag"].asInt(), 5);
    EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren()[0]->className(),
              "(anonymous namespace)::FirstScreen::SecondScreen");

    // The pixel at the tile's position has the tile's colour; outside it the screen is clear.
    Bitmap shot;
    ASSERT_TRUE(decodeImageFile(dir_ + "/after.png", shot));
    // Node positions count y upwards from the bottom, while the bitmap's rows start at the top,
    // with 4 bytes a pixel. The tile's centre (200, 900) is in row 379, at byte (379 * 720 + 200)
    // * 4 = 1092320.
    auto px = [&](int x, int y) { return &shot.pixels[(size_t(1279 - y) * 720 + x) * 4]; };
    int x = tile["position"][0].asInt(), y = tile["position"][1].asInt();
    EXPECT_EQ(px(x, y)[0], tile["color"][0].asInt());
    EXPECT_EQ(px(x, y)[1], tile["color"][1].asInt());
    EXPECT_EQ(px(x, y)[2], tile["color"][2].asInt());
    // The first screen's grey would give 90 here, so a zero also shows that it is gone.
    EXPECT_EQ(px(600, 200)[1], 0);
}

TEST_F(DriverTest, ExtraCommandsRunAndTheirErrorsStopTheScript) {
    TestApp app;
    app.applicationDidFinishLaunching();
    driver::Driver d(app, *platform_, dir_);
    std::vector<std::string> seen;
    d.addCommand("host", [&](const std::vector<std::string>& a) {
        seen = a;
        // A command reports success with an empty string; other text is its error and stops the
        // script.
        return a.empty() ? std::string("host: needs an entry point") : std::string();
    });
    EXPECT_EQ(d.run("host setUuid \"id 1\"\n"), 0);
    // The arguments come without the command's name, and the quotes keep "id 1" together as one.
    EXPECT_EQ(seen, (std::vector<std::string>{"setUuid", "id 1"}));
    EXPECT_EQ(d.run("frames 1\nhost\n"), 2);
}

// A link planted in the output folder, under the dump's name or its temporary name, is never written
// through; the file it points at is untouched.
TEST_F(DriverTest, DumpRefusesLinksInTheOutputFolder) {
    TestApp app;
    app.applicationDidFinishLaunching();
    const std::string out = dir_ + "/out", victim = dir_ + "/victim.txt";
    std::filesystem::create_directories(out);
    driver::Driver d(app, *platform_, out);
    for (const char* planted : {"state.json", "state.json.tmp"}) {
        std::ofstream(victim, std::ios::trunc) << "keep";
        // Clears what the previous round left, or create_symlink would fail on an existing name.
        // Removing a link leaves its target alone.
        std::filesystem::remove(out + "/state.json");
        std::filesystem::remove(out + "/state.json.tmp");
        std::filesystem::create_symlink(victim, out + "/" + planted);
        EXPECT_NE(d.run("frames 1\ndump state.json\n"), 0) << planted;
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep") << planted;
    }
    // Takes away the link planted in the last round. The same driver must then still write an
    // ordinary dump, and leave no temporary file beside it.
    std::filesystem::remove(out + "/state.json.tmp");
    EXPECT_EQ(d.run("dump fresh.json\n"), 0);
    Json::Value v;
    std::ifstream in(out + "/fresh.json");
    EXPECT_TRUE(Json::Reader().parse(in, v));
    EXPECT_FALSE(std::filesystem::exists(out + "/fresh.json.tmp"));
}

// Screenshots are written while the script goes on: several in a row all land, and one that cannot be
// written still stops the run with its own line.
TEST_F(DriverTest, ShotsWrittenAlongsideAllLandAndAFailedOneStopsTheRun) {
    TestApp app;
    app.applicationDidFinishLaunching();
    driver::Driver d(app, *platform_, dir_);
    // The last shot is also the last command, and the files are read as soon as run() returns, so
    // run() has to wait for writes still under way.
    ASSERT_EQ(d.run("frames 1\nshot a.png\nshot b.png\nshot c.png\nframes 1\nshot d.png\n"), 0);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        Bitmap b;
        EXPECT_TRUE(decodeImageFile(dir_ + "/" + name, b)) << name;
        EXPECT_EQ(b.width, 720) << name;
    }

    driver::Driver missing(app, *platform_, dir_ + "/no-such-folder");
    testing::internal::CaptureStderr();
    EXPECT_EQ(missing.run("frames 1\nshot a.png\nframes 1\n"), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script:2: shot: cannot write a.png"),
              std::string::npos);
}

TEST_F(DriverTest, SettleWaitsUntilEveryTransferHasAnsweredAndChainedOnesToo) {
    std::ofstream(dir_ + "/a.json") << "{}";
    const auto& cert = testing_support::certificate();
    moreserver::CatalogueServer server(dir_, cert.cert, cert.key);
    ASSERT_TRUE(server.start());
    TestApp app;
    app.applicationDidFinishLaunching();
    driver::Driver d(app, *platform_, dir_);
    HttpRequest r;
    r.url = server.base() + "/a.json";
    // The server presents this same certificate, so the client is told to trust it for the
    // transfer.
    r.caFile = cert.cert;
    int answered = 0;
    auto& http = Engine::get().http();
    // The callbacks hold `answered`, `http` and `r` by reference, so they must all have run before
    // this test's locals go away; settle sees to that.
    for (int i = 0; i < 6; ++i)
        http.get(r, [&](const HttpResponse& got) {
            // Adds 1 only for a status of 200. If one of the six fails, the count never reaches 6,
            // the chained request is not sent and the total stays below 7.
            answered += got.status == 200;
            // An answer that starts another transfer: settle waits for that one as well.
            if (answered == 6) http.get(r, [&](const HttpResponse&) { ++answered; });
        });
    EXPECT_EQ(d.run("settle\n"), 0);
    EXPECT_EQ(answered, 7);
    EXPECT_EQ(http.inFlight(), 0);
}

}  // namespace
