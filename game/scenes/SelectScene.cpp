/*
 * Shows the classic stages of one difficulty and starts the one that is tapped. init settles the
 * mode in hGamehandler first and takes the storage key from it, and only then has the pages built.
 * Each cell is drawn from the stored clear state, as a blank or as the solved picture. A tap
 * leaves the stage number in hGamehandler, where the game scene picks it up.
 */
#include "game/scenes/SelectScene.h"

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/SelectPaging.h"
#include "game/scenes/StagePicture.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

struct Difficulty {
    int mode;
    _arrayKey key;
    const char* title;
};
// Easy has to stay first: difficultyOf and titleFrame both fall back to entry 0.
constexpr Difficulty kDifficulties[] = {
    {hGamehandler::kEasy, ARRAY_EASY, "top_easy.png"},
    {hGamehandler::kNormal, ARRAY_NORMAL, "top_normal.png"},
    {hGamehandler::kHard, ARRAY_HARD, "top_hard.png"},
};

constexpr const char* kBlankCell = "stage_0.png";
constexpr const char* kPictureCell = "stage_1.png";
constexpr const char* kPictureBase = "stagebg_0.png";
constexpr Vec2 kNumberAt{70, 184};

const Difficulty& difficultyOf(int mode) {
    for (const Difficulty& d : kDifficulties)
        if (d.mode == mode) return d;
    return kDifficulties[0];
}

}  // namespace

RefPtr<Scene> SelectScene::createScene() {
    return app::makeScene<SelectScene>();
}

bool SelectScene::init() {
    if (!Layer::init()) return false;
    app::placeBackground(this, Sprite::createWithSpriteFrameName("bg.png"));
    addChild(StagePicture::frameAt("bg2.png", app::kScreenCentre));
    lastPage_ = kLastPage;

    hGamehandler* handler = hGamehandler::SharedInstance();
    // Only the three classic modes lead here; any other mode is shown, and played, as easy so that
    // pictures and puzzles always come from the same difficulty.
    const Difficulty& d = difficultyOf(handler->gameMode);
    handler->gameMode = d.mode;
    handler->stageKey = d.key;
    key_ = d.key;
    // Cells need key_ for their clear state and picture name, so this call has to follow the
    // assignment.
    createSelectStage();
    return true;
}

const char* SelectScene::titleFrame() const {
    for (const Difficulty& d : kDifficulties)
        if (d.key == key_) return d.title;
    return kDifficulties[0].title;
}

std::string SelectScene::pictureName(int stage) const {
    return std::string(g_ArrayKey[key_]) + std::to_string(stage) + ".png";
}

RefPtr<Sprite> SelectScene::createCell(int page, int index) {
    // Stages count from 0 but are labelled from 1: page 2, index 3 is stage 35 and shows 36.
    return withNumber(checkStageClear(page, index), page * select_paging::kCellsPerPage + index + 1,
                      kNumberAt);
}

RefPtr<Sprite> SelectScene::checkStageClear(int page, int index) {
    int stage = page * select_paging::kCellsPerPage + index;
    if (hDataManager::SharedInstance()->loadArrayData(key_, stage) == 0)
        return StagePicture::frameAt(kBlankCell, {});
    return StagePicture::fetch(pictureName(stage), [this, stage] { return buildPicture(stage); });
}

RefPtr<Sprite> SelectScene::buildPicture(int stage) {
    auto cell = StagePicture::frameAt(kPictureCell, {});
    Size size = cell->getContentSize();
    auto base = StagePicture::frameAt(kPictureBase, {size.width / 2, size.height / 2});
    // Only the stage is passed, so the difficulty comes from the handler's state that init has
    // settled.
    StagePicture::paintSolution(base.get(), hGamehandler::SharedInstance()->loadQuestion(stage));
    cell->addChild(base);
    return cell;
}

void SelectScene::cellTapped(int tag) {
    hGamehandler* handler = hGamehandler::SharedInstance();
    // Tag 19 on page 2 gives 2 * 16 + 19 - 16 = 35. It is stored before the game scene is created
    // because that scene reads it.
    handler->stageNum = select_paging::indexOfTag(page_, tag);
    rememberPage();
    hSound::SharedInstance()->Sound_Etc("and_sound/button.ogg");
    Engine::get().director().replaceScene(gameflow::gameSceneFor(handler->gameMode));
}
