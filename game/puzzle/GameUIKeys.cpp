// Keyboard play on the board, beside the pads: the arrows move a cursor over the cells (from the top-left
// cell, wrapping at the edges), Space or Enter fills, X crosses, C ticks; a tool key held while the cursor
// moves paints the cells it enters, and its release commits them as one undo entry. Ctrl+Z undoes,
// Ctrl+Y and Ctrl+Shift+Z redo, H reveals the cursor's cell. Cells change through setTile, the game
// pad's own entry, so sounds, clue greying, completion and saving are those of a touch.
// The right mouse button's drag (cross along the run, on every pad) is here as well.
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "game/app/hSound.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;

namespace {

struct ToolKey {
    int key;
    int tool;
};
constexpr ToolKey kToolKeys[] = {
    {kKeySpace, GameUI::kTagFill},
    {kKeyEnter, GameUI::kTagFill},
    {keyLetter('x'), GameUI::kTagCross},
    {keyLetter('c'), GameUI::kTagTick},
};
constexpr int kHintKey = keyLetter('h');
constexpr int kUndoKey = keyLetter('z'), kRedoKey = keyLetter('y');

int toolOfKey(int key) {
    for (const ToolKey& k : kToolKeys)
        if (k.key == key) return k.tool;
    return puzzle::kToolNone;
}

bool keyDown(int key) {
    return Engine::get().events().isKeyDown(key);
}

}  // namespace

bool GameUI::keyboardBlocked() const {
    const hGamehandler* gh = hGamehandler::SharedInstance();
    return boardSize <= 0 || finished || gh->popupOpen || gh->noticeOpen || gh->shopOpen;
}

void GameUI::onKeyPressed(int keyCode, Event* e) {
    (void)e;
    // A finger or the mouse in the middle of a drag owns the selection frame until it lifts.
    if (keyboardBlocked() || dragStart.x != -1 || secondaryDrag_) return;
    if (keyDown(kKeyCtrl)) {
        const bool redo = keyCode == kRedoKey || (keyCode == kUndoKey && keyDown(kKeyShift));
        if (keyCode != kUndoKey && keyCode != kRedoKey) return;
        if (hintMode || heldToolKey_) return;  // nothing to take back in the middle of a hint or a stroke
        hSound::SharedInstance()->Sound_Etc(kSoundButton);
        redo ? redoCommand() : undoCommand();
        gameFileSave();
        return;
    }
    switch (keyCode) {
        case kKeyUp:
        case kKeyDown:
        case kKeyLeft:
        case kKeyRight:
            keyMoveCursor(keyCode);
            return;
        case kHintKey:
            keyHint();
            return;
        default:
            break;
    }
    const int tool = toolOfKey(keyCode);
    if (tool == puzzle::kToolNone) return;
    if (hintMode) {
        keyHint();
        return;
    }
    keyToolPressed(keyCode, tool);
}

void GameUI::keyReleased(int keyCode) {
    if (keyCode != heldToolKey_ || !heldToolKey_) return;
    heldToolKey_ = 0;
    toolValue = puzzle::kToolNone;
    commitStroke();
    gameFileSave();
}

void GameUI::keyCursorTo(int x, int y) {
    cursorX = int8_t(x);
    cursorY = int8_t(y);
    if (hintMode) {
        Vec2 c = cellCentre(x, y);
        hintBegan(c);  // the preview follows unless the cell is revealed already
        cursorX = int8_t(x);
        cursorY = int8_t(y);
        return;
    }
    if (padType == kPenPad && padNode)
        movePenPad(x, y, true);
    else
        selectTile(x, y);
}

void GameUI::keyMoveCursor(int keyCode) {
    const int n = boardSize;
    if (cursorX < 0 || cursorY < 0 || !cursorShown()) {
        keyCursorTo(std::max<int>(cursorX, 0), std::max<int>(cursorY, 0));
        return;
    }
    int x = cursorX, y = cursorY;
    if (keyCode == kKeyUp) y = (y + n - 1) % n;
    if (keyCode == kKeyDown) y = (y + 1) % n;
    if (keyCode == kKeyLeft) x = (x + n - 1) % n;
    if (keyCode == kKeyRight) x = (x + 1) % n;
    keyCursorTo(x, y);
    if (heldToolKey_ && toolValue != puzzle::kToolNone) setTile();
}

bool GameUI::cursorShown() const {
    return hintMode ? hintPreview != nullptr : (padType == kPenPad && padNode) || cursorSprite != nullptr;
}

void GameUI::keyToolPressed(int keyCode, int tool) {
    if (heldToolKey_ || heldToolButton || dragStart.x != -1) return;  // one stroke at a time
    if (cursorX < 0 || cursorY < 0 || !cursorShown())
        keyCursorTo(std::max<int>(cursorX, 0), std::max<int>(cursorY, 0));
    heldToolKey_ = keyCode;
    toolValue = cells[size_t(cursorX + boardSize * cursorY)] == tool ? int(puzzle::kToolErase) : tool;
    stroke.clear();
    setTile();
}

void GameUI::keyHint() {
    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus || heldToolKey_) return;
    if (!hintMode) {
        hSound::SharedInstance()->Sound_Etc(kSoundButton);
        if (hDataManager::SharedInstance()->loadGameData(GAME_HINT) < 1) {
            openLackNotice();
            return;
        }
        useHint();
        if (cursorX < 0 || cursorY < 0) return;  // no cursor: the player picks the cell
        keyCursorTo(cursorX, cursorY);
    }
    const int x = cursorX, y = cursorY;
    if (x < 0 || y < 0 || !hintPreview || puzzle::isHinted(cells[size_t(x + boardSize * y)])) return;
    hintEnded();
    keyCursorTo(x, y);  // the keyboard's cursor stays where the player is
}

// A drag with the right mouse button crosses the run it covers, whatever the pad.
bool GameUI::secondaryTouch(const std::vector<Touch*>& touches, int phase) {
    if (touches.size() != 1 || touches[0]->getID() != 0) return false;
    if (phase == 0) {
        if (!touches[0]->isSecondary() || hintMode || heldToolKey_ || dragStart.x != -1) return false;
        Vec2 p = convertToNodeSpace(touches[0]->getLocation());
        if (!geometry_.cellAt(p.x, p.y)) return false;
        secondaryDrag_ = true;
        toolBeforeDrag_ = tool;
        axisBeforeDrag_ = dragAxis;
        tool = kTagCross;
        dragBegan(p);
        return true;
    }
    if (!secondaryDrag_) return false;
    Vec2 p = convertToNodeSpace(touches[0]->getLocation());
    if (phase == 1) {
        dragMoved(p);
        return true;
    }
    if (phase == 2) dragEnded(p);
    if (phase == 3) {
        hideBars();
        removeCursor();
        dragStart = {-1, -1};
    }
    tool = toolBeforeDrag_;
    dragAxis = axisBeforeDrag_;  // the pen pad keeps its own axis between its lines
    secondaryDrag_ = false;
    if (phase == 2) gameFileSave();
    return true;
}
