// Every image and sound name written in the game's code exists in the assets: as a frame of one of the
// sheets, or as a file.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::set<std::string> sheetFrames() {
    std::set<std::string> frames;
    for (auto& entry : fs::directory_iterator(std::string(CELLOMA_ASSETS_DIR) + "/plist")) {
        if (entry.path().extension() != ".plist") continue;
        std::ifstream in(entry.path());
        Json::Value doc;
        Json::Reader reader;
        EXPECT_TRUE(reader.parse(in, doc)) << entry.path();
        for (auto& name : doc["frames"].getMemberNames()) frames.insert(name);
    }
    return frames;
}

TEST(AssetNames, EveryNameInTheCodeExists) {
    auto frames = sheetFrames();
    ASSERT_FALSE(frames.empty());
    static const std::regex literal(R"re("([A-Za-z0-9_./-]+\.(png|webp|ogg|plist))")re");
    std::vector<std::string> missing;
    size_t checked = 0;
    for (auto& entry : fs::recursive_directory_iterator(std::string(CELLOMA_SOURCE_DIR) + "/game")) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string src = text.str();
        for (std::sregex_iterator it(src.begin(), src.end(), literal), end; it != end; ++it) {
            std::string name = (*it)[1];
            ++checked;
            bool found = frames.count(name) || fs::exists(std::string(CELLOMA_ASSETS_DIR) + "/" + name);
            if (!found) missing.push_back(entry.path().filename().string() + ": " + name);
        }
    }
    EXPECT_GT(checked, 0u);
    for (auto& m : missing) ADD_FAILURE() << "missing asset " << m;
}

}  // namespace
