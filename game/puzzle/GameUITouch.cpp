// Touches on the board: dispatch by mode and pad, the drag pad and the game pad. The pen pad's touches
// are in GameUIPenTouch.cpp.
#include <cstdlib>

#include "game/app/hSound.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"

using namespace engine;
using namespace gameui;
using puzzle::CellPos;

namespace {

// Relies on the four arrow tags being consecutive, 15 to 18. A tag inserted between them would
// count as an arrow too.
bool isArrow(int tag) {
    return tag >= GameUI::kTagUp && tag <= GameUI::kTagRight;
}

}  // namespace

// Keeps the order of the touches, so points[k] belongs to touches[k]; the drag pad relies on this
// when it checks the ID.
std::vector<Vec2> GameUI::localPoints(const std::vector<Touch*>& touches) const {
    std::vector<Vec2> out;
    out.reserve(touches.size());
    for (Touch* t : touches) out.push_back(convertToNodeSpace(t->getLocation()));
    return out;
}

void GameUI::onTouchesBegan(const std::vector<Touch*>& touches, Event* e) {
    (void)e;
    // secondaryTouch sees each event first, with 0 for began, 1 for moved, 2 for ended and 3 for
    // cancelled. When it returns true, neither hint mode nor a pad gets the event.
    if (secondaryTouch(touches, 0)) return;
    auto points = localPoints(touches);
    // Hint mode comes before the pads, so no pad enters anything while a hint is being placed.
    if (hintMode) {
        for (Vec2 p : points) hintBegan(p);
        return;
    }
    switch (padType) {
        case kDragPad:
            for (size_t k = 0; k < touches.size(); ++k) {
                // The drag pad follows the finger with ID 0. Another ID ends the handling of this
                // batch.
                if (touches[k]->getID() != 0) return;
                dragBegan(points[k]);
            }
            break;
        case kGamePad:
            gamePadBegan(padTouches(touches));
            break;
        case kPenPad:
            for (Vec2 p : points)
                if (penBegan(p)) return;
            break;
        default:
            break;
    }
}

void GameUI::onTouchesMoved(const std::vector<Touch*>& touches, Event* e) {
    (void)e;
    if (secondaryTouch(touches, 1)) return;
    auto points = localPoints(touches);
    if (hintMode) {
        for (Vec2 p : points) hintMoved(p);
        return;
    }
    switch (padType) {
        case kDragPad:
            for (size_t k = 0; k < touches.size(); ++k) {
                if (touches[k]->getID() != 0) return;
                dragMoved(points[k]);
            }
            break;
        case kGamePad:
            gamePadMoved(padTouches(touches));
            break;
        case kPenPad:
            for (Vec2 p : points) penMoved(p);
            break;
        default:
            break;
    }
}

void GameUI::onTouchesEnded(const std::vector<Touch*>& touches, Event* e) {
    (void)e;
    if (secondaryTouch(touches, 2)) return;
    auto points = localPoints(touches);
    if (hintMode) {
        // An applied hint saves the game itself; the lifts after it belong to no pad.
        for (size_t k = 0; k < points.size() && hintMode; ++k) hintEnded();
        return;
    }
    switch (padType) {
        case kDragPad:
            for (size_t k = 0; k < touches.size(); ++k) {
                // Leaves the loop rather than the method, unlike the began and moved handlers, so
                // the save at the end still runs.
                if (touches[k]->getID() != 0) break;
                dragEnded(points[k]);
            }
            break;
        case kGamePad:
            gamePadEnded(padTouches(touches));
            break;
        case kPenPad:
            // False means that no pen button was held or that a side button has already saved;
            // either way the save below is skipped.
            for (Vec2 p : points)
                if (!penEnded(p)) return;
            break;
        default:
            break;
    }
    gameFileSave();
}

void GameUI::onTouchesCancelled(const std::vector<Touch*>& touches, Event* e) {
    (void)e;
    secondaryTouch(touches, 3);
}

// Drag pad ---------------------------------------------------------------------------------------

void GameUI::dragBegan(Vec2 p) {
    removeCursor();
    // A dragStart of (-1, -1) means that no drag is running. A new touch during a drag does not
    // move its start.
    if (dragStart.x != -1 || dragStart.y != -1) return;
    auto cell = geometry_.cellAt(p.x, p.y);
    if (!cell) return;
    hSound::SharedInstance()->Sound_Etc(kSoundRow);
    // Holds a column and a row, not a point, although its type is Vec2; dragMoved and dragEnded
    // cast it back to int.
    dragStart = {float(cell->x), float(cell->y)};
    showRun(*cell, *cell, puzzle::kAxisRow);
    dragAxis = puzzle::kAxisRow;
}

void GameUI::dragMoved(Vec2 p) {
    if (dragStart.x == -1 && dragStart.y == -1) return;
    auto cell = geometry_.cellAt(p.x, p.y);
    if (!cell) return;
    const CellPos start{int(dragStart.x), int(dragStart.y)};
    // The finger's row or column decides the axis, and off both the last axis stays. From (2, 2),
    // a finger at (4, 2) gives a row of length 2 and one at (2, 0) a column of length 2; going on
    // to (3, 0) keeps the column, still of length 2.
    int axis = cell->y == start.y ? puzzle::kAxisRow : cell->x == start.x ? puzzle::kAxisColumn : dragAxis;
    dragAxis = axis == puzzle::kAxisColumn ? puzzle::kAxisColumn : puzzle::kAxisRow;
    const int length =
        dragAxis == puzzle::kAxisColumn ? std::abs(cell->y - start.y) : std::abs(cell->x - start.x);
    // Moves within one cell leave the length as it was, so they neither repeat the sound nor
    // redraw the frame.
    if (length != dragLength) {
        hSound::SharedInstance()->Sound_Etc(dragAxis == puzzle::kAxisColumn ? kSoundColumn : kSoundRow);
        showRun(start, *cell, dragAxis);
        dragLength = length;
    }
    Vec2 c = cellCentre(cell->x, cell->y);
    // The bars follow the finger's cell on each move over the board, even when the run was not
    // redrawn. Each bar changes along one axis and keeps its fixed coordinate on the other.
    rowBar->setPosition(kRowBarX, c.y);
    colBar->setPosition(c.x, kColBarY);
}

void GameUI::dragEnded(Vec2 p) {
    stroke.clear();
    if (dragStart.x != -1 || dragStart.y != -1) {
        const int n = boardSize;
        const CellPos start{int(dragStart.x), int(dragStart.y)};
        // Read once before the loop, so each cell of the run is entered with the value the start
        // cell had before the stroke.
        const int s = cells[size_t(geometry_.index(start))];
        // cellAt may give no cell, but the lift needs one: cellOf followed by the clamp lets a
        // finger that lifts beside the board finish its run at the edge.
        CellPos lift = geometry_.cellOf(p.x, p.y);
        lift = {puzzle::clampToBoard(lift.x, n), puzzle::clampToBoard(lift.y, n)};
        for (CellPos c : puzzle::runCells(start, lift, dragAxis)) {
            Vec2 centre = cellCentre(c.x, c.y);
            inputData(centre.x, centre.y, geometry_.index(c), s);
        }
        commitStroke();
    }
    // Runs for a lift without a drag as well. Resetting dragStart is what allows the next
    // dragBegan to start.
    hideBars();
    removeCursor();
    dragStart = {-1, -1};
}

// Game pad ---------------------------------------------------------------------------------------
std::vector<GameUI::PadTouch> GameUI::padTouches(const std::vector<Touch*>& touches) const {
    // Keeps each touch's ID with its point, so that gamePadMoved can tell which finger holds which
    // button.
    std::vector<PadTouch> out;
    out.reserve(touches.size());
    for (Touch* t : touches) out.push_back({t->getID(), convertToNodeSpace(t->getLocation())});
    return out;
}

// Also called at the end of gamePadMoved, so a finger that slides onto a button presses it just
// like a fresh touch. One arrow and one tool can be held at the same time, by different fingers.
void GameUI::gamePadBegan(const std::vector<PadTouch>& touches) {
    for (const PadTouch& t : touches) {
        const Vec2 p = t.point;
        for (const auto& button : padButtons) {
            if (!button->getBoundingBox().containsPoint(p)) continue;
            const int tag = button->getTag();
            if (isArrow(tag)) {
                // The first arrow keeps its hold until it is released; its finger's ID is stored
                // for gamePadMoved.
                if (!heldDirButton) {
                    heldDirButton = button.get();
                    heldDirTouch_ = t.id;
                    changeBtnSpr(heldDirButton, tag, false);
                }
                continue;
            }
            if (heldToolButton) continue;
            heldToolButton = button.get();
            heldToolTouch_ = t.id;
            changeBtnSpr(heldToolButton, tag, false);
            if (toolValue == puzzle::kToolNone || (toolValue != tag && toolValue != puzzle::kToolErase)) {
                toolValue = tag;
                if (cursorX >= 0 && cursorY >= 0) {
                    // Cell values and tool tags share their numbers, so a tool pressed on a cell
                    // that already holds its mark erases instead: fill (10) on a cell holding 10
                    // turns toolValue into kToolErase.
                    if (cells[size_t(cursorX + boardSize * cursorY)] == tag) toolValue = puzzle::kToolErase;
                    // The press opens a new stroke with the cursor's cell; gamePadEnded commits it
                    // when the button is lifted.
                    stroke.clear();
                    setTile();
                    continue;
                }
            }
            return;
        }
    }
}

void GameUI::gamePadMoved(const std::vector<PadTouch>& touches) {
    for (const PadTouch& t : touches) {
        // Handles the arrow and the tool alike. The pair carries the address of the held pointer,
        // so clearing it below clears the member itself.
        for (auto [held, holder] :
             {std::pair{&heldDirButton, heldDirTouch_}, std::pair{&heldToolButton, heldToolTouch_}}) {
            // Another finger moving elsewhere must not release the button, so the ID has to match
            // the one that pressed it.
            if (!*held || holder != t.id) continue;
            if ((*held)->getBoundingBox().containsPoint(t.point)) {
                changeBtnSpr(*held, (*held)->getTag(), false);
            } else {
                changeBtnSpr(*held, (*held)->getTag(), true);
                *held = nullptr;
            }
        }
    }
    // Comes after the releases, so a finger sliding from one arrow to the next frees the first and
    // presses the second within the same event.
    gamePadBegan(touches);
}

void GameUI::gamePadEnded(const std::vector<PadTouch>& touches) {
    for (const PadTouch& t : touches) {
        const Vec2 p = t.point;
        if (heldDirButton && heldDirButton->getBoundingBox().containsPoint(p)) {
            hSound::SharedInstance()->Sound_Etc(kSoundButton);
            changeBtnSpr(heldDirButton, heldDirButton->getTag(), true);
            heldDirButton = nullptr;
            // Clears the repeat state, so the next arrow held starts counting from zero.
            repeatTimer = 0;
            repeatCount = 0;
        }
        if (heldToolButton && heldToolButton->getBoundingBox().containsPoint(p)) {
            hSound::SharedInstance()->Sound_Etc(kSoundButton);
            changeBtnSpr(heldToolButton, heldToolButton->getTag(), true);
            heldToolButton = nullptr;
            // Back to no tool, so the next press chooses afresh between marking and erasing; the
            // cells entered during the hold are then committed as one stroke.
            toolValue = puzzle::kToolNone;
            commitStroke();
        }
    }
}
