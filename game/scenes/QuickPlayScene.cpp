/*
 * Checks a mode and stage given as text, stores them as the current selection in hGamehandler and
 * opens a board on them. One helper, select, does both the dry check and the writing, so the two
 * cannot disagree about what is acceptable. When the board is solved, the finished picture is
 * shown in a frame on top of it.
 */
#include "game/scenes/QuickPlayScene.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/app/ScenePattern.h"
#include "game/puzzle/hGamehandler.h"

using namespace engine;

namespace {
struct ModeName {
    const char* name;
    int mode;
};
constexpr ModeName kModes[] = {{"easy", hGamehandler::kEasy},           {"normal", hGamehandler::kNormal},
                               {"hard", hGamehandler::kHard},           {"special", hGamehandler::kSpecial},
                               {"challenge", hGamehandler::kChallenge}, {"versus", hGamehandler::kVersus}};
constexpr Vec2 kPictureAt{360, 640};
constexpr int kZResult = 8;

// Writes the selection; false when the stage does not fit the mode.
bool select(int mode, const std::string& stage, bool write) {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (mode == hGamehandler::kSpecial) {
        int size = 0, cut = 0, pack = 0, piece = 0;
        char end = 0;
        // The trailing %c catches leftover text: \"7_1_2_0\" converts four values and passes this
        // test, while \"7_1_2_0x\" converts five and is refused, as is anything shorter.
        if (std::sscanf(stage.c_str(), "%d_%d_%d_%d%c", &size, &cut, &pack, &piece, &end) != 4) return false;
        if (hGamehandler::specialKindIndex(size, cut) < 0 || pack < 1 || piece < 0) return false;
        if (write) {
            gh->specialSize = size, gh->specialCut = cut, gh->specialPack = pack, gh->specialPiece = piece;
            gh->stageKey = hGamehandler::specialKindIndex(size, cut);
        }
    } else {
        // n starts below zero and the count must be exactly one, so empty text, a negative number
        // and \"12a\" are all refused.
        int n = -1;
        char end = 0;
        if (std::sscanf(stage.c_str(), "%d%c", &n, &end) != 1 || n < 0) return false;
        if (write) gh->stageNum = n;
    }
    if (write) gh->gameMode = mode;
    return true;
}
}  // namespace

int QuickPlayScene::modeNumber(const std::string& name) {
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    return hGamehandler::kNone;
}

bool QuickPlayScene::parseStage(int mode, const std::string& stage) {
    return select(mode, stage, false);
}

// Expects a stage that parseStage accepts for this mode. A refused one leaves the earlier
// selection in place, and the scene is built on that. The selection is written first because the
// board is built from it.
RefPtr<Scene> QuickPlayScene::createScene(int mode, const std::string& stage) {
    select(mode, stage, true);
    return app::makeScene<QuickPlayScene>();
}

void QuickPlayScene::gameResult() {
    GameUI::gameResult();
    auto frame = Sprite::createWithSpriteFrameName("result_0.png");
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(kPictureAt);
    auto picture = createResultSpr();
    // The picture is a child of the frame, so its centre is given as half the frame's size and not
    // in screen coordinates.
    Size fs = frame->getContentSize();
    picture->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(picture);
    addChild(frame, kZResult);
}

void QuickPlayScene::onKeyReleased(int keyCode, Event* e) {
    GameUI::onKeyReleased(keyCode, e);
    if (keyCode != kKeyBack) return;
    if (hintMode)
        cancelHint();
    else
        Engine::get().director().end();
}
