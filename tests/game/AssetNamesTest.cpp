// Every image and sound name written in the game's code exists in the assets: as a frame of one of the
// sheets, or as a file. A name made with a printf format ("time/timenum_%d.png") is expanded over the
// values the code fills in (a %d without listed values: the digits 0 to 9) and every name it makes must
// exist; a %s without listed values must make the name of some asset.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The frames of the sheets and the files of the assets folder, by the names the code uses.
std::set<std::string> assetNames() {
    std::set<std::string> names = sheetFrames();
    EXPECT_FALSE(names.empty());
    const fs::path root(CELLOMA_ASSETS_DIR);
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(root).generic_string());
    return names;
}

std::vector<std::string> range(int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(std::to_string(i));
    return out;
}

// Names of pictures the game draws itself and caches in its writable folder: no asset to find.
const std::set<std::string> kDrawnByTheGame = {"%d_%d_%d.png", "%d_%d_%d_%d.png"};

// The values the code fills into each conversion of a format, for the formats it fills with other
// values than those above. `prefixes` are the number-sprite prefixes the code names ("coin/coinnum_").
std::vector<std::vector<std::string>> valuesOf(const std::string& format,
                                               const std::vector<std::string>& prefixes) {
    const std::vector<std::string> boards = {"5x5", "10x10", "15x15", "20x20"};  // GameUI's boardName
    if (format == "cc%d_%d.png") return {range(1, 7), range(0, 1)};  // kCalendarDays days, taken or not
    if (format == "%s/fill_0.png" || format == "%s/fill_1.png") return {boards};
    if (format == "%s%d.png") return {prefixes, range(0, 9)};  // hGamehandler::createNumSprite
    return {};
}

// A format's conversions (%d, %02d, %s …) and the text around them.
struct Format {
    std::vector<std::string> texts;        // one more than the conversions
    std::vector<std::string> conversions;  // as written
};

Format split(const std::string& format) {
    static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?[a-zA-Z])");
    Format f;
    size_t at = 0;
    for (std::sregex_iterator it(format.begin(), format.end(), conversion), end; it != end; ++it) {
        f.texts.push_back(format.substr(at, size_t(it->position()) - at));
        f.conversions.push_back(it->str());
        at = size_t(it->position() + it->length());
    }
    f.texts.push_back(format.substr(at));
    return f;
}

std::string fill(const std::string& conversion, const std::string& value) {
    if (conversion.back() == 's') return value;
    char out[32];
    std::snprintf(out, sizeof out, conversion.c_str(), std::stoi(value));
    return out;
}

std::string escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// One name a format makes; where a %s has no values, `pattern` stands for every name it can make.
struct Made {
    std::string name, pattern;
    bool open = false;
};

std::vector<Made> expand(const Format& f, const std::vector<std::vector<std::string>>& values) {
    std::vector<Made> out(1);
    for (size_t i = 0; i < f.conversions.size(); ++i) {
        const std::string& c = f.conversions[i];
        std::vector<std::string> choices = i < values.size() ? values[i] : std::vector<std::string>{};
        if (choices.empty() && c.back() == 'd') choices = range(0, 9);
        std::vector<Made> next;
        for (const Made& head : out) {
            const std::string text = head.name + f.texts[i], pattern = head.pattern + escaped(f.texts[i]);
            if (choices.empty()) next.push_back({text + c, pattern + "[^/]+", true});
            for (const std::string& v : choices)
                next.push_back({text + fill(c, v), pattern + escaped(fill(c, v)), head.open});
        }
        out = next;
    }
    for (Made& m : out) m.name += f.texts.back(), m.pattern += escaped(f.texts.back());
    return out;
}

TEST(AssetNames, EveryNameInTheCodeExists) {
    const auto assets = assetNames();
    static const std::regex literal(R"re("([A-Za-z0-9_./%-]+\.(png|webp|ogg|plist))")re");
    static const std::regex numberPrefix(R"re("([a-z]+/[A-Za-z0-9]+_)")re");
    std::map<std::string, std::string> formats;  // format → the file it is in
    std::set<std::string> prefixes;
    std::vector<std::string> missing;
    size_t checked = 0;
    for (auto& entry : fs::recursive_directory_iterator(std::string(CELLOMA_SOURCE_DIR) + "/game")) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string src = text.str(), file = entry.path().filename().string();
        for (std::sregex_iterator it(src.begin(), src.end(), numberPrefix), end; it != end; ++it)
            prefixes.insert((*it)[1]);
        for (std::sregex_iterator it(src.begin(), src.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (name.find('%') != std::string::npos) {
                formats.emplace(name, file);
                continue;
            }
            ++checked;
            if (!assets.count(name)) missing.push_back(file + ": " + name);
        }
    }
    EXPECT_GT(checked, 0u);
    ASSERT_FALSE(prefixes.empty());

    const std::vector<std::string> prefixList(prefixes.begin(), prefixes.end());
    size_t expanded = 0;
    for (const auto& [format, file] : formats) {
        if (kDrawnByTheGame.count(format)) continue;
        const Format f = split(format);
        bool known = true;
        for (const std::string& c : f.conversions)
            if (c.back() != 'd' && c.back() != 's') {
                ADD_FAILURE() << file << ": " << format << ": no values for " << c;
                known = false;
            }
        if (!known) continue;
        for (const Made& m : expand(f, valuesOf(format, prefixList))) {
            ++expanded;
            bool found = assets.count(m.name) > 0;
            if (m.open) {
                const std::regex pattern(m.pattern);
                for (auto a = assets.begin(); !found && a != assets.end(); ++a)
                    found = std::regex_match(*a, pattern);
            }
            if (!found) missing.push_back(file + ": " + m.name + " (from " + format + ")");
        }
    }
    EXPECT_GT(expanded, 100u);
    for (auto& m : missing) ADD_FAILURE() << "missing asset " << m;
}

}  // namespace
