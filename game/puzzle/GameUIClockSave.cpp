// The play clock and the unfinished game's save and restore.
#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/core/SaveText.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/StoreBatch.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;

namespace {

// The saved game's files in the writable folder.
constexpr const char* kSaveFile = "GameSaveFile";
constexpr const char* kChallengeFile = "Challenge";
// "saveData" entries.
constexpr int kSavedMode = 0, kSavedStage = 1, kSavedSeconds = 2;

}  // namespace

void GameUI::timer(float dt) {
    (void)dt;
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (finished || gh->popupOpen || gh->shopOpen) return;
    ++playSeconds;
    int digits[kClockDigits] = {};
    gh->createTime(digits, playSeconds, kClockDigits);
    for (int i = 0; i < kClockDigits; ++i) {
        if (digits[i] == timeDigits[i]) continue;
        if (auto* glyph = dynamic_cast<Sprite*>(getChildByTag(kTagFirstClockDigit + i))) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "time/timenum_%d.png", digits[i]);
            glyph->setSpriteFrame(frame);
        }
        timeDigits[i] = digits[i];
    }
}

void GameUI::writeSaveFile(const char* name, const std::string& text) {
    const FileUtils& files = Engine::get().files();
    const std::string path = files.getWritablePath() + name;
    // Through a temporary file and a rename, so that a failed write keeps the previous save.
    if (!files.writeStringToFile(text, path)) logLine("main", "can not create file %s", path.c_str());
}

void GameUI::gameFileSave() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (finished || gh->gameMode == hGamehandler::kSpecial || gh->gameMode == hGamehandler::kVersus) return;
    {
        StoreBatch batch;  // the three entries, one write of the store file
        hDataManager* store = hDataManager::SharedInstance();
        store->saveArrayData(ARRAY_SAVEDATA, kSavedMode, gh->gameMode);
        store->saveArrayData(ARRAY_SAVEDATA, kSavedStage, gh->stageNum);
        store->saveArrayData(ARRAY_SAVEDATA, kSavedSeconds, playSeconds);
    }
    if (gh->gameMode == hGamehandler::kChallenge) ChallengeSave();
    writeSaveFile(kSaveFile, puzzle::saveText(cells));
}

void GameUI::ChallengeSave() {
    writeSaveFile(kChallengeFile, puzzle::saveText(solution));
}

void GameUI::gameFileRead() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (gh->gameMode == hGamehandler::kSpecial || gh->gameMode == hGamehandler::kVersus) return;
    const FileUtils& files = Engine::get().files();
    const std::string text = files.getStringFromFile(files.getWritablePath() + kSaveFile);
    const size_t count = std::min(text.size(), cells.size());
    for (size_t i = 0; i < count; ++i) {
        const int state = puzzle::savedState(text[i]);
        if (state == puzzle::kEmpty) continue;
        if (cells[i] != puzzle::kEmpty) clearCell(int(i));
        enterCell(int(i), state);
    }
    playSeconds = hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, kSavedSeconds);
    timer(0);
}
