#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Overlay.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderTest : public testing_support::EngineTest {
protected:
    Bitmap screen() {
        Engine::get().director().drawScene();
        Bitmap b;
        EXPECT_TRUE(platform_->capture(b));
        return b;
    }
    // Pixel at design point (x, y) of a 720 × 1280 capture.
    static const uint8_t* at(const Bitmap& b, int x, int y) {
        return &b.pixels[(size_t(b.height - 1 - y) * b.width + x) * 4];
    }
    static int inkPixels(const Bitmap& b) {
        int n = 0;
        for (size_t i = 3; i < b.pixels.size(); i += 4) n += b.pixels[i] > 128;
        return n;
    }
    // The leftmost and rightmost ink columns of one drawn line of text.
    struct InkLine {
        int left, right;
    };
    // Lines of ink in the design box [x0, x1) × [y0, y1), top line first: bands of rows with ink, parted
    // by rows without.
    static std::vector<InkLine> inkLines(const Bitmap& b, int x0, int x1, int y0, int y1) {
        std::vector<InkLine> lines;
        bool inLine = false;
        for (int y = y1 - 1; y >= y0; --y) {
            int left = x1, right = -1;
            for (int x = x0; x < x1; ++x)
                if (at(b, x, y)[0] > 128) left = std::min(left, x), right = x;
            if (right < 0) {
                inLine = false;
                continue;
            }
            if (!inLine) lines.push_back({left, right});
            InkLine& l = lines.back();
            l.left = std::min(l.left, left), l.right = std::max(l.right, right);
            inLine = true;
        }
        return lines;
    }
};

struct ScriptCase {
    const char* language;
    const char* text;
};

TEST_F(RenderTest, LabelsDrawPixelsInEveryScript) {
    const ScriptCase cases[] = {{"Korean", "퍼즐을 풀어 보세요"},
                                {"Japanese", "パズルを解こう"},
                                {"Thai", "ไขปริศนา"},
                                {"Hindi", "पहेली हल करें"},
                                {"Latin", "Solve the puzzle"}};
    for (const auto& c : cases) {
        Bitmap b;
        ASSERT_TRUE(
            rasterizeText(c.text, TextStyle{"Noto Sans", 32, {}, TextHAlign::Left, TextVAlign::Top}, b))
            << c.language;
        EXPECT_GT(b.width, 60) << c.language;
        // Real glyphs, not empty boxes: a good share of the box is ink.
        EXPECT_GT(inkPixels(b), 150) << c.language;
    }
}

TEST_F(RenderTest, DevanagariIsShapedIntoConjuncts) {
    auto width = [](const char* text) {
        Bitmap b;
        EXPECT_TRUE(
            rasterizeText(text, TextStyle{"Noto Sans", 40, {}, TextHAlign::Left, TextVAlign::Top}, b));
        return b.width;
    };
    // k + virama + ss is one conjunct glyph, far narrower than the two letters with a visible virama.
    const int conjunct = width("\u0915\u094D\u0937"), letters = width("\u0915") + width("\u0937");
    EXPECT_LT(conjunct, letters * 3 / 4) << conjunct << " vs " << letters;
}

TEST_F(RenderTest, AFamilyThatIsNotInstalledDrawsInTheDefaultFace) {
    auto style = [](const char* family) {
        return TextStyle{family, 30, {}, TextHAlign::Left, TextVAlign::Top};
    };
    Bitmap missing, fallback, chosen;
    ASSERT_TRUE(rasterizeText("Quit? 123", style("Courier"), missing));
    ASSERT_TRUE(rasterizeText("Quit? 123", style(""), fallback));
    ASSERT_TRUE(rasterizeText("Quit? 123", style("DejaVu Sans"), chosen));
    EXPECT_EQ(missing.pixels, fallback.pixels);  // not a monospace look-alike
    EXPECT_NE(chosen.pixels, fallback.pixels);   // an installed family is used as asked
}

TEST_F(RenderTest, LabelWrapsAtItsWidthAndAligns) {
    const char* text = "word word word word word";
    auto one = Label::createWithSystemFont(text, "Noto Sans", 30);
    auto wrapped = Label::createWithSystemFont(text, "Noto Sans", 30, {200, 0}, TextHAlign::Center);
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GE(wrapped->getContentSize().height, 2.5f * one->getContentSize().height);
    // Korean has no spaces to break at in a long word: it breaks between characters.
    auto korean = Label::createWithSystemFont("가나다라마바사아자차카타파하", "Noto Sans", 30, {120, 0});
    EXPECT_GE(korean->getContentSize().height, 2.5f * one->getContentSize().height);

    // Lines drawn on the screen from a label whose bottom-left corner is at (100, 300).
    constexpr int kLeft = 100, kBottom = 300;
    auto drawn = [&](float width, TextHAlign align) {
        auto label = Label::createWithSystemFont(text, "Noto Sans", 30, {width, 0}, align);
        label->setAnchorPoint({0, 0});
        label->setPosition(kLeft, kBottom);
        auto scene = Scene::create();
        scene->addChild(label);
        show(scene);
        return inkLines(screen(), 0, 720, kBottom, kBottom + int(label->getContentSize().height));
    };
    const int twoWords =
        int(Label::createWithSystemFont("word word", "Noto Sans", 30)->getContentSize().width);

    // Two words fit a line exactly as wide as they are; a pixel less leaves one word a line.
    EXPECT_EQ(drawn(float(twoWords), TextHAlign::Left).size(), 3u);
    EXPECT_EQ(drawn(float(twoWords - 1), TextHAlign::Left).size(), 5u);

    // In a box 40 pixels wider: lines of two, two and one word, each placed by the alignment. The glyphs'
    // side bearings leave a few pixels between the ink and the line's edges.
    const int width = twoWords + 40, right = kLeft + width - 1, centre2 = 2 * kLeft + width - 1;
    // How many pixels a line's ink is from where the alignment puts it.
    auto miss = [&](TextHAlign align, const InkLine& l) {
        switch (align) {
            case TextHAlign::Left:
                return l.left - kLeft;
            case TextHAlign::Right:
                return right - l.right;
            case TextHAlign::Center:
                return std::abs(l.left + l.right - centre2) / 2;
        }
        return width;
    };
    struct Case {
        TextHAlign align;
        const char* name;
    } cases[] = {{TextHAlign::Left, "left"}, {TextHAlign::Center, "centre"}, {TextHAlign::Right, "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = drawn(float(width), c.align);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_GT(lines[0].right - lines[0].left, twoWords - 8);
        EXPECT_LT(lines[2].right - lines[2].left, twoWords / 2 + 4);
        for (const InkLine& l : lines) {
            EXPECT_GE(l.left, kLeft);
            EXPECT_LE(l.right, right);
            EXPECT_LE(miss(c.align, l), 3) << l.left << " to " << l.right;
        }
    }
}

TEST_F(RenderTest, ScreenShowsSpritesInDrawOrderWithTheirColourAndOpacity) {
    auto scene = Scene::create();
    auto red = Sprite::createRect({200, 200}, {255, 0, 0});
    red->setPosition(300, 300);
    red->setAnchorPoint({0.5f, 0.5f});
    auto blue = Sprite::createRect({200, 200}, {0, 0, 255});
    blue->setPosition(400, 300);
    blue->setAnchorPoint({0.5f, 0.5f});
    blue->setOpacity(128);
    scene->addChild(blue, 1);
    scene->addChild(red, 0);
    show(scene);
    Bitmap b = screen();
    const uint8_t* onlyRed = at(b, 250, 300);
    EXPECT_EQ(onlyRed[0], 255);
    EXPECT_EQ(onlyRed[2], 0);
    const uint8_t* both = at(b, 350, 300);  // half-transparent blue over red
    EXPECT_NEAR(both[0], 127, 3);
    EXPECT_NEAR(both[2], 128, 3);
    const uint8_t* outside = at(b, 600, 1000);
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}

TEST_F(RenderTest, RenderTextureSavesAPngThatReadsBack) {
    auto rt = RenderTexture::create(64, 32);
    ASSERT_TRUE(rt);
    auto square = Sprite::createRect({32, 32}, {10, 200, 30});
    square->setAnchorPoint({0, 0});
    rt->render(square.get());
    ASSERT_TRUE(rt->saveToFile("picture.png"));

    Bitmap back;
    ASSERT_TRUE(decodeImageFile(dir_ + "/picture.png", back));
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 32);
    const uint8_t* left = &back.pixels[(16 * 64 + 8) * 4];
    const uint8_t* right = &back.pixels[(16 * 64 + 48) * 4];
    EXPECT_EQ(left[1], 200);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[3], 0);  // untouched: transparent

    // The saved file can be shown as a sprite again.
    auto again = Sprite::create(dir_ + "/picture.png");
    EXPECT_EQ(again->getContentSize(), Size(64, 32));
}

TEST_F(RenderTest, NineSliceKeepsItsCornersWhenStretched) {
    // A 30 × 30 image: a dark 10-px border around a light centre.
    Bitmap img{30, 30, std::vector<uint8_t>(30 * 30 * 4, 255)};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (x < 10 || y < 10 || x >= 20 || y >= 20) img.pixels[(y * 30 + x) * 4 + 0] = 0;
    ASSERT_TRUE(savePng(img, dir_ + "/panel.png"));
    auto panel = Scale9Sprite::create(dir_ + "/panel.png");
    panel->setPreferredSize({300, 200});
    panel->setAnchorPoint({0, 0});
    auto scene = Scene::create();
    scene->addChild(panel);
    show(scene);
    Bitmap b = screen();
    EXPECT_EQ(at(b, 5, 5)[0], 0);        // corner stays dark
    EXPECT_EQ(at(b, 15, 100)[0], 255);   // 10 px in: already the light centre
    EXPECT_EQ(at(b, 150, 195)[0], 0);    // top edge, stretched
    EXPECT_EQ(at(b, 150, 100)[0], 255);  // centre
}

TEST_F(RenderTest, DrawNodeLinesLandWhereTheyAreDrawn) {
    auto lines = DrawNode::create();
    lines->drawLine({100, 500}, {600, 500}, {255, 255, 0, 255}, 4);
    auto scene = Scene::create();
    scene->addChild(lines);
    show(scene);
    Bitmap b = screen();
    EXPECT_EQ(at(b, 350, 500)[1], 255);
    EXPECT_EQ(at(b, 350, 510)[1], 0);
}

}  // namespace

namespace {

// Fonts opened for labels are closed with the engine, and the next engine opens them again.
TEST_F(RenderTest, FontsCloseAtShutdown) {
    Bitmap b;
    ASSERT_TRUE(
        rasterizeText("퍼즐 Quit?", TextStyle{"Noto Sans", 30, {}, TextHAlign::Left, TextVAlign::Top}, b));
    EXPECT_GT(openFontCount(), 0u);
    Engine::shutdown();
    EXPECT_EQ(openFontCount(), 0u);
    SetUp();
    Bitmap again;
    ASSERT_TRUE(rasterizeText("퍼즐 Quit?", TextStyle{"Noto Sans", 30, {}, TextHAlign::Left, TextVAlign::Top},
                              again));
    EXPECT_EQ(again.pixels, b.pixels);
}

// The overlay's nodes are drawn over the running scene, whatever scene that is, and keep running (their
// actions and updates) across a scene change; its listeners hear touches before the scene's popups.
TEST_F(RenderTest, TheOverlayDrawsOverEverySceneAndHearsTouchesFirst) {
    auto& e = Engine::get();
    auto sceneWith = [](Color3B c) {
        auto s = Scene::create();
        auto bg = Sprite::createRect({720, 1280}, c);
        bg->setAnchorPoint({0, 0});
        s->addChild(bg, 100);
        return s;
    };
    e.director().runWithScene(sceneWith({0, 0, 255}));
    frames(1);
    auto mark = Sprite::createRect({100, 100}, {255, 0, 0});
    mark->setPosition({360, 640});
    e.overlay().root()->addChild(mark);
    mark->runAction(MoveBy::create(1.0f, {100, 0}));
    frames(1);
    EXPECT_EQ(at(screen(), 360, 640)[0], 255);
    EXPECT_EQ(at(screen(), 100, 100)[2], 255);  // the scene around it

    e.director().replaceScene(sceneWith({0, 255, 0}));
    frames(60);
    Bitmap b = screen();
    EXPECT_EQ(at(b, 460, 640)[0], 255) << "the overlay stayed over the new scene and its move ran";
    EXPECT_EQ(at(b, 340, 640)[1], 255);

    std::vector<std::string> heard;
    auto listen = [&](const std::string& who, int priority) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [&heard, who](Touch*, Event*) {
            heard.push_back(who);
            return true;
        };
        e.events().addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    auto popup = listen("popup", -50), overlay = listen("overlay", Overlay::kOverlayPriority);
    e.events().dispatchTouch(EventDispatcher::Phase::Began, 0, {460, 640});
    EXPECT_EQ(heard, std::vector<std::string>{"overlay"});
    e.events().removeEventListener(popup.get());
    e.events().removeEventListener(overlay.get());
    mark->removeFromParent();
}

}  // namespace
