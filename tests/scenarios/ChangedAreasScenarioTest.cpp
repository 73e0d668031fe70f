// Drawing only what changed, checked over whole scenarios: after every frame the director skipped, a
// fresh drawing of the scene shows exactly what the screen still shows; after every frame it drew (only
// around what changed), the pixels that differ from the frame before lie inside the changed rectangles it
// gave, and a fresh drawing of the whole scene shows exactly what it drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/Launcher.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Bitmap;
using engine::Engine;
using engine::Rect;

constexpr size_t kReportedFaults = 5;

// The first pixels where two screens differ, outside `allowed` (design rectangles) when given.
struct Difference {
    int count = 0;
    int x = 0, y = 0;  // the first one, in pixels from the top-left
};

Difference differ(const Bitmap& a, const Bitmap& b, const std::vector<Rect>& allowed) {
    Difference d;
    if (a.width != b.width || a.height != b.height) return {1, 0, 0};
    const engine::Size design = Engine::get().designSize();
    const float sx = design.width / float(a.width), sy = design.height / float(a.height);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
            if (std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i])) continue;
            // The pixel's square in design units (y up), with a pixel of slack around each rectangle.
            Rect px{float(x) * sx, design.height - float(y + 1) * sy, sx, sy};
            bool inside = false;
            for (const Rect& r : allowed)
                inside = inside ||
                         Rect{r.minX() - sx, r.minY() - sy, r.size.width + 2 * sx, r.size.height + 2 * sy}
                             .intersectsRect(px);
            if (inside) continue;
            if (d.count++ == 0) d.x = x, d.y = y;
        }
    }
    return d;
}

// Watches every frame of a run; `faults` says which frames broke the rule and where.
class FrameWatch {
public:
    void afterFrame() {
        auto& director = Engine::get().director();
        auto& screen = static_cast<engine::HeadlessPlatform&>(Engine::get().platform());
        director.setDrawOnlyChanges(true);
        ++frame_;
        Bitmap now;
        if (!have_ || director.getDrawnFrames() != drawn_) {
            screen.capture(now);
            if (have_) note("drawn", differ(shown_, now, director.changedAreas()));
            director.drawScene();
            Bitmap whole;
            screen.capture(whole);
            note("drawn, against the whole scene", differ(now, whole, {}));
            ++drawnSeen_;
        } else {
            director.drawScene();
            screen.capture(now);
            note("skipped", differ(shown_, now, {}));
            ++skipped_;
        }
        shown_ = std::move(now);
        have_ = true;
        drawn_ = director.getDrawnFrames();
    }
    std::vector<std::string> faults;
    int skipped_ = 0, drawnSeen_ = 0;

private:
    void note(const char* kind, const Difference& d) {
        if (d.count == 0 || faults.size() >= kReportedFaults) return;
        std::ostringstream s;
        s << "frame " << frame_ << " (" << kind << "): " << d.count << " pixels changed outside, first at "
          << d.x << "," << d.y;
        faults.push_back(s.str());
    }
    Bitmap shown_;
    bool have_ = false;
    uint64_t drawn_ = 0;
    int frame_ = 0;
};

std::string readScenario(const std::string& name, std::vector<std::string>& options) {
    std::ifstream in(std::string(CELLOMA_SOURCE_DIR) + "/tests/scenarios/" + name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string line;
    std::istringstream lines(text.str());
    const std::string prefix = "# celloma-options: ";
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) {
            std::istringstream words(line.substr(prefix.size()));
            for (std::string w; words >> w;) options.push_back(w);
        }
    return text.str();
}

class ChangedAreasScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(ChangedAreasScenario, TheScreenAlwaysShowsTheSceneAsItIs) {
    std::vector<std::string> options;
    std::string script = readScenario(GetParam(), options);
    ASSERT_FALSE(script.empty());
    std::string dir = testing_support::freshFolder(std::string("changed-") + GetParam());
    std::ofstream(dir + "/script.txt") << script;
    FrameWatch watch;
    DriverHooks hooks;
    hooks.frameTimer = [&](double) { watch.afterFrame(); };
    std::vector<std::string> args{"--headless", "--script", dir + "/script.txt", "--out",
                                  dir,          "--assets", CELLOMA_ASSETS_DIR,  "--seed",
                                  "1",          "--date",   "2026-12-22"};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(launch(args, "scenario_tests", hooks), 0);
    for (const std::string& f : watch.faults) ADD_FAILURE() << f;
    // Both kinds of frame were seen: the run proves something either way.
    EXPECT_GT(watch.skipped_, 0);
    EXPECT_GT(watch.drawnSeen_, 0);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ChangedAreasScenario,
                         ::testing::Values("main_menu", "classic_clear", "special_pack", "new_player",
                                           "consent_agree", "consent_withdraw", "terms_agree", "versus_won",
                                           "versus_lost", "versus_leave"));

}  // namespace
