/*
 * Shows the catalogue screen in a running engine and checks where things stand, what taps and the
 * back key do, and which places lead to it. readyCatalogue serves pictures of known sizes, reports
 * one game as installed and fetches until the manager is ready; showScreen then creates the scene
 * from that state. Expected positions are worked out from those sizes on a 720 × 1280 screen.
 * Scene changes fade, so tests run a number of frames before asking running() which screen is up.
 * What the game sends to its host is read from the recorded messages and texts.
 */
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/services/Audio.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/InitScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/NoticeLayer.h"
#include "game/promo/CatalogueFixture.h"
#include "game/promo/MoreScene.h"

namespace {

using namespace catalogue_test;
using engine::Vec2;

// Pictures of known sizes: the column background gives the scale s = 10, the row one s = 2/3 of that.
constexpr int kPlateW = 16, kPlateH = 20, kIconW = 14, kIconH = 18, kButtonW = 20, kButtonH = 8;

class MoreSceneTest : public CatalogueTest {
protected:
    // The sprite sheets are loaded here because these tests show the game's scenes without going
    // through its normal start.
    void SetUp() override {
        CatalogueTest::SetUp();
        for (const char* sheet : AppDelegate::kSheets)
            engine::Engine::get().frames().addSpriteFramesWithFile(sheet);
        net = hNetworkManager::SharedInstance();
        // The network manager is shared between tests, so messages left by an earlier one are
        // dropped.
        net->messageQueue.clear();
    }
    // A ready catalogue of thirteen games, the third one installed.
    void readyCatalogue(VANT_SCREEN screen, int rate = 0) {
        Catalogue c;
        c.entries = games(13);
        c.rate = rate;
        writeCatalogue(c);
        // 720 / 72 and 1280 / 128 both give 10; the row picture gives 720 / 108 = 6.67. Width and
        // height agree, so one scale serves for both directions.
        writePicture("img/bg_col.png", 72, 128);
        writePicture("img/bg_row.png", 108, 192);
        writePicture("img/iconback.png", kPlateW, kPlateH);
        for (const char* b : {"img/more.png", "img/start.png", "img/close.png"})
            writePicture(b, kButtonW, kButtonH);
        for (auto& e : c.entries) writePicture("img/" + e.picture + ".png", kIconW, kIconH, 200);
        startServer();
        // Has to come before the fetch, because games are marked as installed when the catalogue
        // becomes ready.
        more->addInstalledPackage("com.vantrel.game3");
        fetch("US", screen);
        ASSERT_TRUE(more->ready);
        more->isMoreViewOk();  // the first query, used up
    }
    MoreScene* showScreen() {
        auto scene = MoreScene::createScene();
        // EXPECT with an explicit return, since gtest's ASSERT macros can be used only in
        // functions that return void.
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        show(scene);
        // createScene returns a plain scene whose first child is the MoreScene itself.
        return dynamic_cast<MoreScene*>(scene->getChildren().front().get());
    }
    template <typename T>
    T* running() {
        // Gives null when there is no scene or its first child is of another type, so callers use
        // it both to ask which screen is up and to reach it.
        auto* scene = engine::Engine::get().director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
    void tap(Vec2 at) {
        auto& events = engine::Engine::get().events();
        // A press and a release at the same point with the same touch id make one tap; the frame
        // after them lets its effects run.
        events.dispatchTouch(engine::EventDispatcher::Phase::Began, 0, at);
        events.dispatchTouch(engine::EventDispatcher::Phase::Ended, 0, at);
        frames(1);
    }
    hNetworkManager* net = nullptr;
};

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
}

TEST_F(MoreSceneTest, BothLayoutsPlaceTwelvePlatesAndTheButtonsOnTheirGrid) {
    // Positions and steps are fractions of the screen's width or height; s is the scale from
    // picture to screen. Both layouts hold twelve plates: 2 × 6 and 4 × 3.
    struct Layout {
        VANT_SCREEN screen;
        int rows, columns;
        float left, bottom, stepX, stepY, buttonBottom, s;
    } layouts[] = {
        {VANT_SCREEN_ROW, 2, 6, 0.03f, 0.25f, 0.159f, 0.285f, 0.027f, 720.0f / 108},
        {VANT_SCREEN_COL, 4, 3, 0.047f, 0.164f, 0.328f, 0.179f, 0.02f, 10},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.screen == VANT_SCREEN_ROW ? "row" : "column");
        readyCatalogue(l.screen);
        MoreScene* screen = showScreen();
        ASSERT_TRUE(screen);
        const auto& kids = screen->getChildren();
        ASSERT_EQ(kids.size(), 1u + 12u + 1u) << "background, twelve plates, the buttons' menu";
        auto* bg = kids[0].get();
        expectNear(bg->getPosition(), {360, 640}, "background");
        EXPECT_NEAR(bg->getScaleY(), 1280.0f / bg->getContentSize().height, 0.001);
        for (int r = 0; r < l.rows; ++r) {
            for (int c = 0; c < l.columns; ++c) {
                // Slots run left to right and then upwards, as y grows towards the top. In the
                // column layout slot 4 is row 1, column 1: x = 33.84 + 236.16 + 80 = 350 and y =
                // 209.92 + 229.12 + 100 = 539.04.
                int k = r * l.columns + c;
                auto* plate = kids[1 + k].get();
                EXPECT_NEAR(plate->getScale(), l.s, 0.001);
                expectNear(plate->getPosition(),
                           {l.left * 720 + c * l.stepX * 720 + l.s * kPlateW / 2,
                            l.bottom * 1280 + r * l.stepY * 1280 + l.s * kPlateH / 2},
                           "plate " + std::to_string(k));
                // The icon sits two levels down: the plate's first child is a menu, and the menu's
                // first child is the item.
                auto* icon = plate->getChildren().front()->getChildren().front().get();
                // In the plate's own unscaled units. With its anchor at the top edge, the 18-high
                // icon hangs from y = 20 down to y = 2.
                expectNear(icon->getPosition(), {kPlateW / 2.0f, float(kPlateH)}, "icon on its plate");
                EXPECT_EQ(icon->getAnchorPoint().y, 1);
            }
        }
        const auto& buttons = kids.back()->getChildren();
        ASSERT_EQ(buttons.size(), 3u) << "close, more, start";
        expectNear(buttons[0]->getPosition(), {720, 1280}, "close");
        expectNear(buttons[1]->getPosition(), {l.left * 720, l.buttonBottom * 1280}, "more");
        // Placed by its centre, half a button in from the corner: in columns x = 720 - 33.84 - 100
        // = 586.16 and y = 25.6 + 40 = 65.6. The "more" button is placed by its corner instead.
        expectNear(buttons[2]->getPosition(),
                   {720 - l.left * 720 - l.s * kButtonW / 2, l.buttonBottom * 1280 + l.s * kButtonH / 2},
                   "start");
        frames(21);  // the start button pulses up to 1.03 of its scale
        // Compared with 1.02 and not the peak of 1.03, so the pulse needn't be at its very top in
        // this frame.
        EXPECT_GT(buttons[2]->getScale(), l.s * 1.02f);
    }
}

TEST_F(MoreSceneTest, IconsAskForTheirStorePageAndTheScreenLeadsBackToTheMenu) {
    readyCatalogue(VANT_SCREEN_COL);
    // Cleared just before the screen opens, so the check below sees what opening it sends, in that
    // order.
    messages.clear();
    MoreScene* screen = showScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(messages, (std::vector<Message>{{126, 0, 0}, {124, 0, 0}}));

    // The installed game's icon is dimmed and wears the badge; the others are not.
    int installed = 0;
    // Twelve of thirteen games are picked at random, so the installed one may be missing. Each
    // slot is therefore compared with its own id, and the total afterwards may be 0 or 1.
    for (int k = 0; k < MoreManager::kShownIcons; ++k) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(
            screen->getChildren()[1 + k]->getChildren().front()->getChildren().front().get());
        ASSERT_TRUE(item);
        bool mine = screen->icons[k].appId == "com.vantrel.game3";
        installed += mine;
        EXPECT_EQ(item->getNormalImage()->getOpacity(), mine ? 75 : 255) << k;
        EXPECT_EQ(item->getChildrenCount(), mine ? 3u : 2u) << "normal, pressed and the badge";
        EXPECT_EQ(item->getSelectedImage()->getColor(), MoreScene::kPressedTint);
    }
    EXPECT_LE(installed, 1);

    // Slot 0's icon: its centre is half an icon below the plate's top.
    Vec2 icon{0.047f * 720 + 5 * kPlateW, 0.164f * 1280 + 10 * kPlateH - 5 * kIconH};
    // At scale 10 this is x = 33.84 + 80 = 113.84 and y = 209.92 + 200 - 90 = 319.92.
    tap(icon);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].code, 98);
    EXPECT_EQ(texts[0].text, screen->icons[0].appId);
    EXPECT_TRUE(running<MoreScene>()) << "the screen stays";

    // The middle of the "more" button, from its lower left corner: x = 33.84 + 100, y = 25.6 + 40.
    // The second value sent is 0 here, not the 30 seen when no catalogue is ready.
    tap({0.047f * 720 + 5 * kButtonW, 0.02f * 1280 + 5 * kButtonH});
    EXPECT_EQ(messages.back(), (Message{104, 0, 0}));

    engine::Engine::get().audio().setLog(path("sound.log"));
    // The second press comes while the first one's fade is running and must not start another
    // change of scene.
    for (int press = 0; press < 2; ++press) {
        engine::Engine::get().events().dispatchKey(engine::kKeyBack, true);
        engine::Engine::get().events().dispatchKey(engine::kKeyBack, false);
        frames(1);
    }
    tap({674, 1234});  // close, during the fade
    // Forty frames, two thirds of a second at 60 a second, to let the fade finish before the
    // running scene is checked.
    frames(40);
    engine::Engine::get().audio().setLog("");
    EXPECT_EQ(readFile("sound.log").find("button.ogg"), std::string::npos)
        << "the back key plays no sound, and the close button does nothing once the screen is leaving";
    EXPECT_TRUE(running<MainScene>()) << "the back key fades to the menu";
}

TEST_F(MoreSceneTest, TheMenuTheQuitNoticeAndTheLogoOpenItOnlyWhenReady) {
    // Not ready: the maker's page instead.
    more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", false);
    show(MainScene::createScene());
    // Showing the menu may send messages too, so only what follows from the two buttons is kept.
    messages.clear();
    running<MainScene>()->callback_btn(12, {});
    auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_GAME_END);
    running<MainScene>()->addChild(notice, 9);
    notice->callback_btn(NoticeLayer::TAG_MORE_GAMES, {});
    frames(40);
    std::vector<Message> makerPage;
    // Picks out the one code under test, so other messages sent in these frames don't disturb the
    // comparison.
    for (auto& m : messages)
        if (m.code == 104) makerPage.push_back(m);
    // One message from the menu's button and one from the notice's, both sent while the menu stays
    // on screen.
    EXPECT_EQ(makerPage, (std::vector<Message>{{104, 30, 0}, {104, 30, 0}}));
    EXPECT_TRUE(running<MainScene>());

    readyCatalogue(VANT_SCREEN_COL);
    show(MainScene::createScene());
    running<MainScene>()->callback_btn(12, {});
    frames(40);
    EXPECT_TRUE(running<MoreScene>()) << "from the menu";

    // The catalogue replaced the earlier menu, so a new menu and a new notice are needed for the
    // second way in.
    show(MainScene::createScene());
    notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_GAME_END);
    running<MainScene>()->addChild(notice, 9);
    notice->callback_btn(NoticeLayer::TAG_MORE_GAMES, {});
    frames(40);
    EXPECT_TRUE(running<MoreScene>()) << "from the quit notice";

    // The logo asks the first query: rate 100 offers the screen, rate 0 the menu.
    for (int rate : {100, 0}) {
        readyCatalogue(VANT_SCREEN_COL, rate);
        // readyCatalogue has already used up the first query. Without this, the logo's question
        // would count as a later one and be answered with true even at rate 0.
        more->firstQuery = true;
        show(InitScene::scene());
        // The logo's time in frames at 60 a second, plus 40 for the change to the next scene.
        frames(int(InitScene::kLogoSeconds * 60) + 40);
        if (rate)
            EXPECT_TRUE(running<MoreScene>());
        else
            EXPECT_TRUE(running<MainScene>());
    }
}

}  // namespace
