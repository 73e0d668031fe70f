// The kept window state: written and read back; damaged or strange files give the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/WindowState.h"
#include "support/EngineFixture.h"

namespace {

TEST(WindowState, RoundTripAndDefaults) {
    // Nothing has been saved in this folder yet, so the first load shows the defaults.
    const std::string dir = testing_support::freshFolder("window-state-file");
    WindowState fresh = loadWindowState(dir);
    EXPECT_EQ(fresh.width, 0);
    EXPECT_FALSE(fresh.fullscreen);
    ASSERT_TRUE(saveWindowState(dir + "/made", {540, 960, true}));  // the folder is made when missing
    WindowState back = loadWindowState(dir + "/made");
    EXPECT_EQ(back.width, 540);
    EXPECT_EQ(back.height, 960);
    EXPECT_TRUE(back.fullscreen);
    std::filesystem::remove_all(dir);
}

TEST(WindowState, DamagedFilesGiveTheDefaults) {
    struct Case {
        const char* text;
        int width;
        bool fullscreen;
    };
    // Width and height stand or fall together: 500 by 99999 loads as width 0, although 500 is
    // accepted in the last row. The flag is judged apart from the size, so a size that is too
    // small keeps fullscreen true and a flag given as text keeps the width.
    const Case cases[] = {
        {"not json", 0, false},
        {"[1, 2]", 0, false},
        {R"({"width": 20, "height": 900, "fullscreen": true})", 0, true},  // too small: size dropped only
        {R"({"width": 500, "height": 99999})", 0, false},
        {R"({"width": "500", "height": 900})", 0, false},
        {R"({"width": 500, "height": 900, "fullscreen": "yes"})", 500, false},
    };
    const std::string dir = testing_support::freshFolder("window-state-bad");
    for (const Case& c : cases) {
        // The temporary stream empties the file of the row before and closes at the end of the
        // statement, so the whole text is on disk before the load.
        std::ofstream(dir + "/window.json") << c.text;
        WindowState s = loadWindowState(dir);
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
