#include "desktop/driver/SolveCommand.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/core/CellState.h"

namespace driver {

namespace {

using engine::Engine;
using engine::Vec2;
using Phase = engine::EventDispatcher::Phase;

GameUI* runningBoard() {
    engine::Scene* scene = Engine::get().director().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* board = dynamic_cast<GameUI*>(child.get())) return board;
    return nullptr;
}

bool isFilled(int state) {
    return state == puzzle::kFilled || state == puzzle::kHintFilled;
}

// The first cell whose filling differs from the solution, or -1.
int firstWrongCell(const GameUI& board) {
    for (size_t i = 0; i < board.cells.size() && i < board.solution.size(); ++i)
        if (isFilled(board.cells[i]) != isFilled(board.solution[i])) return int(i);
    return -1;
}

class Solver {
public:
    Solver(Driver& driver, GameUI& board) : driver_(driver), board_(board) {}

    std::string run() {
        const std::vector<int> puzzle = board_.solution;
        const int n = board_.boardSize;
        if (n <= 0) return "solve: the board has no puzzle";
        // Every cell changes at most twice (a wrong mark cleared, then the right one) before the board
        // is solved; more means the touches do not reach the board.
        for (int step = 0; step < 2 * n * n + 1; ++step) {
            // Solved and moved on (a result, or the next puzzle of a match): the board's own business.
            if (board_.finished || board_.solution != puzzle) return "";
            const int cell = firstWrongCell(board_);
            if (cell < 0) return "";
            const int before = board_.cells[size_t(cell)];
            std::string problem = enter(cell);
            if (!problem.empty()) return problem;
            if (board_.solution == puzzle && !board_.finished && board_.cells[size_t(cell)] == before)
                return "solve: the board does not take touches (something covers it)";
        }
        return "solve: the board did not come out solved";
    }

private:
    void tap(Vec2 at) {
        auto& events = Engine::get().events();
        events.dispatchTouch(Phase::Began, 0, at);
        driver_.frames(1);
        events.dispatchTouch(Phase::Ended, 0, at);
        driver_.frames(1);
    }
    Vec2 world(engine::Node* parent, Vec2 local) const { return parent->convertToWorldSpace(local); }
    Vec2 cellPoint(int x, int y, float dx = 0, float dy = 0) const {
        Vec2 c;
        board_.geometry().cellCentre({x, y}, c.x, c.y);
        return world(&board_, {c.x + dx, c.y + dy});
    }

    std::string enter(int cell) {
        const int n = board_.boardSize, x = cell % n, y = cell / n;
        switch (board_.padType) {
            case GameUI::kGamePad:
                return enterWithGamePad(x, y);
            case GameUI::kPenPad:
                return enterWithPen(x, y);
            default:
                return enterWithDrag(x, y);
        }
    }

    // Fill toggles a filled cell back to empty and fills any other.
    std::string enterWithDrag(int x, int y) {
        if (board_.tool != puzzle::kToolFill) {
            engine::Node* fill = board_.padMenu ? board_.padMenu->getChildByTag(GameUI::kTagFill) : nullptr;
            if (!fill) return "solve: the drag pad has no fill button";
            tap(world(board_.padMenu, fill->getPosition()));
            if (board_.tool != puzzle::kToolFill) return "solve: the fill button does not take touches";
        }
        tap(cellPoint(x, y));
        return "";
    }

    engine::Sprite* padButton(int tag) const {
        for (const auto& b : board_.padButtons)
            if (b->getTag() == tag) return b.get();
        return nullptr;
    }
    // A pad button's centre on the screen.
    Vec2 buttonPoint(engine::Sprite* button) const {
        return world(button->getParent(), button->getPosition());
    }

    // The arrows walk the cursor (wrapping at the edges), then the fill button presses at it.
    std::string enterWithGamePad(int x, int y) {
        const int n = board_.boardSize;
        engine::Sprite* right = padButton(GameUI::kTagRight);
        engine::Sprite* down = padButton(GameUI::kTagDown);
        engine::Sprite* fill = padButton(GameUI::kTagFill);
        if (!right || !down || !fill) return "solve: the game pad has no arrows or fill button";
        if (board_.cursorX < 0 || board_.cursorY < 0) tap(buttonPoint(right));  // the cursor appears at 0, 0
        if (board_.cursorX < 0 || board_.cursorY < 0) return "solve: the game pad does not take touches";
        for (int k = (x - board_.cursorX + n) % n; k > 0; --k) tap(buttonPoint(right));
        for (int k = (y - board_.cursorY + n) % n; k > 0; --k) tap(buttonPoint(down));
        tap(buttonPoint(fill));
        return "";
    }

    // Whether a point on the screen lies on one of the pen's buttons.
    bool onPenButton(Vec2 p) const {
        for (const auto& b : board_.padButtons) {
            engine::Rect box = b->getBoundingBox();
            Vec2 lo = world(b->getParent(), box.origin);
            Vec2 hi = world(b->getParent(), {box.origin.x + box.size.width, box.origin.y + box.size.height});
            if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return true;
        }
        return false;
    }
    // A point of the cell not covered by the pen, if there is one.
    bool freePoint(int x, int y, Vec2& out) const {
        const float d = board_.cellSize * 0.4f;
        const Vec2 offsets[] = {{0, 0}, {-d, d}, {d, d}, {-d, -d}, {d, -d}, {0, d}, {0, -d}, {-d, 0}, {d, 0}};
        for (Vec2 o : offsets) {
            out = cellPoint(x, y, o.x, o.y);
            if (!onPenButton(out)) return true;
        }
        return false;
    }

    // A touch on the board brings the pen's tip to the cell; its fill button then marks the cell.
    std::string enterWithPen(int x, int y) {
        const int n = board_.boardSize;
        Vec2 at;
        // The pen hangs below and left of its tip: parking the tip below the cell, or far beside it,
        // uncovers the cell.
        std::vector<int> parks;
        for (int row = y + 1; row < n; ++row) parks.push_back(x + row * n);
        for (int d = n - 1; d > 0; --d)
            for (int column : {x - d, x + d})
                if (column >= 0 && column < n) parks.push_back(column + y * n);
        for (size_t k = 0; k < parks.size() && !freePoint(x, y, at); ++k) {
            Vec2 park;
            if (freePoint(parks[k] % n, parks[k] / n, park)) tap(park);
        }
        if (!freePoint(x, y, at)) return "solve: the pen covers the cell";
        tap(at);
        if (board_.cursorX != x || board_.cursorY != y) return "solve: the pen does not follow the touches";
        engine::Sprite* fill = padButton(GameUI::kTagFill);
        if (!fill) return "solve: the pen has no fill button";
        tap(buttonPoint(fill));
        return "";
    }

    Driver& driver_;
    GameUI& board_;
};

}  // namespace

Driver::Handler solveCommand(Driver& driver) {
    return [&driver](const std::vector<std::string>& args) -> std::string {
        if (!args.empty()) return "solve: takes no arguments";
        GameUI* board = runningBoard();
        if (!board) return "solve: no board on the screen";
        engine::RefPtr<GameUI> keep(board);  // the board may leave the scene while it is solved
        return Solver(driver, *board).run();
    };
}

}  // namespace driver
