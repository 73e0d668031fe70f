#include "game/puzzle/GameUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/BridgeLinks.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/PopupLayer.h"
#include "game/puzzle/core/LineRules.h"
#include "game/puzzle/core/SaveText.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/ShopLayer.h"
#include "game/store/StoreBatch.h"
#include "game/store/hDataManager.h"

using namespace engine;
using puzzle::CellPos;

namespace {

constexpr const char* kSoundButton = "and_sound/button.ogg";
constexpr const char* kSoundRow = "and_sound/horizontal_move.ogg";
constexpr const char* kSoundColumn = "and_sound/vertical_move.ogg";
constexpr const char* kSoundDelete = "and_sound/delete.ogg";
constexpr const char* kMusic = "and_sound/ingame_bgm.ogg";
constexpr const char* kSoundHintUse = "and_sound/hint_use.ogg";

// z-orders of the board layer
constexpr int kZBackground = -10, kZBoard = -9, kZCells = -8, kZClock = 3, kZCursor = 3, kZBars = 4;
constexpr int kZPad = 7, kZLines = 7, kZMini = 3, kZHintDigits = 0, kZResultSquare = 4;

constexpr Vec2 kBoardCentre{440, 608};
constexpr Vec2 kRowBarHidden{360, -1000}, kColBarHidden{-1000, 758};
constexpr float kRowBarX = 360, kColBarY = 758;
// The selection frame: 131 points for one cell, 108 more per further cell, at the scale of a 5 × 5 board.
constexpr float kFrameCell = 131, kFrameStep = 108;
constexpr int kReferenceSize = 5;  // cell art is drawn for a 5 × 5 board and scaled by 5 / n
constexpr Color4B kGridColor{68, 73, 76, 255};
constexpr int kThickEvery = 5;
constexpr float kClockY = 1120, kClockRightX = 480, kClockStep = 25;
constexpr float kTimerInterval = 1.0f;
constexpr float kFadeInSeconds = 1.2f;
constexpr int kHintShownMax = 99, kHintPlusFrom = 100;
constexpr Vec2 kHintPlusAt{32, 30}, kHintCountAt{56, 28};
// A redrawn hint button puts the plus image two points further left than a freshly built one.
constexpr Vec2 kHintPlusRedrawnAt{30, 30};

// Hint mode: the instruction picture, the cancel button, the preview mark that becomes the cell's picture.
constexpr Vec2 kHintGuideAt{360, 240}, kCancelHintAt{360, 90};
constexpr int kZHintGuide = 3, kZCancelHint = 7, kZHintPreview = -1, kZHintMark = 3;
constexpr const char* kHintGuideFallback = "use_hint/en.png";
constexpr uint8_t kPreviewOpacity = 100, kPressedOpacity = 100;
constexpr float kPreviewNudgeX = 0.5f;
constexpr float kHintMarkAt = 0.7f;  // of the preview's size
constexpr int kHintMarkScaleFrom = 10;
constexpr float kHintMarkScale = 1.7f;

// Overlays opened from the board.
constexpr int kZPopup = 8, kZNotice = 9, kZShop = 8;

// The saved game's files in the writable folder.
constexpr const char* kSaveFile = "GameSaveFile";
constexpr const char* kChallengeFile = "Challenge";
// "saveData" entries.
constexpr int kSavedMode = 0, kSavedStage = 1, kSavedSeconds = 2;

// Auto-repeat of a held arrow: the wait before each further move, then the steady rate.
constexpr float kRepeatDelays[] = {0.2f, 0.14f, 0.08f, 0.03f};
constexpr float kRepeatSteady = 0.015f;

struct PadItem {
    int tag;
    const char* normal;
    const char* pressed;
    Vec2 at;
};

// The drag pad's menu, in menu order; the hint follows unless in versus.
constexpr PadItem kDragPadItems[] = {
    {GameUI::kTagUndo, "btn_undo_0.png", "btn_undo_1.png", {135, 250}},
    {GameUI::kTagRedo, "btn_redo_0.png", "btn_redo_1.png", {252, 250}},
    {GameUI::kTagCycle, "btn_vx_0.png", "btn_vx_1.png", {110, 100}},
    {GameUI::kTagFill, "btn_v_0.png", "btn_v_1.png", {610, 100}},
    {GameUI::kTagCross, "btn_x_0.png", "btn_x_1.png", {442, 100}},
    {GameUI::kTagTick, "btn_o_0.png", "btn_o_1.png", {276, 100}},
};
constexpr Vec2 kDragPadHintAt{610, 250};

constexpr PadItem kGamePadItems[] = {
    {GameUI::kTagUndo, "btn_undo_0.png", "btn_undo_1.png", {370, 252}},
    {GameUI::kTagRedo, "btn_redo_0.png", "btn_redo_1.png", {469, 252}},
};
constexpr Vec2 kGamePadHintAt{640, 252};
constexpr Vec2 kGamePadHolderAt{150, 172.5f};
// Arrows, then tools: the order in which touches test them.
constexpr PadItem kGamePadButtons[] = {
    {GameUI::kTagUp, "btn_top_0.png", "btn_top_1.png", {139, 230}},
    {GameUI::kTagDown, "btn_bot_0.png", "btn_bot_1.png", {140, 90}},
    {GameUI::kTagLeft, "btn_left_0.png", "btn_left_1.png", {73, 160}},
    {GameUI::kTagRight, "btn_right_0.png", "btn_right_1.png", {205, 159}},
    {GameUI::kTagFill, "btn_v_0.png", "btn_v_1.png", {641, 99}},
    {GameUI::kTagCross, "btn_x_0.png", "btn_x_1.png", {495, 99}},
    {GameUI::kTagTick, "btn_o_0.png", "btn_o_1.png", {344, 99}},
};

constexpr PadItem kPenPadSprites[] = {
    {GameUI::kTagUndo, "btn_undo_0.png", "btn_undo_1.png", {134, 251}},
    {GameUI::kTagRedo, "btn_redo_0.png", "btn_redo_1.png", {253, 251}},
};
constexpr Vec2 kPenPadHintAt{610, 252};
struct PenButton {
    int tag;
    const char* normal;
    const char* pressed;
    Vec2 at;           // in the pen's own space
    const char* mini;  // the icon shown on the pen while the button is held
};
constexpr PenButton kPenButtons[] = {
    {GameUI::kTagFill, "btn_penv_0.png", "btn_penv_1.png", {79, 218}, "mini_v.png"},
    {GameUI::kTagCross, "btn_penx_0.png", "btn_penx_1.png", {216, 218}, "mini_x.png"},
    {GameUI::kTagTick, "btn_peno_0.png", "btn_peno_1.png", {78, 79}, "mini_o.png"},
    {GameUI::kTagPenMove, "btn_penm_0.png", "btn_penm_1.png", {216, 78}, "mini_m.png"},
};
constexpr float kMiniInsetX = 25, kMiniInsetY = 30;

// Frame bases of the game pad's sprites by tag.
constexpr PadItem kButtonBases[] = {
    {GameUI::kTagFill, "btn_v_0.png", "btn_v_1.png", {}},
    {GameUI::kTagCross, "btn_x_0.png", "btn_x_1.png", {}},
    {GameUI::kTagTick, "btn_o_0.png", "btn_o_1.png", {}},
    {GameUI::kTagUp, "btn_top_0.png", "btn_top_1.png", {}},
    {GameUI::kTagDown, "btn_bot_0.png", "btn_bot_1.png", {}},
    {GameUI::kTagLeft, "btn_left_0.png", "btn_left_1.png", {}},
    {GameUI::kTagRight, "btn_right_0.png", "btn_right_1.png", {}},
};

// The clock, read from the right: positions j = 0 … 7 at x = 480 − 25·j; tag 0 marks a colon.
constexpr int kClockTags[8] = {26, 25, 0, 24, 23, 0, 22, 21};

template <typename Item>
const char* frameOf(const Item& item, bool pressed) {
    return pressed ? item.pressed : item.normal;
}

RefPtr<Sprite> centred(const std::string& frame) {
    return Sprite::createWithSpriteFrameName(frame);
}

RefPtr<Sprite> emptySprite() {
    return Sprite::createRect({0, 0});
}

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

bool isPenButton(int tag) {
    for (const auto& b : kPenButtons)
        if (b.tag == tag) return true;
    return false;
}

}  // namespace

GameUI::GameUI() {
    links::setPauseRequested(false);
}

GameUI::~GameUI() {
    unscheduleUpdate();
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) unschedule("timer");
}

bool GameUI::init() {
    if (!Layer::init()) return false;
    loadQuestion(false);
    createBoard();
    padButtons.clear();
    hintCount = hDataManager::SharedInstance()->loadGameData(GAME_HINT);
    padType = hDataManager::SharedInstance()->loadGameData(GAME_PAD);
    buildPad(padType);
    cellLayer = addChild(emptySprite(), kZCells);
    if (hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, 0) != 0) gameFileRead();
    scheduleUpdate();
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus)
        schedule([this](float dt) { timer(dt); }, kTimerInterval, "timer");
    hSound::SharedInstance()->Sound_StopBg();
    hSound::SharedInstance()->Sound_Bg(kMusic, false);
    return true;
}

void GameUI::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    auto l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
    Engine::get().events().addEventListenerWithSceneGraphPriority(l, this);
    touchListener_ = l.get();
}

void GameUI::onExit() {
    setKeyboardEnabled(false);
    if (touchListener_) Engine::get().events().removeEventListener(touchListener_);
    touchListener_ = nullptr;
    Layer::onExit();
}

void GameUI::onKeyReleased(int keyCode, Event* e) {
    (void)keyCode;
    if (e) e->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(kSoundButton);
}

// ---------------------------------------------------------------------------------------------- board

void GameUI::loadQuestion(bool reuse) {
    hGamehandler* gh = hGamehandler::SharedInstance();
    std::string def = gh->loadQuestion(gh->stageNum);
    if (!reuse) {
        int n = puzzle::boardSizeOf(def);
        // Only the four supported sizes get a board; any other definition leaves an empty one.
        if (n != 5 && n != 10 && n != 15 && n != 20) n = 0;
        boardSize = n;
        cells.assign(size_t(n * n), puzzle::kEmpty);
        solution.assign(size_t(n * n), puzzle::kEmpty);
        if (n > 0) boardName += std::to_string(n) + "x" + std::to_string(n);
        rowLines.clear();
        colLines.clear();
        rowLines.reserve(size_t(n + 1));
        colLines.reserve(size_t(n + 1));
        linesNode = addChild(emptySprite(), kZLines);
    }
    resultAnnounced_ = false;
    const int n = boardSize;
    if (int(def.size()) < n * n) return;
    for (int i = 0; i < n; ++i) {
        auto row = GameData::create();
        auto col = GameData::create();
        linesNode->addChild(row, kZLines);
        linesNode->addChild(col, kZLines);
        row->clues = puzzle::rowClues(def, n, i);
        col->clues = puzzle::columnClues(def, n, i);
        for (int c = 0; c < n; ++c)
            if (def[size_t(c + i * n)] == '1') solution[size_t(c + i * n)] = puzzle::kFilled;
        row->createData(i, n, GameData::kRow);
        col->createData(i, n, GameData::kColumn);
        rowLines.push_back(row);
        colLines.push_back(col);
    }
}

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
    const float left = std::trunc(boardSprite->getPositionX() - bs.width / 2);
    const float top = std::trunc(boardSprite->getPositionY() + bs.height / 2);
    const float w = bs.width, h = bs.height;
    // One design unit, but never thinner than a pixel: on a screen smaller than the design space a
    // thinner line would vanish from some columns.
    int outW = 0, outH = 0;
    r.outputSize(outW, outH);
    const float width = outW > 0 ? std::max(1.0f, r.designSize().width / float(outW)) : 1.0f;
    for (int k = 1; k < n; ++k) {
        const float x = left + cellSize * float(k), y = top - cellSize * float(k);
        drawLineIn(r, s, {x, top}, {x, top - h}, kGridColor, width);
        drawLineIn(r, s, {left, y}, {left + w, y}, kGridColor, width);
        if (k % kThickEvery != 0) continue;
        for (float d : {-1.0f, 1.0f}) {
            drawLineIn(r, s, {x + d, top}, {x + d, top - h}, kGridColor, width);
            drawLineIn(r, s, {left, y + d}, {left + w + 2, y + d}, kGridColor, width);
        }
    }
}

void GameUI::hideBars() {
    rowBar->setPosition(kRowBarHidden);
    colBar->setPosition(kColBarHidden);
}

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

void GameUI::removeCursor() {
    if (cursorSprite) cursorSprite->removeFromParent();
    cursorSprite = nullptr;
    dragLength = 0;
}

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

void GameUI::clearCell(int index) {
    const int n = boardSize;
    cellLayer->removeChildByTag(index);
    cells[size_t(index)] = puzzle::kEmpty;
    rowLines[size_t(index / n)]->modifyData(index % n, puzzle::kEmpty);
    colLines[size_t(index % n)]->modifyData(index / n, puzzle::kEmpty);
}

void GameUI::enterCell(int index, int state) {
    const int n = boardSize, x = index % n, y = index / n;
    cells[size_t(index)] = state;
    if (const char* frame = cellFrame(state)) {
        auto sprite = centred(frame);
        sprite->setPosition(cellCentre(x, y));
        sprite->setScale(float(kReferenceSize) / float(n));
        if (puzzle::isHinted(state)) {
            auto mark = centred("hintMark.png");
            Size s = sprite->getContentSize();
            mark->setPosition(0.8f * s.width, 0.8f * s.height);
            sprite->addChild(mark, kZMini);
        }
        cellLayer->addChild(sprite, kZCells, index);
    }
    rowLines[size_t(y)]->modifyData(x, state);
    colLines[size_t(x)]->modifyData(y, state);
}

// ---------------------------------------------------------------------------------------------- entry

void GameUI::refreshTopSprite(int index, int state) {
    (void)index, (void)state;
}

void GameUI::inputData(float x, float y, int index, int startState) {
    const int n = boardSize;
    if (index < 0 || index >= n * n) return;
    if (!(boardLeft < x && x < boardLeft + geometry_.boardWidth)) return;
    if (!(boardTop - geometry_.boardHeight < y && y < boardTop)) return;
    const int before = cells[size_t(index)];
    if (puzzle::isHinted(before)) return;
    const int after = puzzle::enteredState(tool, startState, before);
    if (before != puzzle::kEmpty) clearCell(index);
    if (after != puzzle::kEmpty) enterCell(index, after);
    stroke.push_back({int8_t(index % n), int8_t(index / n), int8_t(before), int8_t(cells[size_t(index)])});
    checkCompletion();
}

void GameUI::setTile() {
    if (cursorX < 0 || cursorY < 0) return;
    const int index = cursorX + boardSize * cursorY;
    const int before = cells[size_t(index)];
    const int after = puzzle::tileState(toolValue, before);
    if (after < 0) return;
    if (before != puzzle::kEmpty) {
        hSound::SharedInstance()->Sound_Etc(kSoundDelete);
        clearCell(index);
    }
    if (after != puzzle::kEmpty) {
        hSound::SharedInstance()->Sound_Etc(kSoundRow);
        enterCell(index, after);
    }
    stroke.push_back({cursorX, cursorY, int8_t(before), int8_t(after)});
    checkCompletion();
}

bool GameUI::boardSolved() const {
    if (boardSize <= 0 || int(rowLines.size()) < boardSize || int(colLines.size()) < boardSize) return false;
    for (int k = 0; k < boardSize; ++k)
        if (!rowLines[size_t(k)]->checkSprite() || !colLines[size_t(k)]->checkSprite()) return false;
    return true;
}

void GameUI::checkCompletion() {
    // The check itself runs after every entered cell; only its first pass is announced.
    if (!boardSolved() || resultAnnounced_) return;
    resultAnnounced_ = true;
    gameResult();
}

void GameUI::gameResult() {
    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) return;
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 1, 0);
    finished = true;
}

RefPtr<Sprite> GameUI::createResultSpr() {
    auto holder = emptySprite();
    const int n = boardSize;
    if (n <= 0) return holder;
    Size frame = Sprite::createWithSpriteFrameName("result_0.png")->getContentSize();
    const float pitch = frame.width / float(n);
    for (int i = 0; i < n * n; ++i) {
        int s = cells[size_t(i)];
        if (s != puzzle::kFilled && s != puzzle::kHintFilled) continue;
        auto square = centred("result5x5.png");
        square->setPosition(-frame.width / 2 + pitch * float(i % n) + pitch / 2,
                            frame.height / 2 - pitch * float(i / n) - pitch / 2);
        square->setScale(float(kReferenceSize) / float(n));
        holder->addChild(square, kZResultSquare);
        square->setOpacity(0);
        square->runAction(FadeIn::create(kFadeInSeconds));
    }
    return holder;
}

// ---------------------------------------------------------------------------------------------- history

void GameUI::commitStroke() {
    puzzle::commitStroke(stroke, undoStack, redoStack);
}

namespace {
// A replayed cell as the host hears it: 10 for filled, 0 for anything else.
int reportedState(int state) {
    return state == puzzle::kFilled ? puzzle::kFilled : puzzle::kEmpty;
}
constexpr int kMessageCellChange = 53;
}  // namespace

void GameUI::dataUndo() {
    if (!undoStack.empty()) replayEntry(undoStack.back(), false);
}

void GameUI::dataRedo() {
    if (!redoStack.empty()) replayEntry(redoStack.back(), true);
}

void GameUI::replayEntry(const std::vector<puzzle::saveData>& entry, bool forward) {
    std::vector<int> planned = cells;
    for (const auto& step : puzzle::planReplay(entry, planned, boardSize, forward)) {
        if (step.clear) {
            clearCell(step.index);
            links::jniMessage(kMessageCellChange, step.index, 0);
            refreshTopSprite(step.index, 0);
        }
        if (step.state == puzzle::kEmpty) continue;
        enterCell(step.index, step.state);
        links::jniMessage(kMessageCellChange, step.index, reportedState(step.state));
        refreshTopSprite(step.index, reportedState(step.state));
    }
}

void GameUI::undoCommand() {
    if (undoStack.empty()) return;
    dataUndo();
    puzzle::moveLastEntry(undoStack, redoStack);
}

void GameUI::redoCommand() {
    if (redoStack.empty()) return;
    dataRedo();
    puzzle::moveLastEntry(redoStack, undoStack);
}

// ---------------------------------------------------------------------------------------------- pads

RefPtr<Sprite> GameUI::createHintButtonImage(bool pressed) const {
    if (hintCount == 0) return centred(pressed ? "btn_hintp_1.png" : "btn_hintp_0.png");
    auto button = centred(pressed ? "btn_hint_1.png" : "btn_hint_0.png");
    if (pressed) return button;
    int shown = hintCount;
    if (hintCount >= kHintPlusFrom) {
        auto plus = centred("hint/hintnum_p.png");
        plus->setPosition(kHintPlusAt);
        button->addChild(plus, kZHintDigits);
        shown = kHintShownMax;
    }
    auto count = hGamehandler::SharedInstance()->createNumSprite(shown, "hint/hintnum_",
                                                                 hGamehandler::kAlignCenter, 2);
    count->setPosition(kHintCountAt);
    button->addChild(count, kZHintDigits);
    return button;
}

void GameUI::buildPad(int pad) {
    switch (pad) {
        case kGamePad:
            createGamePad();
            break;
        case kPenPad:
            createPenPad();
            break;
        default:
            createDragPad();
            tool = puzzle::kToolFill;
            checkGameBtn();
            break;
    }
}

namespace {
RefPtr<MenuItemSprite> menuItem(const PadItem& item, GameUI* ui) {
    auto mi = MenuItemImage::create(frameOf(item, false), frameOf(item, true),
                                    [ui](MenuItem* m) { ui->menuCallback(m); });
    mi->setPosition(item.at);
    mi->setTag(item.tag);
    return mi;
}
}  // namespace

void GameUI::createDragPad() {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (const auto& item : kDragPadItems) menu->addItem(menuItem(item, this), 0, item.tag);
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) {
        auto hint = MenuItemSprite::create(createHintButtonImage(false), createHintButtonImage(true),
                                           [this](MenuItem* m) { menuCallback(m); });
        hint->setPosition(kDragPadHintAt);
        menu->addItem(hint, 0, kTagHint);
    }
    padMenu = addChild(menu, kZPad);
}

void GameUI::createGamePad() {
    auto holder = emptySprite();
    holder->setPosition(kGamePadHolderAt);
    padNode = addChild(holder, kZPad, kTagPenMove);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (const auto& item : kGamePadItems) menu->addItem(menuItem(item, this), 0, item.tag);
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) {
        auto hint = MenuItemSprite::create(createHintButtonImage(false), createHintButtonImage(true),
                                           [this](MenuItem* m) { menuCallback(m); });
        hint->setPosition(kGamePadHintAt);
        menu->addItem(hint, 0, kTagHint);
    }
    padMenu = addChild(menu, kZPad);
    for (const auto& b : kGamePadButtons) {
        auto sprite = centred(frameOf(b, false));
        sprite->setPosition(b.at);
        addChild(sprite, kZPad, b.tag);
        padButtons.push_back(sprite);
    }
}

void GameUI::createPenPad() {
    Sprite** sprites[] = {&penUndo, &penRedo};
    for (size_t k = 0; k < 2; ++k) {
        auto sprite = centred(frameOf(kPenPadSprites[k], false));
        sprite->setPosition(kPenPadSprites[k].at);
        *sprites[k] = addChild(sprite, kZPad, kPenPadSprites[k].tag);
    }
    RefPtr<Sprite> hint = hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus
                              ? emptySprite()
                              : createHintButtonImage(false);
    hint->setPosition(kPenPadHintAt);
    penHint = addChild(hint, kZPad, kTagHint);

    auto pen = centred("btn_pen.png");
    padNode = addChild(pen, kZPad, kTagPen);
    for (const auto& b : kPenButtons) {
        auto sprite = centred(frameOf(b, false));
        sprite->setPosition(b.at);
        pen->addChild(sprite, kZPad, b.tag);
        padButtons.push_back(sprite);
    }
    movePenPad(boardSize / 2, boardSize / 2, true);
}

void GameUI::checkGameBtn() {
    if (!padMenu) return;
    static constexpr PadItem kTools[] = {{kTagCycle, "btn_vx_0.png", "btn_vx_1.png", {}},
                                         {kTagFill, "btn_v_0.png", "btn_v_1.png", {}},
                                         {kTagCross, "btn_x_0.png", "btn_x_1.png", {}},
                                         {kTagTick, "btn_o_0.png", "btn_o_1.png", {}}};
    for (const auto& t : kTools)
        if (auto* item = dynamic_cast<MenuItemSprite*>(padMenu->getChildByTag(t.tag)))
            item->setNormalImage(centred(frameOf(t, false)));
    for (const auto& t : kTools)
        if (t.tag == tool)
            if (auto* item = dynamic_cast<MenuItemSprite*>(padMenu->getChildByTag(t.tag)))
                item->setNormalImage(centred(frameOf(t, true)));
}

void GameUI::changeBtnSpr(Sprite* sprite, int tag, bool normal) {
    if (!sprite) return;
    for (const auto& b : kButtonBases)
        if (b.tag == tag) sprite->setSpriteFrame(frameOf(b, !normal));
}

void GameUI::erasePadBtn() {
    if (padMenu) padMenu->removeFromParent();
    padMenu = nullptr;
    if (padNode) padNode->removeFromParent();
    padNode = nullptr;
    for (auto& b : padButtons) b->removeFromParent();
    padButtons.clear();
    for (Sprite** s : {&penUndo, &penRedo, &penHint}) {
        if (*s) (*s)->removeFromParent();
        *s = nullptr;
    }
    // The held buttons went with the pad.
    heldDirButton = heldToolButton = penButton = nullptr;
    removeCursor();
    hideBars();
}

void GameUI::movePenPad(int x, int y, bool movePen) {
    cursorX = int8_t(x);
    cursorY = int8_t(y);
    Vec2 c = cellCentre(x, y);
    if (padNode && padType == kPenPad && movePen) {
        Size ps = padNode->getContentSize();
        padNode->setPosition(c.x + penOffset - ps.width / 2, c.y - ps.height / 2);
    }
    selectTile(x, y);
    cursorSprite->setContentSize({kFrameCell, kFrameCell});
    cursorSprite->setPosition(c);
}

void GameUI::menuCallback(MenuItem* item) {
    hSound::SharedInstance()->Sound_Etc(kSoundButton);
    if (!item) return;
    const int tag = item->getTag();
    switch (tag) {
        case kTagPause:
            openPausePopup();
            break;
        case kTagUndo:
            undoCommand();
            break;
        case kTagRedo:
            redoCommand();
            break;
        case kTagHint:
            if (hDataManager::SharedInstance()->loadGameData(GAME_HINT) > 0)
                useHint();
            else
                openLackNotice();
            break;
        case kTagCycle:
        case kTagFill:
        case kTagCross:
        case kTagTick:
            if (hDataManager::SharedInstance()->loadGameData(GAME_PAD) == kDragPad) {
                tool = tag;
                checkGameBtn();
            }
            break;
        case kTagCancelHint:
            cancelHint();
            break;
        default:
            break;
    }
}

bool GameUI::padExists() const {
    return padMenu || padNode || !padButtons.empty() || penUndo || penRedo || penHint;
}

void GameUI::resetInput() {
    dragAxis = puzzle::kAxisNone;
    heldDirButton = heldToolButton = nullptr;
    repeatTimer = 0;
    repeatCount = 0;
    toolValue = puzzle::kToolNone;
    cursorX = cursorY = -1;
    penTouch = {0, 0};
    penButton = nullptr;
}

// ---------------------------------------------------------------------------------------------- frame

void GameUI::update(float dt) {
    pollPauseRequest();
    // Hint mode runs without a pad.
    if (hintMode && padExists()) erasePadBtn();

    if (heldDirButton) {
        if (repeatTimer < 0) {
            repeatTimer += dt;
        } else {
            stepCursor();
            const int count = int(std::size(kRepeatDelays));
            repeatTimer = -(repeatCount < count ? kRepeatDelays[repeatCount] : kRepeatSteady);
            ++repeatCount;
            if (heldToolButton && toolValue != puzzle::kToolNone) setTile();
            if (!heldToolButton) toolValue = puzzle::kToolNone;
        }
    }

    const int stored = hDataManager::SharedInstance()->loadGameData(GAME_PAD);
    if (stored != padType) {
        erasePadBtn();
        resetInput();
        padType = stored;
        buildPad(stored);
    }
    if (!hintMode) refreshHintButton();
}

void GameUI::stepCursor() {
    const int n = boardSize;
    if (n <= 0) return;
    int x = cursorX, y = cursorY;
    if (x < 0 || y < 0) {
        x = y = 0;
    } else {
        switch (heldDirButton->getTag()) {
            case kTagUp:
                y = (y + n - 1) % n;
                break;
            case kTagDown:
                y = (y + 1) % n;
                break;
            case kTagLeft:
                x = (x + n - 1) % n;
                break;
            case kTagRight:
                x = (x + 1) % n;
                break;
            default:
                break;
        }
    }
    cursorX = int8_t(x);
    cursorY = int8_t(y);
    selectTile(x, y);
}

void GameUI::timer(float dt) {
    (void)dt;
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (finished || gh->popupOpen || gh->shopOpen) return;
    ++playSeconds;
    int digits[kClockDigits] = {};
    gh->createTime(digits, playSeconds, kClockDigits);
    for (int i = 0; i < kClockDigits; ++i) {
        if (digits[i] == timeDigits[i]) continue;
        if (auto* glyph = dynamic_cast<Sprite*>(getChildByTag(kTagFirstClockDigit + i))) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "time/timenum_%d.png", digits[i]);
            glyph->setSpriteFrame(frame);
        }
        timeDigits[i] = digits[i];
    }
}

// ---------------------------------------------------------------------------------------------- hints

void GameUI::useHint() {
    if (hintMode) return;  // one guide and one cancel button, however often the button is pressed
    hintMode = true;
    // The balance a hint is taken from is the stored one, even when the button has not caught up yet.
    hintCount = hDataManager::SharedInstance()->loadGameData(GAME_HINT);

    std::string guide = "use_hint/" + links::languageCode() + ".png";
    if (!Engine::get().frames().hasFrame(guide)) guide = kHintGuideFallback;
    auto picture = centred(guide);
    picture->setPosition(kHintGuideAt);
    hintGuide = addChild(picture, kZHintGuide);

    auto pressed = centred("cancel.png");
    pressed->setOpacity(kPressedOpacity);
    auto cancel =
        MenuItemSprite::create(centred("cancel.png"), pressed, [this](MenuItem* m) { menuCallback(m); });
    cancel->setPosition(kCancelHintAt);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(cancel, 0, kTagCancelHint);
    addChild(menu, kZCancelHint, kTagCancelHint);
    // The pad goes on the next frame (update).
}

void GameUI::cancelHint() {
    if (!hintMode) return;
    // A preview left by a finger that never lifted on its cell would stay on the board as a stray mark.
    if (hintPreview) hintPreview->removeFromParent();
    hintPreview = nullptr;
    cursorX = cursorY = 0;
    endHintMode();
}

void GameUI::endHintMode() {
    hintMode = false;
    if (hintGuide) hintGuide->removeFromParent();
    hintGuide = nullptr;
    removeChildByTag(kTagCancelHint);
    if (padExists()) erasePadBtn();  // a pad rebuilt while hint mode lasted
    const int pad = hDataManager::SharedInstance()->loadGameData(GAME_PAD);
    padType = pad;
    buildPad(pad);
}

void GameUI::openLackNotice() {
    if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_LACK_HINT)) addChild(notice, kZNotice);
    auto shop = engine::create<ShopLayer>();
    shop->createShop(ShopLayer::PAGE_HINT);
    addChild(shop, kZShop);
}

void GameUI::placeHintPreview(CellPos cell) {
    Vec2 c = cellCentre(cell.x, cell.y);
    hintPreview->setPosition(c.x + kPreviewNudgeX, c.y);
    rowBar->setPosition(kRowBarX, c.y);
    colBar->setPosition(c.x, kColBarY);
    cursorX = int8_t(cell.x);
    cursorY = int8_t(cell.y);
}

void GameUI::hintBegan(Vec2 p) {
    if (auto cell = geometry_.cellAt(p.x, p.y)) {
        if (puzzle::isHinted(cells[size_t(geometry_.index(*cell))])) return;
        // A second finger moves the one preview rather than leaving a stray mark behind.
        if (hintPreview) hintPreview->removeFromParent();
        auto mark = centred("mark.png");
        mark->setScale(float(kReferenceSize) / float(boardSize));
        mark->setOpacity(kPreviewOpacity);
        hintPreview = addChild(mark, kZHintPreview);
        placeHintPreview(*cell);
    } else if (boardSprite->getBoundingBox().containsPoint(p)) {
        hideBars();
    } else {
        cursorX = cursorY = -1;
    }
}

void GameUI::hintMoved(Vec2 p) {
    if (cursorX < 0 || cursorY < 0) return;
    if (!boardSprite->getBoundingBox().containsPoint(p)) return;
    auto cell = geometry_.cellAt(p.x, p.y);
    if (!cell) {
        hideBars();
        return;
    }
    if (puzzle::isHinted(cells[size_t(geometry_.index(*cell))]) || !hintPreview) return;
    placeHintPreview(*cell);
}

void GameUI::hintEnded() {
    if (cursorX < 0 || cursorY < 0 || !hintPreview) return;
    applyHint(cursorX + boardSize * cursorY);
}

void GameUI::applyHint(int index) {
    const int n = boardSize, x = index % n, y = index / n;
    hintPreview->setOpacity(255);
    hSound::SharedInstance()->Sound_Etc(kSoundHintUse);
    cellLayer->removeChildByTag(index);
    int state = puzzle::kHintFilled;
    if (solution[size_t(index)] != puzzle::kFilled) {
        hintPreview->setSpriteFrame("x5.png");
        state = puzzle::kHintCrossed;
    }
    cells[size_t(index)] = state;
    rowLines[size_t(y)]->modifyData(x, state);
    colLines[size_t(x)]->modifyData(y, state);
    --hintCount;
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, hintCount);

    // The preview stays on the layer as the cell's picture.
    auto mark = centred("hintMark.png");
    Size ps = hintPreview->getContentSize();
    mark->setPosition(kHintMarkAt * ps.width, kHintMarkAt * ps.height);
    if (n >= kHintMarkScaleFrom) mark->setScale(kHintMarkScale);
    hintPreview->addChild(mark, kZHintMark);

    hideBars();
    hintPreview = nullptr;
    cursorX = cursorY = 0;
    endHintMode();
    if (boardSolved())
        checkCompletion();
    else
        gameFileSave();
}

void GameUI::refreshHintButton() {
    if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) return;  // no hint button
    const int stored = hDataManager::SharedInstance()->loadGameData(GAME_HINT);
    if (stored == hintCount) return;
    hintCount = stored;
    auto decorate = [this](Sprite* button) {
        int shown = hintCount;
        if (hintCount >= kHintPlusFrom) {
            auto plus = centred("hint/hintnum_p.png");
            plus->setPosition(kHintPlusRedrawnAt);
            button->addChild(plus, kZHintDigits);
            shown = kHintShownMax;
        }
        auto count = hGamehandler::SharedInstance()->createNumSprite(shown, "hint/hintnum_",
                                                                     hGamehandler::kAlignCenter, 2);
        count->setPosition(kHintCountAt);
        button->addChild(count, kZHintDigits);
    };
    if (padMenu)
        if (auto* item = dynamic_cast<MenuItemSprite*>(padMenu->getChildByTag(kTagHint))) {
            auto normal = centred("btn_hint_0.png");
            decorate(normal.get());
            item->setNormalImage(normal);
            item->setSelectedImage(centred("btn_hint_1.png"));
        }
    if (penHint) {
        penHint->removeAllChildren();
        penHint->setSpriteFrame("btn_hint_0.png");
        decorate(penHint);
    }
}

// ---------------------------------------------------------------------------------------------- pause

void GameUI::pollPauseRequest() {
    if (!links::pauseRequested()) return;
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (gh->gameMode != hGamehandler::kVersus && !gh->popupOpen && !finished && !gh->shopOpen)
        openPausePopup();
    links::setPauseRequested(false);
}

void GameUI::openPausePopup() {
    if (auto popup = PopupLayer::createPopup(PopupLayer::POPUP_PAUSE)) addChild(popup, kZPopup);
}

// ---------------------------------------------------------------------------------------------- saved game

void GameUI::writeSaveFile(const char* name, const std::string& text) {
    const FileUtils& files = Engine::get().files();
    const std::string path = files.getWritablePath() + name;
    // Through a temporary file and a rename, so that a failed write keeps the previous save.
    if (!files.writeStringToFile(text, path)) logLine("main", "can not create file %s", path.c_str());
}

void GameUI::gameFileSave() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (finished || gh->gameMode == hGamehandler::kSpecial || gh->gameMode == hGamehandler::kVersus) return;
    {
        StoreBatch batch;  // the three entries, one write of the store file
        hDataManager* store = hDataManager::SharedInstance();
        store->saveArrayData(ARRAY_SAVEDATA, kSavedMode, gh->gameMode);
        store->saveArrayData(ARRAY_SAVEDATA, kSavedStage, gh->stageNum);
        store->saveArrayData(ARRAY_SAVEDATA, kSavedSeconds, playSeconds);
    }
    if (gh->gameMode == hGamehandler::kChallenge) ChallengeSave();
    writeSaveFile(kSaveFile, puzzle::saveText(cells));
}

void GameUI::ChallengeSave() {
    writeSaveFile(kChallengeFile, puzzle::saveText(solution));
}

void GameUI::gameFileRead() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (gh->gameMode == hGamehandler::kSpecial || gh->gameMode == hGamehandler::kVersus) return;
    const FileUtils& files = Engine::get().files();
    const std::string text = files.getStringFromFile(files.getWritablePath() + kSaveFile);
    const size_t count = std::min(text.size(), cells.size());
    for (size_t i = 0; i < count; ++i) {
        const int state = puzzle::savedState(text[i]);
        if (state == puzzle::kEmpty) continue;
        if (cells[i] != puzzle::kEmpty) clearCell(int(i));
        enterCell(int(i), state);
    }
    playSeconds = hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, kSavedSeconds);
    timer(0);
}

// ---------------------------------------------------------------------------------------------- touches

std::vector<Vec2> GameUI::localPoints(const std::vector<Touch*>& touches) const {
    std::vector<Vec2> out;
    out.reserve(touches.size());
    for (Touch* t : touches) out.push_back(convertToNodeSpace(t->getLocation()));
    return out;
}

void GameUI::onTouchesBegan(const std::vector<Touch*>& touches, Event* e) {
    (void)e;
    auto points = localPoints(touches);
    if (hintMode) {
        for (Vec2 p : points) hintBegan(p);
        return;
    }
    switch (padType) {
        case kDragPad:
            for (size_t k = 0; k < touches.size(); ++k) {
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
    auto points = localPoints(touches);
    if (hintMode) {
        // An applied hint saves the game itself; the lifts after it belong to no pad.
        for (size_t k = 0; k < points.size() && hintMode; ++k) hintEnded();
        return;
    }
    switch (padType) {
        case kDragPad:
            for (size_t k = 0; k < touches.size(); ++k) {
                if (touches[k]->getID() != 0) break;
                dragEnded(points[k]);
            }
            break;
        case kGamePad:
            gamePadEnded(padTouches(touches));
            break;
        case kPenPad:
            for (Vec2 p : points)
                if (!penEnded(p)) return;
            break;
        default:
            break;
    }
    gameFileSave();
}

void GameUI::onTouchesCancelled(const std::vector<Touch*>& touches, Event* e) {
    (void)touches, (void)e;
}

// Drag pad ---------------------------------------------------------------------------------------

void GameUI::dragBegan(Vec2 p) {
    removeCursor();
    if (dragStart.x != -1 || dragStart.y != -1) return;
    auto cell = geometry_.cellAt(p.x, p.y);
    if (!cell) return;
    hSound::SharedInstance()->Sound_Etc(kSoundRow);
    dragStart = {float(cell->x), float(cell->y)};
    showRun(*cell, *cell, puzzle::kAxisRow);
    dragAxis = puzzle::kAxisRow;
}

void GameUI::dragMoved(Vec2 p) {
    if (dragStart.x == -1 && dragStart.y == -1) return;
    auto cell = geometry_.cellAt(p.x, p.y);
    if (!cell) return;
    const CellPos start{int(dragStart.x), int(dragStart.y)};
    int axis = cell->y == start.y ? puzzle::kAxisRow : cell->x == start.x ? puzzle::kAxisColumn : dragAxis;
    dragAxis = axis == puzzle::kAxisColumn ? puzzle::kAxisColumn : puzzle::kAxisRow;
    const int length =
        dragAxis == puzzle::kAxisColumn ? std::abs(cell->y - start.y) : std::abs(cell->x - start.x);
    if (length != dragLength) {
        hSound::SharedInstance()->Sound_Etc(dragAxis == puzzle::kAxisColumn ? kSoundColumn : kSoundRow);
        showRun(start, *cell, dragAxis);
        dragLength = length;
    }
    Vec2 c = cellCentre(cell->x, cell->y);
    rowBar->setPosition(kRowBarX, c.y);
    colBar->setPosition(c.x, kColBarY);
}

void GameUI::dragEnded(Vec2 p) {
    stroke.clear();
    if (dragStart.x != -1 || dragStart.y != -1) {
        const int n = boardSize;
        const CellPos start{int(dragStart.x), int(dragStart.y)};
        const int s = cells[size_t(geometry_.index(start))];
        CellPos lift = geometry_.cellOf(p.x, p.y);
        lift = {puzzle::clampToBoard(lift.x, n), puzzle::clampToBoard(lift.y, n)};
        for (CellPos c : puzzle::runCells(start, lift, dragAxis)) {
            Vec2 centre = cellCentre(c.x, c.y);
            inputData(centre.x, centre.y, geometry_.index(c), s);
        }
        commitStroke();
    }
    hideBars();
    removeCursor();
    dragStart = {-1, -1};
}

// Game pad ---------------------------------------------------------------------------------------

namespace {
bool isArrow(int tag) {
    return tag >= GameUI::kTagUp && tag <= GameUI::kTagRight;
}
}  // namespace

std::vector<GameUI::PadTouch> GameUI::padTouches(const std::vector<Touch*>& touches) const {
    std::vector<PadTouch> out;
    out.reserve(touches.size());
    for (Touch* t : touches) out.push_back({t->getID(), convertToNodeSpace(t->getLocation())});
    return out;
}

void GameUI::gamePadBegan(const std::vector<PadTouch>& touches) {
    for (const PadTouch& t : touches) {
        const Vec2 p = t.point;
        for (const auto& button : padButtons) {
            if (!button->getBoundingBox().containsPoint(p)) continue;
            const int tag = button->getTag();
            if (isArrow(tag)) {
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
                    if (cells[size_t(cursorX + boardSize * cursorY)] == tag) toolValue = puzzle::kToolErase;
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
        for (auto [held, holder] :
             {std::pair{&heldDirButton, heldDirTouch_}, std::pair{&heldToolButton, heldToolTouch_}}) {
            if (!*held || holder != t.id) continue;
            if ((*held)->getBoundingBox().containsPoint(t.point)) {
                changeBtnSpr(*held, (*held)->getTag(), false);
            } else {
                changeBtnSpr(*held, (*held)->getTag(), true);
                *held = nullptr;
            }
        }
    }
    gamePadBegan(touches);
}

void GameUI::gamePadEnded(const std::vector<PadTouch>& touches) {
    for (const PadTouch& t : touches) {
        const Vec2 p = t.point;
        if (heldDirButton && heldDirButton->getBoundingBox().containsPoint(p)) {
            hSound::SharedInstance()->Sound_Etc(kSoundButton);
            changeBtnSpr(heldDirButton, heldDirButton->getTag(), true);
            heldDirButton = nullptr;
            repeatTimer = 0;
            repeatCount = 0;
        }
        if (heldToolButton && heldToolButton->getBoundingBox().containsPoint(p)) {
            hSound::SharedInstance()->Sound_Etc(kSoundButton);
            changeBtnSpr(heldToolButton, heldToolButton->getTag(), true);
            heldToolButton = nullptr;
            toolValue = puzzle::kToolNone;
            commitStroke();
        }
    }
}

// Pen pad ----------------------------------------------------------------------------------------

Rect GameUI::penButtonBox(Sprite* button) const {
    Rect box = button->getBoundingBox();
    Size ps = padNode->getContentSize();
    box.origin.x += padNode->getPositionX() - ps.width / 2;
    box.origin.y += padNode->getPositionY() - ps.height / 2;
    return box;
}

Vec2 GameUI::penTip() const {
    Size ps = padNode->getContentSize();
    return {padNode->getPositionX() + ps.width / 2 - penOffset, padNode->getPositionY() + ps.height / 2};
}

bool GameUI::penBegan(Vec2 p) {
    if (!padNode) return false;
    for (const auto& button : padButtons) {
        if (!penButtonBox(button.get()).containsPoint(p)) continue;
        if (!penButton) penButton = button.get();
        for (const auto& b : kPenButtons) {
            if (b.tag != button->getTag()) continue;
            button->setSpriteFrame(frameOf(b, true));
            if (b.tag != kTagPenMove) tool = b.tag;
            hSound::SharedInstance()->Sound_Etc(kSoundRow);
            padNode->removeChildByTag(kTagPenMini);  // one icon, even with two buttons held
            auto mini = centred(b.mini);
            Size ps = padNode->getContentSize(), ms = mini->getContentSize();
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
    if (!geometry_.cellAt(tip.x + offset.x, tip.y + offset.y)) return;
    if (dragAxis == puzzle::kAxisRow) offset.y = 0;
    if (dragAxis == puzzle::kAxisColumn) offset.x = 0;
    padNode->setPosition(padNode->getPositionX() + offset.x, padNode->getPositionY() + offset.y);
    penTouch = p;
    tip = penTip();
    auto cell = geometry_.cellAt(tip.x, tip.y);
    if (!cell) return;
    const int c = cell->x, r = cell->y;
    if (moveButton) {
        if (inside && (c != cursorX || r != cursorY)) movePenPad(c, r, false);
        return;
    }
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
        gameFileSave();
        return false;
    }
    const bool moveButton = penButton->getTag() == kTagPenMove;
    padNode->removeChildByTag(kTagPenMini);
    for (size_t k = 0; k < padButtons.size(); ++k)
        padButtons[k]->setSpriteFrame(frameOf(kPenButtons[k], false));
    stroke.clear();
    const int n = boardSize;
    if (n > 0 && cursorX >= 0 && cursorY >= 0) {
        const CellPos from{cursorX, cursorY};
        const int s = cells[size_t(geometry_.index(from))];
        Vec2 tip = penTip();
        CellPos to = geometry_.cellOf(tip.x, tip.y);
        to = {puzzle::clampToBoard(to.x, n), puzzle::clampToBoard(to.y, n)};
        movePenPad(to.x, to.y, true);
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
