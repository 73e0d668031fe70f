// Every notice, popup face and shop page in English and Korean: each draws only sprites that found
// their image. With CELLOMA_SHOT_DIR set, each is also saved there as a screenshot for review.
#include <cstdlib>
#include <functional>

#include "engine/core/Director.h"
#include "engine/services/Image.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"
#include "game/menus/PopupLayer.h"
#include "game/shop/ShopLayer.h"

using namespace engine;

namespace {

class GalleryTest : public OverlayTest {
protected:
    void shot(const std::string& name) {
        std::vector<std::string> imageless;
        std::function<void(const Node*)> walk = [&](const Node* n) {
            auto* s = dynamic_cast<const Sprite*>(n);
            if (s && !s->hasImage() && !s->sourceName().empty()) imageless.push_back(s->sourceName());
            for (auto& c : n->getChildren()) walk(c.get());
        };
        walk(scene.get());
        EXPECT_TRUE(imageless.empty()) << name << ": " << imageless.front();
        const char* dir = std::getenv("CELLOMA_SHOT_DIR");
        if (!dir) return;
        Engine::get().director().drawScene();
        Bitmap bmp;
        ASSERT_TRUE(platform_->capture(bmp));
        EXPECT_TRUE(savePng(bmp, std::string(dir) + "/" + name + ".png"));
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
        shot(name);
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
