// Touches on the pen pad: its tool buttons, moving the pen, and the undo, redo and hint buttons beside it.
#include <cstdlib>

#include "game/app/hSound.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;
using puzzle::CellPos;

namespace {

// How far the held tool's icon is pulled in from the pen's tip, so that it overlaps the pen
// instead of floating clear of it.
constexpr float kMiniInsetX = 25, kMiniInsetY = 30;

// Separates the four tools on the pen from the undo, redo and hint buttons, which can also be held
// in penButton.
bool isPenButton(int tag) {
    for (const auto& b : kPenButtons)
        if (b.tag == tag) return true;
    return false;
}

}  // namespace

// A button's bounding box is in the pad's own space, which starts at the pad's corner, while the
// pad's position is its centre. With the pad at (400, 300), 200 wide and high, a box at (10, 20)
// moves to (310, 220). The pad's scale is not taken into account.
Rect GameUI::penButtonBox(Sprite* button) const {
    Rect box = button->getBoundingBox();
    Size ps = padNode->getContentSize();
    box.origin.x += padNode->getPositionX() - ps.width / 2;
    box.origin.y += padNode->getPositionY() - ps.height / 2;
    return box;
}

// The tip lies on the pad's edge of greater y, penOffset in from its right side. A 300 × 300 pad
// at (400, 300) with an offset of 20 has its tip at (530, 450). Cells are chosen by this point,
// not by the finger.
Vec2 GameUI::penTip() const {
    Size ps = padNode->getContentSize();
    return {padNode->getPositionX() + ps.width / 2 - penOffset, padNode->getPositionY() + ps.height / 2};
}

// Returns true when a tool on the pen took the touch, which makes onTouchesBegan ignore the
// remaining points. Placing the pen on a cell or pressing a side button returns false, so further
// points are still tried.
bool GameUI::penBegan(Vec2 p) {
    if (!padNode) return false;
    for (const auto& button : padButtons) {
        if (!penButtonBox(button.get()).containsPoint(p)) continue;
        // The first button held drives the drag. A second one still changes the tool and the icon,
        // but not penButton.
        if (!penButton) penButton = button.get();
        for (const auto& b : kPenButtons) {
            if (b.tag != button->getTag()) continue;
            button->setSpriteFrame(frameOf(b, true));
            if (b.tag != kTagPenMove) tool = b.tag;
            hSound::SharedInstance()->Sound_Etc(kSoundRow);
            padNode->removeChildByTag(kTagPenMini);  // one icon, even with two buttons held
            auto mini = centred(b.mini);
            Size ps = padNode->getContentSize(), ms = mini->getContentSize();
            // The icon's size cancels out: its near corner ends up 25 left of the tip and 30 below
            // it for an icon of whatever size.
            mini->setPosition(ps.width + ms.width / 2 - penOffset - kMiniInsetX,
                              ps.height + ms.height / 2 - kMiniInsetY);
            padNode->addChild(mini, kZMini, kTagPenMini);
        }
        penTouch = p;
        if (!geometry_.cellAt(p.x, p.y)) hideBars();
        return true;
    }
    if (auto cell = geometry_.cellAt(p.x, p.y)) {
        movePenPad(cell->x, cell->y, true);
    } else if (boardSprite->getBoundingBox().containsPoint(p)) {
        hideBars();
        return false;
    }
    struct Side {
        Sprite* sprite;
        const char* pressed;
    };
    for (const Side& side : {Side{penUndo, "btn_undo_1.png"}, Side{penRedo, "btn_redo_1.png"},
                             Side{penHint, "btn_hint_1.png"}}) {
        if (!side.sprite || !side.sprite->getBoundingBox().containsPoint(p)) continue;
        // In versus mode the hint button does not react, so it never becomes penButton and
        // penEnded cannot spend a hint.
        if (side.sprite == penHint && hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus)
            continue;
        side.sprite->setSpriteFrame(side.pressed);
        penButton = side.sprite;
        break;
    }
    return false;
}

void GameUI::penMoved(Vec2 p) {
    if (!penButton || !padNode) return;
    // A held sprite that is not a tool on the pad is a side button. It does not drag anything; its
    // frame just follows whether the finger is over it.
    if (!isPenButton(penButton->getTag()) || penButton->getParent() != padNode) {
        const char* normal = penButton == penUndo   ? "btn_undo_0.png"
                             : penButton == penRedo ? "btn_redo_0.png"
                                                    : "btn_hint_0.png";
        const char* pressed = penButton == penUndo   ? "btn_undo_1.png"
                              : penButton == penRedo ? "btn_redo_1.png"
                                                     : "btn_hint_1.png";
        penButton->setSpriteFrame(penButton->getBoundingBox().containsPoint(p) ? pressed : normal);
        return;
    }
    const bool moveButton = penButton->getTag() == kTagPenMove;
    const bool inside = penButtonBox(penButton).containsPoint(p);
    if (moveButton) penButton->setSpriteFrame(inside ? "btn_penm_1.png" : "btn_penm_0.png");
    Vec2 offset{p.x - penTouch.x, p.y - penTouch.y};
    Vec2 tip = penTip();
    // A move that would take the tip off the cells is dropped before penTouch is updated, so the
    // offset keeps growing from the last accepted point and the pen catches up once the finger
    // returns.
    if (!geometry_.cellAt(tip.x + offset.x, tip.y + offset.y)) return;
    // Once a run has an axis, the pen slides along that axis alone.
    if (dragAxis == puzzle::kAxisRow) offset.y = 0;
    if (dragAxis == puzzle::kAxisColumn) offset.x = 0;
    padNode->setPosition(padNode->getPositionX() + offset.x, padNode->getPositionY() + offset.y);
    penTouch = p;
    tip = penTip();
    auto cell = geometry_.cellAt(tip.x, tip.y);
    if (!cell) return;
    const int c = cell->x, r = cell->y;
    // The move button carries the cursor along with the tip and leaves before an axis is chosen,
    // so it draws no run.
    if (moveButton) {
        if (inside && (c != cursorX || r != cursorY)) movePenPad(c, r, false);
        return;
    }
    // The first straight step fixes the axis: from cursor (2, 3), a tip at (3, 3) gives a row and
    // one at (2, 4) a column. A diagonal step to (3, 4) leaves it open. The run itself is drawn
    // from the next move on.
    if (dragAxis == puzzle::kAxisNone) {
        if (r == cursorY && c != cursorX)
            dragAxis = puzzle::kAxisRow;
        else if (c == cursorX && r != cursorY)
            dragAxis = puzzle::kAxisColumn;
        return;
    }
    const int length = dragAxis == puzzle::kAxisRow ? std::abs(c - cursorX) : std::abs(r - cursorY);
    if (length == dragLength) return;
    hSound::SharedInstance()->Sound_Etc(dragAxis == puzzle::kAxisRow ? kSoundRow : kSoundColumn);
    dragLength = length;
    showRun({cursorX, cursorY}, {c, r}, dragAxis);
}

bool GameUI::penEnded(Vec2 p) {
    if (!penButton || !padNode) return false;
    if (penButton == penUndo || penButton == penRedo || penButton == penHint) {
        if (penButton->getBoundingBox().containsPoint(p)) {
            if (penButton == penHint) {
                penButton->setSpriteFrame(hintCount == 0 ? "btn_hintp_0.png" : "btn_hint_0.png");
                if (hDataManager::SharedInstance()->loadGameData(GAME_HINT) < 1)
                    openLackNotice();
                else
                    useHint();
            } else if (penButton == penRedo) {
                penButton->setSpriteFrame("btn_redo_0.png");
                redoCommand();
            } else {
                penButton->setSpriteFrame("btn_undo_0.png");
                undoCommand();
            }
        }
        penButton = nullptr;
        // Side buttons save here, also when the finger lifted off the button, because the false
        // returned next makes onTouchesEnded leave before its own save.
        gameFileSave();
        return false;
    }
    const bool moveButton = penButton->getTag() == kTagPenMove;
    padNode->removeChildByTag(kTagPenMini);
    // Pairs buttons and table rows by index, so padButtons must be in the order of kPenButtons and
    // no longer than it.
    for (size_t k = 0; k < padButtons.size(); ++k)
        padButtons[k]->setSpriteFrame(frameOf(kPenButtons[k], false));
    stroke.clear();
    const int n = boardSize;
    if (n > 0 && cursorX >= 0 && cursorY >= 0) {
        // Start cell and its value are taken before movePenPad and inputData run, so the whole run
        // is entered against the same starting value.
        const CellPos from{cursorX, cursorY};
        const int s = cells[size_t(geometry_.index(from))];
        Vec2 tip = penTip();
        CellPos to = geometry_.cellOf(tip.x, tip.y);
        // Keeps the end of the run on the board, so the indices passed to inputData stay in range.
        to = {puzzle::clampToBoard(to.x, n), puzzle::clampToBoard(to.y, n)};
        movePenPad(to.x, to.y, true);
        // A lift from the move button without an axis just settles the pen on its cell; a tool
        // button enters its run.
        if (dragAxis != puzzle::kAxisNone || !moveButton) {
            for (CellPos c : puzzle::runCells(from, to, dragAxis)) {
                Vec2 centre = cellCentre(c.x, c.y);
                inputData(centre.x, centre.y, geometry_.index(c), s);
            }
        }
    }
    if (!moveButton) commitStroke();
    tool = puzzle::kToolNone;
    dragAxis = puzzle::kAxisNone;
    dragLength = 0;  // the frame is back to one cell
    penButton = nullptr;
    penTouch = {0, 0};
    return true;
}
