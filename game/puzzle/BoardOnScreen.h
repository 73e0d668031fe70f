// The board layer of the running scene as the desktop driver sees it, without the layer's class: the
// board's state, where its cells are, and the pad's controls a player touches. Values are read at each
// call, so they follow the touches.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/puzzle/PadControls.h"
#include "game/puzzle/core/Board.h"
#include "game/puzzle/core/BoardGeometry.h"

class GameUI;
namespace engine {
class Node;
}

namespace puzzle {

// A pad button: its tag, and its centre and its box (lowest and highest corner) on the screen.
struct PadButton {
    int tag;
    engine::Vec2 at, low, high;
};

class BoardOnScreen {
public:
    // The board layer among the running scene's children; empty when there is none.
    static BoardOnScreen running();

    explicit operator bool() const { return ui_ != nullptr; }
    // The board layer's node: cell centres are points in its space.
    engine::Node* node() const;
    const Board& board() const;
    const BoardGeometry& geometry() const;
    // A cell centre, moved by (dx, dy) in the layer, as a point on the screen.
    engine::Vec2 cellPoint(CellPos cell, float dx = 0, float dy = 0) const;

    int pad() const;     // the pad built (Pad)
    int tool() const;    // the drag pad's tool
    CellPos cursor() const;  // (-1, -1) without a cursor
    // The game pad's and the pen's buttons.
    std::vector<PadButton> padButtons() const;
    // An item of the pad's menu (the drag pad's tools, undo, redo, hint).
    std::optional<PadButton> menuButton(int tag) const;

private:
    GameUI* ui_ = nullptr;
};

}  // namespace puzzle
