/*
 * Runs a three-puzzle versus match on top of the GameUI board. init() lays the start screen over
 * the board and top bar; a second later createVs() reports the player ready and opens the host
 * queue. From then on update() takes at most one record a frame through updateGame(), while the
 * player's cell changes go out before the base class handles them. A solve reaches gameResult(),
 * which moves to the next puzzle or ends the match. myGame and enemyGame index the progress
 * markers, and the finished and multiResultShown flags keep a decided match from being decided
 * again.
 */
#include "game/net/MultiGameScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/scene/Label.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/menus/NoticeLayer.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ResultLayer.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

constexpr const char* kIntroSound = "and_sound/net_intro.ogg";
constexpr const char* kAlarmSound = "and_sound/net_aram.ogg";

// The start screen must stay above the top bar, which is built at the same time at z 3 and 4 and
// shows once startLayer is removed.
constexpr int kResultZ = 8, kNoticeZ = 9, kStartZ = 9;

// The start screen.
constexpr Size kDimSize{720, 1280};
constexpr uint8_t kStartDimOpacity = 229;
constexpr int kStartDimZ = -10;
struct StartItem {
    const char* frame;
    Vec2 at;
    int z;
};
constexpr StartItem kStartTitle{"start.png", {360, 797}, 3};
constexpr StartItem kStartPanel{"result_bg.png", {360, 615}, -10};
constexpr StartItem kStartMine{"multi_start_me.png", {160, 625}, 4};
constexpr StartItem kStartTheirs{"multi_start_player.png", {560, 625}, 4};
constexpr StartItem kStartVersus{"vs.png", {360, 625}, 4};
constexpr const char* kCardFont = "Ariel";
constexpr float kCardFontSize = 15;
constexpr float kCardFlagDx = -55, kCardNameDx = 42, kCardRecordDy = -45;
// Names longer than these widths are cut short with an ellipsis, so that they stay on their card or
// banner clear of the flag and of the banner's rounded end (the top banner's rim is at x 704).
constexpr float kCardNameWidth = 96, kTopNameWidth = 112;
constexpr const char* kEllipsis = "\u2026";

// The top bar.
constexpr StartItem kTopMine{"multi_top_me.png", {157, 1146}, 3};
constexpr StartItem kTopTheirs{"multi_top_player.png", {593, 1146}, 3};
constexpr StartItem kTopVersus{"vs.png", {390, 1062}, 3};
constexpr int kTopZ = 3, kTopLabelZ = 4;
constexpr float kClockY = 1145;
constexpr int kClockGlyphs = 4;
constexpr float kClockDigitX[kClockGlyphs] = {343, 368, 418, 443};
constexpr float kClockColonX = 393;
constexpr const char* kCurrentMarker = "multi_top_0.png";
constexpr const char* kOtherMarker = "multi_top_2.png";
constexpr const char* kSolvedMarker = "clear_smile.png";
constexpr float kMyMarkX = 60, kMyMarkStep = 100, kEnemyMarkX = 511, kEnemyMarkStep = 83, kMarkY = 1066;
constexpr float kGameNumberX = 12, kGameNumberY = 1102;
constexpr int kGameNumberTagBase = 30;  // tags 30, 31, 32 on the layer
constexpr float kTopFlagScale = 0.7f;
constexpr Vec2 kMyFlagAt{124, 1148}, kMyNameAt{202, 1148}, kEnemyFlagAt{538, 1148}, kEnemyNameAt{637, 1148};
constexpr const char* kTopFont = "Courier";
constexpr float kTopFontSize = 20;
constexpr const char* kMyName = "ME";

// The miniature's dots.
constexpr const char* kDotEmpty = "multitop_0.png";
constexpr const char* kDotFilled = "multitop_1.png";

constexpr const char* kNoFlag = "nationflag/none.png";
constexpr size_t kLongestCode = 16;

// Cell states as sent to the host. changeTopSpr() tests only for nonzero, so 10 draws a filled dot
// and 0 an empty one.
constexpr int kWireFilled = 10, kWireEmpty = 0;
constexpr int kLastDigit = 9;

hNetworkManager* net() {
    return hNetworkManager::SharedInstance();
}
hGamehandler* handler() {
    return hGamehandler::SharedInstance();
}

// Sets picture and position only; the item's z has to be passed to addChild() by the caller.
RefPtr<Sprite> frameAt(const StartItem& item) {
    auto s = Sprite::createWithSpriteFrameName(item.frame);
    s->setPosition(item.at);
    return s;
}

RefPtr<Label> label(const std::string& text, const char* font, float size, bool black) {
    auto l = Label::createWithSystemFont(text, font, size);
    if (black) l->setColor(Color3B::black());
    return l;
}

// Drops whole characters from the end until the label fits.
void fitWidth(Label* l, float maxWidth) {
    std::string text = l->getString();
    while (!text.empty() && l->getContentSize().width > maxWidth) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to the lead
        // byte and never splits one. For a three-byte character at the end, all three bytes go at
        // once.
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.erase(cut);
        // The ellipsis goes into the label but not into text, so the next round cuts a real
        // character and not the ellipsis.
        l->setString(text + kEllipsis);
    }
}

// Accepts 1 to 16 ASCII letters. The code becomes part of a file name in createFlag(), so dots,
// slashes and digits are turned away here.
bool plainCode(const std::string& code) {
    if (code.empty() || code.size() > kLongestCode) return false;
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The picture numbers count from 1: game 0 gives ynum_1 while it is being played and wnum_1
// otherwise.
void gameNumberFrame(char* out, size_t size, int game, bool current) {
    std::snprintf(out, size, current ? "ingame/ynum_%d.png" : "ingame/wnum_%d.png", game + 1);
}

// A player's card on the start screen: flag, name and record, placed relative to the card.
void decorateCard(Sprite* card, const std::string& nation, const std::string& name, int wins, int losses) {
    const Size s = card->getContentSize();
    auto flag = MultiGameScene::createFlag(nation);
    flag->setPosition(s.width / 2 + kCardFlagDx, s.height / 2);
    card->addChild(flag);
    auto who = label(name, kCardFont, kCardFontSize, true);
    fitWidth(who.get(), kCardNameWidth);
    who->setPosition(s.width / 2 + kCardNameDx, s.height / 2);
    card->addChild(who);
    // Two ints of at most 11 characters each, the letters, the space and the terminator need 26
    // bytes.
    char record[32];
    std::snprintf(record, sizeof record, "W%d L%d", wins, losses);
    auto line = label(record, kCardFont, kCardFontSize, false);
    line->setPosition(s.width / 2, s.height / 2 + kCardRecordDy);
    card->addChild(line);
}

}  // namespace

RefPtr<Scene> MultiGameScene::createScene() {
    return app::makeScene<MultiGameScene>();
}

MultiGameScene::~MultiGameScene() {
    // showResult() adds nothing while this flag is set, so leaving it set would suppress the
    // result of a later match.
    handler()->multiResultShown = false;
    unschedule("timer");
}

bool MultiGameScene::init() {
    // The puzzle source and the board read the mode while they are built.
    handler()->gameMode = hGamehandler::kVersus;
    if (!GameUI::init()) return false;
    createMultiStart();
    createGameScene();
    // Ticks from the moment the scene is built, but timer() counts nothing until matchStarted is
    // set.
    schedule([this](float dt) { timer(dt); }, 1.0f, "timer");
    return true;
}

RefPtr<Sprite> MultiGameScene::createFlag(const std::string& code) {
    if (plainCode(code)) {
        auto flag = Sprite::create("nationflag/" + code + ".png");
        // A well-formed code may still have no picture; the sprite then has no image and the
        // fallback below is used.
        if (flag->hasImage()) return flag;
    }
    return Sprite::create(kNoFlag);
}

void MultiGameScene::createMultiStart() {
    hSound::SharedInstance()->Sound_Etc(kIntroSound);
    auto layer = Node::create();
    startLayer = addChild(layer, kStartZ);

    auto dim = Sprite::createRect(kDimSize, Color3B::black());
    dim->setOpacity(kStartDimOpacity);
    app::placeBackground(startLayer, dim, kStartDimZ);
    for (const StartItem* item : {&kStartTitle, &kStartPanel, &kStartVersus})
        startLayer->addChild(frameAt(*item), item->z);

    hNetworkManager* n = net();
    hDataManager* store = hDataManager::SharedInstance();
    auto mine = frameAt(kStartMine);
    decorateCard(mine.get(), n->nationCode, kMyName, store->loadRecordData(RECORD_MULTIWIN),
                 store->loadRecordData(RECORD_MULTILOSE));
    startLayer->addChild(mine, kStartMine.z);
    auto theirs = frameAt(kStartTheirs);
    decorateCard(theirs.get(), n->enemyNation, n->enemyName, n->enemyWin, n->enemyLose);
    startLayer->addChild(theirs, kStartTheirs.z);

    // The delay hangs on the player's card, which stays in place until then: startLayer is removed
    // by a start record, and no record is read before createVs() sets acceptMessages.
    mine->runAction(
        Sequence::create(DelayTime::create(kReadyDelay), CallFunc::create([this] { createVs(); })));
}

void MultiGameScene::createGameScene() {
    for (const StartItem* item : {&kTopMine, &kTopTheirs, &kTopVersus}) addChild(frameAt(*item), item->z);

    for (int i = 0; i < kClockGlyphs; ++i) {
        auto digit = Sprite::createWithSpriteFrameName("time/timenum_0.png");
        digit->setPosition(kClockDigitX[i], kClockY);
        addChild(digit, kTopZ, kClockTags[i]);
    }
    auto colon = Sprite::createWithSpriteFrameName("time/timenum_colon.png");
    colon->setPosition(kClockColonX, kClockY);
    addChild(colon, kTopZ);

    // Both myGame and enemyGame are 0 here, so the first marker of each row is the current one.
    // The player's markers stand at x 60, 160 and 260, the opponent's at 511, 594 and 677. Numbers
    // are found again by tag, markers through the arrays.
    for (int k = 0; k < kGames; ++k) {
        auto mine = Sprite::createWithSpriteFrameName(k == myGame ? kCurrentMarker : kOtherMarker);
        mine->setPosition(kMyMarkX + kMyMarkStep * float(k), kMarkY);
        myMarks[k] = addChild(mine, kTopZ);
        char frame[32];
        gameNumberFrame(frame, sizeof frame, k, k == myGame);
        auto number = Sprite::createWithSpriteFrameName(frame);
        number->setPosition(kGameNumberX + kMyMarkStep * float(k), kGameNumberY);
        addChild(number, kTopZ, kGameNumberTagBase + k);
        auto theirs = Sprite::createWithSpriteFrameName(k == enemyGame ? kCurrentMarker : kOtherMarker);
        theirs->setPosition(kEnemyMarkX + kEnemyMarkStep * float(k), kMarkY);
        enemyMarks[k] = addChild(theirs, kTopZ);
    }

    hNetworkManager* n = net();
    struct Side {
        // Refers to the strings held by the bridge, which outlives this loop; the name is a copy
        // because kMyName has to be converted to a string.
        const std::string& nation;
        std::string name;
        Vec2 flagAt, nameAt;
    };
    for (const Side& side : {Side{n->nationCode, kMyName, kMyFlagAt, kMyNameAt},
                             Side{n->enemyNation, n->enemyName, kEnemyFlagAt, kEnemyNameAt}}) {
        auto flag = createFlag(side.nation);
        flag->setScale(kTopFlagScale);
        flag->setPosition(side.flagAt);
        addChild(flag, kTopLabelZ);
        auto name = label(side.name, kTopFont, kTopFontSize, true);
        fitWidth(name.get(), kTopNameWidth);
        name->setPosition(side.nameAt);
        addChild(name, kTopLabelZ);
    }
}

// Opens the queue only after the ready message is sent. Resetting waitClock makes both
// kStartTimeout and kLeftGate count from this moment and not from the building of the scene.
void MultiGameScene::createVs() {
    net()->JniMessage(kMessageReady, 0);
    acceptMessages = true;
    waitClock = 0;
}

void MultiGameScene::changeTopSpr(Sprite* marker, int cell, int state) {
    const int n = boardSize;
    // Opponent cells arrive from the host unchecked, so the range is tested here, as is a board
    // size not yet set.
    if (!marker || n <= 0 || cell < 0 || cell >= n * n) return;
    auto dot = Sprite::createWithSpriteFrameName(state != 0 ? kDotFilled : kDotEmpty);
    // Dots are shrunk to 1/n of their size and spaced by that same width, centred on the marker.
    // Rows count from the top while y grows upwards, hence n - 1 - row. On a board of 5, cell 7 is
    // column 2, row 1: no shift in x and one dot width up from the middle.
    const float c = dot->getContentSize().width / float(n);
    const int column = cell % n, row = cell / n;
    const float mid = float(n - 1) / 2;
    const Size m = marker->getContentSize();
    dot->setPosition(m.width / 2 + (float(column) - mid) * c, m.height / 2 + (float(n - 1 - row) - mid) * c);
    dot->setScale(1.0f / float(n));
    // Each change adds a further dot, also for a cell that already has one; smile() removes them
    // all when the puzzle is solved.
    marker->addChild(dot);
}

void MultiGameScene::refreshTopSprite(int index, int state) {
    changeTopSpr(myMarks[myGame], index, state);
}

void MultiGameScene::inputData(float x, float y, int index, int startState) {
    if (strokeHandedOver_) return;
    const int n = boardSize;
    if (index < 0 || index >= n * n) return;
    const puzzle::BoardGeometry& g = geometry();
    // Both edges are exclusive, and boardTop is the upper edge, so the board reaches down from it
    // by boardHeight.
    if (!(boardLeft < x && x < boardLeft + g.boardWidth)) return;
    if (!(boardTop - g.boardHeight < y && y < boardTop)) return;
    // Stays -1 for a tool not listed below: nothing is sent or drawn on the marker, yet the base
    // class still receives the input.
    int state = -1;
    switch (tool) {
        case puzzle::kToolCycle:
            // The stroke's starting state decides, not the cell's own: a cycle stroke begun on an
            // empty cell sends 10 for each cell it covers, and one begun on any other state sends
            // 0.
            state = startState == puzzle::kEmpty ? kWireFilled : kWireEmpty;
            break;
        case puzzle::kToolFill:
            state = startState == puzzle::kFilled ? kWireEmpty : kWireFilled;
            break;
        case puzzle::kToolCross:
        case puzzle::kToolTick:
            state = kWireEmpty;
            break;
        default:
            break;
    }
    if (state >= 0) {
        // Sent and drawn before the base call, since a solve there could advance myGame through
        // nextGame(). The dot would then land on the next puzzle's marker, and message 53 would
        // follow the 61 that closes its puzzle.
        net()->JniMessage(kMessageCellChange, index, state);
        changeTopSpr(myMarks[myGame], index, state);
    }
    GameUI::inputData(x, y, index, startState);
}

// The cursor's counterpart of inputData(), with the same order of message, dot and base call. A
// negative cursor coordinate means there is no cell to set. On a board of 5, cursor column 2 and
// row 1 give index 7.
void MultiGameScene::setTile() {
    if (strokeHandedOver_ || cursorX < 0 || cursorY < 0) return;
    const int index = cursorX + cursorY * boardSize;
    const int state = toolValue == puzzle::kToolFill ? kWireFilled : kWireEmpty;
    net()->JniMessage(kMessageCellChange, index, state);
    changeTopSpr(myMarks[myGame], index, state);
    GameUI::setTile();
}

void MultiGameScene::smile(Sprite* marker) {
    // The dots are children of the marker, so they must go before the solved picture replaces the
    // board background, or they would lie on top of it.
    marker->removeAllChildren();
    marker->setSpriteFrame(kSolvedMarker);
}

void MultiGameScene::gameResult() {
    // Once either side has won, a late solve is neither reported nor shown.
    if (finished) return;
    if (myGame < kGames - 1) {
        // Sends the number of games solved, not an index: solving game 0 sends 1, game 1 sends 2,
        // and the last one sends 3 below. The receiving side uses 1 and 2 directly as the index of
        // the opponent's next game.
        net()->JniMessage(kMessageSolved, myGame + 1);
        nextGame();
        return;
    }
    finished = true;
    net()->JniMessage(kMessageSolved, kGames);
    smile(myMarks[kGames - 1]);
    showResult(ResultLayer::kVersusWon);
}

void MultiGameScene::nextGame() {
    rowLines.clear();
    colLines.clear();
    linesNode->removeAllChildren();
    cellLayer->removeAllChildren();
    std::fill(cells.begin(), cells.end(), puzzle::kEmpty);
    std::fill(solution.begin(), solution.end(), puzzle::kEmpty);
    redoStack.clear();
    // Moves of the solved puzzle mean nothing on the next one: undo starts afresh, and the rest of the
    // stroke that solved it is dropped.
    undoStack.clear();
    stroke.clear();
    // Makes inputData() and setTile() ignore whatever input still arrives in this frame; update()
    // lifts it.
    strokeHandedOver_ = true;

    // The solved marker and its number must be changed while myGame still names the solved puzzle;
    // the increment below then selects the pair to highlight.
    smile(myMarks[myGame]);
    char frame[32];
    gameNumberFrame(frame, sizeof frame, myGame, false);
    if (auto* number = dynamic_cast<Sprite*>(getChildByTag(kGameNumberTagBase + myGame)))
        number->setSpriteFrame(frame);
    myGame += 1;
    myMarks[myGame]->setSpriteFrame(kCurrentMarker);
    gameNumberFrame(frame, sizeof frame, myGame, true);
    if (auto* number = dynamic_cast<Sprite*>(getChildByTag(kGameNumberTagBase + myGame)))
        number->setSpriteFrame(frame);
    // myGame has already advanced, so 1 takes the second stage and 2 the third. The stage is set
    // before loadQuestion() so that the new puzzle is loaded under it.
    handler()->stageNum = myGame == 1 ? net()->secondStage : net()->thirdStage;
    loadQuestion(true);
}

void MultiGameScene::showResult(int outcome) {
    // The first outcome stands: a result already on screen is not covered by a second one.
    if (handler()->multiResultShown) return;
    auto result = ResultLayer::create();
    result->createMultiResult(outcome);
    addChild(result, kResultZ);
}

// Only the start timeout passes a name. updateGame() looks for that name to hold back its count,
// so a notice raised by a host record, which has none, does not stop it.
void MultiGameScene::addNetworkNotice(const char* name) {
    auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_NETWORK);
    if (!notice) return;
    if (name)
        addChild(notice, kNoticeZ, std::string(name));
    else
        addChild(notice, kNoticeZ);
}

void MultiGameScene::update(float dt) {
    strokeHandedOver_ = false;
    GameUI::update(dt);
    updateGame(dt);
}

void MultiGameScene::updateGame(float dt) {
    hGamehandler* gh = handler();
    // While the named notice is up the count rests; once it is gone, a further kStartTimeout must
    // pass before the next one. With a result on screen the time runs on but no notice is raised.
    if (!matchStarted && !getChildByName(kNetworkNoticeName)) {
        if (waitClock <= kStartTimeout || gh->multiResultShown) {
            waitClock += dt;
        } else {
            addNetworkNotice(kNetworkNoticeName);
            waitClock = 0;
        }
    }
    hNetworkManager* n = net();
    if (!acceptMessages) return;
    // The queue owns the record, so its values are read before popMessage() drops it. A case that
    // breaks consumes the record at the bottom; a case that returns must pop it itself or leave it
    // for a later frame.
    MessageStack* record = n->frontMessage();
    if (!record) return;
    switch (record->message) {
        case STACK_ROOM_CONNECTED:
        case STACK_ROOM_AGAIN:
            // Popped here because the return skips the pop at the bottom. Left at the head, the
            // record would make the new scene replace itself in turn.
            n->popMessage();
            acceptMessages = false;  // this scene is done; the new one reads what follows
            Engine::get().director().replaceScene(createScene());
            return;
        case STACK_MATCH_START:
            if (startLayer) startLayer->removeFromParent();
            // The null pointer also tells STACK_LEFT that play has begun, which turns a notice
            // into a lost match.
            startLayer = nullptr;
            matchStarted = true;
            break;
        case STACK_OPPONENT_CELL:
            if (!gh->multiResultShown && enemyGame < kGames)
                changeTopSpr(enemyMarks[enemyGame], record->value1, record->value2);
            break;
        case STACK_LEFT:
            // Returning without a pop keeps the record at the head, so it is tried again each
            // frame until the gate has passed, and records behind it wait too. After the start the
            // count above no longer runs, so the time is added here.
            if (waitClock <= kLeftGate) {
                waitClock += dt;
                return;
            }
            if (startLayer) {
                addNetworkNotice(nullptr);
            } else {
                finished = true;
                showResult(ResultLayer::kVersusLost);
            }
            break;
        case STACK_OPPONENT_LEFT:
            // Before the start there is no match to win: the record is just consumed, and the
            // start timeout goes on running.
            if (matchStarted) {
                finished = true;
                showResult(ResultLayer::kVersusWon);
            }
            break;
        // Consumed without effect here; the bridge already cleared roomConnected when the message
        // arrived.
        case STACK_DISCONNECTED:
            break;
        case STACK_ROOM_ERROR:
            if (!gh->multiResultShown) addNetworkNotice(nullptr);
            break;
        case STACK_OPPONENT_SOLVED: {
            const int k = record->value1;
            // With k = 1 the opponent's marker 0 gets the smile and marker 1 becomes current.
            // After the third solve enemyGame is 3, one past the last marker, which is why each
            // use of it as an index is guarded.
            if ((k == 1 || k == 2) && enemyGame < kGames) {
                hSound::SharedInstance()->Sound_Etc(kAlarmSound);
                smile(enemyMarks[enemyGame]);
                enemyGame = k;
                enemyMarks[k]->setSpriteFrame(kCurrentMarker);
            } else if (k == kGames) {
                finished = true;
                if (enemyGame < kGames) smile(enemyMarks[enemyGame]);
                enemyGame = kGames;
                showResult(ResultLayer::kVersusLost);
            }
            break;
        }
        default:
            return;  // another screen's record waits at the head
    }
    n->popMessage();
}

void MultiGameScene::timer(float) {
    // An open popup stops this clock, but not updateGame(): the opponent's moves and solves still
    // come in.
    if (!matchStarted || finished || handler()->popupOpen) return;
    ++playSeconds;
    int digits[kClockGlyphs] = {};
    handler()->createTime(digits, playSeconds, kClockGlyphs);
    for (int i = 0; i < kClockGlyphs; ++i) {
        const int digit = std::min(digits[i], kLastDigit);  // past 99 minutes the clock stays at 99
        // Only glyphs whose digit changed get a new picture; from 01:15 to 01:16 that is the last
        // one alone.
        if (digit == timeDigits[i]) continue;
        if (auto* glyph = dynamic_cast<Sprite*>(getChildByTag(kClockTags[i]))) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "time/timenum_%d.png", digit);
            glyph->setSpriteFrame(frame);
        }
        timeDigits[i] = digit;
    }
}

void MultiGameScene::onKeyReleased(int keyCode, Event* e) {
    GameUI::onKeyReleased(keyCode, e);
    if (keyCode != kKeyBack) return;
    hGamehandler* gh = handler();
    // Read after the base class has handled the key, so a notice or popup it leaves open keeps the
    // leave notice from being stacked on top.
    if (gh->noticeOpen || gh->popupOpen) return;
    if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_LEAVE)) addChild(notice, kNoticeZ);
}
