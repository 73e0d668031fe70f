/*
 * Draws the clue numbers of one line and greys those that the player's marks already satisfy.
 * createData reads the clues, so they must be set before it, and it tags each number with its clue
 * index. modifyData then stores a mark, reopens all numbers and greys again whatever the runs in
 * the line match. The grey colour on the digits is itself the record of satisfaction, which
 * checkSprite reads back.
 */
#include "game/puzzle/GameData.h"

#include "game/puzzle/core/CellState.h"
#include "game/puzzle/core/LineRules.h"
#include "game/puzzle/hGamehandler.h"

using namespace engine;

namespace {
// Where clues sit: row clues end left of the board (x 171), column clues start above it (y 877, the
// board's top edge, which row centres also count down from).
constexpr int kBoardPixels = 540;
constexpr int kRowClueEdgeX = 171;
constexpr int kColumnClueEdgeY = 877;
constexpr int kClueZ = 3;

int clueSpacing(int n) {
    return n == 5 ? 30 : n == 10 ? 25 : 20;
}
float clueScale(int n) {
    return n == 5 ? 1.5f : n == 10 ? 1.25f : 1.0f;
}

// A number is a holder with one child per digit, so colour and opacity are set on the children.
void paint(Node* number, Color3B color, uint8_t opacity) {
    for (const auto& digit : number->getChildren()) {
        digit->setColor(color);
        digit->setOpacity(opacity);
    }
}
}  // namespace

bool GameData::init() {
    if (!Layer::init()) return false;
    clueHolder = addChild(Sprite::createRect({0, 0}));
    return true;
}

void GameData::createData(int lineIndex, int n, int orientation) {
    length = n;
    cells.assign(size_t(std::max(0, n)), puzzle::kEmpty);
    // Without cells there is nothing to draw, and modifyData then rejects any position because
    // length is not positive.
    if (n <= 0) return;
    const int c = kBoardPixels / n, h = c / 2, s = clueSpacing(n);
    const bool row = orientation == kRow;
    // The line's middle across the board. With n = 10 a cell is 54 and its half 27, so row 2 lies
    // at y 877 - 27 - 108 = 742 and column 2 at x 171 + 108 + 27 = 306.
    const int centre = row ? kColumnClueEdgeY - h - c * lineIndex : kRowClueEdgeX + c * lineIndex + h;
    // k counts outwards from the board, with 0 the nearest number.
    auto place = [&](Node* number, int k) {
        if (row)
            number->setPosition(float(kRowClueEdgeX - s * (k + 1)), float(centre));
        else
            number->setPosition(float(centre), float(kColumnClueEdgeY + s * (k + 1)));
    };

    hGamehandler* gh = hGamehandler::SharedInstance();
    if (clues.empty()) {
        // A line without clues shows a 0, grey from the start because an unmarked line already
        // satisfies it.
        auto zero = gh->createNumSprite(0, "ingame/wnum_", hGamehandler::kAlignCenter, 0);
        place(zero.get(), 0);
        clueHolder->addChild(zero, kClueZ, 0);
        changeSprite(0);
        return;
    }
    const int count = int(clues.size());
    // A reference into the shared handler, so the alternation of two-digit pictures carries on
    // from one row to the next, and separately for columns.
    int& alternation = row ? gh->rowNumColor : gh->colNumColor;
    for (int k = 0; k < count; ++k) {
        // The last clue goes nearest the board, so the numbers read in order towards it. For clues
        // 3, 1 in a row with n = 10, the 1 lands at x 146 and the 3 at x 121.
        int m = count - 1 - k;
        const char* prefix = "ingame/wnum_";
        if (clues[size_t(m)] >= 10) {
            prefix = alternation == 0 ? "ingame/rnum_" : "ingame/ynum_";
            alternation ^= 1;
        }
        auto number = gh->createNumSprite(clues[size_t(m)], prefix, hGamehandler::kAlignCenter, 0);
        place(number.get(), k);
        number->setScale(clueScale(n));
        clueHolder->addChild(number, kClueZ, m);
    }
}

void GameData::changeSprite(int clueIndex) {
    if (Node* number = clueHolder->getChildByTag(clueIndex))
        paint(number, kSatisfiedColor, kSatisfiedOpacity);
}

void GameData::initSprite() {
    for (const auto& number : clueHolder->getChildren()) paint(number.get(), kOpenColor, kOpenOpacity);
}

void GameData::frontCheck() {
    auto runs = puzzle::frontRuns(cells);
    // More runs than clues cannot be a partial match, so nothing is greyed. Otherwise greying
    // stops at the first difference: runs 2, 1 against clues 2, 1, 3 grey the first two.
    if (runs.empty() || runs.size() > clues.size()) return;
    for (size_t k = 0; k < runs.size() && runs[k] == clues[k]; ++k) changeSprite(int(k));
}

void GameData::backCheck() {
    auto runs = puzzle::backRuns(cells);
    const size_t count = clues.size();
    if (runs.empty() || runs.size() > count) return;
    // The runs come from the far end, so run 0 is held against the last clue. A single run of 3
    // against clues 2, 1, 3 greys only index 2.
    for (size_t l = 1; l <= runs.size() && runs[l - 1] == clues[count - l]; ++l) changeSprite(int(count - l));
}

void GameData::modifyData(int position, int state) {
    if (position < 0 || position >= length) return;
    // Everything is reopened first, so a clue that was satisfied before this change does not stay
    // grey by mistake.
    initSprite();
    cells[size_t(position)] = puzzle::lineState(state);
    bool complete = true;
    for (int v : cells) complete = complete && v != puzzle::kEmpty;

    if (clues.empty()) {
        for (int v : cells)
            if (v == puzzle::kFilled) return;  // initSprite has shown the 0 open
        changeSprite(0);
        return;
    }
    if (complete) {
        // In a line with no empty cell only the end nearer the change is matched: of ten cells, 0
        // to 4 check from the front and 5 to 9 from the back.
        if (position < length / 2)
            frontCheck();
        else
            backCheck();
    } else {
        frontCheck();
        backCheck();
    }
    // The whole line overrules the partial checks: an exact match greys every clue, and too many
    // runs reopen them all.
    auto whole = puzzle::wholeRuns(cells);
    if (whole == clues) {
        for (int k = 0; k < int(clues.size()); ++k) changeSprite(k);
    } else if (whole.size() > clues.size()) {
        initSprite();
    }
}

bool GameData::checkSprite() const {
    if (clues.empty()) return true;
    for (int k = 0; k < int(clues.size()); ++k) {
        Node* number = clueHolder->getChildByTag(k);
        if (!number) continue;
        for (const auto& digit : number->getChildren())
            if (digit->getColor() != kSatisfiedColor) return false;
    }
    return true;
}
