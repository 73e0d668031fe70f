// The headless screen draws blended fills and rotated or mirrored textures straight into its pixels;
// every such draw must give the pixels the software renderer gives when it draws the same into a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/platform/headless/SoftwareRaster.h"
#include "engine/platform/headless/TexelStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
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

class SoftwareScreenTest : public testing_support::EngineTest {
protected:
    // Draws the scene straight into the screen where it can, then through SDL alone; the pixels that
    // differ.
    size_t directAgainstRenderer(const RefPtr<Scene>& scene) {
        Engine::get().director().runWithScene(scene);
        Bitmap shot[2];
        for (int direct = 0; direct < 2; ++direct) {
            platform_->setDirectDraw(direct == 1);
            Engine::get().director().mainLoop();
            EXPECT_TRUE(platform_->capture(shot[direct]));
        }
        platform_->setDirectDraw(true);
        return differing(shot[0], shot[1]);
    }
    // The scene as the renderer draws it into a target cleared to black: the reference.
    static Bitmap drawnIntoTarget(Scene* scene) {
        Bitmap drawn;
        auto target = RenderTexture::create(kW, kH);
        EXPECT_TRUE(target);
        if (!target) return drawn;
        target->clear({0, 0, 0, 255});
        target->render(scene);
        EXPECT_TRUE(target->readPixels(drawn));
        return drawn;
    }
    // The scene drawn straight into the screen must give the renderer's own pixels.
    void expectDirectMatchesTarget(const RefPtr<Scene>& scene) {
        Engine::get().director().runWithScene(scene);
        const Bitmap drawn = drawnIntoTarget(scene.get());
        Engine::get().director().mainLoop();
        EXPECT_EQ(screenDiffers(drawn), 0u);
    }
    // The pixels of the screen's last frame that differ from `reference`.
    size_t screenDiffers(const Bitmap& reference) {
        Bitmap direct;
        EXPECT_TRUE(platform_->capture(direct));
        return differing(direct, reference);
    }
    static size_t differing(const Bitmap& a, const Bitmap& b) {
        EXPECT_EQ(a.pixels.size(), b.pixels.size());
        size_t differ = 0;
        for (size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i)
            differ += a.pixels[i] != b.pixels[i];
        return differ;
    }
};

// Limits its children's drawing to its content rectangle.
class ClipNode : public Node {
public:
    void visit(Renderer& r, const DrawState& parent) override {
        Size s = getContentSize();
        r.pushClip((parent.world * nodeToParentTransform()).applyRect({0, 0, s.width, s.height}));
        Node::visit(r, parent);
        r.popClip();
    }
};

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

        expectDirectMatchesTarget(scene);
        scene->removeAllChildren();
    }
}

// Lines of every kind (along the axes at whole and half pixels, slanting, thin and thick, opaque and not,
// partly off the screen, under a clip) and opaque rectangles, turned with their node or not: opaque ones
// are drawn straight into the screen, and every pixel must be the renderer's.
// Draws one quad of a colour with the given corners (design units, as Renderer::drawQuad takes them).
class QuadNode : public Node {
public:
    Vec2 corners[4];
    Color4B color;
    void draw(Renderer& r, const DrawState&) override { r.drawQuad(nullptr, {}, corners, color); }
    Rect drawnArea() const override { return {-10000, -10000, 20000, 20000}; }
};

TEST_F(SoftwareScreenTest, LinesAndOpaqueShapesMatchTheRenderer) {
    struct ShapeCase {
        const char* name;
        float rotation;
        bool clipped;
    };
    const ShapeCase cases[] = {{"upright", 0, false},
                               {"turned", 21.5f, false},
                               {"upright, clipped", 0, true},
                               {"a quarter turn, clipped", 90, true}};
    Renderer* r = Engine::get().renderer();
    auto backdrop = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 31)));
    backdrop->setAnchorPoint({0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shapes = DrawNode::create();
        const Color4B ink{68, 73, 76, 255}, faint{200, 30, 90, 120};
        for (int i = 0; i < 12; ++i) {
            const float at = 40.5f + float(i) * 53.7f;
            const float width = 1.0f + float(i % 3);
            shapes->drawLine({at, 100}, {at, 1200}, ink, width);          // down the screen
            shapes->drawLine({20, at + 80}, {700, at + 80}, ink, width);  // across it
        }
        shapes->drawLine({-30, -40}, {760, 1330}, ink, 3);  // slanting, past both corners
        shapes->drawLine({700, 60}, {30, 900}, ink, 1);
        shapes->drawLine({50, 1250}, {650, 30}, faint, 2);  // translucent: left to the renderer
        shapes->drawSolidRect({100, 200}, {260, 333}, {10, 220, 130, 255});
        shapes->drawSolidRect({-50, 1100}, {90, 1400}, {255, 255, 255, 255});
        shapes->drawRect({300.5f, 400.5f}, {500.5f, 777.5f}, ink, 2);
        shapes->setContentSize({kW, kH});
        shapes->setAnchorPoint({0.5f, 0.5f});
        shapes->setPosition(kW / 2.0f, kH / 2.0f);
        shapes->setRotation(c.rotation);
        auto scene = Scene::create();
        scene->addChild(backdrop);
        // A parallelogram across the screen whose top-right corner alone lies too far off for the
        // rasteriser's arithmetic: neither of its triangles may be drawn here without the other.
        auto far = create<QuadNode>();
        far->corners[0] = {340, 8980}, far->corners[1] = {4700, 580};
        far->corners[2] = {-4000, 680}, far->corners[3] = {360, -7720};
        far->color = {120, 60, 200, 255};
        scene->addChild(far);
        if (c.clipped) {
            auto clip = create<ClipNode>();
            clip->setContentSize({500, 700});
            clip->setPosition(111, 222);
            shapes->setPosition(kW / 2.0f - 111, kH / 2.0f - 222);
            clip->addChild(shapes);
            scene->addChild(clip);
        } else {
            scene->addChild(shapes);
        }
        EXPECT_EQ(directAgainstRenderer(scene), 0u);
        expectDirectMatchesTarget(scene);
        scene->removeAllChildren();
    }
}

// What frames draw first, unchanged, under a sprite that turns every frame (an opaque copy, a blend right
// over it, a dimming fill, lines) is kept and copied in its place: every frame must still give the
// renderer's pixels, whatever changes under the turning sprite, whole or limited to a rectangle.
TEST_F(SoftwareScreenTest, WhatFramesDrawUnchangedUnderAChangeIsKeptAndGivesTheRenderersPixels) {
    enum class Change { none, dimmer, linesHidden, topMoved, turningStops, translucentUnder, limited };
    struct BackdropCase {
        const char* name;
        Change change;  // from the sixth frame on
        bool kept;      // the backdrop is shown in the frames after the change
    };
    const BackdropCase cases[] = {
        {"nothing else", Change::none, true},
        {"the dimmer fades", Change::dimmer, true},
        {"lines under it hidden", Change::linesHidden, true},
        {"the sprite over it moves", Change::topMoved, true},
        {"it stops turning", Change::turningStops, true},
        {"a draw left to the renderer under it", Change::translucentUnder, true},
        {"drawn only inside a rectangle", Change::limited, true},
    };
    Renderer* r = Engine::get().renderer();
    auto& director = Engine::get().director();
    auto opaque = noise(kW, kH, 41);
    for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
    auto underTex = r->createTexture(opaque), overTex = r->createTexture(noise(kW, kH, 42));
    auto turningTex = r->createTexture(patches(400, 400, 43)), topTex = r->createTexture(noise(120, 90, 44));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = Scene::create();
        auto under = Sprite::createWithTexture(underTex), over = Sprite::createWithTexture(overTex);
        for (Sprite* s : {under.get(), over.get()}) s->setAnchorPoint({0, 0});
        auto dimmer = Sprite::createRect({kW, kH}, {0, 0, 0});
        dimmer->setAnchorPoint({0, 0});
        dimmer->setOpacity(150);
        auto lines = DrawNode::create();
        for (int i = 0; i < 8; ++i)
            lines->drawLine({60.0f + float(i) * 80, 200}, {60.0f + float(i) * 80, 1000}, {68, 73, 76, 255});
        auto translucent = DrawNode::create();
        translucent->drawLine({30, 30}, {690, 1250}, {250, 20, 20, 100}, 3);
        translucent->setVisible(false);
        auto turning = Sprite::createWithTexture(turningTex);
        turning->setPosition(360, 640);
        auto top = Sprite::createWithTexture(topTex);
        top->setPosition(300, 700);
        for (Node* n : std::initializer_list<Node*>{under.get(), over.get(), dimmer.get(), lines.get(),
                                                    translucent.get(), turning.get(), top.get()})
            scene->addChild(RefPtr<Node>(n));
        director.runWithScene(scene);
        director.mainLoop();
        const unsigned long long shownBefore = platform_->backdropsShown();
        unsigned long long shownAtChange = 0;
        const Rect limit{100, 250, 520, 700};
        for (int frame = 0; frame < 14; ++frame) {
            const bool changed = frame >= 5;
            if (frame == 5) shownAtChange = platform_->backdropsShown();
            if (!(changed && c.change == Change::turningStops)) turning->setRotation(float(frame) * 7.3f);
            if (changed && c.change == Change::dimmer) dimmer->setOpacity(uint8_t(150 - frame * 6));
            if (changed && c.change == Change::linesHidden) lines->setVisible(frame % 2 == 0);
            if (changed && c.change == Change::topMoved) top->setPosition(300.0f + float(frame) * 3, 700);
            if (changed && c.change == Change::translucentUnder) translucent->setVisible(true);
            const Bitmap reference = drawnIntoTarget(scene.get());
            if (changed && c.change == Change::limited) {
                Bitmap was;
                ASSERT_TRUE(platform_->capture(was));
                r->setDamage(&limit);
                director.drawScene();
                r->setDamage(nullptr);
                Bitmap now;
                ASSERT_TRUE(platform_->capture(now));
                size_t wrong = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const size_t i = (size_t(y) * kW + size_t(x)) * 4;
                        const bool in = x >= 100 && x < 620 && y >= kH - 950 && y < kH - 250;
                        const bool out = x < 99 || x >= 621 || y < kH - 951 || y >= kH - 249;
                        if (in)
                            wrong += !std::equal(&now.pixels[i], &now.pixels[i] + 4, &reference.pixels[i]);
                        if (out) wrong += !std::equal(&now.pixels[i], &now.pixels[i] + 4, &was.pixels[i]);
                    }
                EXPECT_EQ(wrong, 0u) << "frame " << frame;
            } else {
                director.drawScene();
                EXPECT_EQ(screenDiffers(reference), 0u) << "frame " << frame;
            }
        }
        EXPECT_GT(shownAtChange, shownBefore) << "kept before the change";
        if (c.kept) EXPECT_GT(platform_->backdropsShown(), shownAtChange) << "kept after the change";
    }
}

// A band of the backdrop under a fill of each alpha, every band drawn straight into the screen and by the
// renderer into a target.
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
    expectDirectMatchesTarget(scene);
}

// Plain, tinted and faded copies, whole or of a part of the texture, scaled or not, clipped or partly
// off the screen, from textures made whole or filled in later: drawn straight into the screen, each must
// give the renderer's own pixels.
TEST_F(SoftwareScreenTest, DirectCopiesMatchTheRenderer) {
    enum class Art { noise, opaque, banded };
    struct CopyCase {
        const char* name;
        Art art;
        bool pending;  // the texture's pixels filled in after it was made, as sheets are
        Rect part;     // of the 200 × 120 texture; empty: all of it
        Vec2 at;       // of the bottom-left corner
        float scale;
        Color4B look;
        Rect clip;  // empty: none
    };
    const Color4B plain{255, 255, 255, 255};
    const CopyCase cases[] = {
        {"plain", Art::noise, false, {}, {100, 300}, 1, plain, {}},
        {"plain, filled in later", Art::noise, true, {}, {100, 300}, 1, plain, {}},
        {"a part", Art::noise, true, {13, 7, 37, 41}, {251, 333}, 1, plain, {}},
        {"one texel", Art::noise, false, {5, 5, 1, 1}, {3, 3}, 1, plain, {}},
        {"odd widths", Art::noise, false, {1, 2, 7, 3}, {601, 1001}, 1, plain, {}},
        {"partly off the left and bottom", Art::noise, false, {}, {-57, -33}, 1, plain, {}},
        {"partly off the right and top", Art::noise, false, {}, {650, 1230}, 1, plain, {}},
        {"one pixel column on the screen", Art::noise, false, {}, {719, 600}, 1, plain, {}},
        {"one pixel row on the screen", Art::noise, false, {}, {300, -119}, 1, plain, {}},
        {"off the screen", Art::noise, false, {}, {900, 600}, 1, plain, {}},
        {"clipped", Art::noise, false, {}, {100, 300}, 1, plain, {150, 310, 61, 77}},
        {"clipped away", Art::noise, false, {}, {100, 300}, 1, plain, {500, 310, 61, 77}},
        {"tinted", Art::noise, true, {3, 4, 150, 99}, {123, 456}, 1, {200, 90, 10, 255}, {}},
        {"faded", Art::noise, false, {}, {123, 456}, 1, {255, 255, 255, 128}, {}},
        {"tinted and faded, clipped",
         Art::noise,
         false,
         {},
         {123, 456},
         1,
         {30, 255, 99, 7},
         {130, 460, 90, 13}},
        {"scaled up", Art::noise, false, {}, {50, 500}, 2.3f, plain, {}},
        {"scaled down, a part", Art::noise, true, {20, 10, 101, 77}, {50, 500}, 0.6f, plain, {}},
        {"scaled and faded", Art::noise, false, {}, {50, 500}, 1.7f, {255, 255, 255, 127}, {}},
        {"scaled under a clip", Art::noise, false, {}, {50, 500}, 1.7f, plain, {60, 510, 200, 100}},
        {"opaque", Art::opaque, false, {}, {333, 777}, 1, plain, {}},
        {"opaque, filled in later, partly off",
         Art::opaque,
         true,
         {10, 10, 180, 100},
         {-20, 1200},
         1,
         plain,
         {}},
        {"opaque, scaled", Art::opaque, false, {}, {333, 777}, 1.25f, plain, {}},
        {"opaque, tinted", Art::opaque, false, {}, {333, 777}, 1, {100, 200, 250, 255}, {}},
        {"opaque, tinted and scaled",
         Art::opaque,
         true,
         {7, 3, 150, 101},
         {33, 77},
         1.6f,
         {9, 250, 120, 255},
         {}},
        {"opaque, clipped", Art::opaque, false, {}, {333, 777}, 1, plain, {340, 780, 17, 19}},
        {"opaque rows and others", Art::banded, false, {}, {10, 20}, 1, plain, {}},
        {"opaque rows and others, a part, clipped",
         Art::banded,
         true,
         {0, 15, 190, 90},
         {10, 20},
         1,
         plain,
         {0, 40, 720, 50}},
    };
    constexpr int kArtW = 200, kArtH = 120;
    Renderer* r = Engine::get().renderer();
    auto backdrop = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 5)));
    backdrop->setAnchorPoint({0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bmp = noise(kArtW, kArtH, 6);
        for (int y = 0; y < kArtH; ++y)
            for (int x = 0; x < kArtW; ++x) {
                uint8_t& a = bmp.pixels[(size_t(y) * kArtW + size_t(x)) * 4 + 3];
                bool band = y % 40 < 20;
                if (c.art == Art::opaque || (c.art == Art::banded && band)) a = 255;
            }
        RefPtr<Texture> art;
        if (c.pending) {
            art = r->createPendingTexture(kArtW, kArtH, "");
            std::vector<uint32_t> texels(size_t(kArtW) * kArtH);
            std::memcpy(texels.data(), bmp.pixels.data(), bmp.pixels.size());
            r->finishTexture(art.get(), std::move(texels),
                             OpaqueMask(bmp.pixels.data(), kArtW, kArtH, kArtW * 4));
        } else {
            art = r->createTexture(bmp);
        }
        auto scene = Scene::create();
        scene->addChild(backdrop);
        RefPtr<Node> parent = scene;
        if (c.clip.size.width > 0) {
            auto clip = RefPtr<Node>(new ClipNode);
            clip->setPosition(c.clip.origin);
            clip->setContentSize(c.clip.size);
            scene->addChild(clip);
            parent = clip;
        }
        auto top = Sprite::createWithTexture(art);
        if (c.part.size.width > 0) top->setTextureRect(c.part);
        top->setAnchorPoint({0, 0});
        top->setPosition(c.at - parent->getPosition());
        top->setScale(c.scale);
        top->setColor({c.look.r, c.look.g, c.look.b});
        top->setOpacity(c.look.a);
        parent->addChild(top);
        EXPECT_EQ(directAgainstRenderer(scene), 0u);
        scene->removeAllChildren();
    }
}

// The screen's clear is left out when the first draw covers the screen with opaque pixels; each frame
// must still be what clearing and drawing gives, whatever the frame before left on the screen.
TEST_F(SoftwareScreenTest, ClearsLeftOutOnlyUnderOpaqueCovers) {
    struct CoverCase {
        const char* name;
        Size size;      // of the first draw, at the bottom-left corner
        uint8_t alpha;  // of its texels
        Color3B tint;
        bool clipped;
    };
    const CoverCase cases[] = {
        {"opaque, the whole screen", {kW, kH}, 255, {255, 255, 255}, false},
        {"opaque, larger than the screen", {kW + 30, kH + 30}, 255, {255, 255, 255}, false},
        {"opaque, one column short", {kW - 1, kH}, 255, {255, 255, 255}, false},
        {"opaque, one row short", {kW, kH - 1}, 255, {255, 255, 255}, false},
        {"translucent, the whole screen", {kW, kH}, 254, {255, 255, 255}, false},
        {"opaque and tinted", {kW, kH}, 255, {200, 100, 0}, false},
        {"opaque under a clip", {kW, kH}, 255, {255, 255, 255}, true},
    };
    Renderer* r = Engine::get().renderer();
    // What the frame before leaves on the screen.
    auto before = Scene::create();
    auto mess = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 7)));
    mess->setAnchorPoint({0, 0});
    before->addChild(mess);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap art = noise(int(c.size.width), int(c.size.height), 8);
        for (size_t i = 3; i < art.pixels.size(); i += 4) art.pixels[i] = c.alpha;
        auto scene = Scene::create();
        auto cover = Sprite::createWithTexture(r->createTexture(art));
        cover->setAnchorPoint({0, 0});
        cover->setColor(c.tint);
        RefPtr<Node> parent = scene;
        if (c.clipped) {
            parent = RefPtr<Node>(new ClipNode);
            parent->setContentSize({kW, kH - 10});
            scene->addChild(parent);
        }
        parent->addChild(cover);
        // Drawn after the cover: a cleared-late screen would wipe it.
        auto dim = Sprite::createRect({300, 200}, {10, 200, 30});
        dim->setPosition(360, 640);
        dim->setOpacity(150);
        scene->addChild(dim);

        Engine::get().director().runWithScene(before);
        Engine::get().director().mainLoop();
        Engine::get().director().runWithScene(scene);
        Engine::get().director().mainLoop();
        EXPECT_EQ(screenDiffers(drawnIntoTarget(scene.get())), 0u);
    }
}

// A blended copy right over an opaque copy of the same rectangle is drawn from their kept result on later
// frames; any change to either, or a draw between them, must show.
TEST_F(SoftwareScreenTest, BlendsOverOpaqueCopiesMatchTheRenderer) {
    enum class Change { none, drawBetween, otherUnder, otherOver, movedOver };
    struct LayerCase {
        const char* name;
        Vec2 at;  // of both copies' bottom-left corner
        Size size;
        Change change;  // between the frame that keeps the result and the one compared
    };
    const LayerCase cases[] = {
        {"the whole screen", {0, 0}, {kW, kH}, Change::none},
        {"partly off the screen", {-50, 900}, {600, 700}, Change::none},
        {"a draw between them", {0, 0}, {kW, kH}, Change::drawBetween},
        {"another opaque copy under", {0, 0}, {kW, kH}, Change::otherUnder},
        {"another copy over", {0, 0}, {kW, kH}, Change::otherOver},
        {"the copy over moved", {10, 20}, {500, 500}, Change::movedOver},
    };
    Renderer* r = Engine::get().renderer();
    auto opaqueNoise = [](int w, int h, unsigned seed) {
        Bitmap b = noise(w, h, seed);
        for (size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
        return b;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int w = int(c.size.width), h = int(c.size.height);
        auto under = Sprite::createWithTexture(r->createTexture(opaqueNoise(w, h, 9)));
        auto otherUnder = Sprite::createWithTexture(r->createTexture(opaqueNoise(w, h, 11)));
        auto between = Sprite::createRect({40, 40}, {255, 0, 0});
        auto over = Sprite::createWithTexture(r->createTexture(noise(w, h, 10)));
        auto otherOver = Sprite::createWithTexture(r->createTexture(noise(w, h, 12)));
        auto scene = Scene::create();
        for (Sprite* sp : {under.get(), otherUnder.get(), between.get(), over.get(), otherOver.get()}) {
            sp->setAnchorPoint({0, 0});
            sp->setPosition(c.at);
            scene->addChild(RefPtr<Node>(sp));
        }
        between->setPosition(c.at + Vec2{100, 100});
        for (Sprite* sp : {otherUnder.get(), between.get(), otherOver.get()}) sp->setVisible(false);
        Engine::get().director().runWithScene(scene);
        Engine::get().director().mainLoop();  // keeps the result
        switch (c.change) {
            case Change::none:
                break;
            case Change::drawBetween:
                between->setVisible(true);
                break;
            case Change::otherUnder:
                under->setVisible(false);
                otherUnder->setVisible(true);
                break;
            case Change::otherOver:
                over->setVisible(false);
                otherOver->setVisible(true);
                break;
            case Change::movedOver:
                over->setPosition(c.at + Vec2{1, 0});
                break;
        }
        EXPECT_EQ(directAgainstRenderer(scene), 0u);
    }
}

// Drawing limited to a rectangle changes the pixels inside it alone, to those of an unlimited drawing, and
// keeps nothing read back from the screen meanwhile: outside the rectangle it still holds the frame before.
TEST_F(SoftwareScreenTest, DrawingLimitedToARectangleChangesOnlyItAndKeepsNothingOfTheRest) {
    Renderer* r = Engine::get().renderer();
    auto& director = Engine::get().director();
    auto opaque = noise(kW, kH, 21);
    for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
    // An opaque copy with a blended one right over it (a pair whose result the screen keeps), a stretched
    // copy and a turned one; first hidden under a red screen.
    auto scene = Scene::create();
    auto red = Sprite::createRect({kW, kH}, {200, 0, 0});
    auto under = Sprite::createWithTexture(r->createTexture(opaque));
    auto over = Sprite::createWithTexture(r->createTexture(noise(kW, kH, 22)));
    auto stretched = Sprite::createWithTexture(r->createTexture(patches(100, 80, 23)));
    auto turned = Sprite::createWithTexture(r->createTexture(patches(120, 90, 24)));
    for (Sprite* s : {red.get(), under.get(), over.get()}) s->setAnchorPoint({0, 0});
    stretched->setPosition({300, 640});
    stretched->setScale(2.5f);
    turned->setPosition({420, 500});
    turned->setRotation(30);
    for (Sprite* s : {red.get(), under.get(), over.get(), stretched.get(), turned.get()})
        scene->addChild(RefPtr<Node>(s));
    red->setVisible(false);
    const Bitmap reference = drawnIntoTarget(scene.get());
    red->setVisible(true);
    for (Sprite* s : {under.get(), over.get(), stretched.get(), turned.get()}) s->setVisible(false);
    director.runWithScene(scene);
    director.mainLoop();
    Bitmap old;
    ASSERT_TRUE(platform_->capture(old));

    red->setVisible(false);
    for (Sprite* s : {under.get(), over.get(), stretched.get(), turned.get()}) s->setVisible(true);
    const Rect limit{150, 300, 400, 600};  // design units, y up
    // Draws limited to it; the pixels inside that differ from `inside`, and those outside that changed.
    auto drawLimited = [&](const Bitmap& inside, size_t& wrongInside, size_t& changedOutside) {
        Bitmap was;
        ASSERT_TRUE(platform_->capture(was));
        r->setDamage(&limit);
        director.drawScene();
        r->setDamage(nullptr);
        EXPECT_TRUE(r->damageWasExact());
        Bitmap now;
        ASSERT_TRUE(platform_->capture(now));
        wrongInside = changedOutside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = (size_t(y) * kW + size_t(x)) * 4;
                const bool in = x >= 150 && x < 550 && y >= kH - 900 && y < kH - 300;
                const bool out = x < 149 || x >= 551 || y < kH - 901 || y >= kH - 299;
                wrongInside += in && !std::equal(&now.pixels[i], &now.pixels[i] + 4, &inside.pixels[i]);
                changedOutside += out && !std::equal(&now.pixels[i], &now.pixels[i] + 4, &was.pixels[i]);
            }
    };
    size_t wrongInside = 0, changedOutside = 0;
    drawLimited(reference, wrongInside, changedOutside);
    EXPECT_EQ(wrongInside, 0u);
    EXPECT_EQ(changedOutside, 0u);
    // Drawn whole again, nothing the limited frame left over shows.
    director.drawScene();
    EXPECT_EQ(screenDiffers(reference), 0u);
    // With nothing opaque over the whole screen the clear is drawn too, inside the rectangle alone.
    under->setVisible(false);
    over->setVisible(false);
    const Bitmap bare = drawnIntoTarget(scene.get());
    drawLimited(bare, wrongInside, changedOutside);
    EXPECT_EQ(wrongInside, 0u);
    EXPECT_EQ(changedOutside, 0u);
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
            EXPECT_EQ(directAgainstRenderer(scene), 0u);
            scene->removeAllChildren();
        }
}

// What SDL itself draws of a texture that keeps its texels for the direct screen (here, into a render
// target) is made from those texels when first needed: of a copy only the part copied, of a rotated or
// mirrored quad the whole texture; it must give the pixels of a texture SDL had from the start.
TEST_F(SoftwareScreenTest, WhatSdlDrawsIsMadeFromKeptTexelsWhenNeeded) {
    struct TargetCase {
        const char* name;
        Rect part;  // empty: the whole texture
        float scale, rotation;
        bool flipX;
        Color4B look;
        bool whole;  // SDL needs the whole texture
    };
    const Color4B plain{255, 255, 255, 255};
    const TargetCase cases[] = {
        {"a copy", {}, 1, 0, false, plain, false},
        {"a part, scaled up", {13, 7, 37, 41}, 2.3f, 0, false, plain, false},
        {"a part, scaled down, tinted and faded",
         {20, 10, 101, 77},
         0.6f,
         0,
         false,
         {200, 90, 10, 128},
         false},
        {"a part at the far corner, tinted", {150, 80, 50, 40}, 1, 0, false, {40, 255, 99, 255}, false},
        {"rotated", {}, 1, 30, false, plain, true},
        {"a part, mirrored", {5, 5, 50, 50}, 1.5f, 0, true, plain, true},
    };
    constexpr int kArtW = 200, kArtH = 120, kTargetW = 300, kTargetH = 200;
    Renderer* r = Engine::get().renderer();
    const Bitmap art = noise(kArtW, kArtH, 21);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto kept = r->createTexture(art);
        platform_->setDirectDraw(false);
        auto sdlsOwn = r->createTexture(art);
        platform_->setDirectDraw(true);
        ASSERT_TRUE(kept && sdlsOwn);
        EXPECT_EQ(kept->handle(), nullptr);
        EXPECT_TRUE(sdlsOwn->handle() && sdlsOwn->texels().empty());
        auto drawInto = [&](const RefPtr<Texture>& tex) {
            auto sprite = Sprite::createWithTexture(tex);
            if (c.part.size.width > 0) sprite->setTextureRect(c.part);
            sprite->setPosition(kTargetW / 2.0f, kTargetH / 2.0f);
            sprite->setScale(c.scale);
            sprite->setRotation(c.rotation);
            sprite->setFlippedX(c.flipX);
            sprite->setColor({c.look.r, c.look.g, c.look.b});
            sprite->setOpacity(c.look.a);
            auto target = RenderTexture::create(kTargetW, kTargetH);
            Bitmap drawn;
            EXPECT_TRUE(target);
            if (!target) return drawn;
            target->clear({10, 20, 30, 255});
            target->render(sprite.get());
            EXPECT_TRUE(target->readPixels(drawn));
            return drawn;
        };
        const int parts = r->backendPartsMade(), wholes = r->wholeBackendTexturesMade();
        const Bitmap fromKept = drawInto(kept), fromSdl = drawInto(sdlsOwn);
        EXPECT_EQ(differing(fromKept, fromSdl), 0u);
        drawInto(kept);  // made once
        EXPECT_EQ(r->backendPartsMade() - parts, c.whole ? 0 : 1);
        EXPECT_EQ(r->wholeBackendTexturesMade() - wholes, c.whole ? 1 : 0);
        EXPECT_EQ(kept->handle() != nullptr, c.whole);
    }
}

// A part SDL drew is kept while it is drawn and dropped after a while unused, letting go of its texture.
TEST_F(SoftwareScreenTest, PartsSdlDrewGoAfterAWhileUnused) {
    constexpr int kKeptScreens = 120;  // the renderer's limit
    Renderer* r = Engine::get().renderer();
    auto art = r->createTexture(noise(64, 64, 22));
    auto target = RenderTexture::create(100, 100);
    ASSERT_TRUE(art && target);
    auto sprite = Sprite::createWithTexture(art);
    sprite->setTextureRect({8, 8, 32, 32});
    sprite->setPosition(50, 50);
    auto scene = Scene::create();
    scene->addChild(target);
    show(scene);
    const size_t before = r->backendPartsKept();
    for (int i = 0; i < kKeptScreens + 5; ++i) {
        target->render(sprite.get());  // drawn every frame: kept
        frames(1);
    }
    EXPECT_EQ(r->backendPartsKept(), before + 1);
    EXPECT_EQ(r->backendPartsMade(), 1);
    sprite = nullptr;
    frames(kKeptScreens + 1);
    EXPECT_EQ(r->backendPartsKept(), before);
    EXPECT_EQ(art->referenceCount(), 1);  // only ours
}

// A texture made for the direct screen keeps the texels it was given, the only copy; the premultiplied
// parts made of them go when the texture dies, whether the store or the texture goes first.
TEST_F(SoftwareScreenTest, KeptTexelsLastAsLongAsTheirTexture) {
    constexpr int kArtW = 31, kArtH = 17;
    Renderer* r = Engine::get().renderer();
    const Bitmap art = noise(kArtW, kArtH, 13);
    auto store = std::make_unique<TexelStore>();
    auto kept = r->createTexture(art);
    ASSERT_EQ(kept->texels().size(), size_t(kArtW) * kArtH);
    EXPECT_EQ(kept->handle(), nullptr);  // nothing of it made in SDL

    constexpr int kX = 3, kY = 2, kPartW = 10, kPartH = 5;
    raster::SourcePixels plain, premultiplied;
    {
        auto gone = r->createTexture(art);
        ASSERT_TRUE(store->premultipliedRegion(gone.get(), kX, kY, kPartW, kPartH, premultiplied));
        ASSERT_TRUE(store->premultipliedRegion(kept.get(), kX, kY, kPartW, kPartH, premultiplied));
        EXPECT_EQ(store->size(), 2u);
    }
    EXPECT_EQ(store->size(), 1u);

    ASSERT_TRUE(TexelStore::region(kept.get(), kX, kY, kPartW, kPartH, plain));
    EXPECT_TRUE(premultiplied.premultiplied);
    for (int y = 0; y < kPartH; ++y)
        for (int x = 0; x < kPartW; ++x) {
            uint32_t given;
            std::memcpy(&given, art.pixels.data() + (size_t(kY + y) * kArtW + size_t(kX + x)) * 4, 4);
            uint32_t multiplied = given;
            raster::premultiply(&multiplied, 1);
            EXPECT_EQ(plain.data[size_t(y) * size_t(plain.pitch) + size_t(x)], given) << x << "," << y;
            EXPECT_EQ(premultiplied.data[size_t(y) * size_t(premultiplied.pitch) + size_t(x)], multiplied)
                << x << "," << y;
        }
    EXPECT_FALSE(TexelStore::region(kept.get(), kArtW - 5, 0, 10, 5, plain));  // past the right edge
    EXPECT_FALSE(TexelStore::region(kept.get(), 0, -1, 10, 5, plain));

    store.reset();
    kept = nullptr;  // its release must find the store gone
}

}  // namespace
