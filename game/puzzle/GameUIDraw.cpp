// The board layer's drawing: the board, grid and clock, the bars and selection frame, the cells' pictures
// and the result picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "game/app/ScenePattern.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/hGamehandler.h"

using namespace engine;
using namespace gameui;
using puzzle::CellPos;

namespace {

// Builds the board, its bars and clock, and keeps the cells' pictures in step with their states.
// createBoard has to run first, since it fills geometry_ and creates the bars that selectTile and
// hideBars move. A cell change passes through showCleared and showEntered, which tag the picture
// with the cell's index and give the same state to the cell's row and column lines. The grid is
// not made of nodes; draw paints it again on each call.
constexpr Color4B kGridColor{68, 73, 76, 255};
constexpr int kThickEvery = 5;
constexpr float kClockY = 1120, kClockRightX = 480, kClockStep = 25;
constexpr float kFadeInSeconds = 1.2f;

// The clock, read from the right: positions j = 0 … 7 at x = 480 − 25·j; tag 0 marks a colon.
constexpr int kClockTags[8] = {26, 25, 0, 24, 23, 0, 22, 21};

// A null result means no picture, as for an empty cell. Hinted states share the player's pictures,
// and showEntered adds the mark that tells them apart.
const char* cellFrame(int state) {
    switch (state) {
        case puzzle::kFilled:
        case puzzle::kHintFilled:
            return "mark.png";
        case puzzle::kCrossed:
        case puzzle::kHintCrossed:
            return "x5.png";
        case puzzle::kTicked:
            return "check.png";
        default:
            return nullptr;
    }
}

}  // namespace

void GameUI::createBoard() {
    app::placeBackground(this, Sprite::createWithSpriteFrameName("bg.png"), kZBackground);
    auto board = centred("board.png");
    board->setPosition(kBoardCentre);
    boardSprite = addChild(board, kZBoard);
    Size bs = boardSprite->getContentSize();
    geometry_.boardX = kBoardCentre.x;
    geometry_.boardY = kBoardCentre.y;
    geometry_.boardWidth = bs.width;
    geometry_.boardHeight = bs.height;
    // The fields above and n must be set before left(), top() and cellSize() are read from
    // geometry_.
    geometry_.n = boardSize;
    boardLeft = geometry_.left();
    boardTop = geometry_.top();
    cellSize = geometry_.cellSize();

    char name[48];
    std::snprintf(name, sizeof name, "%s/fill_0.png", boardName.c_str());
    rowBar = addChild(centred(name), kZBars);
    std::snprintf(name, sizeof name, "%s/fill_1.png", boardName.c_str());
    colBar = addChild(centred(name), kZBars);
    hideBars();

    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) return;
    for (int j = 0; j < 8; ++j) {
        int tag = kClockTags[j];
        auto glyph = centred(tag ? "time/timenum_0.png" : "time/timenum_colon.png");
        glyph->setPosition(kClockRightX - kClockStep * float(j), kClockY);
        // The digits get tags 21 to 26 from left to right, so timer can find them by consecutive
        // tags. Colons get -1, as they do not change. For example, j = 1 puts tag 25 at x = 455.
        addChild(glyph, kZClock, tag ? tag : -1);
    }
}

Vec2 GameUI::cellCentre(int x, int y) const {
    Vec2 c;
    geometry_.cellCentre({x, y}, c.x, c.y);
    return c;
}

void GameUI::draw(Renderer& r, const DrawState& s) {
    const int n = boardSize;
    if (n <= 1 || !boardSprite) return;
    Size bs = boardSprite->getContentSize();
    // Dropping the fraction starts the grid on a whole unit: a centre of 360 and a width of 601
    // give 59, not 59.5.
    const float left = std::trunc(boardSprite->getPositionX() - bs.width / 2);
    const float top = std::trunc(boardSprite->getPositionY() + bs.height / 2);
    const float w = bs.width, h = bs.height;
    // One design unit, but never thinner than a pixel: on a screen smaller than the design space a
    // thinner line would vanish from some columns.
    int outW = 0, outH = 0;
    r.outputSize(outW, outH);
    // With a design width of 720, an output 360 pixels wide gives lines of 2 units, while 1440
    // pixels would give 0.5 and is raised to 1.
    const float width = outW > 0 ? std::max(1.0f, r.designSize().width / float(outW)) : 1.0f;
    // Only inner lines are drawn, so a board of 5 gets four each way.
    for (int k = 1; k < n; ++k) {
        const float x = left + cellSize * float(k), y = top - cellSize * float(k);
        drawLineIn(r, s, {x, top}, {x, top - h}, kGridColor, width);
        drawLineIn(r, s, {left, y}, {left + w, y}, kGridColor, width);
        // On a board of 15, k = 5 and k = 10 go on to get a second and third line, one unit to
        // either side.
        if (k % kThickEvery != 0) continue;
        for (float d : {-1.0f, 1.0f}) {
            drawLineIn(r, s, {x + d, top}, {x + d, top - h}, kGridColor, width);
            drawLineIn(r, s, {left, y + d}, {left + w + 2, y + d}, kGridColor, width);
        }
    }
}

// Has to cover whatever draw paints, so it repeats the same truncated corner. The origin is the
// bottom left: a 600 by 600 board gives a rectangle of 606 by 606.
Rect GameUI::drawnArea() const {
    if (boardSize <= 1 || !boardSprite) return {};
    Size bs = boardSprite->getContentSize();
    const float left = std::trunc(boardSprite->getPositionX() - bs.width / 2);
    const float top = std::trunc(boardSprite->getPositionY() + bs.height / 2);
    // The thick lines lie a unit to either side, the rows' reach two units past the right edge.
    constexpr float kPad = 3;
    return {left - kPad, top - bs.height - kPad, bs.width + 2 * kPad, bs.height + 2 * kPad};
}

void GameUI::hideBars() {
    rowBar->setPosition(kRowBarHidden);
    colBar->setPosition(kColBarHidden);
}

// The frame is created on first use and then reused with whatever content size it has. Callers
// that need a certain size, such as showRun and movePenPad, set it after this call.
void GameUI::selectTile(int x, int y) {
    if (!cursorSprite) {
        auto frame = Scale9Sprite::createWithSpriteFrameName("fill.png");
        frame->setContentSize({kFrameCell, kFrameCell});
        frame->setScale(float(kReferenceSize) / float(boardSize));
        cursorSprite = addChild(frame, kZCursor);
    }
    Vec2 c = cellCentre(x, y);
    cursorSprite->setPosition(c);
    rowBar->setPosition(kRowBarX, c.y);
    colBar->setPosition(c.x, kColBarY);
}

// Clearing the pointer makes the next selectTile build a fresh frame of one cell.
void GameUI::removeCursor() {
    if (cursorSprite) cursorSprite->removeFromParent();
    cursorSprite = nullptr;
    dragLength = 0;
}

// Stretches the frame over a straight run and ignores any drift off the axis. From (2, 3) to (6,
// 4) along a row, length is 4 and the frame is centred between columns 2 and 6 in row 3.
void GameUI::showRun(CellPos from, CellPos to, int axis) {
    selectTile(from.x, from.y);
    int length = axis == puzzle::kAxisColumn ? std::abs(to.y - from.y) : std::abs(to.x - from.x);
    float extent = kFrameCell + kFrameStep * float(length);
    cursorSprite->setContentSize(axis == puzzle::kAxisColumn ? Size{kFrameCell, extent}
                                                             : Size{extent, kFrameCell});
    Vec2 a = cellCentre(from.x, from.y);
    Vec2 b = axis == puzzle::kAxisColumn ? cellCentre(from.x, to.y) : cellCentre(to.x, from.y);
    cursorSprite->setPosition((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// Changes the display only; the state in board_ is the caller's business. On a board of 10, index
// 17 is row 1, column 7, so the row line gets 7 and the column line gets 1.
void GameUI::showCleared(int index) {
    const int n = boardSize;
    cellLayer->removeChildByTag(index);
    rowLines[size_t(index / n)]->modifyData(index % n, puzzle::kEmpty);
    colLines[size_t(index % n)]->modifyData(index / n, puzzle::kEmpty);
}

// Adds a picture under the cell's index without looking for an older one, so an occupied cell must
// go through showCleared first.
void GameUI::showEntered(int index, int state) {
    const int n = boardSize, x = index % n, y = index / n;
    if (const char* frame = cellFrame(state)) {
        auto sprite = centred(frame);
        sprite->setPosition(cellCentre(x, y));
        sprite->setScale(float(kReferenceSize) / float(n));
        if (puzzle::isHinted(state)) {
            auto mark = centred("hintMark.png");
            Size s = sprite->getContentSize();
            mark->setPosition(0.8f * s.width, 0.8f * s.height);
            // As a child of the cell's picture, the mark takes on its scale and leaves with it
            // when the picture is removed by tag.
            sprite->addChild(mark, kZMini);
        }
        cellLayer->addChild(sprite, kZCells, index);
    }
    rowLines[size_t(y)]->modifyData(x, state);
    colLines[size_t(x)]->modifyData(y, state);
}

RefPtr<Sprite> GameUI::createResultSpr() {
    auto holder = emptySprite();
    const int n = boardSize;
    if (n <= 0) return holder;
    // This sprite is created only to measure the result frame.
    Size frame = Sprite::createWithSpriteFrameName("result_0.png")->getContentSize();
    const float pitch = frame.width / float(n);
    for (int i = 0; i < n * n; ++i) {
        int s = cells[size_t(i)];
        // Crosses and ticks are left out, so only the filled cells form the picture.
        if (s != puzzle::kFilled && s != puzzle::kHintFilled) continue;
        auto square = centred("result5x5.png");
        // Positions count from the holder's centre: with a frame 500 wide and n = 10, the pitch is
        // 50 and column 0 lies at x = -225.
        square->setPosition(-frame.width / 2 + pitch * float(i % n) + pitch / 2,
                            frame.height / 2 - pitch * float(i / n) - pitch / 2);
        square->setScale(float(kReferenceSize) / float(n));
        holder->addChild(square, kZResultSquare);
        square->setOpacity(0);
        square->runAction(FadeIn::create(kFadeInSeconds));
    }
    return holder;
}
