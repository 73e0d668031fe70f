#include "desktop/driver/SolveCommand.h"

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "game/puzzle/BoardOnScreen.h"
#include "game/puzzle/core/CellEntry.h"

namespace driver {

namespace {

using engine::Engine;
using engine::Vec2;
using Phase = engine::EventDispatcher::Phase;

class Solver {
public:
    Solver(Driver& driver, const puzzle::BoardOnScreen& screen)
        : driver_(driver), screen_(screen), board_(screen.board()) {}

    std::string run() {
        const std::vector<int> puzzle = board_.solution;
        const int n = board_.size;
        if (n <= 0) return "solve: the board has no puzzle";
        // Every cell changes at most twice (a wrong mark cleared, then the right one) before the board
        // is solved; more means the touches do not reach the board.
        for (int step = 0; step < 2 * n * n + 1; ++step) {
            // Solved and moved on (a result, or the next puzzle of a match): the board's own business.
            if (board_.finished || board_.solution != puzzle) return "";
            const int cell = board_.firstWrongCell();
            if (cell < 0) return "";
            const int before = board_.at(cell);
            std::string problem = enter(cell);
            if (!problem.empty()) return problem;
            if (board_.solution == puzzle && !board_.finished && board_.at(cell) == before)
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
    Vec2 cellPoint(int x, int y, float dx = 0, float dy = 0) const { return screen_.cellPoint({x, y}, dx, dy); }

    std::string enter(int cell) {
        const int n = board_.size, x = cell % n, y = cell / n;
        switch (screen_.pad()) {
            case puzzle::kGamePad:
                return enterWithGamePad(x, y);
            case puzzle::kPenPad:
                return enterWithPen(x, y);
            default:
                return enterWithDrag(x, y);
        }
    }

    // Fill toggles a filled cell back to empty and fills any other.
    std::string enterWithDrag(int x, int y) {
        if (screen_.tool() != puzzle::kToolFill) {
            std::optional<puzzle::PadButton> fill = screen_.menuButton(puzzle::kTagFill);
            if (!fill) return "solve: the drag pad has no fill button";
            tap(fill->at);
            if (screen_.tool() != puzzle::kToolFill) return "solve: the fill button does not take touches";
        }
        tap(cellPoint(x, y));
        return "";
    }

    std::optional<puzzle::PadButton> padButton(int tag) const {
        for (const auto& b : screen_.padButtons())
            if (b.tag == tag) return b;
        return std::nullopt;
    }

    // The arrows walk the cursor (wrapping at the edges), then the fill button presses at it.
    std::string enterWithGamePad(int x, int y) {
        const int n = board_.size;
        std::optional<puzzle::PadButton> right = padButton(puzzle::kTagRight);
        std::optional<puzzle::PadButton> down = padButton(puzzle::kTagDown);
        std::optional<puzzle::PadButton> fill = padButton(puzzle::kTagFill);
        if (!right || !down || !fill) return "solve: the game pad has no arrows or fill button";
        auto noCursor = [this] { return screen_.cursor().x < 0 || screen_.cursor().y < 0; };
        if (noCursor()) tap(right->at);  // the cursor appears at 0, 0
        if (noCursor()) return "solve: the game pad does not take touches";
        for (int k = (x - screen_.cursor().x + n) % n; k > 0; --k) tap(right->at);
        for (int k = (y - screen_.cursor().y + n) % n; k > 0; --k) tap(down->at);
        tap(fill->at);
        return "";
    }

    // Whether a point on the screen lies on one of the pen's buttons.
    bool onPenButton(Vec2 p) const {
        for (const auto& b : screen_.padButtons())
            if (p.x >= b.low.x && p.x <= b.high.x && p.y >= b.low.y && p.y <= b.high.y) return true;
        return false;
    }
    // A point of the cell not covered by the pen, if there is one.
    bool freePoint(int x, int y, Vec2& out) const {
        const float d = screen_.geometry().cellSize() * 0.4f;
        const Vec2 offsets[] = {{0, 0}, {-d, d}, {d, d}, {-d, -d}, {d, -d}, {0, d}, {0, -d}, {-d, 0}, {d, 0}};
        for (Vec2 o : offsets) {
            out = cellPoint(x, y, o.x, o.y);
            if (!onPenButton(out)) return true;
        }
        return false;
    }

    // A touch on the board brings the pen's tip to the cell; its fill button then marks the cell.
    std::string enterWithPen(int x, int y) {
        const int n = board_.size;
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
        if (screen_.cursor() != puzzle::CellPos{x, y}) return "solve: the pen does not follow the touches";
        std::optional<puzzle::PadButton> fill = padButton(puzzle::kTagFill);
        if (!fill) return "solve: the pen has no fill button";
        tap(fill->at);
        return "";
    }

    Driver& driver_;
    const puzzle::BoardOnScreen& screen_;
    const puzzle::Board& board_;
};

}  // namespace

Driver::Handler solveCommand(Driver& driver) {
    return [&driver](const std::vector<std::string>& args) -> std::string {
        if (!args.empty()) return "solve: takes no arguments";
        const puzzle::BoardOnScreen screen = puzzle::BoardOnScreen::running();
        if (!screen) return "solve: no board on the screen";
        engine::RefPtr<engine::Node> keep(screen.node());  // the board may leave the scene while it is solved
        return Solver(driver, screen).run();
    };
}

}  // namespace driver
