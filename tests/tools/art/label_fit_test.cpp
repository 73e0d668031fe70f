// The labels drawn into the art, read back from the art tool's fit reports (tools/art/lang/fit) and its
// label tables (tools/art/lang): every language has every label, each one inside its box, legible,
// in its own script and with no glyph the fonts lack; and every worded picture exists per language.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kLanguages = {"en", "ko",      "ja", "Zh_Hant", "es", "ru", "pt_br", "de",
                                             "fr", "Zh_Hans", "it", "th",      "id", "vi", "hi",    "tr"};

std::string lang(const std::string& rest) {
    return std::string(CELLOMA_SOURCE_DIR) + "/tools/art/lang/" + rest;
}

Json::Value report(const std::string& code) {
    std::ifstream in(lang("fit/" + code + ".json"));
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    EXPECT_TRUE(in && Json::parseFromStream(b, in, &v, &errors)) << code << ": " << errors;
    return v;
}

struct Row {
    std::string key, english, translation, back;
};

std::vector<Row> table(const std::string& code) {
    std::ifstream in(lang(code + ".tsv"));
    EXPECT_TRUE(in) << code;
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> c(1);
        for (char ch : line) {
            if (ch == '\t') {
                c.emplace_back();
            } else {
                c.back().push_back(ch);
            }
        }
        EXPECT_EQ(c.size(), 4u) << code << ": " << line;
        c.resize(4);
        rows.push_back({c[0], c[1], c[2], c[3]});
    }
    return rows;
}

// Code points of a UTF-8 text.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// Whether the text holds a letter of the language's own script (for the languages not written in
// Latin letters).
bool inOwnScript(const std::string& code, const std::string& text) {
    for (char32_t c : decode(text)) {
        if (code == "ko" && c >= 0xAC00 && c <= 0xD7A3) return true;
        if (code == "ja" && ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF))) return true;
        if ((code == "Zh_Hant" || code == "Zh_Hans") && c >= 0x4E00 && c <= 0x9FFF) return true;
        if (code == "ru" && c >= 0x0400 && c <= 0x04FF) return true;
        if (code == "th" && c >= 0x0E00 && c <= 0x0E7F) return true;
        if (code == "hi" && c >= 0x0900 && c <= 0x097F) return true;
    }
    return false;
}

const std::set<std::string> kOwnScript = {"ko", "ja", "Zh_Hant", "Zh_Hans", "ru", "th", "hi"};
// Labels that read the same in every language.
const std::set<std::string> kSameEverywhere = {"vs"};

TEST(LabelTables, EveryLanguageHasEveryKeyWithNoEmptyCell) {
    const auto english = table("en");
    ASSERT_GT(english.size(), 50u);
    for (const std::string& code : kLanguages) {
        const auto rows = table(code);
        ASSERT_EQ(rows.size(), english.size()) << code;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].key, english[i].key) << code;
            EXPECT_EQ(rows[i].english, english[i].english) << code << " " << rows[i].key;
            EXPECT_FALSE(rows[i].translation.empty()) << code << " " << rows[i].key;
            EXPECT_FALSE(rows[i].back.empty()) << code << " " << rows[i].key;
            if (kOwnScript.count(code) && !kSameEverywhere.count(rows[i].key) && rows[i].key != "id" &&
                rows[i].key != "ok" && rows[i].key != "number")
                EXPECT_TRUE(inOwnScript(code, rows[i].translation)) << code << " " << rows[i].key;
        }
    }
}

TEST(LabelTables, TurkishAndVietnameseKeepTheirOwnLetters) {
    // Capitals of i are dotted in Turkish (İ), and Vietnamese marks stay on their letters.
    std::map<std::string, std::string> tr, vi;
    for (const Row& r : table("tr")) tr[r.key] = r.translation;
    for (const Row& r : table("vi")) vi[r.key] = r.translation;
    EXPECT_EQ(tr["information"], "BİLGİ");
    EXPECT_EQ(tr["hints"], "İPUÇLARI");
    EXPECT_EQ(vi["you"], "BẠN");
    EXPECT_EQ(vi["restart"], "CHƠI LẠI");
}

TEST(LabelFit, EveryLabelFitsItsBoxInEveryLanguageWithNoMissingGlyph) {
    constexpr double kSlack = 1.0;  // pixels the ink may pass its box (anti-aliasing)
    for (const std::string& code : kLanguages) {
        const Json::Value r = report(code);
        ASSERT_EQ(r["language"].asString(), code);
        int labels = 0;
        for (const Json::Value& f : r["frames"]) {
            const std::string name = f["name"].asString();
            const double w = f["size"][0].asDouble(), h = f["size"][1].asDouble();
            for (const Json::Value& l : f["labels"]) {
                const std::string what = code + " " + name + " \"" + l["text"].asString() + "\"";
                EXPECT_EQ(l["unknown"].asInt(), 0) << what << ": glyphs the fonts lack";
                if (l["key"].asString().empty()) continue;  // digits and the per-language pictures
                ++labels;
                const Json::Value &b = l["box"], &i = l["ink"];
                const double bx = b[0].asDouble(), by = b[1].asDouble(), bw = b[2].asDouble(),
                             bh = b[3].asDouble();
                const double ix = i[0].asDouble(), iy = i[1].asDouble(), iw = i[2].asDouble(),
                             ih = i[3].asDouble();
                EXPECT_GE(ix, bx - kSlack) << what;
                EXPECT_GE(iy, by - kSlack) << what;
                EXPECT_LE(ix + iw, bx + bw + kSlack) << what;
                EXPECT_LE(iy + ih, by + bh + kSlack) << what;
                EXPECT_TRUE(ix >= 0 && iy >= 0 && ix + iw <= w && iy + ih <= h)
                    << what << ": leaves the picture";
                // Shrunk to fit, but still legible.
                EXPECT_GE(l["px"].asDouble(), 0.45 * l["wanted"].asDouble()) << what;
                EXPECT_GE(l["px"].asDouble(), 9.0) << what;
                if (code != "en" && kOwnScript.count(code) && !kSameEverywhere.count(l["key"].asString()))
                    EXPECT_TRUE(inOwnScript(code, l["text"].asString()) || l["text"].asString() == "ID" ||
                                l["text"].asString() == "OK" || l["text"].asString() == "No." ||
                                l["text"].asString() == "№")
                        << what;
            }
        }
        EXPECT_GT(labels, 80) << code;
    }
}

// The label texts of each frame of a report.
std::map<std::string, std::vector<std::string>> textsByFrame(const Json::Value& r) {
    std::map<std::string, std::vector<std::string>> out;
    for (const Json::Value& f : r["frames"])
        for (const Json::Value& l : f["labels"]) out[f["name"].asString()].push_back(l["text"].asString());
    return out;
}

TEST(LabelFit, EveryWordedPictureExistsInEveryLanguageUnderItsNameAndOnlyWhenItsWordsDiffer) {
    // The worded entries of the English report are the ones each language draws again.
    std::set<std::string> worded;
    const Json::Value english = report("en");
    for (const Json::Value& f : english["frames"])
        for (const Json::Value& l : f["labels"])
            if (!l["key"].asString().empty()) worded.insert(f["name"].asString());
    ASSERT_GT(worded.size(), 100u);
    const auto englishTexts = textsByFrame(english);
    const std::string assets = CELLOMA_ASSETS_DIR;
    for (const std::string& code : kLanguages) {
        if (code == "en") continue;
        const auto own = textsByFrame(report(code));
        std::set<std::string> drawn;
        for (const auto& [name, texts] : own) drawn.insert(name);
        EXPECT_EQ(drawn, worded) << code;
        // Each is a frame of one of the language's sheets or a file of its folder, unless its words are
        // the English ones (then the base picture serves, and a copy would only add weight).
        std::set<std::string> present;
        for (const auto& e : std::filesystem::directory_iterator(assets + "/lang/" + code + "/plist")) {
            if (e.path().extension() != ".plist") continue;
            std::ifstream in(e.path());
            Json::Value v;
            Json::CharReaderBuilder b;
            ASSERT_TRUE(Json::parseFromStream(b, in, &v, nullptr)) << e.path();
            for (const auto& n : v["frames"].getMemberNames()) present.insert(n);
        }
        int written = 0;
        for (const std::string& name : worded) {
            const bool there =
                present.count(name) || std::filesystem::exists(assets + "/lang/" + code + "/" + name);
            const bool differs = own.at(name) != englishTexts.at(name);
            EXPECT_EQ(there, differs) << code << " " << name;
            written += there;
        }
        EXPECT_GT(written, 90) << code;
    }
}

}  // namespace
