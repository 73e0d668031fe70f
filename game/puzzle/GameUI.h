// The board layer: the view and input of one puzzle. It owns the puzzle's Board (cells, solution,
// action and history) and shows what the Board says changed: the cells' pictures, the row and column
// clues, the grid and bars; it hosts the three input pads and their touches, hints, the clock and the
// saved game. Each mode's game scene derives from it and adds its own decorations and what happens on
// completion. The definitions are split by concern over GameUI.cpp (set-up, frame), GameUIDraw,
// GameUIEntry (cells, undo), GameUIPads, GameUITouch, GameUIPenTouch, GameUIHints and GameUIClockSave.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/PadControls.h"
#include "game/puzzle/core/Board.h"
#include "game/puzzle/core/BoardGeometry.h"
#include "game/puzzle/core/CellEntry.h"

class GameUI : public engine::Layer {
public:
    using enum puzzle::Pad;
    using enum puzzle::PadTag;
    static constexpr int kClockDigits = 6;

    GameUI();
    ~GameUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer& r, const engine::DrawState& s) override;
    engine::Rect drawnArea() const override;  // the board's grid lines
    void update(float dt) override;
    void onKeyPressed(int keyCode, engine::Event* e) override;
    void onKeyReleased(int keyCode, engine::Event* e) override;

    virtual void refreshTopSprite(int index, int state);
    virtual void inputData(float x, float y, int index, int startState);
    virtual void setTile();
    virtual void gameResult();

    void loadQuestion(bool reuse);
    void createBoard();
    void createDragPad();
    void createGamePad();
    void createPenPad();
    void checkGameBtn();
    void changeBtnSpr(engine::Sprite* sprite, int tag, bool normal);
    void erasePadBtn();
    void movePenPad(int x, int y, bool movePen);
    void selectTile(int x, int y);
    void menuCallback(engine::MenuItem* item);
    void undoCommand();
    void redoCommand();
    // The solved grid as small squares fading in, centred on the holder's origin.
    engine::RefPtr<engine::Sprite> createResultSpr();
    void timer(float dt);

    // Hints: choosing a cell to reveal, leaving without one, and the notice and shop when none are left.
    void useHint();
    void cancelHint();
    void openLackNotice();
    // Redraws the hint button when the stored balance differs from the one shown.
    void refreshHintButton();
    void openPausePopup();
    // The unfinished game: "saveData" and the files "GameSaveFile" and, for the challenge, "Challenge".
    void gameFileSave();
    // The challenge's puzzle as "Challenge" holds it.
    std::string ChallengeSave() const;
    void gameFileRead();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* e);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* e);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* e);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* e);

    // Read access for scenes, tests and the driver.
    const puzzle::Board& board() const { return board_; }
    const puzzle::BoardGeometry& geometry() const { return geometry_; }
    int cellState(int index) const { return board_.at(index); }

private:
    puzzle::Board board_;

public:
    // Fields, in the board's own order. The references are the Board's state under the board's names.
    std::string boardName;
    engine::Sprite* boardSprite = nullptr;
    engine::Sprite* rowBar = nullptr;
    engine::Sprite* colBar = nullptr;
    int padType = 0;
    int tool = puzzle::kToolNone;
    int& boardSize = board_.size;
    engine::Vec2 dragStart{-1, -1};
    int dragAxis = puzzle::kAxisNone;
    int timeDigits[kClockDigits] = {};
    int playSeconds = 0;
    float boardLeft = 0, boardTop = 0, cellSize = 0;
    engine::Menu* padMenu = nullptr;
    engine::Sprite* padNode = nullptr;
    engine::Sprite* cellLayer = nullptr;
    std::vector<int>& cells = board_.cells;
    std::vector<int>& solution = board_.solution;
    engine::Scale9Sprite* cursorSprite = nullptr;
    int dragLength = 0;
    std::vector<engine::RefPtr<GameData>> rowLines, colLines;
    std::vector<engine::RefPtr<engine::Sprite>> padButtons;
    engine::Sprite* heldDirButton = nullptr;
    float repeatTimer = 0;
    int repeatCount = 0;
    engine::Sprite* heldToolButton = nullptr;
    int toolValue = puzzle::kToolNone;
    int8_t cursorX = -1, cursorY = -1;
    engine::Sprite* penButton = nullptr;
    engine::Vec2 penTouch{0, 0};
    engine::Sprite* penUndo = nullptr;
    engine::Sprite* penRedo = nullptr;
    engine::Sprite* penHint = nullptr;
    puzzle::Stroke& stroke = board_.stroke;
    puzzle::HistoryStack& undoStack = board_.undoStack;
    puzzle::HistoryStack& redoStack = board_.redoStack;
    bool hintMode = false;
    engine::Sprite* hintPreview = nullptr;
    int hintCount = 0;
    engine::Sprite* hintGuide = nullptr;
    bool& finished = board_.finished;
    engine::Sprite* linesNode = nullptr;
    float penOffset = 53.0f;

protected:
    // The completion check after an entered cell; the result is announced once per board.
    void checkCompletion();
    void hideBars();
    void removeCursor();
    // The selection frame over the run of cells from `from` to `to` along the axis.
    void showRun(puzzle::CellPos from, puzzle::CellPos to, int axis);
    void commitStroke();
    // Shows a cell emptied or a state entered into it: its picture and its row's and column's clues.
    void showCleared(int index);
    void showEntered(int index, int state);
    engine::Vec2 cellCentre(int x, int y) const;
    engine::RefPtr<engine::Sprite> createHintButtonImage(bool pressed) const;
    void resetInput();
    void buildPad(int pad);
    bool padExists() const;

private:
    // Shows the cells an undo or redo changed and tells the host and the top sprite of each.
    void showReplay(const std::vector<puzzle::ReplayStep>& steps);
    void dragBegan(engine::Vec2 p);
    void dragMoved(engine::Vec2 p);
    void dragEnded(engine::Vec2 p);
    // A game-pad touch: the finger and its point in the layer.
    struct PadTouch {
        int id;
        engine::Vec2 point;
    };
    std::vector<PadTouch> padTouches(const std::vector<engine::Touch*>& touches) const;
    void gamePadBegan(const std::vector<PadTouch>& touches);
    void gamePadMoved(const std::vector<PadTouch>& touches);
    void gamePadEnded(const std::vector<PadTouch>& touches);
    void stepCursor();
    bool penBegan(engine::Vec2 p);
    void penMoved(engine::Vec2 p);
    // False on the early returns that skip the save.
    bool penEnded(engine::Vec2 p);
    engine::Rect penButtonBox(engine::Sprite* button) const;
    engine::Vec2 penTip() const;
    std::vector<engine::Vec2> localPoints(const std::vector<engine::Touch*>& touches) const;
    void hintBegan(engine::Vec2 p);
    void hintMoved(engine::Vec2 p);
    void hintEnded();
    void placeHintPreview(puzzle::CellPos cell);
    void applyHint(int index);
    // Back from hint mode: the guide and the cancel button go, the stored pad comes back.
    void endHintMode();
    void pollPauseRequest();
    // Keyboard play and the right mouse button (GameUIKeys.cpp).
    bool keyboardBlocked() const;
    void keyReleased(int keyCode);
    void keyCursorTo(int x, int y);
    void keyMoveCursor(int keyCode);
    bool cursorShown() const;
    void keyToolPressed(int keyCode, int tool);
    void keyHint();
    // A right-button touch (phase 0 began, 1 moved, 2 ended, 3 cancelled); true when it took the touch.
    bool secondaryTouch(const std::vector<engine::Touch*>& touches, int phase);
    // Another board's game is saved (this one was opened past the menus): it is neither restored
    // nor written over.
    bool keepsOtherSave_ = false;

    puzzle::BoardGeometry geometry_;
    engine::EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    bool resultAnnounced_ = false;
    // The fingers holding the game pad's arrow and tool: a held button follows only its own finger, so
    // that the other finger's moves cannot release it while painting.
    int heldDirTouch_ = -1, heldToolTouch_ = -1;
    int heldToolKey_ = 0;  // the key holding a tool down; 0 when none
    bool secondaryDrag_ = false;
    int toolBeforeDrag_ = puzzle::kToolNone, axisBeforeDrag_ = puzzle::kAxisNone;
};
