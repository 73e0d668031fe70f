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

// Enters cells, shows the change and checks whether the board is solved. inputData serves a
// pointer position and setTile the cursor; both apply the state to board_, remove the old picture,
// add the new one and run checkCompletion. Applied cells become one undo entry at commitStroke.
// Undo and redo hand their steps to showReplay, which redraws the cells and reports them to the
// host.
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
    // The comparisons are strict, so a point exactly on the board's edge enters nothing.
    if (!(boardLeft < x && x < boardLeft + geometry_.boardWidth)) return;
    if (!(boardTop - geometry_.boardHeight < y && y < boardTop)) return;
    const int current = cells[size_t(index)];
    // A revealed cell is locked against the player's strokes.
    if (puzzle::isHinted(current)) return;
    const int after = puzzle::enteredState(tool, startState, current);
    const int before = board_.apply(index, after);
    if (before != puzzle::kEmpty) showCleared(index);
    if (after != puzzle::kEmpty) showEntered(index, after);
    checkCompletion();
}

void GameUI::setTile() {
    if (cursorX < 0 || cursorY < 0) return;
    const int index = cursorX + boardSize * cursorY;
    const int after = puzzle::tileState(toolValue, cells[size_t(index)]);
    // A negative result means the tool leaves this cell alone; empty is a valid result and erases.
    if (after < 0) return;
    const int before = board_.apply(index, after);
    // Replacing one mark with another passes through both branches, so both sounds are requested.
    if (before != puzzle::kEmpty) {
        hSound::SharedInstance()->Sound_Etc(kSoundDelete);
        showCleared(index);
    }
    if (after != puzzle::kEmpty) {
        hSound::SharedInstance()->Sound_Etc(kSoundRow);
        showEntered(index, after);
    }
    checkCompletion();
}

void GameUI::checkCompletion() {
    // The check itself runs after every entered cell; only its first pass is announced.
    if (!board_.solved() || resultAnnounced_) return;
    // In versus gameResult returns without setting finished, so this flag alone prevents a repeat.
    resultAnnounced_ = true;
    gameResult();
}

void GameUI::gameResult() {
    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) return;
    // The saved-game entries are cleared before finished blocks further saves and stops the clock.
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 1, 0);
    finished = true;
}

void GameUI::commitStroke() {
    board_.commit();
}

void GameUI::showReplay(const std::vector<puzzle::ReplayStep>& steps) {
    for (const auto& step : steps) {
        // A step can both clear and enter: a cross replaced by a fill sends 0 first, then 10.
        if (step.clear) {
            showCleared(step.index);
            hNetworkManager::SharedInstance()->JniMessage(kMessageCellChange, step.index, 0);
            refreshTopSprite(step.index, 0);
        }
        if (step.state == puzzle::kEmpty) continue;
        showEntered(step.index, step.state);
        hNetworkManager::SharedInstance()->JniMessage(kMessageCellChange, step.index,
                                                      reportedState(step.state));
        refreshTopSprite(step.index, reportedState(step.state));
    }
}

void GameUI::undoCommand() {
    showReplay(board_.undo());
}

void GameUI::redoCommand() {
    showReplay(board_.redo());
}
