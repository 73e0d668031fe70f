// The safe JSON reader every outside document goes through, and the engine's own readers on hostile
// files: the settings store and sprite-sheet frame lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/JsonText.h"
#include "engine/services/Image.h"
#include "engine/services/Settings.h"
#include "engine/services/SpriteFrameCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Brackets that are properly closed, as in [[[]]] for 3, so a refusal can be due only to the
// depth.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, ParsesOrRefusesWithoutThrowing) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    // The depth has to be counted just as the text is read. A quote inside a comment must not open
    // a string that hides the brackets after it, and brackets inside comments or strings must not
    // count. Where a comment ends matters too: a lone carriage return ends a line comment, so the
    // brackets behind it are real, while in a block comment it ends nothing.
    const Case cases[] = {
        {"object", "{\"a\": [1, 2]}", true},
        {"comments", "// note\n{\"a\": 1 /* one */}", true},
        {"byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", true},
        {"at the limit", nested(json::kMaxDepth), true},
        {"one past the limit", nested(json::kMaxDepth + 1), false},
        {"open arrays", std::string(100000, '['), false},
        {"open objects",
         [] {
             std::string s;
             // An object nests through a key, so the key is repeated with each brace. Nothing is
             // closed, as with the open arrays.
             for (int i = 0; i < 20000; ++i) s += "{\"a\":";
             return s;
         }(),
         false},
        {"quotes in a line comment", "// \"\"\"\n" + nested(json::kMaxDepth * 3), false},
        {"quotes in a block comment", "/* \" */" + nested(json::kMaxDepth * 3), false},
        {"brackets in comments", "/* [[[[ */ // {{{{\n" + nested(json::kMaxDepth), true},
        {"a carriage return ends a line comment", "//\r" + nested(json::kMaxDepth + 1), false},
        {"deep nesting after a carriage return", "// note\r" + nested(900), false},
        {"a comment ended by CR LF", "// {{{{\r\n" + nested(json::kMaxDepth), true},
        {"a comment ended by CR", "// {{{{\r" + nested(json::kMaxDepth), true},
        {"brackets after a block comment's end", "/* \r */" + nested(json::kMaxDepth + 1), false},
        {"brackets inside strings", "{\"a\": \"" + std::string(5000, '[') + "\\\"[\"}", true},
        {"truncated", "{\"a\": [1, 2", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        Json::Value v;
        std::string error;
        EXPECT_EQ(json::parse(c.text, v, &error), c.ok) << c.what;
        // A refusal must also leave the value null and give a reason, so a caller never sees half
        // a document.
        if (!c.ok) {
            EXPECT_TRUE(v.isNull()) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    Json::Value v;
    // Called without the error text, which is optional. Reading the key shows that the mark was
    // skipped and did not become part of the document.
    ASSERT_TRUE(json::parse("\xEF\xBB\xBF{\"a\": 1}", v));
    EXPECT_EQ(v["a"].asInt(), 1);
}

// Counts levels as nested() does: a plain value is 0, an empty array 1 and [[]] 2. It calls itself
// once for each level, which stays shallow because it is given only what the parser has accepted.
int depthOf(const Json::Value& v) {
    if (!v.isArray() && !v.isObject()) return 0;
    int deepest = 0;
    for (const Json::Value& child : v) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

// The fuzzer's seeds, hostile ones included: whatever parses is never nested deeper than the limit.
TEST(JsonText, NoSeedOfTheFuzzerParsesDeeperThanTheLimit) {
    const std::filesystem::path seeds = CELLOMA_SOURCE_DIR "/tests/fuzz/corpus/json_fuzz";
    int parsed = 0, seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the raw bytes to the end of the file. Stream buffer iterators do not skip white
        // space, so the parser gets the seed unchanged.
        const std::string text(std::istreambuf_iterator<char>(in), {});
        ++seen;
        Json::Value v;
        // A refused seed is a good outcome as well. It still counts as seen, which the check after
        // the loop relies on.
        if (!json::parse(text, v)) continue;
        ++parsed;
        EXPECT_LE(depthOf(v), json::kMaxDepth) << entry.path().filename();
    }
    EXPECT_GT(seen, parsed);  // some seeds are refused
    // Together with the line above this makes sure that the folder held seeds of both kinds;
    // otherwise the depth check might never have run.
    EXPECT_GT(parsed, 0);
}

class EngineJsonTest : public testing_support::EngineTest {
protected:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    // A 64 × 64 sheet image beside the lists.
    void writeImage() {
        Bitmap b;
        b.width = b.height = 64;
        b.pixels.assign(64 * 64 * 4, 255);
        ASSERT_TRUE(savePng(b, dir_ + "/sheet.png"));
    }
    // The frames are given as the inside of the object, so several entries are joined with commas.
    // Both texts go in as they are, without escaping.
    std::string list(const std::string& frames, const std::string& image = "sheet.png") {
        return "{\"image\": \"" + image + "\", \"frames\": {" + frames + "}}";
    }
};

TEST_F(EngineJsonTest, ANestedSettingsFileGivesDefaultsAndFlushes) {
    // Takes the place of the settings store's own file, so the reload has to cope with 100,000
    // open brackets.
    write(Settings::kFileName, std::string(100000, '['));
    auto& s = Engine::get().settings();
    s.reload();
    // The key cannot be read from the damaged file, so the caller's default of 3 comes back.
    EXPECT_EQ(s.getIntegerForKey("count", 3), 3);
    s.setIntegerForKey("count", 4);
    EXPECT_TRUE(s.flush());
    // Reads the file again, so the 4 below comes from disk and not from memory. The damaged file
    // did not stop the flush from replacing it.
    s.reload();
    EXPECT_EQ(s.getIntegerForKey("count"), 4);
}

TEST_F(EngineJsonTest, BadFramesAreSkippedAndGoodOnesKept) {
    writeImage();
    struct Case {
        const char* name;
        const char* entry;
    };
    // Each row is wrong in one way: not an object, a text or an array where a number belongs, a
    // negative number, or one far beyond the 64 x 64 sheet.
    const Case bad[] = {
        {"array.png", "[1, 2, 3, 4]"},
        {"text.png", "\"rect\""},
        {"stringRect.png", "{\"rect\": [0, \"0\", 8, 8]}"},
        {"stringInsets.png", "{\"rect\": [0, 0, 8, 8], \"insets\": [1, \"a\", 1, 1]}"},
        {"hugeInsets.png", "{\"rect\": [0, 0, 8, 8], \"insets\": [1e9, 1e9, 1e9, 1e9]}"},
        {"negativeInsets.png", "{\"rect\": [0, 0, 8, 8], \"insets\": [-4, 0, 0, 0]}"},
        {"hugeRect.png", "{\"rect\": [0, 0, 1e9, 1e9]}"},
        {"negativeOrigin.png", "{\"rect\": [-8, 0, 8, 8]}"},
        {"nestedRect.png", "{\"rect\": [[0], [0], [8], [8]]}"},
    };
    // Insets of 4 on each side take 8 of the 16 pixels, so this frame is sound.
    std::string frames = "\"good.png\": {\"rect\": [0, 0, 16, 16], \"insets\": [4, 4, 4, 4]}";
    // The bad entries go into the same list as the good one, so the test shows that each is
    // dropped alone.
    for (const Case& c : bad) frames += std::string(", \"") + c.name + "\": " + c.entry;
    write("sheet.plist", list(frames));
    SpriteFrameCache cache;
    // Loading still counts as a success although nine of the ten entries are skipped.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir_ + "/sheet.plist"));
    EXPECT_TRUE(cache.hasFrame("good.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("good.png")->insets().left, 4);
    for (const Case& c : bad) EXPECT_FALSE(cache.hasFrame(c.name)) << c.name;
}

TEST_F(EngineJsonTest, UnusableListsAreRefused) {
    writeImage();
    // The lists are put one folder below the image, so "../sheet.png" leads to a real picture.
    // That row is refused for its path and not because the image is missing.
    std::filesystem::create_directories(dir_ + "/sub");
    const std::string good = "\"a.png\": {\"rect\": [0, 0, 8, 8]}";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"nested", "{\"image\": \"sheet.png\", \"frames\": " + std::string(100000, '[')},
        {"image climbs out", list(good, "../sheet.png")},
        {"image climbs out deeper", list(good, "x/../../sheet.png")},
        {"absolute image", list(good, dir_ + "/sheet.png")},
    };
    for (const Case& c : cases) {
        // Replaces the list of the row before and closes the file before it is read.
        std::ofstream(dir_ + "/sub/list.plist", std::ios::trunc) << c.text;
        SpriteFrameCache cache;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(dir_ + "/sub/list.plist")) << c.what;
        // A refused list leaves no frames behind in the cache.
        EXPECT_EQ(cache.size(), 0u) << c.what;
        // The call for several files returns those that failed, so one entry means that this list
        // was refused here too.
        EXPECT_TRUE(cache.addSpriteFramesWithFiles({dir_ + "/sub/list.plist"}).size() == 1) << c.what;
    }
    // A folder inside the tree is fine.
    std::filesystem::copy_file(dir_ + "/sheet.png", dir_ + "/sub/inner.png");
    // The path leads down from the list's own folder, which is allowed, unlike the paths that
    // climb out.
    write("list.plist", list(good, "sub/inner.png"));
    SpriteFrameCache cache;
    EXPECT_TRUE(cache.addSpriteFramesWithFile(dir_ + "/list.plist"));
}

}  // namespace
