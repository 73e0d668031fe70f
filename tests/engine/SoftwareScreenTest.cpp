// The headless screen draws blended fills and rotated or mirrored textures straight into its pixels;
// every such draw must give the pixels the software renderer gives when it draws the same into a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/platform/sdl/SoftwareRaster.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kW = 720, kH = 1280;

// Pixels of every kind: transparent, opaque and in between.
Bitmap noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) b.pixels[i + c] = uint8_t(rng());
        unsigned kind = rng() % 3;
        b.pixels[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
    }
    return b;
}

// Blocks of transparent, opaque and mixed texels, so that whole groups of neighbouring pixels sample
// alike and others mix the kinds.
Bitmap patches(int w, int h, unsigned seed) {
    Bitmap b = noise(w, h, seed);
    constexpr int kPatch = 13;
    std::mt19937 rng(seed);
    for (int by = 0; by < h; by += kPatch)
        for (int bx = 0; bx < w; bx += kPatch) {
            unsigned kind = rng() % 4;  // transparent, opaque, one faint alpha, left as noise
            if (kind == 3) continue;
            uint8_t faint = uint8_t(1 + rng() % 254);
            for (int y = by; y < std::min(h, by + kPatch); ++y)
                for (int x = bx; x < std::min(w, bx + kPatch); ++x)
                    b.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = kind == 0   ? 0
                                                                            : kind == 1 ? 255
                                                                                        : faint;
        }
    return b;
}

struct DrawCase {
    const char* name;
    bool fill;
    float rotation, scale;
    bool flipX;
    Vec2 at;
    Color3B color;
    uint8_t opacity;
    Size fillSize{kW - 40, kH - 100};
    bool large = false;  // the large patched art, shown through a part of it away from its corner
};

const Rect kLargePart{5, 9, 640, 600};

class SoftwareScreenTest : public testing_support::EngineTest {};

TEST_F(SoftwareScreenTest, DirectDrawsMatchTheRendererPixelForPixel) {
    const DrawCase cases[] = {
        {"rotated a little", false, 7, 1, false, {360, 640}, {255, 255, 255}, 255},
        {"rotated, tinted, half transparent", false, 33.3f, 2.5f, false, {300, 700}, {200, 100, 50}, 128},
        {"quarter turn", false, 90, 1, false, {100, 100}, {255, 255, 255}, 255},
        {"off the screen's corner", false, 45, 6, false, {10, 1270}, {255, 255, 255}, 200},
        {"upside down and scaled down", false, 181, 0.7f, false, {500, 300}, {255, 255, 255}, 255},
        {"mirrored", false, 0, 3, true, {360, 400}, {90, 255, 255}, 255},
        {"mirrored and turned", false, 270.2f, 1.5f, true, {600, 900}, {255, 255, 255}, 77},
        {"large, turning slowly", false, 3.1f, 1, false, {360, 640}, {255, 255, 255}, 255, {}, true},
        {"large, past the screen's sides",
         false,
         47.5f,
         1,
         false,
         {360, 500},
         {255, 255, 255},
         255,
         {},
         true},
        {"large, tinted", false, 123.4f, 1, false, {300, 800}, {255, 180, 40}, 255, {}, true},
        {"large, faded", false, 200.9f, 0.9f, false, {400, 700}, {255, 255, 255}, 140, {}, true},
        {"large, tinted, faded and mirrored",
         false,
         311,
         1.2f,
         true,
         {350, 650},
         {60, 200, 255},
         9,
         {},
         true},
        {"large, scaled down", false, 17, 0.13f, false, {31, 45}, {255, 255, 255}, 255, {}, true},
        {"large, in the top-left corner", false, 71, 1, false, {0, kH}, {255, 255, 255}, 255, {}, true},
        {"faint fill", true, 0, 1, false, {}, {20, 40, 60}, 1},
        {"dimming fill", true, 0, 1, false, {}, {0, 0, 0}, 200},
        {"almost opaque fill", true, 0, 1, false, {}, {250, 128, 3}, 254},
        // Widths that leave one, two and three pixels after whole groups of four, and a one-pixel column.
        {"odd-width fill", true, 0, 1, false, {}, {9, 200, 77}, 100, {kW - 43, 301}},
        {"fill two past a group", true, 0, 1, false, {}, {255, 255, 255}, 31, {kW - 2, 7}},
        {"fill one past a group", true, 0, 1, false, {}, {1, 2, 3}, 250, {5, kH - 1}},
        {"one-pixel column fill", true, 0, 1, false, {}, {128, 0, 255}, 128, {1, kH}},
    };
    Renderer* r = Engine::get().renderer();
    auto backdrop = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 1)));
    backdrop->setAnchorPoint({0, 0});
    auto art = r->createTexture(noise(97, 61, 2));
    auto large = r->createTexture(patches(700, 640, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = Scene::create();
        scene->addChild(backdrop);
        RefPtr<Sprite> top;
        if (c.fill) {
            top = Sprite::createRect(c.fillSize, c.color);
            top->setPosition(kW / 2.0f, kH / 2.0f);
        } else {
            top = Sprite::createWithTexture(c.large ? large : art);
            if (c.large) top->setTextureRect(kLargePart);
            top->setPosition(c.at);
            top->setRotation(c.rotation);
            top->setScale(c.scale);
            top->setFlippedX(c.flipX);
            top->setColor(c.color);
        }
        top->setOpacity(c.opacity);
        scene->addChild(top);

        Engine::get().director().runWithScene(scene);
        auto target = RenderTexture::create(kW, kH);
        ASSERT_TRUE(target);
        target->clear({0, 0, 0, 255});
        target->render(scene.get());
        Bitmap drawn;
        ASSERT_TRUE(target->readPixels(drawn));

        // Rows eight pixels a step where the processor allows, and four pixels a step.
        for (bool wide : {true, false}) {
            SCOPED_TRACE(wide ? "wide steps" : "narrow steps");
            raster::setWideSteps(wide);
            Engine::get().director().mainLoop();
            Bitmap direct;
            ASSERT_TRUE(platform_->capture(direct));
            ASSERT_EQ(direct.pixels.size(), drawn.pixels.size());
            size_t differ = 0;
            for (size_t i = 0; i < direct.pixels.size(); ++i) differ += direct.pixels[i] != drawn.pixels[i];
            EXPECT_EQ(differ, 0u);
        }
        raster::setWideSteps(true);
        scene->removeAllChildren();
    }
}

// A band of the backdrop under a fill of each alpha, every band drawn straight into the screen and by the
// renderer into a target, both step widths.
TEST_F(SoftwareScreenTest, FillsOfEveryAlphaMatchTheRenderer) {
    constexpr int kBand = 5;
    Renderer* r = Engine::get().renderer();
    auto scene = Scene::create();
    auto backdrop = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 6)));
    backdrop->setAnchorPoint({0, 0});
    scene->addChild(backdrop);
    for (int alpha = 1; alpha <= 255; ++alpha) {
        auto band =
            Sprite::createRect({kW - 3, kBand}, {uint8_t(alpha * 7), uint8_t(255 - alpha), uint8_t(alpha)});
        band->setAnchorPoint({0, 0});
        band->setPosition(1, float(alpha * kBand));
        band->setOpacity(uint8_t(alpha));
        scene->addChild(band);
    }
    Engine::get().director().runWithScene(scene);
    auto target = RenderTexture::create(kW, kH);
    ASSERT_TRUE(target);
    target->clear({0, 0, 0, 255});
    target->render(scene.get());
    Bitmap drawn;
    ASSERT_TRUE(target->readPixels(drawn));
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide steps" : "narrow steps");
        raster::setWideSteps(wide);
        Engine::get().director().mainLoop();
        Bitmap direct;
        ASSERT_TRUE(platform_->capture(direct));
        ASSERT_EQ(direct.pixels.size(), drawn.pixels.size());
        size_t differ = 0;
        for (size_t i = 0; i < direct.pixels.size(); ++i) differ += direct.pixels[i] != drawn.pixels[i];
        EXPECT_EQ(differ, 0u);
    }
    raster::setWideSteps(true);
    scene->removeAllChildren();
}

// Opaque art with a few transparent and half-transparent rows: its opaque rows are copied, the others
// blended, and tinted or faded copies drawn straight into the screen; the pixels must be those of the
// renderer blending it whole.
TEST_F(SoftwareScreenTest, SplitCopiesMatchWholeBlendedCopies) {
    Renderer* r = Engine::get().renderer();
    auto backdrop = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 3)));
    backdrop->setAnchorPoint({0, 0});
    Bitmap banded = noise(600, 900, 4);
    for (int y = 0; y < banded.height; ++y) {
        bool edge = y < 3 || (y >= 200 && y < 205) || y == 500 || (y >= 700 && y < 740) || y >= 897;
        for (int x = 0; x < banded.width; ++x) {
            uint8_t& a = banded.pixels[(size_t(y) * size_t(banded.width) + size_t(x)) * 4 + 3];
            if (!edge)
                a = 255;
            else if (y == 500 && x != 17)
                a = 255;  // a single transparent-ish pixel in the row
        }
    }
    auto art = r->createTexture(banded);
    // Tinted or faded copies are drawn straight into the screen when splitting is on.
    const Color4B looks[] = {
        {255, 255, 255, 255}, {200, 90, 10, 255}, {255, 255, 255, 128}, {30, 255, 99, 7}};
    for (const auto& look : looks)
        for (float scale : {1.0f, 0.75f}) {
            auto scene = Scene::create();
            scene->addChild(backdrop);
            auto top = Sprite::createWithTexture(art);
            top->setPosition(333, 611);
            top->setColor({look.r, look.g, look.b});
            top->setOpacity(look.a);
            top->setScale(scale);  // scaled: the renderer's kept scaled image, drawn straight in
            scene->addChild(top);
            Engine::get().director().runWithScene(scene);
            Bitmap shot[2];
            for (int split = 0; split < 2; ++split) {
                r->setSplitCopies(split == 1);
                Engine::get().director().mainLoop();
                ASSERT_TRUE(platform_->capture(shot[split]));
            }
            r->setSplitCopies(true);
            ASSERT_EQ(shot[0].pixels.size(), shot[1].pixels.size());
            size_t differ = 0;
            for (size_t i = 0; i < shot[0].pixels.size(); ++i)
                differ += shot[0].pixels[i] != shot[1].pixels[i];
            EXPECT_EQ(differ, 0u);
            scene->removeAllChildren();
        }
}

}  // namespace
