// Language variants of sheet frames and plain images: same names, the current language's pictures
// first, the base ones for everything a language does not redraw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LanguageArtTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // From here on relative names such as "plist/menu.plist" are looked up in the test's own
        // folder.
        Engine::get().files().setAssetsRoot(dir_);
        // Base sheet: a worded frame and a plain one. German redraws the worded one at another size.
        image("plist/menu.png", 32, 16);
        text("plist/menu.plist", R"({"image": "menu.png", "frames": {
            "word.png": {"rect": [0, 0, 16, 16]}, "plain.png": {"rect": [16, 0, 16, 16]}}})");
        // The variant's sizes differ from the base's on purpose: a frame width of 20 instead of
        // 16, or an image height of 12 instead of 16, tells which one was used.
        image("lang/de/plist/menu.png", 24, 12);
        text("lang/de/plist/menu.plist",
             R"({"image": "menu.png", "frames": {"word.png": {"rect": [0, 0, 20, 10]}}})");
        image("plist/later.png", 8, 8);
        text("plist/later.plist",
             R"({"image": "later.png", "frames": {"late.png": {"rect": [0, 0, 8, 8]}}})");
        image("lang/de/plist/later.png", 6, 6);
        text("lang/de/plist/later.plist",
             R"({"image": "later.png", "frames": {"late.png": {"rect": [0, 0, 6, 6]}}})");
        image("etc/pic.png", 8, 8);
        image("lang/de/etc/pic.png", 4, 4);
    }
    void image(const std::string& name, int w, int h) {
        // Makes the whole chain of folders, such as lang/de/plist, and does nothing where it
        // exists already.
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + name).parent_path());
        Bitmap b;
        b.width = w;
        b.height = h;
        b.pixels.assign(size_t(w * h * 4), 200);
        ASSERT_TRUE(savePng(b, dir_ + "/" + name));
    }
    void text(const std::string& name, const std::string& body) {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + name).parent_path());
        std::ofstream(dir_ + "/" + name, std::ios::binary | std::ios::trunc) << body;
    }
    static float width(const char* frame) {
        auto f = Engine::get().frames().getSpriteFrameByName(frame);
        // No real frame is -1 wide, so a missing frame fails the comparison without a null pointer
        // being read.
        return f ? f->size().width : -1;
    }
    static int imageWidth(const char* path) {
        auto t = Engine::get().textures().addImage(path);
        return t ? t->width() : -1;
    }
};

TEST_F(LanguageArtTest, ALanguageGetsItsOwnFramesUnderTheSameNamesAndTheBaseForTheRest) {
    SpriteFrameCache& frames = Engine::get().frames();
    // The call returns the files that failed, so empty means that all went well.
    ASSERT_TRUE(frames.addSpriteFramesWithFiles({"plist/menu.plist"}).empty());
    EXPECT_EQ(width("word.png"), 16);
    // Taken before the language changes, to check later that a frame already handed out is not
    // altered.
    RefPtr<SpriteFrame> shown = frames.getSpriteFrameByName("word.png");

    // The sheet is loaded already. Setting the language is enough to bring in the variant, without
    // adding the list again.
    frames.setLanguage("de");
    EXPECT_EQ(width("word.png"), 20);
    EXPECT_EQ(frames.getSpriteFrameByName("word.png")->texture()->height(), 12);  // the variant's image
    EXPECT_EQ(width("plain.png"), 16);   // not redrawn: the base frame
    EXPECT_EQ(shown->size().width, 16);  // what a screen already holds stays
    EXPECT_EQ(imageWidth("etc/pic.png"), 4);

    // A sheet loaded while a language is set brings its variant along.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("plist/later.plist"));
    // The variant's width; the base frame is 8 wide.
    EXPECT_EQ(width("late.png"), 6);

    // A language without variants, then English, is the base alone.
    for (const char* code : {"fr", "en", "", "../de", "de/../de"}) {
        // As a path, "de/../de" would lead to the German folder. Getting the base frames shows
        // that such a code is refused as a code and not because its folder is missing.
        frames.setLanguage(code);
        EXPECT_EQ(width("word.png"), 16) << code;
        // This sheet was first loaded while German was set, so its base frame must have been kept
        // along with the variant.
        EXPECT_EQ(width("late.png"), 8) << code;
        EXPECT_EQ(imageWidth("etc/pic.png"), 8) << code;
    }
    // Going back to German after the other codes must bring its pictures back, for frames and for
    // plain images.
    frames.setLanguage("de");
    EXPECT_EQ(width("word.png"), 20);
    EXPECT_EQ(imageWidth("etc/pic.png"), 4);
}

TEST_F(LanguageArtTest, AnUnusableVariantLeavesTheBaseFrames) {
    // The four fail in different ways: text that is no JSON, an image path that climbs out of the
    // folder, an image that does not exist, and a frame 400 wide on a sheet of 24.
    const char* broken[] = {"{not json", R"({"image": "../../../plist/menu.png", "frames": {}})",
                            R"({"image": "missing.png", "frames": {"word.png": {"rect": [0, 0, 4, 4]}}})",
                            R"({"image": "menu.png", "frames": {"word.png": {"rect": [0, 0, 400, 4]}}})"};
    for (const char* body : broken) {
        text("lang/de/plist/menu.plist", body);
        SpriteFrameCache& frames = Engine::get().frames();
        // Each row starts from an empty cache and no language, so the variant is read anew and
        // nothing is left from the row before.
        frames.removeAll();
        frames.setLanguage("");
        ASSERT_TRUE(frames.addSpriteFramesWithFile("plist/menu.plist"));
        // The base frames are in place by now, and this is the step that meets the broken variant.
        frames.setLanguage("de");
        // The last two lists do name this frame, with widths of 4 and 400, so 16 shows that
        // nothing was taken over from them.
        EXPECT_EQ(width("word.png"), 16) << body;
        EXPECT_EQ(width("plain.png"), 16) << body;
    }
}

}  // namespace
