// The host's language reaches the art: a menu built after a report shows that language's frames under
// the same names, a later report changes the next menu built (not the one shown), English and unknown
// languages show the base sheets.
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/menus/MainScene.h"
#include "game/menus/MenuFixture.h"
#include "game/net/EntryPoints.h"
#include "game/store/Balance.h"

using namespace engine;

namespace {

class MenuLanguageTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        store->saveTimeData(TIME_HINTDAY, 20261222);  // no daily popup over the menu
        store->saveGameData(GAME_DAILY, 1);
    }
    void TearDown() override {
        Engine::get().frames().setLanguage("");
        MenuTest::TearDown();
    }
    void report(int language) {
        Celloma_setCountryLang("US", language);
        Engine::get().mainQueue().drain();
    }
    RefPtr<Scene> menu() {
        RefPtr<Scene> s = MainScene::createScene();
        show(s);
        return s;
    }
    // The sheet image that the first sprite showing `frame` under `root` is drawn from.
    static std::string imageOf(Node* root, const std::string& frame) {
        std::function<Sprite*(Node*)> search = [&](Node* n) -> Sprite* {
            auto* s = dynamic_cast<Sprite*>(n);
            if (s && s->sourceName() == frame) return s;
            for (auto& c : n->getChildren())
                if (Sprite* found = search(c.get())) return found;
            return nullptr;
        };
        Sprite* s = search(root);
        if (!s || !s->getSpriteFrame()) return "missing";
        return s->getSpriteFrame()->texture()->path();
    }
};

TEST_F(MenuLanguageTest, TheReportedLanguageChoosesTheFramesOfTheNextMenu) {
    report(7);  // German
    RefPtr<Scene> german = menu();
    EXPECT_EQ(imageOf(german.get(), "btn_easy.png"), "lang/de/plist/title.png");
    EXPECT_EQ(imageOf(german.get(), "title_sub.png"), "lang/de/plist/title.png");
    EXPECT_EQ(imageOf(german.get(), "bg.png"), "plist/common.png");  // no words: the base frame

    report(1);  // Korean, while the German menu is shown
    EXPECT_EQ(imageOf(german.get(), "btn_easy.png"), "lang/de/plist/title.png");
    RefPtr<Scene> korean = menu();
    EXPECT_EQ(imageOf(korean.get(), "btn_easy.png"), "lang/ko/plist/title.png");

    for (int english : {0, 16, -3}) {
        report(english);
        RefPtr<Scene> base = menu();
        EXPECT_EQ(imageOf(base.get(), "btn_easy.png"), "plist/title.png") << english;
    }
}

}  // namespace
