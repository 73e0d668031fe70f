// The terms agreement: its two boxes and tick boxes, the texts it can and cannot read, and where it
// leads; and the first-scene choice that shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/scene/ScrollView.h"
#include "engine/services/PropertyList.h"
#include "game/app/AgreeScene.h"
#include "game/app/FirstScene.h"
#include "game/consent/ConsentFixture.h"

using namespace engine;
namespace fs = std::filesystem;
using Phase = EventDispatcher::Phase;

namespace {

// Drives the agreement scene with taps, touches and the back key, then checks its labels, the
// BASE_PERSONALINFO flag in the store and the layer that runs next. showAgree puts the scene up
// directly; the last test goes through chooseFirstScene instead. useAgreeText swaps the agreement
// text by pointing the engine at a folder of links. The two points here are where the tests tap,
// and the first test ties them to the tick boxes' real positions.
constexpr Vec2 kTermsTick{360, 690}, kPersonalTick{360, 50};

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}
// The text goes in unescaped, so a caller that wants well-formed XML must keep < and & out of it.
std::string entry(const std::string& key, const std::string& text) {
    return "<key>" + key + "</key><string>" + text + "</string>\n";
}

class AgreeTest : public ConsentTest {
protected:
    // Language 1 is the one for which chooseFirstScene asks for the terms, as the table in the
    // last test shows.
    void SetUp() override {
        ConsentTest::SetUp();
        GdprManager::forgetStored();
        setLanguage(1);
    }
    // The layer is the running scene's first child. The cast gives null when another layer is
    // there, so callers assert the result before using it. The pointer is borrowed from the scene
    // tree.
    AgreeScene* showAgree() {
        Engine::get().director().replaceScene(AgreeScene::createScene());
        frames(2);
        return dynamic_cast<AgreeScene*>(Engine::get().director().getRunningScene()->getChildren()[0].get());
    }
    // An assets folder that is the real one but for the agreement text (none when `xml` is null).
    void useAgreeText(const char* xml) {
        // Only res and res/agree are real folders; everything else is linked. Creating a link that
        // already exists throws, so a test that calls this again must first remove the assets
        // folder.
        const fs::path real = CELLOMA_ASSETS_DIR, root = fs::path(dir_) / "assets";
        fs::create_directories(root / "res" / "agree");
        for (auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "res")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        for (auto& e : fs::directory_iterator(real / "res"))
            if (e.path().filename() != "agree")
                fs::create_directory_symlink(e.path(), root / "res" / e.path().filename());
        // Linking only the pictures leaves agree_k.xml out. Were it linked too, the write below
        // would go through the link and overwrite the real file.
        for (auto& e : fs::directory_iterator(real / "res" / "agree"))
            if (e.path().extension() == ".png")
                fs::create_symlink(e.path(), root / "res" / "agree" / e.path().filename());
        if (xml) std::ofstream(root / "res" / "agree" / "agree_k.xml") << xml;
        Engine::get().files().setAssetsRoot(root.string() + "/");
    }
    static std::vector<std::string> texts(ScrollView* v) { return labels(v->getContainer()); }
};

TEST_F(AgreeTest, TheShippedTextsFillBothBoxesFromTheirFirstParagraph) {
    AgreeScene* a = showAgree();
    ASSERT_TRUE(a);
    // 61 and 20 are the full paragraph counts, so valid key numbers run from 0 to 60 for the terms
    // and 0 to 19 for the personal box.
    ASSERT_EQ(texts(a->termsView()).size(), 61u);
    ASSERT_EQ(texts(a->personalView()).size(), 20u);
    for (ScrollView* v : {a->termsView(), a->personalView()}) {
        EXPECT_EQ(v->getViewSize(), Size(694, 514));
        EXPECT_EQ(v->getPosition(), Vec2(13, 13));
        EXPECT_FLOAT_EQ(v->getContentOffset(), v->minOffset());  // showing the top
        EXPECT_GT(v->getInnerHeight(), 514);
    }
    EXPECT_EQ(a->termsView()->getParent()->getPosition(), Vec2(360, 1010));
    EXPECT_EQ(a->personalView()->getParent()->getPosition(), Vec2(360, 370));
    EXPECT_EQ(a->tickBox(0)->getPosition(), kTermsTick);
    EXPECT_EQ(a->tickBox(1)->getPosition(), kPersonalTick);
    // Paragraph 0 is the topmost label.
    float topY = -1;
    std::string top;
    for (auto& c : a->termsView()->getContainer()->getChildren())
        if (c->getPositionY() > topY)
            topY = c->getPositionY(), top = static_cast<Label*>(c.get())->getString();
    // The Korean title means "Celloma terms of use".
    EXPECT_EQ(top, "셀로마 이용약관");
}

TEST_F(AgreeTest, OneTickStaysBothMoveOnAtOnce) {
    AgreeScene* a = showAgree();
    // The second tick replaces the scene, which drops the layer; this reference keeps it alive
    // until the test ends.
    RefPtr<AgreeScene> keep(a);
    tap(kTermsTick);
    EXPECT_TRUE(a->termsAgreed());
    EXPECT_TRUE(a->tickBox(0)->getChildren()[0]->isVisible());
    tap(kTermsTick);  // twice: cleared
    EXPECT_FALSE(a->termsAgreed());
    EXPECT_FALSE(a->tickBox(0)->getChildren()[0]->isVisible());
    // The terms tick was cleared above, so this is again a single tick: the scene must stay and
    // nothing may be stored.
    tap(kPersonalTick);
    frames(2);
    EXPECT_EQ(runningLayer(), "AgreeScene");
    EXPECT_FALSE(store->loadBaseData(BASE_PERSONALINFO));
    tap(kTermsTick);
    frames(2);
    EXPECT_TRUE(store->loadBaseData(BASE_PERSONALINFO));
    EXPECT_EQ(runningLayer(), "InitScene");
}

TEST_F(AgreeTest, AfterTheTermsComesTheConsentSceneWhenItIsDue) {
    // The country makes consent due. With the same two ticks and no consent due, the scene leads
    // to InitScene instead.
    start("DE");
    ASSERT_TRUE(gdpr->showConsent);
    showAgree();
    tap(kTermsTick);
    tap(kPersonalTick);
    frames(2);
    EXPECT_EQ(runningLayer(), "GDPRScene");
}

// Opacity 100 marks a box as pressed and 255 as released. The feedback follows the finger off the
// box and back on, and only a release on the box toggles it.
TEST_F(AgreeTest, PressFeedbackAndSlidingOff) {
    AgreeScene* a = showAgree();
    Sprite* box = a->tickBox(0);
    Node* tick = box->getChildren()[0].get();
    touch(Phase::Began, kTermsTick);
    EXPECT_EQ(box->getOpacity(), 100);
    EXPECT_EQ(tick->getOpacity(), 100);
    touch(Phase::Moved, {360, 900});
    EXPECT_EQ(box->getOpacity(), 255);
    touch(Phase::Moved, kTermsTick);
    EXPECT_EQ(box->getOpacity(), 100);
    touch(Phase::Moved, {360, 900});
    touch(Phase::Ended, {360, 900});
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_EQ(tick->getOpacity(), 255);
    EXPECT_FALSE(a->termsAgreed());
    // Touches elsewhere give no feedback to anything.
    touch(Phase::Began, {600, 690});
    EXPECT_EQ(box->getOpacity(), 255);
    touch(Phase::Ended, {600, 690});
    EXPECT_FALSE(a->termsAgreed());
}

// One tick is set first, to show that a half-finished agreement is not saved on the way out.
TEST_F(AgreeTest, TheBackKeyEndsTheAppAndStoresNothing) {
    showAgree();
    tap(kTermsTick);
    backKey();
    EXPECT_TRUE(Engine::get().director().isEnding());
    EXPECT_FALSE(store->loadBaseData(BASE_PERSONALINFO));
}

TEST_F(AgreeTest, BrokenTextsShowWhatCanBeShownAndTheBoxesStillWork) {
    std::string fewPersonal, outOfRange, truncated;
    for (int i = 0; i < 61; ++i)
        fewPersonal += entry("agree_content_" + std::to_string(i), "T" + std::to_string(i));
    for (int i = 0; i < 5; ++i)
        fewPersonal += entry("user_content_" + std::to_string(i), "U" + std::to_string(i));
    // Four keys must be dropped: 61 and 20 are one past the end, -1 is below the start, and 007 is
    // not taken for 7. The two valid keys leave one label in each box.
    outOfRange = entry("agree_content_61", "x") + entry("agree_content_-1", "x") +
                 entry("user_content_20", "x") + entry("user_content_007", "x") +
                 entry("agree_content_3", "T3") + entry("user_content_19", "U19");
    // The header takes 68 characters and the first entry 46, so cutting at 120 keeps T0 whole and
    // stops six characters into the second entry, inside its key.
    truncated = plist(entry("agree_content_0", "T0") + entry("agree_content_1", "T1")).substr(0, 120);
    const std::string tooShort = truncated;
    struct Case {
        const char* name;
        const char* xml;  // null: no file
        size_t terms, personal;
    } cases[] = {
        {"fewer paragraphs", nullptr, 61, 5},
        {"paragraphs out of range", nullptr, 1, 1},
        {"cut short", nullptr, 1, 0},
        {"not XML", "agree_content_0 = T0", 0, 0},
        {"no keys at all", "<plist><dict></dict></plist>", 0, 0},
        {"missing file", nullptr, 0, 0},
    };
    const std::string fewXml = plist(fewPersonal), rangeXml = plist(outOfRange);
    // The table holds bare pointers, so these strings must outlive the loop. The last case keeps
    // its null, which makes useAgreeText write no file.
    cases[0].xml = fewXml.c_str();
    cases[1].xml = rangeXml.c_str();
    cases[2].xml = tooShort.c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(dir_) / "assets");
        useAgreeText(c.xml);
        // The case before ended with the flag set; without this reset the check after the taps
        // would pass even if they stored nothing.
        store->saveBaseData(BASE_PERSONALINFO, false);
        AgreeScene* a = showAgree();
        ASSERT_TRUE(a);
        EXPECT_EQ(texts(a->termsView()).size(), c.terms);
        EXPECT_EQ(texts(a->personalView()).size(), c.personal);
        a->termsView()->setContentOffset(0);  // scrolling an empty or short box stays in range
        EXPECT_LE(a->termsView()->getContentOffset(), a->termsView()->maxOffset());
        tap(kTermsTick);
        tap(kPersonalTick);
        frames(2);
        EXPECT_TRUE(store->loadBaseData(BASE_PERSONALINFO));
        EXPECT_EQ(runningLayer(), "InitScene");
    }
}

// A text past the size limit is not read at all: both boxes stay empty, stderr says why, and the boxes
// still lead on. One just under the limit is shown.
TEST_F(AgreeTest, AnOversizedTextIsTreatedAsMissingAndSaysSo) {
    // The document with an empty text gives the fixed overhead. Filling the text with the limit
    // minus that overhead plus one lands exactly one byte over.
    const std::string head = plist(entry("agree_content_0", "")),
                      oversized = plist(entry("agree_content_0",
                                              std::string(kMaxPropertyListBytes - head.size() + 1, 'a')));
    ASSERT_EQ(oversized.size(), kMaxPropertyListBytes + 1);
    useAgreeText(oversized.c_str());
    // The capture has to begin before the scene is made, because the text is read and refused
    // while it is being set up.
    testing::internal::CaptureStderr();
    AgreeScene* a = showAgree();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(a);
    EXPECT_EQ(texts(a->termsView()).size(), 0u);
    EXPECT_EQ(texts(a->personalView()).size(), 0u);
    EXPECT_NE(said.find("res/agree/agree_k.xml is larger than 65536 bytes"), std::string::npos) << said;
    tap(kTermsTick);
    tap(kPersonalTick);
    frames(2);
    EXPECT_EQ(runningLayer(), "InitScene");

    fs::remove_all(fs::path(dir_) / "assets");
    // The 9 is T0 (2) plus the comment's opening (4) and closing (3) marks. Padding inside an XML
    // comment reaches the limit without changing the label.
    const std::string atTheLimit = plist(entry("agree_content_0", "T0") + "<!--" +
                                         std::string(kMaxPropertyListBytes - head.size() - 9, ' ') + "-->");
    ASSERT_EQ(atTheLimit.size(), kMaxPropertyListBytes);
    useAgreeText(atTheLimit.c_str());
    a = showAgree();
    ASSERT_TRUE(a);
    EXPECT_EQ(texts(a->termsView()), std::vector<std::string>{"T0"});
}

// The terms come first: language 1 without agreement gives AgreeScene even for DE, where consent
// is due too. Other languages skip the terms, and then DE leads to GDPRScene, while KR, US and an
// empty country lead to InitScene.
TEST_F(AgreeTest, TheFirstSceneFollowsTermsLanguageAndConsent) {
    struct Case {
        bool termsAgreed;
        int language;
        const char* country;
        const char* first;
    } cases[] = {
        {false, 1, "KR", "AgreeScene"}, {false, 1, "DE", "AgreeScene"}, {true, 1, "KR", "InitScene"},
        {true, 1, "DE", "GDPRScene"},   {false, 0, "KR", "InitScene"},  {false, 7, "DE", "GDPRScene"},
        {false, -1, "US", "InitScene"}, {false, 2, "", "InitScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " language " + std::to_string(c.language));
        // Forgets what an earlier case stored about consent, so each row depends on its own values
        // only.
        GdprManager::forgetStored();
        store->saveBaseData(BASE_PERSONALINFO, c.termsAgreed);
        setLanguage(c.language);
        country = c.country;
        // The order matters: language and country are set, then the settings reload, then init
        // runs, and only then is the scene chosen.
        settings().reload();
        gdpr->init();
        Engine::get().director().replaceScene(app::chooseFirstScene());
        frames(1);
        EXPECT_EQ(runningLayer(), c.first);
    }
}

}  // namespace
