// The board layer's set-up, lifecycle and per-frame update, and the pause popup.
#include "game/puzzle/GameUI.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "game/app/hSound.h"
#include "game/menus/PopupLayer.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/SavedGameFit.h"
#include "game/puzzle/core/LineRules.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;

namespace {

constexpr const char* kMusic = "and_sound/ingame_bgm.ogg";
constexpr float kTimerInterval = 1.0f;
constexpr int kZPopup = 8;

// Whether the stored saved game is the one of the board being built.
bool savedIsThisBoard() {
    const savedgame::Record saved = savedgame::record();
    const hGamehandler* gh = hGamehandler::SharedInstance();
    // A challenge is recognised by its mode alone; for other modes the stage must match too.
    return saved.mode != hGamehandler::kNone && saved.mode == gh->gameMode &&
           (saved.mode == hGamehandler::kChallenge || saved.stage == gh->stageNum);
}

// Auto-repeat of a held arrow: the wait before each further move, then the steady rate.
constexpr float kRepeatDelays[] = {0.2f, 0.14f, 0.08f, 0.03f};
constexpr float kRepeatSteady = 0.015f;

}  // namespace

GameUI::GameUI() {
    // Drops a pause request left over from before this board, which would otherwise open the popup
    // on the first update.
    hNetworkManager::SharedInstance()->pauseRequested = false;
}

GameUI::~GameUI() {
    unscheduleUpdate();
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) unschedule("timer");
}

bool GameUI::init() {
    if (!Layer::init()) return false;
    // The stored record is settled before anything below reads it.
    savedgame::settle();
    // Before the puzzle loads, so that a dropped challenge gives a fresh puzzle.
    if (savedIsThisBoard()) savedgame::fitsItsPuzzle();
    loadQuestion(false);
    createBoard();
    padButtons.clear();
    hintCount = hDataManager::SharedInstance()->loadGameData(GAME_HINT);
    padType = hDataManager::SharedInstance()->loadGameData(GAME_PAD);
    buildPad(padType);
    cellLayer = addChild(emptySprite(), kZCells);
    // Asked again because the check before loading may have dropped the save.
    const bool thisBoard = savedIsThisBoard();
    keepsOtherSave_ = savedgame::record().mode != hGamehandler::kNone && !thisBoard;
    if (thisBoard) gameFileRead();
    scheduleUpdate();
    // A versus game gets no one-second timer here, and the destructor uses the same condition.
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
    // Kept only so that onExit can remove this listener; a new one is made on each entry.
    touchListener_ = l.get();
}

void GameUI::onExit() {
    setKeyboardEnabled(false);
    if (touchListener_) Engine::get().events().removeEventListener(touchListener_);
    touchListener_ = nullptr;
    Layer::onExit();
}

void GameUI::onKeyReleased(int keyCode, Event* e) {
    if (keyCode != kKeyBack) {
        keyReleased(keyCode);
        return;
    }
    // The back key is consumed with just a click sound; other keys go on to keyboard play.
    if (e) e->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(kSoundButton);
}

// With reuse false the size, the line lists and their node are set up anew; with reuse true the
// present size and node are kept. Both ways the puzzle is loaded into the board again.
void GameUI::loadQuestion(bool reuse) {
    hGamehandler* gh = hGamehandler::SharedInstance();
    std::string def = gh->loadQuestion(gh->stageNum);
    if (!reuse) {
        int n = puzzle::boardSizeOf(def);
        // Only the four supported sizes get a board; any other definition leaves an empty one.
        if (n != 5 && n != 10 && n != 15 && n != 20) n = 0;
        // boardSize refers to the board's own size, so this reset also sets the n used further
        // down.
        board_.reset(n);
        if (n > 0) boardName += std::to_string(n) + "x" + std::to_string(n);
        rowLines.clear();
        colLines.clear();
        rowLines.reserve(size_t(n + 1));
        colLines.reserve(size_t(n + 1));
        linesNode = addChild(emptySprite(), kZLines);
    }
    // Lets the newly loaded puzzle announce its completion.
    resultAnnounced_ = false;
    board_.setPuzzle(def);
    const int n = boardSize;
    // The definition needs one character for each cell, 100 for a 10 x 10 board; a shorter one
    // gets no clue lines.
    if (int(def.size()) < n * n) return;
    for (int i = 0; i < n; ++i) {
        auto row = GameData::create();
        auto col = GameData::create();
        linesNode->addChild(row, kZLines);
        linesNode->addChild(col, kZLines);
        // Clues are handed over before createData, which places one number for each of them.
        row->clues = board_.rows[size_t(i)];
        col->clues = board_.columns[size_t(i)];
        row->createData(i, n, GameData::kRow);
        col->createData(i, n, GameData::kColumn);
        rowLines.push_back(row);
        colLines.push_back(col);
    }
}

void GameUI::update(float dt) {
    pollPauseRequest();
    // Hint mode runs without a pad.
    if (hintMode && padExists()) erasePadBtn();

    if (heldDirButton) {
        // The timer counts up from a negative wait, and a move happens on a frame that finds it at
        // zero or above. After the first move it is -0.2; with frames of 0.016 seconds, thirteen
        // bring it to 0.008 and the fourteenth moves again.
        if (repeatTimer < 0) {
            repeatTimer += dt;
        } else {
            stepCursor();
            const int count = int(std::size(kRepeatDelays));
            repeatTimer = -(repeatCount < count ? kRepeatDelays[repeatCount] : kRepeatSteady);
            ++repeatCount;
            // With a tool held along with the arrow, each step also enters the tool's state, so a
            // held pair paints a line.
            if (heldToolButton && toolValue != puzzle::kToolNone) setTile();
            if (!heldToolButton) toolValue = puzzle::kToolNone;
        }
    }

    // The stored pad choice is compared on each frame, so a change made elsewhere swaps the pad
    // without a notice to this layer. The old pad goes and input is reset before the new one is
    // built.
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
    // Without a cursor the first step only brings it to the top left cell, whatever the arrow.
    if (x < 0 || y < 0) {
        x = y = 0;
    } else {
        // Moves wrap at the edges. Adding n - 1 instead of subtracting 1 keeps the remainder from
        // going negative: up from y 0 on a 10 board gives 9 % 10 = 9. The caller guarantees a held
        // button.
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

void GameUI::pollPauseRequest() {
    if (!hNetworkManager::SharedInstance()->pauseRequested) return;
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (gh->gameMode != hGamehandler::kVersus && !gh->popupOpen && !finished && !gh->shopOpen)
        openPausePopup();
    // Cleared even when no popup could open, so a request made during another popup, the shop or a
    // finished board does not take effect later.
    hNetworkManager::SharedInstance()->pauseRequested = false;
}

void GameUI::openPausePopup() {
    if (auto popup = PopupLayer::createPopup(PopupLayer::POPUP_PAUSE)) addChild(popup, kZPopup);
}
