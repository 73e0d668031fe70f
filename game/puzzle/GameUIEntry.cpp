// Cell entry on the board, the completion check, and undo and redo.
#include "game/app/hSound.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;

namespace {

constexpr const char* kSoundDelete = "and_sound/delete.ogg";

// A replayed cell as the host hears it: 10 for filled, 0 for anything else.
int reportedState(int state) {
    return state == puzzle::kFilled ? puzzle::kFilled : puzzle::kEmpty;
}
constexpr int kMessageCellChange = 53;

}  // namespace

void GameUI::refreshTopSprite(int index, int state) {
    (void)index, (void)state;
}

void GameUI::inputData(float x, float y, int index, int startState) {
    const int n = boardSize;
    if (index < 0 || index >= n * n) return;
    if (!(boardLeft < x && x < boardLeft + geometry_.boardWidth)) return;
    if (!(boardTop - geometry_.boardHeight < y && y < boardTop)) return;
    const int before = cells[size_t(index)];
    if (puzzle::isHinted(before)) return;
    const int after = puzzle::enteredState(tool, startState, before);
    if (before != puzzle::kEmpty) clearCell(index);
    if (after != puzzle::kEmpty) enterCell(index, after);
    stroke.push_back({int8_t(index % n), int8_t(index / n), int8_t(before), int8_t(cells[size_t(index)])});
    checkCompletion();
}

void GameUI::setTile() {
    if (cursorX < 0 || cursorY < 0) return;
    const int index = cursorX + boardSize * cursorY;
    const int before = cells[size_t(index)];
    const int after = puzzle::tileState(toolValue, before);
    if (after < 0) return;
    if (before != puzzle::kEmpty) {
        hSound::SharedInstance()->Sound_Etc(kSoundDelete);
        clearCell(index);
    }
    if (after != puzzle::kEmpty) {
        hSound::SharedInstance()->Sound_Etc(kSoundRow);
        enterCell(index, after);
    }
    stroke.push_back({cursorX, cursorY, int8_t(before), int8_t(after)});
    checkCompletion();
}

bool GameUI::boardSolved() const {
    if (boardSize <= 0 || int(rowLines.size()) < boardSize || int(colLines.size()) < boardSize) return false;
    for (int k = 0; k < boardSize; ++k)
        if (!rowLines[size_t(k)]->checkSprite() || !colLines[size_t(k)]->checkSprite()) return false;
    return true;
}

void GameUI::checkCompletion() {
    // The check itself runs after every entered cell; only its first pass is announced.
    if (!boardSolved() || resultAnnounced_) return;
    resultAnnounced_ = true;
    gameResult();
}

void GameUI::gameResult() {
    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) return;
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 1, 0);
    finished = true;
}

void GameUI::commitStroke() {
    puzzle::commitStroke(stroke, undoStack, redoStack);
}

void GameUI::dataUndo() {
    if (!undoStack.empty()) replayEntry(undoStack.back(), false);
}

void GameUI::dataRedo() {
    if (!redoStack.empty()) replayEntry(redoStack.back(), true);
}

void GameUI::replayEntry(const std::vector<puzzle::saveData>& entry, bool forward) {
    std::vector<int> planned = cells;
    for (const auto& step : puzzle::planReplay(entry, planned, boardSize, forward)) {
        if (step.clear) {
            clearCell(step.index);
            hNetworkManager::SharedInstance()->JniMessage(kMessageCellChange, step.index, 0);
            refreshTopSprite(step.index, 0);
        }
        if (step.state == puzzle::kEmpty) continue;
        enterCell(step.index, step.state);
        hNetworkManager::SharedInstance()->JniMessage(kMessageCellChange, step.index,
                                                      reportedState(step.state));
        refreshTopSprite(step.index, reportedState(step.state));
    }
}

void GameUI::undoCommand() {
    if (undoStack.empty()) return;
    dataUndo();
    puzzle::moveLastEntry(undoStack, redoStack);
}

void GameUI::redoCommand() {
    if (redoStack.empty()) return;
    dataRedo();
    puzzle::moveLastEntry(redoStack, undoStack);
}
