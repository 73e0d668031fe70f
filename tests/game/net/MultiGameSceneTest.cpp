// The versus scene driven through the host's entry points: the start screen and the ready message, the
// match records and their edge cases, the player's solves and the hand-over between puzzles, the cell
// messages by tool, the start timeout, the match clock, the versus result and the ways out.
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"
#include "game/net/EntryPoints.h"
#include "game/net/MultiGameScene.h"
#include "game/scenes/ResultLayer.h"
#include "game/store/Balance.h"

using namespace engine;

namespace {

// Sets up a connected room and brings the scene to one of three points: open() stops at the start
// screen, openReady() goes past the ready message, and openStarted() adds the host's start. Host
// records enter through host() and wait in net's queue until the scene takes them, so queued() and
// headCode() show whether a record was used or held back.
class MultiGameSceneTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // Comes before the assignments below, which a later reset could undo.
        net->MultiDataInit();
        net->nationCode = "kr";
        net->enemyNation = "de";
        net->enemyName = "Ann Lee";
        net->enemyWin = 5;
        net->enemyLose = 3;
        net->secondStage = 12;
        net->thirdStage = 13;
        net->roomConnected = true;
        // The first of three stages; 12 and 13 above follow as the player solves.
        handler->stageNum = 11;
        handler->multiResultShown = false;
        messages.clear();
    }

    // The running scene owns the result. Another open() replaces that scene, so fetch the pointer
    // again instead of using the old one.
    MultiGameScene* open() {
        show(MultiGameScene::createScene());
        return versus();
    }
    // Null when no scene runs, when it is empty, or when its first child is another kind of
    // screen.
    static MultiGameScene* versus() {
        Scene* s = Engine::get().director().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<MultiGameScene*>(s->getChildren().front().get())
                                              : nullptr;
    }
    // A byte message as the host sends it.
    void host(char letter, std::vector<int> args = {}) {
        // Each argument is cut to one signed byte, so -3 arrives as -3, while a value above 127
        // would not survive.
        std::vector<int8_t> bytes{int8_t(letter)};
        for (int a : args) bytes.push_back(int8_t(a));
        Celloma_setGooPlayMessage(bytes.data(), int(bytes.size()));
        // Entry-point calls are applied on the main thread, so the record needs this frame to
        // arrive.
        frames(1);
    }
    // Past the one second after which the scene reads the host's records.
    MultiGameScene* openReady() {
        // Records sent before this second has passed would find the scene not yet accepting them.
        MultiGameScene* s = open();
        seconds(1.05f);
        return s;
    }
    MultiGameScene* openStarted() {
        MultiGameScene* s = openReady();
        host('s');
        return s;
    }
    // Cells are numbered row by row: on a board of size 5, cell 7 is column 2 of row 1. The centre
    // is in the board's own space, and a tap needs world space.
    Vec2 cellPoint(GameUI* board, int cell) const {
        const int n = board->board().size;
        Vec2 c;
        board->geometry().cellCentre({cell % n, cell / n}, c.x, c.y);
        return board->convertToWorldSpace(c);
    }
    void tapCell(GameUI* board, int cell) { tap(cellPoint(board, cell)); }
    // Fills every cell of the current solution with the drag pad's fill tool.
    void solve(MultiGameScene* s) {
        // A copy, because the last tap may put the next puzzle on the board while the loop still
        // runs.
        const std::vector<int> puzzle = s->board().solution;
        // Expects those cells to be empty, since the fill tool empties a cell that is already
        // filled.
        for (int i = 0; i < int(puzzle.size()); ++i)
            if (puzzle[size_t(i)] != 0) tapCell(s, i);
    }
    // Null and nodes that aren't sprites give an empty name, so a comparison fails instead of
    // crashing.
    static std::string frameOf(const Node* n) {
        auto* s = dynamic_cast<const Sprite*>(n);
        return s ? s->sourceName() : "";
    }
    template <typename T>
    static std::vector<T*> childrenOf(const Node* n) {
        // Looks at direct children only, in child order; the pointers stay owned by the node.
        std::vector<T*> out;
        for (auto& c : n->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The first direct child of that type, or null when there is none.
    static NoticeLayer* notice(const Node* n, int type) {
        for (auto* l : childrenOf<NoticeLayer>(n))
            if (l->getType() == type) return l;
        return nullptr;
    }
    int messageCount(int code) const {
        int k = 0;
        for (auto& m : messages) k += m.code == code;
        return k;
    }
    // In a message with code 53, a is the cell and b is 10 for filled or 0 for anything else.
    std::vector<Message> cellMessages() const {
        std::vector<Message> out;
        for (auto& m : messages)
            if (m.code == 53) out.push_back(m);
        return out;
    }
    int queued() const { return int(net->messageQueue.size()); }
    // 0 stands for an empty queue.
    int headCode() const { return net->frontMessage() ? net->frontMessage()->message : 0; }
};

TEST_F(MultiGameSceneTest, StartScreenShowsBothCardsThenTellsTheHostAfterOneSecond) {
    // Stored before the scene opens, as the player's card prints them as "W2 L1".
    store->saveRecordData(RECORD_MULTIWIN, 2);
    store->saveRecordData(RECORD_MULTILOSE, 1);
    MultiGameScene* s = open();
    ASSERT_NE(s->startLayer, nullptr);
    EXPECT_EQ(handler->gameMode, hGamehandler::kVersus);
    EXPECT_EQ(s->board().size, 5);

    struct Card {
        const char* frame;
        Vec2 at;
        const char* flag;
        std::vector<std::string> texts;
    };
    const Card cards[] = {{"multi_start_me.png", {160, 625}, "nationflag/kr.png", {"ME", "W2 L1"}},
                          {"multi_start_player.png", {560, 625}, "nationflag/de.png", {"Ann Lee", "W5 L3"}}};
    for (const Card& card : cards) {
        Sprite* found = nullptr;
        for (auto* sprite : childrenOf<Sprite>(s->startLayer))
            if (frameOf(sprite) == card.frame) found = sprite;
        // Stops here when the card is missing, because everything below reads through the pointer.
        ASSERT_NE(found, nullptr) << card.frame;
        EXPECT_EQ(found->getPosition(), card.at);
        EXPECT_EQ(found->getLocalZOrder(), 4);
        auto flags = childrenOf<Sprite>(found);
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(frameOf(flags[0]), card.flag);
        // Measured in the card's own space: 55 left of its middle, at half its height.
        EXPECT_EQ(flags[0]->getPosition(),
                  Vec2(found->getContentSize().width / 2 - 55, found->getContentSize().height / 2));
        EXPECT_EQ(labels(found), card.texts);
    }
    // The underscore keeps the name apart from the fixture's frames().
    std::vector<std::string> frames_;
    for (auto* sprite : childrenOf<Sprite>(s->startLayer)) frames_.push_back(frameOf(sprite));
    for (const char* f : {"start.png", "result_bg.png", "vs.png"})
        EXPECT_NE(std::find(frames_.begin(), frames_.end(), f), frames_.end()) << f;
    EXPECT_EQ(s->startLayer->getLocalZOrder(), 9);
    bool intro = false;
    // Searches the whole log, as the intro need not be the last sound asked for.
    for (auto& entry : soundLog()) intro |= entry["file"].asString() == "and_sound/net_intro.ogg";
    EXPECT_TRUE(intro);

    // The top bar: the current game's markers and number stand out; the clock starts at 00:00.
    EXPECT_EQ(frameOf(s->myMarks[0]), "multi_top_0.png");
    EXPECT_EQ(frameOf(s->myMarks[1]), "multi_top_2.png");
    EXPECT_EQ(frameOf(s->enemyMarks[0]), "multi_top_0.png");
    EXPECT_EQ(frameOf(s->enemyMarks[2]), "multi_top_2.png");
    // The third marker stands 166 to the right of 511, at x 677.
    EXPECT_EQ(s->enemyMarks[2]->getPosition(), Vec2(511 + 166, 1066));
    for (int tag : MultiGameScene::kClockTags)
        EXPECT_EQ(frameOf(s->getChildByTag(tag)), "time/timenum_0.png");
    EXPECT_EQ(labels(s).size(), 6u);  // ME and the opponent on the bar, four texts on the cards

    // 0.9 s and then 0.15 s bracket the one second mark: nothing is sent or accepted before it,
    // both are after it.
    seconds(0.9f);
    EXPECT_EQ(messageCount(51), 0);
    EXPECT_FALSE(s->acceptMessages);
    seconds(0.15f);
    EXPECT_TRUE(sent(51, 0));
    EXPECT_TRUE(s->acceptMessages);
    // The wait for the start is counted from the ready message, so only about 0.05 s has gone by.
    EXPECT_LT(s->waitClock, 0.1f);
}

TEST_F(MultiGameSceneTest, FlagsFallBackToNoneForCodesWithoutAnImageOrThatAreNotPlainLetters) {
    // The code becomes part of a file name. "zz" is well formed but has no picture; capitals, an
    // empty code and codes with dots or slashes are turned down for their form; "none" ends at the
    // same picture as the fallback.
    const std::pair<const char*, const char*> cases[] = {
        {"kr", "nationflag/kr.png"},      {"de", "nationflag/de.png"},     {"zz", "nationflag/none.png"},
        {"", "nationflag/none.png"},      {"KR", "nationflag/none.png"},   {"../kr", "nationflag/none.png"},
        {"kr/..", "nationflag/none.png"}, {"none", "nationflag/none.png"},
    };
    for (auto [code, file] : cases) {
        auto flag = MultiGameScene::createFlag(code);
        EXPECT_EQ(flag->sourceName(), file) << code;
        // The fallback must itself be a picture that loads.
        EXPECT_TRUE(flag->hasImage()) << code;
    }
}

TEST_F(MultiGameSceneTest, LongNamesAreCutShortToStayClearOfTheFlagsAndTheRoundedEnds) {
    // The name ends in three characters of three UTF-8 bytes each, so its byte count is larger
    // than its character count.
    net->enemyName = "Maximilian Alexander von Hohenberg-Lindqvist \xea\xb9\x80\xec\xb2\xa0\xec\x88\x98";
    MultiGameScene* s = open();
    std::vector<Label*> names;
    // Walks the whole tree, since the two names hang under different parents.
    std::function<void(Node*)> walk = [&](Node* n) {
        if (auto* l = dynamic_cast<Label*>(n); l && l->getString().rfind("Maxim", 0) == 0) names.push_back(l);
        for (auto& c : n->getChildren()) walk(c.get());
    };
    walk(s);
    ASSERT_EQ(names.size(), 2u);  // the card and the banner
    // What holds a name: the card it is a child of, or the top banner beside it; the rounded ends of both
    // leave this much of their width free of text.
    constexpr float kEndRoom = 16, kFlagRoom = 6;
    for (Label* l : names) {
        const std::string& t = l->getString();
        EXPECT_LT(t.size(), net->enemyName.size());
        // The ellipsis takes three bytes in UTF-8, so the last three bytes have to be exactly
        // that.
        EXPECT_EQ(t.substr(t.size() - 3), "\u2026");
        Node* parent = l->getParent();
        const Rect box = l->getBoundingBox();
        // Stays empty until a holder is found. Boxes are compared in the space of the label's
        // parent: a card starts at 0, 0 there, while the banner is a sibling with its own box.
        Rect holder;
        auto* card = dynamic_cast<Sprite*>(parent);
        if (card && card->sourceName() == "multi_start_player.png")
            holder = Rect(0, 0, card->getContentSize().width, card->getContentSize().height);
        for (auto& c : parent->getChildren()) {
            auto* sibling = dynamic_cast<Sprite*>(c.get());
            if (!sibling) continue;
            if (sibling->sourceName() == "multi_top_player.png") holder = sibling->getBoundingBox();
            const Rect flag = sibling->getBoundingBox();
            // A flag that ends to the right of the label's position can't be the one before the
            // name, so it is passed over.
            if (sibling->sourceName().rfind("nationflag/", 0) == 0 && flag.maxX() < l->getPositionX()) {
                EXPECT_GE(box.minX(), flag.maxX() + kFlagRoom) << t << " too close to its flag";
            }
        }
        // A width of 0 means neither a card nor a banner was found, and the checks below would
        // mean nothing.
        ASSERT_GT(holder.size.width, 0) << t;
        EXPECT_GE(box.minX(), holder.minX() + kEndRoom) << t;
        EXPECT_LE(box.maxX(), holder.maxX() - kEndRoom) << t;
    }
    // Short names stay whole.
    net->enemyName = "Ann";
    // A new scene reads the changed name. With no stored record the player's card says "W0 L0".
    EXPECT_TRUE(labels(open()->startLayer) == (std::vector<std::string>{"ME", "W0 L0", "Ann", "W5 L3"}));
}

TEST_F(MultiGameSceneTest, BeforeTheStartLeavingIsANoticeAndTheOpponentLeavingIsNothing) {
    MultiGameScene* s = openReady();
    host('o');
    // The record is taken from the queue even though it has no effect.
    EXPECT_EQ(queued(), 0);
    EXPECT_FALSE(s->board().finished);
    EXPECT_TRUE(childrenOf<ResultLayer>(s).empty());

    // The connection report waits out its half second after the ready message, then questions the
    // match: there is no match to lose yet.
    MultiGameScene* t = openReady();
    ASSERT_NE(t, s);
    // Puts the clock back to the moment of the ready message, so the full half second is still
    // ahead.
    t->waitClock = 0;
    host('l');
    // Still at the head: the report is held in the queue, not dropped, until the half second is
    // over.
    EXPECT_EQ(headCode(), 205);
    seconds(0.5f);
    EXPECT_EQ(queued(), 0);
    EXPECT_NE(notice(t, NoticeLayer::NOTICE_NETWORK), nullptr);
    EXPECT_TRUE(childrenOf<ResultLayer>(t).empty());
    EXPECT_FALSE(t->board().finished);
}

TEST_F(MultiGameSceneTest, RecordsDuringTheMatch) {
    MultiGameScene* s = openStarted();
    EXPECT_TRUE(s->matchStarted);
    EXPECT_EQ(s->startLayer, nullptr);

    // Cell 12 of a 5 × 5 board is the miniature's centre; cells off the board draw nothing.
    host('i', {12, 10});
    // A 5 × 5 board has cells 0 to 24, so 99 and -3 are taken from the queue without drawing.
    host('i', {99, 10});
    host('i', {-3, 10});
    host('i', {4, 0});
    EXPECT_EQ(queued(), 0);
    auto dots = childrenOf<Sprite>(s->enemyMarks[0]);
    // Four records, two of them off the board, leave two dots.
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(frameOf(dots[0]), "multitop_1.png");
    EXPECT_EQ(dots[0]->getPosition(), Vec2(38, 38));
    EXPECT_EQ(frameOf(dots[1]), "multitop_0.png");
    // Cell 4 is column 4 of row 0: two columns right of the centre and two rows above it, at 12
    // units a cell, gives 24 both ways.
    EXPECT_EQ(dots[1]->getPosition(), Vec2(38 + 24, 38 + 24));
    EXPECT_FLOAT_EQ(dots[0]->getScaleX(), 0.2f);

    // A count beyond the three games is used up without changing the match.
    host('z', {5});
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(s->enemyGame, 0);
    host('z', {1});
    // The solved marker swaps its picture and loses its dots, and the next marker becomes the
    // current one.
    EXPECT_EQ(s->enemyGame, 1);
    EXPECT_EQ(frameOf(s->enemyMarks[0]), "clear_smile.png");
    EXPECT_EQ(s->enemyMarks[0]->getChildrenCount(), 0u);
    EXPECT_EQ(frameOf(s->enemyMarks[1]), "multi_top_0.png");
    EXPECT_EQ(soundLog().back()["file"].asString(), "and_sound/net_aram.ogg");
    host('i', {0, 10});
    // From here on the opponent's cells are drawn on the second marker.
    EXPECT_EQ(s->enemyMarks[1]->getChildrenCount(), 1u);

    // Report 'd' passes silently, while 'e' below brings up the network notice.
    host('d');
    EXPECT_EQ(queued(), 0);
    EXPECT_TRUE(childrenOf<NoticeLayer>(s).empty());
    host('e');
    EXPECT_NE(notice(s, NoticeLayer::NOTICE_NETWORK), nullptr);
    // Taken away so that an open notice can't affect the checks that follow.
    notice(s, NoticeLayer::NOTICE_NETWORK)->removeFromParent();

    // Records for other screens stay at the head and hold back the ones behind them.
    const std::vector<std::vector<int8_t>> blockers = {{'b'}, {'w'}, {'y', 1}, {'x'}};
    for (const auto& b : blockers) {
        // Each round starts from an empty queue, so the 2 expected below is the blocker and the
        // cell record behind it.
        net->messageQueue.clear();
        Celloma_setGooPlayMessage(b.data(), int(b.size()));
        host('i', {3, 10});
        frames(3);
        EXPECT_EQ(queued(), 2) << char(b[0]);
        EXPECT_EQ(s->enemyMarks[1]->getChildrenCount(), 1u) << char(b[0]);
    }
    // Removes the last blocker by hand; the cell record waiting behind it is then drawn. Those of
    // the earlier rounds were cleared, so only one dot is added.
    net->popMessage();
    frames(1);
    EXPECT_EQ(s->enemyMarks[1]->getChildrenCount(), 2u);

    // The opponent's third solve: lost. Later reports draw nothing and show nothing more.
    host('z', {3});
    EXPECT_TRUE(s->board().finished);
    // The record carries the number of games solved, not a step, so the count goes from 1 straight
    // to 3.
    EXPECT_EQ(s->enemyGame, 3);
    EXPECT_EQ(frameOf(s->enemyMarks[1]), "clear_smile.png");
    ASSERT_EQ(childrenOf<ResultLayer>(s).size(), 1u);
    EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), 1);
    host('i', {2, 10});
    host('o');
    host('l');
    // Long enough for the half second that a lost connection waits.
    seconds(0.6f);
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(childrenOf<ResultLayer>(s).size(), 1u);
    // The opponent leaving after the loss must not turn it into a win.
    EXPECT_EQ(store->loadRecordData(RECORD_MULTIWIN), 0);
    EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), 1);
}

TEST_F(MultiGameSceneTest, OnceStartedTheOpponentLeavingWinsAndALostConnectionLoses) {
    struct Case {
        char letter;
        int wins, losses, gold;
        const char* picture;
    };
    // Winning by the opponent's leaving pays 5 gold; losing the connection costs a loss but no
    // gold.
    const Case cases[] = {{'o', 1, 0, 5, "multi_win.png"}, {'l', 0, 1, 0, "multi_lose.png"}};
    for (const Case& c : cases) {
        // Cleared for each case because a result adds to them; the gold is compared with its value
        // before the match instead.
        store->saveRecordData(RECORD_MULTIWIN, 0);
        store->saveRecordData(RECORD_MULTILOSE, 0);
        const int gold = store->loadGameData(GAME_GOLD);
        MultiGameScene* s = openStarted();
        host(c.letter);
        seconds(0.6f);  // a lost connection waits out its gate
        EXPECT_TRUE(s->board().finished) << c.letter;
        auto results = childrenOf<ResultLayer>(s);
        ASSERT_EQ(results.size(), 1u) << c.letter;
        EXPECT_EQ(results[0]->getLocalZOrder(), 8);
        std::vector<std::string> shown;
        for (auto* sprite : childrenOf<Sprite>(results[0])) shown.push_back(frameOf(sprite));
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.picture), shown.end()) << c.letter;
        EXPECT_EQ(store->loadRecordData(RECORD_MULTIWIN), c.wins) << c.letter;
        EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), c.losses) << c.letter;
        EXPECT_EQ(store->loadGameData(GAME_GOLD), gold + c.gold) << c.letter;
        EXPECT_TRUE(handler->multiResultShown);
        // The record as it was before this match, 0 and 0, even though the store already holds the
        // new result.
        EXPECT_TRUE(sent(54, 0, 0));
        // Otherwise the first case's message would satisfy the check of the second.
        messages.clear();
    }
}

TEST_F(MultiGameSceneTest, TheVersusResultCountsWithinTheBalanceLimits) {
    // Records and gold from a stored file outside 0 to kMaxBalance are brought back within it.
    struct Case {
        // Stored values before the result; the next line has the values expected after it.
        int outcome, wins, losses, gold;
        int winsAfter, lossesAfter, goldAfter;
    };
    constexpr int kWon = ResultLayer::kVersusWon, kLost = ResultLayer::kVersusLost;
    // A win adds 1 win and 5 gold, and the sum is kept within the limits: kMaxBalance - 2 plus 5
    // ends at kMaxBalance, INT_MAX must not overflow, and INT_MIN comes back as 0. A loss adds 1
    // loss and leaves the gold as stored, even at INT_MAX.
    const Case cases[] = {
        {kWon, 4, 2, 300, 5, 2, 305},
        {kWon, kMaxBalance - 1, 0, kMaxBalance - 5, kMaxBalance, 0, kMaxBalance},
        {kWon, kMaxBalance, 0, kMaxBalance - 2, kMaxBalance, 0, kMaxBalance},
        {kWon, INT_MAX, 0, INT_MAX, kMaxBalance, 0, kMaxBalance},
        {kWon, INT_MIN, 0, INT_MIN, 0, 0, 0},
        {kLost, 0, kMaxBalance, 7, 0, kMaxBalance, 7},
        {kLost, 0, INT_MAX, INT_MAX, 0, kMaxBalance, INT_MAX},
        {kLost, 0, INT_MIN, 7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outcome) + ": " + std::to_string(c.wins) + " " +
                     std::to_string(c.losses) + " " + std::to_string(c.gold));
        store->saveRecordData(RECORD_MULTIWIN, c.wins);
        store->saveRecordData(RECORD_MULTILOSE, c.losses);
        store->saveGameData(GAME_GOLD, c.gold);
        // Needs no running match: creating the result is enough to write the records and the gold.
        ResultLayer::create()->createMultiResult(c.outcome);
        EXPECT_EQ(store->loadRecordData(RECORD_MULTIWIN), c.winsAfter);
        EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), c.lossesAfter);
        EXPECT_EQ(store->loadGameData(GAME_GOLD), c.goldAfter);
    }
}

TEST_F(MultiGameSceneTest, ThreeSolvesHandOverBetweenPuzzlesAndWin) {
    // Nonzero records let the old values, 4 and 2, be told from the new ones, 5 and 2, at the end.
    store->saveRecordData(RECORD_MULTIWIN, 4);
    store->saveRecordData(RECORD_MULTILOSE, 2);
    const int gold = store->loadGameData(GAME_GOLD);
    MultiGameScene* s = openStarted();
    messages.clear();

    // Copied before solving, because the board then moves on to the next solution.
    const std::vector<int> first = s->board().solution;
    solve(s);
    auto sentCells = cellMessages();
    int filled = 0;
    for (int v : first) filled += v != 0;
    // One message per filled cell and no more: laying out the next puzzle sends none.
    ASSERT_EQ(int(sentCells.size()), filled);
    for (auto& m : sentCells) EXPECT_EQ(m.b, 10);
    // Code 61 tells the host how many puzzles are solved so far.
    EXPECT_TRUE(sent(61, 1));
    EXPECT_EQ(s->myGame, 1);
    EXPECT_EQ(handler->stageNum, 12);
    EXPECT_EQ(frameOf(s->myMarks[0]), "clear_smile.png");
    EXPECT_EQ(s->myMarks[0]->getChildrenCount(), 0u);
    EXPECT_EQ(frameOf(s->myMarks[1]), "multi_top_0.png");
    // The number 2 now has the ynum picture, and 1 has gone back to the wnum one.
    EXPECT_EQ(frameOf(s->getChildByTag(31)), "ingame/ynum_2.png");
    EXPECT_EQ(frameOf(s->getChildByTag(30)), "ingame/wnum_1.png");
    // A fresh puzzle on an empty board, with fresh lines and no history.
    for (int v : s->board().cells) EXPECT_EQ(v, 0);
    EXPECT_EQ(s->cellLayer->getChildrenCount(), 0u);
    EXPECT_EQ(s->rowLines.size(), 5u);
    EXPECT_EQ(s->colLines.size(), 5u);
    // Five rows and five columns make 10; a larger count would mean that lines of the solved
    // puzzle were left behind.
    EXPECT_EQ(s->linesNode->getChildrenCount(), 10u);
    EXPECT_TRUE(s->board().redoStack.empty());
    EXPECT_FALSE(s->board().finished);
    // An undo on the new puzzle cannot reach the moves of the solved one.
    messages.clear();
    s->undoCommand();
    s->undoCommand();
    EXPECT_TRUE(cellMessages().empty());
    for (int v : s->board().cells) EXPECT_EQ(v, 0);

    // Reads the solution afresh, so this fills the second puzzle.
    solve(s);
    EXPECT_TRUE(sent(61, 2));
    EXPECT_EQ(s->myGame, 2);
    EXPECT_EQ(handler->stageNum, 13);
    EXPECT_EQ(frameOf(s->myMarks[0]), "clear_smile.png");
    EXPECT_EQ(frameOf(s->myMarks[1]), "clear_smile.png");
    EXPECT_EQ(frameOf(s->myMarks[2]), "multi_top_0.png");
    EXPECT_TRUE(childrenOf<ResultLayer>(s).empty());

    solve(s);
    // There is no fourth stage to hand over to, so the third solve ends the match.
    EXPECT_TRUE(s->board().finished);
    EXPECT_TRUE(sent(61, 3));
    EXPECT_EQ(frameOf(s->myMarks[2]), "clear_smile.png");
    // The host hears the record from before this match, then the win is counted.
    EXPECT_TRUE(sent(54, 4, 2));
    EXPECT_EQ(store->loadRecordData(RECORD_MULTIWIN), 5);
    EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), 2);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), gold + 5);
    ASSERT_EQ(childrenOf<ResultLayer>(s).size(), 1u);
    ResultLayer* result = childrenOf<ResultLayer>(s)[0];
    EXPECT_EQ(result->resultKind, ResultLayer::kKindVersus);
    EXPECT_NE(result->getBtn(ResultLayer::TAG_RETRY), nullptr);
    EXPECT_NE(result->getBtn(ResultLayer::TAG_SHARE), nullptr);
    EXPECT_EQ(soundLog().back()["file"].asString(), "and_sound/net_win.ogg");

    // The opponent's third solve after the win changes nothing.
    host('z', {3});
    // The win stands: no second result is added and no loss is counted.
    EXPECT_EQ(childrenOf<ResultLayer>(s).size(), 1u);
    EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), 2);
}

TEST_F(MultiGameSceneTest, CellChangesSentByTool) {
    struct Case {
        int tool;
        bool filledBefore;
        int sent;
    };
    // The sent value tells whether the tap leaves the cell filled. Fill on a filled cell empties
    // it and sends 0, a tick over a filled cell also sends 0, and the cycle tool fills an empty
    // cell and sends 10.
    const Case cases[] = {
        {puzzle::kToolFill, false, 10}, {puzzle::kToolFill, true, 0}, {puzzle::kToolCross, false, 0},
        {puzzle::kToolCross, true, 0},  {puzzle::kToolTick, true, 0}, {puzzle::kToolCycle, false, 10},
        {puzzle::kToolCycle, true, 0},
    };
    MultiGameScene* s = openStarted();
    // A cell that does not solve the puzzle on its own.
    int cell = 0;
    while (s->board().solution[size_t(cell)] != 0) ++cell;
    for (const Case& c : cases) {
        // Empty the cell with the tool of its mark, then fill it when the case starts filled.
        while (s->board().cells[size_t(cell)] != puzzle::kEmpty) {
            // A mark and the tool that makes it share a number, and using that tool again clears
            // the mark.
            s->tool = s->board().cells[size_t(cell)];
            tapCell(s, cell);
        }
        if (c.filledBefore) {
            s->tool = puzzle::kToolFill;
            tapCell(s, cell);
        }
        ASSERT_EQ(s->board().cells[size_t(cell)] == puzzle::kFilled, c.filledBefore);
        // Drops the messages of the preparation, leaving only those of the tap under test.
        messages.clear();
        // Dots pile up on the marker with every change, so the test looks for one more, not for a
        // fixed count.
        const size_t dots = s->myMarks[0]->getChildrenCount();
        s->tool = c.tool;
        tapCell(s, cell);
        auto m = cellMessages();
        ASSERT_EQ(m.size(), 1u) << c.tool << " " << c.filledBefore;
        EXPECT_EQ(m[0].a, cell);
        EXPECT_EQ(m[0].b, c.sent) << c.tool << " " << c.filledBefore;
        ASSERT_EQ(s->myMarks[0]->getChildrenCount(), dots + 1);
        EXPECT_EQ(frameOf(s->myMarks[0]->getChildren().back().get()),
                  c.sent ? "multitop_1.png" : "multitop_0.png");
    }

    // Undo sends the replayed change and draws it on the player's miniature.
    while (s->board().cells[size_t(cell)] != puzzle::kEmpty) {
        s->tool = s->board().cells[size_t(cell)];
        tapCell(s, cell);
    }
    s->tool = puzzle::kToolFill;
    tapCell(s, cell);
    messages.clear();
    const size_t dots = s->myMarks[0]->getChildrenCount();
    s->undoCommand();
    // Taking back a fill leaves the cell empty, which is sent as 0 and drawn as a further dot.
    EXPECT_TRUE(sent(53, cell, 0));
    EXPECT_EQ(s->myMarks[0]->getChildrenCount(), dots + 1);
}

TEST_F(MultiGameSceneTest, WithoutAStartTheNetworkNoticeShowsOnceAfterFifteenSeconds) {
    MultiGameScene* s = openReady();
    // Long steps of the per-frame update stand for many frames.
    s->updateGame(14.0f);
    frames(1);
    EXPECT_EQ(s->getChildByName(MultiGameScene::kNetworkNoticeName), nullptr);
    s->updateGame(1.0f);
    frames(1);
    Node* first = s->getChildByName(MultiGameScene::kNetworkNoticeName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 9);
    // The wait starts over when the notice appears.
    EXPECT_EQ(s->waitClock, 0);
    // Another 40 s, more than two waits, must not stack a second notice on the open one.
    s->updateGame(20.0f);
    s->updateGame(20.0f);
    frames(1);
    EXPECT_EQ(childrenOf<NoticeLayer>(s).size(), 1u);

    // Its yes keeps waiting; after another 15 s it asks again.
    tap({486, 497});
    frames(1);
    EXPECT_EQ(s->getChildByName(MultiGameScene::kNetworkNoticeName), nullptr);
    // Past 15 s again by itself, so the question returns only because the wait began anew.
    s->updateGame(15.5f);
    frames(1);
    EXPECT_NE(s->getChildByName(MultiGameScene::kNetworkNoticeName), nullptr);

    // With a result shown nothing asks.
    MultiGameScene* t = openReady();
    // Set before the clock is moved; the 40 s that follow would otherwise bring up the notice.
    handler->multiResultShown = true;
    for (int i = 0; i < 4; ++i) t->updateGame(10.0f);
    EXPECT_EQ(t->getChildByName(MultiGameScene::kNetworkNoticeName), nullptr);
}

TEST_F(MultiGameSceneTest, MatchClockRunsFromTheStartWhileNothingIsOpen) {
    MultiGameScene* s = openReady();
    // Reads the four digits back from the picture names: the digit stands just before ".png", the
    // fifth character from the end, so "time/timenum_3.png" gives '3'.
    auto clock = [&] {
        std::string out;
        for (int tag : MultiGameScene::kClockTags) {
            std::string f = frameOf(s->getChildByTag(tag));
            out += f[f.size() - 5];
        }
        return out;
    };
    // Ticks before the host's start are not counted.
    for (int i = 0; i < 5; ++i) s->timer(1);
    EXPECT_EQ(clock(), "0000");
    host('s');
    for (int i = 0; i < 65; ++i) s->timer(1);
    // 65 s are 1 minute and 5 seconds.
    EXPECT_EQ(clock(), "0105");
    handler->popupOpen = true;
    // A tick while a popup is open is lost and not made up later.
    s->timer(1);
    handler->popupOpen = false;
    EXPECT_EQ(clock(), "0105");
    for (int i = 0; i < 3600; ++i) s->timer(1);
    // 65 + 3600 = 3665 s, which is 61 minutes and 5 seconds.
    EXPECT_EQ(clock(), "6105");  // minutes go past 59
    s->finished = true;
    s->timer(1);
    // A finished board stops the clock, so the last tick adds nothing.
    EXPECT_EQ(s->playSeconds, 3665);
}

TEST_F(MultiGameSceneTest, ResultRetryFollowsTheRoomAndTheMenuLeavesTheMatch) {
    MultiGameScene* s = openStarted();
    host('o');  // the opponent left: won, and the room is gone
    ResultLayer* result = childrenOf<ResultLayer>(s).at(0);
    EXPECT_EQ(result->getBtn(ResultLayer::TAG_RETRY), nullptr);

    // A room still there: the retry asks for a rematch once, then greys.
    net->roomConnected = true;
    s = openStarted();
    host('z', {3});
    result = childrenOf<ResultLayer>(s).at(0);
    // Kept because getBtn gives null once the button is greyed, while its opacity still has to be
    // read.
    Sprite* retry = result->getBtn(ResultLayer::TAG_RETRY);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getOpacity(), 255);
    messages.clear();
    tap(retry);
    EXPECT_TRUE(sent(55, 0));
    EXPECT_EQ(result->getBtn(ResultLayer::TAG_RETRY), nullptr);
    EXPECT_EQ(retry->getOpacity(), 100);

    // Greyed when the room goes and never back.
    s = openStarted();
    host('z', {3});
    result = childrenOf<ResultLayer>(s).at(0);
    retry = result->getBtn(ResultLayer::TAG_RETRY);
    ASSERT_NE(retry, nullptr);
    // This report ends the room, and the open result notices it.
    host('d');
    EXPECT_EQ(result->getBtn(ResultLayer::TAG_RETRY), nullptr);
    EXPECT_EQ(retry->getOpacity(), 100);
    // Sets the room flag back by hand to show that the greying is not undone.
    net->roomConnected = true;
    frames(2);
    EXPECT_EQ(result->getBtn(ResultLayer::TAG_RETRY), nullptr);
    EXPECT_EQ(retry->getOpacity(), 100);

    // A rematch replaces the scene, whose result flag goes with it.
    host('r');
    // One more frame lets the new scene take over.
    frames(1);
    ASSERT_NE(versus(), nullptr);
    EXPECT_NE(versus(), s);
    EXPECT_FALSE(handler->multiResultShown);

    // The menu button leaves the room and clears the versus data.
    s = versus();
    // The rematch scene goes through its own ready second and start; openStarted() would replace
    // it with another scene.
    seconds(1.05f);
    host('s');
    host('z', {3});
    messages.clear();
    tap({224, 400});
    ASSERT_GE(messages.size(), 2u);
    // The order counts: the host is told of the leaving, 52, before the 108 that follows.
    EXPECT_EQ(messages[0], (Message{52, 0, 0}));
    EXPECT_EQ(messages[1], (Message{108, 20, 0}));
    EXPECT_EQ(handler->gameMode, 0);
    EXPECT_FALSE(net->roomConnected);
    // The change of scene shows only after the next frame.
    frames(1);
    EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().front()->className(), "MainScene");
}

TEST_F(MultiGameSceneTest, BackKeyOnTheResultLeavesTheMatch) {
    openStarted();
    host('z', {3});
    messages.clear();
    // With a result shown the key leaves directly, without the question asked during a match.
    backKey();
    EXPECT_TRUE(sent(52, 0));
    EXPECT_TRUE(sent(108, 20));
    frames(1);
    EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().front()->className(), "MainScene");
}

TEST_F(MultiGameSceneTest, BackKeyAsksToLeaveAndLeavingCountsALoss) {
    MultiGameScene* s = openStarted();
    backKey();
    NoticeLayer* leave = notice(s, NoticeLayer::NOTICE_LEAVE);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->getLocalZOrder(), 9);
    backKey();  // the notice takes this one and closes
    // Gives the notice time to close before the children are counted.
    seconds(0.2f);
    EXPECT_EQ(childrenOf<NoticeLayer>(s).size(), 0u);

    backKey();
    ASSERT_NE(notice(s, NoticeLayer::NOTICE_LEAVE), nullptr);
    messages.clear();
    tap({486, 497});
    // The loss is stored with the tap itself, before the scene changes.
    EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), 1);
    EXPECT_TRUE(sent(52, 0));
    EXPECT_TRUE(sent(108, 20));
    // Leaving takes effect after a short wait, unlike the messages above.
    seconds(0.5f);
    EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().front()->className(), "MainScene");
}

}  // namespace
