// Where cells are on the board: cell centres, and which cell a touch point falls in.
#pragma once

#include <optional>

namespace puzzle {

struct CellPos {
    int x, y;  // column, row
    bool operator==(const CellPos&) const = default;
};

struct BoardGeometry {
    float boardX = 440, boardY = 608;           // the board image's centre
    float boardWidth = 540, boardHeight = 540;  // its size
    int n = 0;

    float left() const { return boardX - boardWidth / 2; }
    float top() const { return boardY + boardHeight / 2; }
    float cellSize() const { return n > 0 ? boardWidth / float(n) : 0; }
    int index(CellPos p) const { return p.x + n * p.y; }

    void cellCentre(CellPos p, float& cx, float& cy) const {
        cx = left() + cellSize() * float(p.x) + cellSize() / 2;
        cy = top() - cellSize() * float(p.y) - cellSize() / 2;
    }
    // Column and row of a point, truncated toward zero, whether or not it is on the board.
    CellPos cellOf(float px, float py) const {
        return {int((px - left()) / cellSize()), int((top() - py) / cellSize())};
    }
    // The cell under a point on the board: inside the board image and in range.
    std::optional<CellPos> cellAt(float px, float py) const {
        if (n <= 0) return std::nullopt;
        if (px < left() || px > left() + boardWidth || py > top() || py < top() - boardHeight)
            return std::nullopt;
        CellPos c = cellOf(px, py);
        if (c.x < 0 || c.x >= n || c.y < 0 || c.y >= n) return std::nullopt;
        return c;
    }
};

}  // namespace puzzle
