#include <filesystem>

#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/scenes/SelectFixture.h"
#include "game/scenes/SelectScene.h"

using namespace engine;

namespace {

// Cell centres of the current page by index within the page (row 0 at the top).
Vec2 cellCentre(int index) {
    constexpr float xs[] = {126, 283, 440, 597}, ys[] = {932, 718, 504, 290};
    return {xs[index % 4], ys[index / 4]};
}
constexpr Vec2 kNextButton{490, 70}, kPreviousButton{232, 70}, kFirstButton{124, 70}, kLastButton{597, 70},
    kBackButton{42, 1129};

class SelectSceneTest : public SelectTest {
protected:
    SelectScene* openSelect() { return layer_ = open<SelectScene>(SelectScene::createScene()); }
    // The stage number shown on the current page's cell `index`.
    std::string numberOn(int index) {
        Node* cell = layer_->stageLayer()->getChildByTag(16 + index);
        return digits(cell->getChildren().back().get());
    }
    Sprite* cell(int index) { return static_cast<Sprite*>(layer_->stageLayer()->getChildByTag(16 + index)); }
    bool fromFile(Sprite* c, int stage) { return c->sourceName() == writable(layer_->pictureName(stage)); }
    SelectScene* layer_ = nullptr;
};

TEST_F(SelectSceneTest, FreshStoreOpensFirstPageOfThirteen) {
    openSelect();
    EXPECT_EQ(layer_->currentPage(), 0);
    EXPECT_EQ(digits(layer_->pageNumber()), "1");
    EXPECT_EQ(numberOn(0), "001");
    EXPECT_EQ(numberOn(15), "016");
    // previous slot holds page 12, next slot page 1
    EXPECT_EQ(digits(layer_->stageLayer()->getChildByTag(0)->getChildren().back().get()), "193");
    EXPECT_EQ(digits(layer_->stageLayer()->getChildByTag(32)->getChildren().back().get()), "017");
    EXPECT_EQ(hGamehandler::SharedInstance()->stageKey, ARRAY_EASY);
    EXPECT_TRUE(shows(layer_, "top_easy.png"));
}

TEST_F(SelectSceneTest, DragBelowThresholdSnapsBackAndAtThresholdTurnsWithWrap) {
    openSelect();
    // 74 units, lifted beside the pressed cell: back onto page 0
    drag({290, 718}, {364, 718}, 10);
    EXPECT_FALSE(layer_->isBusy());
    seconds(0.5f);
    EXPECT_EQ(layer_->currentPage(), 0);
    EXPECT_FLOAT_EQ(layer_->stageLayer()->getPositionX(), 0);
    EXPECT_EQ(soundCount("page.ogg"), 0);
    // 75 units to the right in steps too small to count as a drag, lifted on the pressed cell: the
    // previous page (from page 0, page 12), and no stage starts
    drag({250, 718}, {325, 718}, 10);
    EXPECT_TRUE(layer_->isBusy());
    seconds(0.35f);
    EXPECT_FALSE(layer_->isBusy());
    EXPECT_EQ(layer_->currentPage(), 12);
    EXPECT_EQ(digits(layer_->pageNumber()), "13");
    EXPECT_EQ(numberOn(0), "193");
    EXPECT_EQ(numberOn(15), "208");
    EXPECT_FLOAT_EQ(layer_->stageLayer()->getPositionX(), 0);
    EXPECT_EQ(soundCount("page.ogg"), 1);
    // 75 to the left wraps forward to page 0 again; neither drag started a stage
    drag({400, 504}, {325, 504}, 10);
    seconds(0.35f);
    EXPECT_EQ(layer_->currentPage(), 0);
    EXPECT_EQ(games, 0);
    EXPECT_EQ(store()->loadArrayData(ARRAY_EASY, kTrailingSlot), 0);  // only a started stage writes it
}

TEST_F(SelectSceneTest, TapStartsStageAndKeepsPageInTrailingSlot) {
    store()->saveArrayData(ARRAY_NORMAL, kTrailingSlot, 3);
    hGamehandler::SharedInstance()->gameMode = hGamehandler::kNormal;
    openSelect();
    EXPECT_EQ(layer_->currentPage(), 3);
    EXPECT_EQ(numberOn(5), "054");
    tap(cellCentre(5));
    EXPECT_EQ(hGamehandler::SharedInstance()->stageNum, 53);
    EXPECT_EQ(store()->loadArrayData(ARRAY_NORMAL, kTrailingSlot), 3);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(soundCount("button.ogg"), 1);

    // The next screen opens on the page left; a press that slides off the cell starts nothing.
    openSelect();
    EXPECT_EQ(layer_->currentPage(), 3);
    touch(Phase::Began, cellCentre(0));
    EXPECT_EQ(cell(0)->getOpacity(), 100);
    touch(Phase::Moved, cellCentre(0) + Vec2{0, 12});
    touch(Phase::Moved, cellCentre(0) + Vec2{0, 150});
    EXPECT_EQ(cell(0)->getOpacity(), 255);
    touch(Phase::Ended, cellCentre(0) + Vec2{0, 150});
    EXPECT_EQ(games, 1);
}

TEST_F(SelectSceneTest, PageButtonsTurnOnceWhileBusyAndBackStillWorks) {
    openSelect();
    tap(kNextButton);
    tap(kNextButton);  // ignored: the first turn is still running
    EXPECT_TRUE(layer_->isBusy());
    seconds(0.6f);
    EXPECT_EQ(layer_->currentPage(), 1);
    EXPECT_EQ(soundCount("page.ogg"), 1);

    tap(kLastButton);
    seconds(0.5f);
    EXPECT_EQ(layer_->currentPage(), 12);
    tap(kNextButton);
    seconds(0.6f);
    EXPECT_EQ(layer_->currentPage(), 0);  // wraps from the last page
    tap(kPreviousButton);
    seconds(0.6f);
    EXPECT_EQ(layer_->currentPage(), 12);
    tap(kFirstButton);
    seconds(0.5f);
    EXPECT_EQ(layer_->currentPage(), 0);
    EXPECT_EQ(numberOn(0), "001");

    tap(kNextButton);
    tap(kBackButton);  // during the turn
    EXPECT_EQ(menus, 1);
}

TEST_F(SelectSceneTest, ClearedPictureIsWrittenOnceCheckedThenReadBack) {
    store()->saveArrayData(ARRAY_EASY, 5, 1);
    std::string file = writable("easy5.png");

    openSelect();  // no file yet: built and saved, nothing to check
    EXPECT_EQ(hGamehandler::SharedInstance()->blackCheck, 0);
    EXPECT_FALSE(fromFile(cell(5), 5));
    EXPECT_TRUE(shows(cell(5), "stagebg_0.png"));
    EXPECT_TRUE(shows(cell(4), "stage_0.png"));
    Image written;
    ASSERT_TRUE(written.initWithImageFile(file));
    EXPECT_EQ(written.getWidth(), 140);
    EXPECT_EQ(written.getHeight(), 204);

    openSelect();  // the file exists: it is checked, found good, and this time still rebuilt
    EXPECT_EQ(hGamehandler::SharedInstance()->blackCheck, 1);
    EXPECT_FALSE(fromFile(cell(5), 5));

    auto stamp = std::filesystem::last_write_time(file);
    openSelect();  // trusted now: read back from the file, not rewritten
    EXPECT_TRUE(fromFile(cell(5), 5));
    EXPECT_FALSE(shows(cell(5), "stagebg_0.png"));
    EXPECT_EQ(digits(cell(5)->getChildren().back().get()), "006");
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
}

TEST_F(SelectSceneTest, BlackCachedPictureIsRedrawnForTheRestOfTheRun) {
    store()->saveArrayData(ARRAY_HARD, 200, 1);
    hGamehandler::SharedInstance()->gameMode = hGamehandler::kHard;
    Bitmap black;
    black.width = 140, black.height = 204;
    black.pixels.assign(size_t(140 * 204 * 4), 0);
    for (size_t i = 3; i < black.pixels.size(); i += 4) black.pixels[i] = 255;
    std::string file = writable("hard200.png");
    ASSERT_TRUE(savePng(black, file));

    store()->saveArrayData(ARRAY_HARD, kTrailingSlot, 12);
    openSelect();
    EXPECT_EQ(hGamehandler::SharedInstance()->blackCheck, 2);
    EXPECT_FALSE(fromFile(cell(8), 200));
    Image redrawn;
    ASSERT_TRUE(redrawn.initWithImageFile(file));
    bool lit = false;
    for (size_t i = 0; i < redrawn.getDataLen(); i += 4) lit |= redrawn.getData()[i] != 0;
    EXPECT_TRUE(lit);

    openSelect();  // still rebuilt: the check is not run again
    EXPECT_EQ(hGamehandler::SharedInstance()->blackCheck, 2);
    EXPECT_FALSE(fromFile(cell(8), 200));
}

TEST_F(SelectSceneTest, DamagedTrailingSlotOpensFirstPage) {
    store()->saveArrayData(ARRAY_EASY, kTrailingSlot, 40);
    openSelect();
    EXPECT_EQ(layer_->currentPage(), 0);
    EXPECT_EQ(numberOn(0), "001");
}

TEST_F(SelectSceneTest, BackKeyLeavesForMainMenu) {
    openSelect();
    Engine::get().events().dispatchKey(kKeyBack, true);
    Engine::get().events().dispatchKey(kKeyBack, false);
    frames(1);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(soundCount("button.ogg"), 1);
}

}  // namespace

namespace {

TEST_F(SelectSceneTest, PageKeysTurnAsThePageButtonsDo) {
    openSelect();
    struct Step {
        int key, page;
        float seconds;
    };
    const Step steps[] = {{kKeyPageDown, 1, 0.6f}, {kKeyRight, 2, 0.6f}, {kKeyPageUp, 1, 0.6f},
                          {kKeyLeft, 0, 0.6f},     {kKeyLeft, 12, 0.6f}, {kKeyHome, 0, 0.5f},
                          {kKeyEnd, 12, 0.5f}};
    for (const Step& s : steps) {
        Engine::get().events().dispatchKey(s.key, true);
        Engine::get().events().dispatchKey(s.key, false);
        seconds(s.seconds);
        EXPECT_EQ(layer_->currentPage(), s.page) << s.key;
    }
    EXPECT_EQ(menus, 0);
    // Keys that mean nothing here do nothing; an open popup keeps the pages still.
    Engine::get().events().dispatchKey(kKeySpace, true);
    Engine::get().events().dispatchKey(kKeySpace, false);
    hGamehandler::SharedInstance()->popupOpen = true;
    Engine::get().events().dispatchKey(kKeyPageDown, true);
    seconds(0.6f);
    hGamehandler::SharedInstance()->popupOpen = false;
    EXPECT_EQ(layer_->currentPage(), 12);
    EXPECT_EQ(menus, 0);
}

}  // namespace
