// The more-games screen end to end through the executable, against the catalogue server on loopback
// over real TLS with the sample catalogue: from the logo and from the main menu, an icon's store page
// (98), the more button (104), back to the menu, and twelve icons in each layout.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueServer.h"
#include "support/DumpReading.h"
#include "support/EngineFixture.h"
#include "support/TestCertificate.h"

namespace {

using testing_support::readJson;
using testing_support::readText;

namespace fs = std::filesystem;

// Walks the tree depth first and puts a parent ahead of its children. Each entry is a full copy
// that still holds its own subtree. A node without children ends the recursion, because indexing a
// const value for a missing key gives null, which iterates zero times.
void collect(const Json::Value& node, std::vector<Json::Value>& out) {
    out.push_back(node);
    for (const auto& c : node["children"]) collect(c, out);
}

// The list owns its nodes, so it stays usable after the dump it came from is gone.
std::vector<Json::Value> nodes(const Json::Value& dump) {
    std::vector<Json::Value> out;
    collect(dump, out);
    return out;
}

bool hasClass(const Json::Value& dump, const std::string& name) {
    for (auto& n : nodes(dump))
        if (n["class"].asString() == name) return true;
    return false;
}

// The size test has to come first: with a tail longer than s the unsigned subtraction would wrap
// and compare() would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Sprites drawn from cache files whose names end in `tail`.
std::vector<Json::Value> spritesOf(const Json::Value& dump, const std::string& tail) {
    std::vector<Json::Value> out;
    // The slash in front of the tail makes it match a whole file name: "gotit.png" matches
    // ".../moregames/gotit.png" but not ".../moregames/xgotit.png". Nodes without a file read as
    // an empty string and drop out.
    for (auto& n : nodes(dump))
        if (endsWith(n["file"].asString(), "/moregames/" + tail)) out.push_back(n);
    return out;
}

// One run of the scenario, shared by the tests.
class MoreGamesScenario : public ::testing::Test {
protected:
    // Runs once before the first test, so both tests read the output of a single run. The server
    // has to be up before run() and can stop right after it, since the tests themselves read only
    // files.
    static void SetUpTestSuite() {
        dir_ = testing_support::freshFolder("more-scenario");
        prepare();
        // A failed ASSERT leaves prepare() but not this function. Without this check the
        // executable would start against a half-built folder; with it rc_ stays -1 and every test
        // stops at its first line.
        if (HasFatalFailure()) return;
        rc_ = run();
        server_->stop();
    }
    static void TearDownTestSuite() {
        // The server was given paths inside dir_, so it goes before the folder does.
        server_.reset();
        fs::remove_all(dir_);
    }
    static void prepare() {
        // The sample catalogue, offered right after the logo.
        fs::copy(std::string(CELLOMA_SOURCE_DIR) + "/tools/moreserver/catalogue", dir_ + "/catalogue",
                 fs::copy_options::recursive);
        std::string cat = readText(dir_ + "/catalogue/moregame/puzzle.json");
        // The rate is changed as text so that the rest of the sample stays as it is. The replaced
        // part runs from the key up to the next comma: "RATE": 30, would become "RATE": 100, with
        // the comma kept. Only the first RATE in the file changes.
        size_t at = cat.find("\"RATE\"");
        ASSERT_NE(at, std::string::npos);
        cat.replace(at, cat.find(',', at) - at, "\"RATE\": 100");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server starts.
        std::ofstream(dir_ + "/catalogue/moregame/puzzle.json") << cat;
        // A renamed key would otherwise read as null and quietly leave the set of ids empty or
        // wrong. The quotes are part of the search, so "PACKAGE" is not found inside
        // "AOS_PACKAGE".
        for (auto& line : {"\"PACKAGE\"", "\"AOS_PACKAGE\""}) ASSERT_NE(cat.find(line), std::string::npos);
        Json::Value catalogue;
        Json::Reader().parse(cat, catalogue);
        for (const auto& e : catalogue["PACKAGE"]) catalogueIds_.insert(e["AOS_PACKAGE"].asString());

        // The same certificate serves both ends: the server presents it and the game gets it as
        // its CA file, which lets a real TLS check succeed without a public authority.
        const auto& c = testing_support::certificate();
        server_ = std::make_unique<moreserver::CatalogueServer>(dir_ + "/catalogue", c.cert, c.key);
        ASSERT_TRUE(server_->start());
        Json::Value settings;
        // Read only once start() has succeeded.
        settings["moreGamesServer"] = server_->hostSetting();
        settings["moreGamesCaFile"] = c.cert;
        // An output stream does not create folders, and the settings must lie in the data folder
        // before the game starts.
        fs::create_directories(dir_ + "/data");
        std::ofstream(dir_ + "/data/UserDefault.json") << Json::StyledWriter().write(settings);
    }
    // Date, seed, country and language are fixed so that the run repeats; the second test relies
    // on one particular game being among the twelve. The return value is the raw status of
    // std::system, where 0 means success.
    static int run() {
        std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + CELLOMA_SOURCE_DIR +
                          "/tests/scenarios/more_games.txt --out " + dir_ + "/out --data " + dir_ +
                          "/data --assets " + CELLOMA_ASSETS_DIR +
                          " --seed 1 --date 2026-12-22 --country US --lang 0 2>/dev/null";
        return std::system(cmd.c_str());
    }
    static std::string out(const std::string& name) { return dir_ + "/out/" + name; }

    static inline std::string dir_;
    static inline std::unique_ptr<moreserver::CatalogueServer> server_;
    static inline std::set<std::string> catalogueIds_;
    // Stays -1 when the executable was not run.
    static inline int rc_ = -1;
};

TEST_F(MoreGamesScenario, FromTheLogoAndTheMenuToTheStorePagesAndBack) {
    ASSERT_EQ(rc_, 0);
    EXPECT_TRUE(hasClass(readJson(out("from_logo.json")), "MoreScene")) << "the logo hands over";
    EXPECT_TRUE(hasClass(readJson(out("menu.json")), "MainScene")) << "close goes back to the menu";
    EXPECT_TRUE(hasClass(readJson(out("from_menu.json")), "MoreScene")) << "the menu's button opens it";
    EXPECT_TRUE(hasClass(readJson(out("back.json")), "MainScene")) << "the back key goes back to the menu";

    std::vector<std::string> jni, storePages;
    std::istringstream log(readText(out("host.log")));
    // The log holds one JSON object per line. Messages with numbers become "code argument"
    // strings; of the text messages only the store pages are kept.
    for (std::string line; std::getline(log, line);) {
        Json::Value v;
        Json::Reader().parse(line, v);
        if (v["method"].asString() == "doJniMessage")
            jni.push_back(std::to_string(v["args"][0].asInt()) + " " + std::to_string(v["args"][1].asInt()));
        if (v["method"].asString() == "doStrMessage" && v["args"][0].asInt() == 98)
            storePages.push_back(v["args"][1].asString());
    }
    // The script opens two store pages, and each id must come from the catalogue the server
    // offered.
    ASSERT_EQ(storePages.size(), 2u);
    for (auto& id : storePages) EXPECT_TRUE(catalogueIds_.count(id)) << id;
    // Compares the whole string, so "104 0" and "104 30" are counted apart.
    auto count = [&](const std::string& m) { return std::count(jni.begin(), jni.end(), m); };
    EXPECT_EQ(count("104 0"), 1) << "the more button";
    EXPECT_EQ(count("104 30"), 0) << "the menu never fell back to the maker's page";
    EXPECT_EQ(count("126 0"), 3);
    EXPECT_EQ(count("124 0"), 3);
    EXPECT_EQ(count("118 0"), 1);
}

TEST_F(MoreGamesScenario, EachLayoutShowsTwelveIconsAndMarksAnInstalledGame) {
    ASSERT_EQ(rc_, 0);
    ASSERT_TRUE(fs::exists(out("more_col.png")));
    ASSERT_TRUE(fs::exists(out("more_row.png")));
    for (const char* dump : {"from_logo.json", "more_row.json"}) {
        Json::Value d = readJson(out(dump));
        EXPECT_EQ(spritesOf(d, "iconback.png").size(), 12u) << dump;
        std::set<std::string> icons;
        // Icons are told from the other cached pictures by the underscore in their name, as in
        // comet_kitchen.png. The two backgrounds have one too and are excluded by name;
        // iconback.png and gotit.png have none. The set drops repeats, so twelve entries mean
        // twelve different games, which the count of icon backs alone would not show.
        for (auto& n : nodes(d)) {
            std::string f = n["file"].asString();
            if (f.find("/moregames/") == std::string::npos) continue;
            std::string name = f.substr(f.rfind('/') + 1);
            if (name.find('_') != std::string::npos && name != "bg_col.png" && name != "bg_row.png")
                icons.insert(name);
        }
        EXPECT_EQ(icons.size(), 12u) << dump << ": twelve different games";
    }
    Json::Value row = readJson(out("more_row.json"));
    EXPECT_EQ(spritesOf(row, "bg_row.png").size(), 1u);
    // The game reported installed is dimmed and wears the badge; the others are not.
    auto installed = spritesOf(row, "comet_kitchen.png");
    ASSERT_FALSE(installed.empty()) << "the sample's choice on this date shows it";
    // The first match in tree order stands for the icon.
    EXPECT_EQ(installed[0]["opacity"].asInt(), 75);
    EXPECT_EQ(spritesOf(row, "gotit.png").size(), 1u);
    EXPECT_TRUE(spritesOf(readJson(out("from_logo.json")), "gotit.png").empty())
        << "nothing installed before";
}

}  // namespace
