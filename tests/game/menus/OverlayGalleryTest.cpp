// Every notice, popup face and shop page in English and Korean: each draws only sprites that found
// their image, and every text on it draws glyphs, all of them inside the face's panel. With
// CELLOMA_SHOT_DIR set, each face is also saved there as a screenshot for review.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/services/Image.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"
#include "game/menus/PopupLayer.h"
#include "game/shop/ShopLayer.h"

using namespace engine;

namespace {

// A node's box on screen (design units, which the test screen maps one to one onto pixels).
Rect screenBox(const Node* n) {
    Size s = n->getContentSize();
    Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Where a text changes the screen: the pixels that differ when it is hidden, counted inside and outside
// a box.
struct Ink {
    int inside = 0, outside = 0;
};

class GalleryTest : public OverlayTest {
protected:
    Bitmap capture() {
        Engine::get().director().drawScene();
        Bitmap bmp;
        EXPECT_TRUE(platform_->capture(bmp));
        return bmp;
    }
    Ink inkOf(Node* text, const Rect& box) {
        Bitmap with = capture();
        text->setVisible(false);
        Bitmap without = capture();
        text->setVisible(true);
        Ink ink;
        if (with.pixels.size() != without.pixels.size()) return ink;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                size_t i = (size_t(y) * size_t(with.width) + size_t(x)) * 4;
                if (std::equal(&with.pixels[i], &with.pixels[i] + 3, &without.pixels[i])) continue;
                // Pixel rows run from the top; design y runs up. A pixel counts as inside when its centre is.
                Vec2 at{float(x) + 0.5f, float(with.height - 1 - y) + 0.5f};
                ++(box.containsPoint(at) ? ink.inside : ink.outside);
            }
        return ink;
    }
    // The face's panel: its widest sprite drawn from a named image (the dimmer is an unnamed rectangle).
    static const Sprite* panelOf(const Node* face) {
        const Sprite* widest = nullptr;
        std::function<void(const Node*)> walk = [&](const Node* n) {
            auto* s = dynamic_cast<const Sprite*>(n);
            if (s && !s->sourceName().empty() &&
                (!widest || screenBox(s).size.width > screenBox(widest).size.width))
                widest = s;
            for (auto& c : n->getChildren()) walk(c.get());
        };
        walk(face);
        return widest;
    }
    void check(Node* face, const std::string& name) {
        std::vector<std::string> imageless;
        std::vector<Label*> texts;
        std::function<void(Node*)> walk = [&](Node* n) {
            auto* s = dynamic_cast<const Sprite*>(n);
            if (s && !s->hasImage() && !s->sourceName().empty()) imageless.push_back(s->sourceName());
            if (auto* l = dynamic_cast<Label*>(n)) texts.push_back(l);
            for (auto& c : n->getChildren()) walk(c.get());
        };
        walk(face);
        EXPECT_TRUE(imageless.empty()) << name << ": " << imageless.front();
        const Sprite* panel = panelOf(face);
        ASSERT_TRUE(panel) << name;
        const Rect box = screenBox(panel);
        for (Label* text : texts) {
            Ink ink = inkOf(text, box);
            // A line of glyphs at the smallest size used covers well over a hundred pixels.
            EXPECT_GT(ink.inside, 100) << name << ": \"" << text->getString() << "\" draws no glyphs";
            EXPECT_EQ(ink.outside, 0) << name << ": \"" << text->getString() << "\" runs past its panel";
        }
        const char* dir = std::getenv("CELLOMA_SHOT_DIR");
        if (!dir) return;
        EXPECT_TRUE(savePng(capture(), std::string(dir) + "/" + name + ".png"));
    }
    template <typename L>
    void showLayer(RefPtr<L> layer, const std::string& name, float settle) {
        ASSERT_TRUE(layer) << name;
        // A mid-grey backdrop, so that the dimmer shows.
        auto back = Sprite::createRect({720, 1280}, {96, 110, 130});
        back->setAnchorPoint({0, 0});
        scene->addChild(back, -100);
        scene->addChild(layer, 9);
        seconds(settle);
        check(layer.get(), name);
        layer->removeFromParent();
        back->removeFromParent();
    }
};

TEST_F(GalleryTest, EveryFaceInEnglishAndKorean) {
    store->saveArrayData(ARRAY_SAVEDATA, 0, 1);
    store->saveArrayData(ARRAY_SAVEDATA, 1, 4);
    store->saveGameData(GAME_PAD, 1);
    net->loadPrice("gold_7000|$9.99|gold_3300|$4.99");
    for (auto [index, lang] : {std::pair{0, "en"}, std::pair{1, "ko"}}) {
        setLanguage(index);
        const std::string suffix = std::string("_") + lang;
        for (int type : {0, 1, 2, 3, 4, 6, 7, 9, 10}) {
            bool toast = type == 0 || type == 9 || type == 10;
            showLayer(NoticeLayer::createNotice(type), "notice" + std::to_string(type) + suffix,
                      toast ? 1.0f : 0.1f);
        }
        for (int type : {0, 1, 2})
            showLayer(PopupLayer::createPopup(type), "popup" + std::to_string(type) + suffix, 0.6f);
        for (int page : {0, 1}) {
            auto shop = engine::create<ShopLayer>();
            shop->createShop(page);
            showLayer(shop, "shop" + std::to_string(page) + suffix, 0.1f);
        }
    }
}

}  // namespace
