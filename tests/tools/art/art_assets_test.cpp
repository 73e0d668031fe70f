// Checks the committed art against tools/art/manifest.txt: every listed name exists with its size,
// every sheet's frame list agrees with its image, and frame names are unique across the sheets.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "image_size.h"

namespace {

// Loads the manifest and the sheets' frame lists once for the suite; each test then compares them
// with one another, with the image files or with names written out here. A manifest entry's
// `where` picks the route: "file" means a loose image under the assets, anything else must be one
// of these sheet names. The tests share the loaded tables and only read them, so they can run in
// any order.
const char* const kSheets[] = {"title", "common", "select", "popup", "ingame", "result", "num"};

struct Listed {
    std::string name, where;
    int w, h;
};

struct Frame {
    std::string name;
    int x, y, w, h;
    // False when the sheet gives no insets; the four values then stay 0. Insets 0 and 2 are taken
    // from the width, 1 and 3 from the height.
    bool hasInsets;
    int insets[4];
};

struct Sheet {
    std::string image;
    int w = 0, h = 0;
    std::vector<Frame> frames;
};

// Name and place each end at a tab, so they may hold spaces; width and height follow as numbers. A
// manifest that cannot be opened gives an empty list: the loops over it then check nothing, and
// the test of expected names is the one that fails.
std::vector<Listed> readManifest() {
    std::ifstream f(std::string(CELLOMA_SOURCE_DIR) + "/tools/art/manifest.txt");
    std::vector<Listed> out;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        Listed l;
        std::getline(in, l.name, '\t');
        std::getline(in, l.where, '\t');
        in >> l.w >> l.h;
        out.push_back(l);
    }
    return out;
}

// The .plist files hold JSON. A sheet that does not parse is reported here and returned empty,
// with size 0 × 0 and no frames, so the suite still runs for the others.
Sheet readSheet(const std::string& name) {
    std::ifstream f(std::string(CELLOMA_ASSETS_DIR) + "/plist/" + name + ".plist");
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    Sheet s;
    if (!Json::parseFromStream(builder, f, &root, &errors)) {
        ADD_FAILURE() << name << ".plist does not parse: " << errors;
        return s;
    }
    s.image = root["image"].asString();
    s.w = root["size"][0].asInt();
    s.h = root["size"][1].asInt();
    // Frame names are object keys, so one sheet yields a name once; a repeat can only show up
    // between sheets.
    for (const std::string& key : root["frames"].getMemberNames()) {
        const Json::Value& v = root["frames"][key];
        Frame fr{key,
                 v["rect"][0].asInt(),
                 v["rect"][1].asInt(),
                 v["rect"][2].asInt(),
                 v["rect"][3].asInt(),
                 v.isMember("insets"),
                 {0, 0, 0, 0}};
        for (int i = 0; i < 4 && fr.hasInsets; ++i) fr.insets[i] = v["insets"][i].asInt();
        s.frames.push_back(fr);
    }
    return s;
}

class ArtAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        manifest_ = new std::vector<Listed>(readManifest());
        sheets_ = new std::map<std::string, Sheet>();
        for (const char* s : kSheets) (*sheets_)[s] = readSheet(s);
    }
    static void TearDownTestSuite() {
        delete manifest_;
        delete sheets_;
    }
    // Throws for a sheet that was not loaded, so names from the manifest are checked first. The
    // result points into the shared table and is good until the suite is torn down.
    static const Frame* findFrame(const std::string& sheet, const std::string& name) {
        for (const Frame& f : sheets_->at(sheet).frames) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }
    static std::vector<Listed>* manifest_;
    static std::map<std::string, Sheet>* sheets_;
};

std::vector<Listed>* ArtAssets::manifest_ = nullptr;
std::map<std::string, Sheet>* ArtAssets::sheets_ = nullptr;

TEST_F(ArtAssets, ManifestListsTheImagesEveryScreenNeeds) {
    std::set<std::string> names;
    for (const Listed& l : *manifest_) names.insert(l.name);
    std::vector<std::string> expected = {"board.png",
                                         "fill.png",
                                         "bg.png",
                                         "popup.png",
                                         "etc/CI_vantrel.png",
                                         "res/gdpr/board.webp",
                                         "kr/title.png",
                                         "jp/title.png",
                                         "special/spstage_no.png",
                                         "time/timenum_slash.png",
                                         "coin/coinnum_x.png",
                                         "hint/hintnum_p.png"};
    // Families the game builds names for with %d / %s.
    for (const char* code : {"ko", "en", "ja", "Zh_Hant", "es", "ru", "pt_br", "de", "fr", "Zh_Hans", "it",
                             "th", "id", "vi", "hi", "tr"}) {
        // One name per language in each folder, such as use_hint/ko.png. The match is exact, so
        // the capitals in Zh_Hant count.
        for (const char* folder : {"use_hint/", "purchase/", "preview/"})
            expected.push_back(folder + std::string(code) + ".png");
    }
    for (int day = 1; day <= 7; ++day) {
        expected.push_back("cc" + std::to_string(day) + "_0.png");
        expected.push_back("cc" + std::to_string(day) + "_1.png");
    }
    // Both ends are included: sp_0.png to sp_12.png, 13 names.
    for (int frame = 0; frame <= 12; ++frame) expected.push_back("sp_" + std::to_string(frame) + ".png");
    for (const char* board : {"5x5", "10x10", "15x15", "20x20"}) {
        expected.push_back(board + std::string("/fill_0.png"));
        expected.push_back(board + std::string("/fill_1.png"));
    }
    for (const char* lang : {"kr", "jp", "en"}) {
        expected.push_back(lang + std::string("/slide_achieve.png"));
        expected.push_back(lang + std::string("/slide_leader.png"));
    }
    for (const std::string& n : expected) EXPECT_TRUE(names.count(n)) << n;
}

TEST_F(ArtAssets, EveryListedNameExistsWithItsSize) {
    for (const Listed& l : *manifest_) {
        if (l.where == "file") {
            const auto size = readImageSize(std::string(CELLOMA_ASSETS_DIR) + "/" + l.name);
            // A fatal check, because the size is dereferenced next; a wrong size is only noted and
            // the loop goes on.
            ASSERT_TRUE(size.has_value()) << "missing or unreadable file assets/" << l.name;
            EXPECT_EQ(size->w, l.w) << l.name;
            EXPECT_EQ(size->h, l.h) << l.name;
            continue;
        }
        // Must come before findFrame, whose at() would throw on an unknown sheet.
        ASSERT_TRUE(sheets_->count(l.where)) << l.name << " names an unknown sheet " << l.where;
        const Frame* f = findFrame(l.where, l.name);
        ASSERT_NE(f, nullptr) << l.name << " is not a frame of " << l.where;
        EXPECT_EQ(f->w, l.w) << l.name;
        EXPECT_EQ(f->h, l.h) << l.name;
    }
}

TEST_F(ArtAssets, SheetFrameListsMatchTheirImages) {
    for (const auto& [name, sheet] : *sheets_) {
        EXPECT_EQ(sheet.image, name + ".png");
        const auto size = readImageSize(std::string(CELLOMA_ASSETS_DIR) + "/plist/" + sheet.image);
        ASSERT_TRUE(size.has_value()) << sheet.image;
        EXPECT_EQ(size->w, sheet.w) << name;
        EXPECT_EQ(size->h, sheet.h) << name;
        EXPECT_FALSE(sheet.frames.empty()) << name;
        for (const Frame& f : sheet.frames) {
            // A frame may end exactly on the image's edge: x 90 with width 10 fits a sheet 100
            // wide, x 91 does not.
            EXPECT_TRUE(f.w > 0 && f.h > 0 && f.x >= 0 && f.y >= 0 && f.x + f.w <= sheet.w &&
                        f.y + f.h <= sheet.h)
                << name << ": " << f.name << " lies outside the image";
            if (f.hasInsets) {
                // The strict comparison leaves at least one pixel between opposite insets: a frame
                // 20 wide may have 9 and 10, but not 10 and 10.
                EXPECT_TRUE(f.insets[0] >= 0 && f.insets[1] >= 0 && f.insets[2] >= 0 && f.insets[3] >= 0 &&
                            f.insets[0] + f.insets[2] < f.w && f.insets[1] + f.insets[3] < f.h)
                    << name << ": insets of " << f.name;
            }
        }
        // Frames keep at least one pixel between them.
        std::vector<Frame> byX = sheet.frames;
        std::sort(byX.begin(), byX.end(), [](const Frame& a, const Frame& b) { return a.x < b.x; });
        for (size_t i = 0; i < byX.size(); ++i) {
            // Sorting by x lets this loop stop at the first frame that leaves a free column, since
            // all later ones start no further left. With x 10 and width 20, columns 10 to 29 are
            // taken: a frame at 30 touches and is compared, one at 31 ends the loop.
            for (size_t j = i + 1; j < byX.size() && byX[j].x < byX[i].x + byX[i].w + 1; ++j) {
                const Frame &a = byX[i], &b = byX[j];
                // The pair is too close in x, so it needs a free row instead: rows 0 to 7 against
                // a frame starting at 8 fail, at 9 they pass.
                const bool apart = a.y + a.h + 1 <= b.y || b.y + b.h + 1 <= a.y;
                EXPECT_TRUE(apart) << name << ": " << a.name << " and " << b.name << " overlap or touch";
            }
        }
    }
}

TEST_F(ArtAssets, FrameNamesAreUniqueAcrossSheetsAndAllListed) {
    std::map<std::string, std::string> owner;
    std::set<std::string> listed;
    for (const Listed& l : *manifest_) {
        // Loose files are left out, so one with the same name cannot stand in for a frame missing
        // from the manifest.
        if (l.where != "file") listed.insert(l.name);
    }
    for (const auto& [name, sheet] : *sheets_) {
        for (const Frame& f : sheet.frames) {
            // emplace keeps the first entry when the name is taken, so `it->second` is the sheet
            // that had it before.
            const auto [it, fresh] = owner.emplace(f.name, name);
            EXPECT_TRUE(fresh) << f.name << " is in both " << it->second << " and " << name;
            EXPECT_TRUE(listed.count(f.name)) << f.name << " in " << name << " is not in the manifest";
        }
    }
}

TEST_F(ArtAssets, DigitFamiliesAreCompleteAndShareOneWidth) {
    // createNumSprite places digits by their width: every family needs 0-9 of one size.
    const std::regex digit(R"((.*)_([0-9])\.png)");
    // Family prefix, then digit, then width and height. The pattern takes a single digit after the
    // last underscore, so coin/coinnum_x.png stays out.
    std::map<std::string, std::map<int, std::pair<int, int>>> families;
    for (const Listed& l : *manifest_) {
        std::smatch m;
        if (l.where == "num" && std::regex_match(l.name, m, digit)) {
            families[m[1]][std::stoi(m[2])] = {l.w, l.h};
        }
    }
    for (const char* prefix : {"ingame/wnum", "ingame/rnum", "ingame/ynum", "time/timenum", "coin/coinnum",
                               "stage/stagenum", "hint/hintnum", "challenge/resultnum", "special/spstage"}) {
        // A family with no digits gets an empty entry here and fails the count below.
        const auto& f = families[prefix];
        // Keys can only be 0 to 9, so ten entries mean that no digit is missing. It is fatal
        // because at(0) below needs digit 0.
        ASSERT_EQ(f.size(), 10u) << prefix;
        // Compares height as well as width, with digit 0 as the measure.
        for (const auto& [d, size] : f) EXPECT_EQ(size, f.at(0)) << prefix << d;
    }
}

TEST_F(ArtAssets, NineSliceFramesCarryInsets) {
    for (const auto& [sheet, name] :
         {std::pair{"ingame", "fill.png"}, std::pair{"common", "popup.png"},
          std::pair{"common", "notice.png"}, std::pair{"popup", "cc_effect.png"}}) {
        const Frame* f = findFrame(sheet, name);
        ASSERT_NE(f, nullptr) << name;
        // Only the presence of insets is checked here; their ranges are checked with the sheet's
        // other frames in SheetFrameListsMatchTheirImages.
        EXPECT_TRUE(f->hasInsets) << name;
    }
}

}  // namespace
