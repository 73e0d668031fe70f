// The mode game scenes and their result screens: what each records, reports and shows on completion,
// the challenge's best times, the special pack picture, and where the result buttons lead. With
// CELLOMA_SHOT_DIR set, the challenge board and its result are also saved there as screenshots.
#include <cstdlib>
#include <functional>

#include "engine/core/Director.h"
#include "engine/services/Image.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"
#include "game/menus/PopupLayer.h"
#include "game/scenes/ChallengeGameScene.h"
#include "game/scenes/ResultLayer.h"
#include "game/scenes/SingleGameScene.h"
#include "game/scenes/SpecialGameScene.h"

using namespace engine;

namespace {

// The tests play real scenes by touch and then look at the store, the messages sent and the node
// tree. The helpers open a board, solve it and find its result.
class ModeScenesTest : public OverlayTest {
protected:
    // The base class sets up first. The special piece choice and the package request are then
    // cleared, so that no test starts with the choice of another.
    void SetUp() override {
        OverlayTest::SetUp();
        handler->specialSize = handler->specialCut = handler->specialPack = handler->specialPiece = 0;
        handler->openPackageRequest = false;
    }

    // The handler's mode and stage are set before the scene is created, so it is built for them.
    // The cast is unchecked: S has to be the class of the scene's first child.
    template <typename S>
    S* open(int mode, int stage) {
        handler->gameMode = mode;
        handler->stageNum = stage;
        show(S::createScene());
        return static_cast<S*>(running()->getChildren().front().get());
    }
    // Packs count from 1 here, while stages and the store's entries count from 0: openPiece(2, 1)
    // plays pack 2 as stage 1. Pieces count from 0.
    SpecialGameScene* openPiece(int pack, int piece) {
        handler->specialSize = 10, handler->specialCut = 2, handler->specialPack = pack;
        handler->specialPiece = piece;
        handler->stageKey = ARRAY_SPECIAL_10_2;
        return open<SpecialGameScene>(hGamehandler::kSpecial, pack - 1);
    }
    static Scene* running() { return Engine::get().director().getRunningScene(); }
    // The class of the running scene's layer, one frame after a scene change was asked for.
    std::string runningLayer() {
        // A requested scene change takes effect on a later frame, so without this the old layer's
        // name would be returned.
        frames(1);
        return running()->getChildren().front()->className();
    }

    // Fills every cell of the solution, one tap each with the drag pad's fill tool; `beforeLast` runs
    // before the last one.
    void solve(GameUI* board, const std::function<void()>& beforeLast = {}) {
        const std::vector<int>& solution = board->board().solution;
        // The last filled cell is found first, because the tap on it completes the board and
        // `beforeLast` must run just ahead of that tap.
        int last = -1;
        for (int i = 0; i < int(solution.size()); ++i)
            if (solution[size_t(i)] != 0) last = i;
        for (int i = 0; i < int(solution.size()); ++i) {
            if (solution[size_t(i)] == 0) continue;
            if (i == last && beforeLast) beforeLast();
            const int n = board->board().size;
            // Aims at the middle of cell i. Columns run right from the left edge, and rows run
            // down from the top while y grows upwards. With n = 20, cell 41 is column 1, row 2:
            // 1.5 cells right and 2.5 down. i / n must stay an integer division.
            Vec2 at{board->boardLeft + board->cellSize * float(i % n + 0.5f),
                    board->boardTop - board->cellSize * float(i / n + 0.5f)};
            touch(EventDispatcher::Phase::Began, at);
            touch(EventDispatcher::Phase::Ended, at);
            frames(1);
        }
    }
    // Looks only at direct children and gives null if there is no result, so callers can also test
    // for its absence.
    static ResultLayer* resultOf(Node* board) {
        for (auto& c : board->getChildren())
            if (auto* r = dynamic_cast<ResultLayer*>(c.get())) return r;
        return nullptr;
    }
    // Frame names of a subtree, in tree order.
    static void frameNames(const Node* n, std::vector<std::string>& out) {
        if (auto* s = dynamic_cast<const Sprite*>(n); s && !s->sourceName().empty())
            out.push_back(s->sourceName());
        for (auto& c : n->getChildren()) frameNames(c.get(), out);
    }
    // The clock read from glyphs at height y, left to right: digits and ':' for the colon frames.
    static std::string clockAt(const Node* parent, float y) {
        std::vector<std::pair<float, char>> glyphs;
        for (auto& c : parent->getChildren()) {
            auto* s = dynamic_cast<const Sprite*>(c.get());
            if (!s || c->getPositionY() != y) continue;
            const std::string& f = s->sourceName();
            // The digit stands just before ".png", five characters from the end: "wnum_3.png"
            // gives '3'.
            char g = f.find("colon") != std::string::npos ? ':' : f[f.size() - 5];
            glyphs.push_back({c->getPositionX(), g});
        }
        // Children may be in any order, so the glyphs are sorted by x before they are joined.
        std::sort(glyphs.begin(), glyphs.end());
        std::string out;
        for (auto& [x, g] : glyphs) out += g;
        return out;
    }
    // Does nothing unless the variable is set, so ordinary runs write no pictures. The scene is
    // drawn first, so that the capture shows the current state.
    void shot(const std::string& name) {
        const char* dir = std::getenv("CELLOMA_SHOT_DIR");
        if (!dir) return;
        Engine::get().director().drawScene();
        Bitmap bmp;
        ASSERT_TRUE(platform_->capture(bmp));
        EXPECT_TRUE(savePng(bmp, std::string(dir) + "/" + name + ".png"));
    }
};

// The clear is reached by real taps, so saving on each tap and ending the saved game are tested
// together.
TEST_F(ModeScenesTest, ClassicClearRecordsReportsAndShowsTheResult) {
    struct Case {
        int mode;
        _arrayKey key;
        int category;
        const char* label;
    } cases[] = {
        {hGamehandler::kEasy, ARRAY_EASY, 21, "easy.png"},
        {hGamehandler::kNormal, ARRAY_NORMAL, 22, "normal.png"},
        {hGamehandler::kHard, ARRAY_HARD, 23, "hard.png"},
    };
    for (const Case& c : cases) {
        // Stage 0 is the earlier clear. Solving stage 4 makes two, the number the report below
        // must carry.
        store->saveArrayData(c.key, 0, 1);  // one stage of the difficulty already cleared
        auto* board = open<SingleGameScene>(c.mode, 4);
        std::vector<std::string> frames;
        frameNames(board, frames);
        EXPECT_NE(std::find(frames.begin(), frames.end(), c.label), frames.end()) << c.label;
        // Stages count from 0 inside but from 1 on screen, so stage 4 shows a 5.
        EXPECT_NE(std::find(frames.begin(), frames.end(), "stage/stagenum_5.png"), frames.end());
        // Whatever opening the board sent is dropped, so the report found below must come from
        // solving it.
        messages.clear();
        solve(board);
        EXPECT_TRUE(board->board().finished);
        EXPECT_EQ(store->loadArrayData(c.key, 4), 1) << c.mode;
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0)
            << "every tap saved the game; the clear ends it";
        EXPECT_TRUE(sent(111, c.category, 2)) << c.mode;
        ResultLayer* result = resultOf(board);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getLocalZOrder(), 8);
        EXPECT_NE(result->getBtn(ResultLayer::TAG_NEXT), nullptr);
    }
}

// gameResult is called directly, since only the result's buttons matter here. Retry is checked
// too, to show that Next alone is missing.
TEST_F(ModeScenesTest, LastClassicStageHasNoNextButton) {
    auto* board = open<SingleGameScene>(hGamehandler::kEasy, ResultLayer::kLastClassicStage);
    board->gameResult();
    ASSERT_NE(resultOf(board), nullptr);
    EXPECT_EQ(resultOf(board)->getBtn(ResultLayer::TAG_NEXT), nullptr);
    EXPECT_NE(resultOf(board)->getBtn(ResultLayer::TAG_RETRY), nullptr);
}

// The three clears are spread over easy, hard and normal, so the prompt must depend on their sum,
// not on one difficulty.
TEST_F(ModeScenesTest, ThirdClassicClearAsksForAReviewOnce) {
    store->saveArrayData(ARRAY_EASY, 0, 1);
    store->saveArrayData(ARRAY_HARD, 0, 1);
    // Requires the notice to be of the review type and at order 9 within the result; the first
    // notice found decides.
    auto hasNotice = [](ResultLayer* r) {
        for (auto& c : r->getChildren())
            if (auto* n = dynamic_cast<NoticeLayer*>(c.get()))
                return n->getType() == NoticeLayer::NOTICE_REVIEW && c->getLocalZOrder() == 9;
        return false;
    };
    auto* first = open<SingleGameScene>(hGamehandler::kNormal, 3);
    first->gameResult();
    EXPECT_TRUE(hasNotice(resultOf(first)));
    EXPECT_TRUE(store->loadBaseData(BASE_REVIEWPOPUP));
    // Clearing a fourth stage must not ask again, now that the flag has been stored.
    auto* later = open<SingleGameScene>(hGamehandler::kNormal, 4);
    later->gameResult();
    EXPECT_FALSE(hasNotice(resultOf(later)));
}

// From a count of 7, easy adds 3, normal 5 and hard 10, giving 10, 12 and 17. With the review flag
// set, each of these sums prompts and puts the count back to 0; without it the sum is kept and
// nothing is sent.
TEST_F(ModeScenesTest, NextButtonCountsGamesBetweenReviewPrompts) {
    struct Case {
        int mode;
        bool review;
        int stored;
        bool prompt;
    } cases[] = {
        {hGamehandler::kNormal, true, 0, true},    {hGamehandler::kEasy, true, 0, true},
        {hGamehandler::kNormal, false, 12, false}, {hGamehandler::kEasy, false, 10, false},
        {hGamehandler::kHard, false, 17, false},   {hGamehandler::kHard, true, 0, true},
    };
    for (const Case& c : cases) {
        store->saveGameData(GAME_REVIEW, 7);
        auto* board = open<SingleGameScene>(c.mode, 9);
        board->gameResult();
        // This has to come after gameResult, which may set the flag itself and so upset the row.
        store->saveBaseData(BASE_REVIEWPOPUP, c.review);  // whatever the result's review request set
        messages.clear();
        // The callback is called directly, so the row tests the counting without depending on
        // where the button lies.
        resultOf(board)->callback_btn(ResultLayer::TAG_NEXT, {});
        EXPECT_EQ(store->loadGameData(GAME_REVIEW), c.stored) << c.mode << " " << c.review;
        EXPECT_EQ(sent(127, 0), c.prompt) << c.mode << " " << c.review;
        EXPECT_EQ(handler->stageNum, 10);
        EXPECT_EQ(runningLayer(), "SingleGameScene");
    }
}

// The review flag is on throughout, so the prompt column shows which buttons ask: an easy retry,
// menu and share do not, while the challenge and special buttons listed do.
TEST_F(ModeScenesTest, ResultButtonsAndBackKeyLeadWhereTheyShould) {
    struct Case {
        int mode;
        int tag;
        const char* screen;
        bool prompt;  // with the review flag set
    } cases[] = {
        {hGamehandler::kEasy, ResultLayer::TAG_RETRY, "SingleGameScene", false},
        {hGamehandler::kChallenge, ResultLayer::TAG_RETRY, "ChallengeGameScene", true},
        {hGamehandler::kSpecial, ResultLayer::TAG_RETRY, "SpecialGameScene", true},
        {hGamehandler::kSpecial, ResultLayer::TAG_NEXT, "SpecialSelectScene", true},
        {hGamehandler::kEasy, ResultLayer::TAG_MENU, "MainScene", false},
        {hGamehandler::kEasy, ResultLayer::TAG_SHARE, "SingleGameScene", false},
    };
    store->saveBaseData(BASE_REVIEWPOPUP, true);
    for (const Case& c : cases) {
        // The casts to GameUI give the branches one common type; the scene classes are otherwise
        // unrelated as far as the conditional operator can tell.
        GameUI* board = c.mode == hGamehandler::kSpecial ? openPiece(1, 0)
                        : c.mode == hGamehandler::kChallenge
                            ? static_cast<GameUI*>(open<ChallengeGameScene>(c.mode, 0))
                            : open<SingleGameScene>(c.mode, 2);
        board->gameResult();
        // Cleared after the result is built, so that only messages caused by the tap count.
        messages.clear();
        tap(resultOf(board)->getBtn(c.tag));
        const bool reopensPieces = c.mode == hGamehandler::kSpecial && c.tag == ResultLayer::TAG_NEXT;
        EXPECT_EQ(sent(127, 0), c.prompt) << c.tag;
        // Sharing must send its message and leave the board running; no other button may send it.
        EXPECT_EQ(sent(101, 30), c.tag == ResultLayer::TAG_SHARE) << c.tag;
        EXPECT_EQ(runningLayer(), c.screen) << c.tag;
        // Next on a special piece leads to the pack select, which must open the piece popup by
        // itself so the player can go on with the same pack.
        if (reopensPieces) {
            bool popup = false;
            for (auto& child : running()->getChildren().front()->getChildren())
                popup = popup || child->className() == "addPopupLayer";
            EXPECT_TRUE(popup) << "the pack select reopens the piece popup";
        }
    }
    // The back key over a result goes to the main menu, never to the pause popup below.
    auto* board = open<SingleGameScene>(hGamehandler::kEasy, 2);
    board->gameResult();
    backKey();
    EXPECT_EQ(runningLayer(), "MainScene");
}

// The board's clock stops at ten minutes: a best of 754 seconds, 12:34, shows as 00:10:00, while
// 65 seconds shows as 00:01:05.
TEST_F(ModeScenesTest, ChallengeShowsTheBestTimeAndRanksTheSolvedGame) {
    struct Case {
        int best;
        const char* shown;
    } cases[] = {{754, "00:10:00"}, {65, "00:01:05"}, {600, "00:10:00"}};
    for (const Case& c : cases) {
        store->saveRecordData(RECORD_CHALLENGE_1ST, c.best);
        auto* board = open<ChallengeGameScene>(hGamehandler::kChallenge, 0);
        EXPECT_EQ(clockAt(board, 1153), c.shown) << c.best;
    }

    store->saveRecordData(RECORD_CHALLENGE_1ST, 600);
    auto* board = open<ChallengeGameScene>(hGamehandler::kChallenge, 0);
    EXPECT_EQ(board->board().size, 20);
    shot("challenge_game");
    messages.clear();
    // Each tap runs a frame, so the clock moves while the board is solved. Setting it just before
    // the last tap makes the final time exactly 599, one second better than the stored best.
    solve(board, [&] { board->playSeconds = 599; });
    // Gives the result time to settle before its picture is taken and its times are read.
    seconds(1.5f);
    shot("challenge_result");
    EXPECT_TRUE(board->board().finished);
    EXPECT_TRUE(sent(110, 70, 599));
    ResultLayer* result = resultOf(board);
    ASSERT_NE(result, nullptr);
    // From the top down the result lists first, second and third. The new 599 comes first and
    // pushes the old best of 600 to second place.
    EXPECT_EQ(clockAt(result, 464), "00:09:59");
    EXPECT_EQ(clockAt(result, 424), "00:10:00");
    EXPECT_EQ(clockAt(result, 384), "00:15:00");
    EXPECT_EQ(result->getBtn(ResultLayer::TAG_NEXT), nullptr);
}

TEST_F(ModeScenesTest, SpecialPiecePictureAndPackCompletion) {
    // Pieces 0 and 3 of pack 2 already cleared; piece 1 is solved now, piece 2 stays open.
    store->saveArrayData(ARRAY_SPECIAL_10_2, 4 + 0, 1);
    // A 10_2 pack has four pieces, so pack 2 uses entries 4 to 7 and its piece 3 is entry 7.
    store->saveArrayData(ARRAY_SPECIAL_10_2, 4 + 3, 1);
    auto* board = openPiece(2, 1);
    messages.clear();
    solve(board);
    EXPECT_TRUE(board->board().finished);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL_10_2, 4 + 1), 1);
    // Three of the four pieces are now cleared, so the pack must keep the value 1 and no
    // completion may be reported.
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), 1) << "an unfinished pack stays open";
    EXPECT_FALSE(sent(111, 24, 1));

    // The picture: piece p at column p % 2, row p / 2 from the top; the uncleared piece 2 a question mark.
    RefPtr<Sprite> picture = board->createSpecialResultSpr();
    const Size size = picture->getContentSize();
    // The width is halved as an integer, so an odd width drops its half pixel: 101 would give 50.
    const float m = float(int(size.width) / 2);
    ASSERT_EQ(picture->getChildren().size(), 4u);
    for (int p = 0; p < 4; ++p) {
        auto* piece = static_cast<Sprite*>(picture->getChildren()[size_t(p)].get());
        // Positions are the middles of the quarters: piece 3 lies at m / 2 + m across and the same
        // distance below the top.
        EXPECT_FLOAT_EQ(piece->getPositionX(), m / 2 + float(p % 2) * m) << p;
        EXPECT_FLOAT_EQ(piece->getPositionY(), size.height - m / 2 - float(p / 2) * m) << p;
        EXPECT_EQ(piece->sourceName(), p == 2 ? "resultQ.png" : "result_0.png") << p;
    }

    // Piece 2 is the only one left, so solving it completes the pack: its entry goes from 1 to 3
    // and one finished pack is reported.
    auto* last = openPiece(2, 2);
    messages.clear();
    solve(last);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), 3);
    EXPECT_TRUE(sent(111, 24, 1));
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0);
}

// An open shop holds back the pause on classic and special boards but not on the challenge, so the
// shop is tried with all three.
TEST_F(ModeScenesTest, BackKeyCancelsAHintOrPausesUnlessSomethingIsOpen) {
    enum Open { kNothing, kShop, kPopup, kNotice, kHint };
    struct Case {
        int mode;
        Open open;
        bool pauses;
    } cases[] = {
        {hGamehandler::kEasy, kNothing, true},  {hGamehandler::kEasy, kShop, false},
        {hGamehandler::kSpecial, kShop, false}, {hGamehandler::kChallenge, kShop, true},
        {hGamehandler::kEasy, kPopup, false},   {hGamehandler::kChallenge, kNotice, false},
        {hGamehandler::kSpecial, kHint, false}, {hGamehandler::kChallenge, kHint, false},
    };
    for (const Case& c : cases) {
        // The handler outlives the boards, so flags from the previous row are cleared before the
        // next board is built.
        handler->shopOpen = handler->popupOpen = handler->noticeOpen = false;
        GameUI* board = c.mode == hGamehandler::kSpecial ? openPiece(1, 0)
                        : c.mode == hGamehandler::kChallenge
                            ? static_cast<GameUI*>(open<ChallengeGameScene>(c.mode, 0))
                            : open<SingleGameScene>(c.mode, 2);
        // The flags are set only once the board stands, and no real shop, popup or notice is
        // opened: the key must go by the flags alone.
        handler->shopOpen = c.open == kShop;
        handler->popupOpen = c.open == kPopup;
        handler->noticeOpen = c.open == kNotice;
        board->hintMode = c.open == kHint;
        backKey();
        // Pauses are counted, so a key press that opened two popups would fail as well.
        int pauses = 0;
        for (auto& child : board->getChildren())
            if (auto* p = dynamic_cast<PopupLayer*>(child.get()))
                pauses += p->getType() == PopupLayer::POPUP_PAUSE && child->getLocalZOrder() == 8;
        EXPECT_EQ(pauses, c.pauses ? 1 : 0) << c.mode << " / " << c.open;
        // In the hint rows the one key press has to end hint mode without also pausing.
        EXPECT_FALSE(board->hintMode) << c.mode << " / " << c.open;
    }
}

}  // namespace
