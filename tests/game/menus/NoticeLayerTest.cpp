/*
 * Drives NoticeLayer as a player would and checks what it leaves behind. A test sets the store,
 * the language or the game mode, opens a notice on the fixture's scene, taps a button found by its
 * tag, then reads the host messages, the saved values, the handler's flags or the running scene.
 * Closing can free a notice, so a test that looks at one afterwards holds a RefPtr to it or asks
 * the scene and the handler instead.
 */
#include "engine/core/Director.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"

using namespace engine;

namespace {

class NoticeTest : public OverlayTest {
protected:
    // The pointer returned owns nothing: the scene holds the notice, so the pointer is good only
    // while the notice stays a child or the caller keeps a reference of its own.
    NoticeLayer* open(int type) {
        auto n = NoticeLayer::createNotice(type);
        EXPECT_TRUE(n) << "type " << type;
        return n ? scene->addChild(n, 9) : nullptr;
    }
    // Only for a notice the test still holds: a closed notice frees itself.
    bool isOpen(NoticeLayer* n) const { return n->getParent() == scene.get(); }
    // Searches the scene's direct children by type, so it needs no pointer to a notice that may
    // already be freed.
    bool anyNotice() const {
        for (const auto& c : scene->getChildren())
            if (dynamic_cast<NoticeLayer*>(c.get())) return true;
        return false;
    }
    // The tap also runs a frame, so the button's effects may have closed the notice by the time
    // this returns. A missing button ends only this helper, not the calling test.
    void press(NoticeLayer* n, int tag) {
        Sprite* b = n->getBtn(tag);
        ASSERT_TRUE(b) << "tag " << tag;
        tap(b);
    }
};

TEST_F(NoticeTest, TextsComeInTheReportedLanguage) {
    struct Case {
        int languageIndex, type;
        const char* text;
    } cases[] = {
        {1, NoticeLayer::NOTICE_GAME_END, "게임을 종료 하시겠습니까 ?"},
        {0, NoticeLayer::NOTICE_GAME_END, "Are you sure you want to close the game?"},
        {-1, NoticeLayer::NOTICE_GAME_END, "Are you sure you want to close the game?"},
        {1, NoticeLayer::NOTICE_RESTART, "게임을 다시 시작하시겠습니까 ?"},
        {2, NoticeLayer::NOTICE_LEAVE, "ゲームから退場しますか?"},
        {0, NoticeLayer::NOTICE_NETWORK, "Network is unstable.\nDo you want to continue the game?"},
        {1, NoticeLayer::NOTICE_LACK_GOLD, "골드가 부족합니다."},
    };
    // The same walk covers index -1, which must give the English text just as index 0 does. The
    // open flag has to follow the notice's time on the scene, so it must fall on plain removal
    // with no button pressed.
    for (const auto& c : cases) {
        setLanguage(c.languageIndex);
        NoticeLayer* n = open(c.type);
        EXPECT_EQ(labels(n), std::vector<std::string>{c.text}) << c.languageIndex << " / " << c.type;
        EXPECT_TRUE(handler->noticeOpen);
        n->removeFromParent();
        EXPECT_FALSE(handler->noticeOpen);
    }
    EXPECT_FALSE(NoticeLayer::createNotice(5)) << "no notice shows message 5";
}

TEST_F(NoticeTest, SavedGameTextNamesTheModeAndStage) {
    // The saved stage counts from zero and the text from one: stage 4 reads as "Stage 5". Mode 5
    // shows no stage at all, and mode 4 leaves the brackets for the mode empty.
    struct Case {
        int mode, stage;
        const char* text;
    } cases[] = {
        {1, 4, "You have a saved game.\n[Easy] - [Stage 5]\nContinue?"},
        {3, 0, "You have a saved game.\n[Hard] - [Stage 1]\nContinue?"},
        {5, 7, "You have a saved game.\n[Challenge] \nContinue?"},
        {4, 2, "You have a saved game.\n[] - [Stage 3]\nContinue?"},
    };
    for (const auto& c : cases) {
        store->saveArrayData(ARRAY_SAVEDATA, 0, c.mode);
        store->saveArrayData(ARRAY_SAVEDATA, 1, c.stage);
        NoticeLayer* n = open(NoticeLayer::NOTICE_LOADFILE);
        EXPECT_EQ(labels(n), std::vector<std::string>{c.text});
        n->removeFromParent();
    }
}

TEST_F(NoticeTest, ButtonsSendTheirMessagesAndCloseOrStay) {
    struct Case {
        int type, tag;
        std::vector<Message> sent;
        bool closes;
    } cases[] = {
        {NoticeLayer::NOTICE_GAME_END, NoticeLayer::TAG_CLOSE, {{125, 0, 0}, {126, 0, 0}}, true},
        // The catalogue is not ready: the host shows the maker's games instead.
        {NoticeLayer::NOTICE_GAME_END, NoticeLayer::TAG_MORE_GAMES, {{125, 0, 0}, {104, 30, 0}}, false},
        {NoticeLayer::NOTICE_REVIEW, NoticeLayer::TAG_REVIEW, {{103, 0, 0}}, true},
        {NoticeLayer::NOTICE_REVIEW, NoticeLayer::TAG_CLOSE, {}, true},
        {NoticeLayer::NOTICE_LEAVE, NoticeLayer::TAG_CLOSE, {}, true},
        // The network question: "yes" keeps the match, "no" leaves it.
        {NoticeLayer::NOTICE_NETWORK, NoticeLayer::TAG_CLOSE, {}, true},
        {NoticeLayer::NOTICE_NETWORK, NoticeLayer::TAG_LEAVE_MATCH, {{52, 0, 0}, {108, 20, 0}}, false},
    };
    for (const auto& c : cases) {
        // Cleared before the notice opens, because opening counts too: the game end notice sends
        // 125 as it appears, before any button is pressed.
        messages.clear();
        NoticeLayer* n = open(c.type);
        // A button that closes the notice drops the scene's reference; without this one, isOpen
        // would read a freed object.
        RefPtr<NoticeLayer> keep(n);
        press(n, c.tag);
        EXPECT_EQ(messages, c.sent) << c.type << " / " << c.tag;
        EXPECT_EQ(!isOpen(n), c.closes) << c.type << " / " << c.tag;
        // A notice that stayed is taken off by hand, so the next case starts with none on the
        // scene.
        if (isOpen(n)) n->removeFromParent();
    }
}

TEST_F(NoticeTest, LeavingAVersusGameCountsOneLossAndLeavesTheRoom) {
    // Only mode 6 counts a loss and sends the two leaving messages. In mode 1 the saved review
    // flag alone decides whether 127 goes out.
    struct Case {
        int mode;
        bool reviewPopup;
        int losses;
        std::vector<Message> sent;
    } cases[] = {
        {6, false, 1, {{52, 0, 0}, {108, 20, 0}}},
        {1, false, 0, {}},
        {1, true, 0, {{127, 0, 0}}},
    };
    for (const auto& c : cases) {
        // Starting from zero makes the double press visible: if both presses counted, mode 6 would
        // read 2 instead of 1.
        store->saveRecordData(RECORD_MULTILOSE, 0);
        store->saveBaseData(BASE_REVIEWPOPUP, c.reviewPopup);
        handler->gameMode = c.mode;
        messages.clear();
        NoticeLayer* n = open(NoticeLayer::NOTICE_LEAVE);
        press(n, NoticeLayer::TAG_LEAVE);
        press(n, NoticeLayer::TAG_LEAVE);  // a second press while the menu is on its way changes nothing
        EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), c.losses) << "mode " << c.mode;
        EXPECT_EQ(messages, c.sent) << "mode " << c.mode;
        EXPECT_FALSE(n->isKeyboardEnabled());
        n->removeFromParent();
    }
}

TEST_F(NoticeTest, SavedGameButtonsClearOrResumeTheSavedGame) {
    store->saveArrayData(ARRAY_SAVEDATA, 0, 2);
    store->saveArrayData(ARRAY_SAVEDATA, 1, 17);
    NoticeLayer* resume = open(NoticeLayer::NOTICE_LOADFILE);
    press(resume, NoticeLayer::TAG_CONTINUE);
    EXPECT_EQ(handler->gameMode, 2);
    EXPECT_EQ(handler->stageNum, 17);
    frames(1);
    Scene* running = Engine::get().director().getRunningScene();
    // Asserted, not just expected, since front() on an empty list is undefined.
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_EQ(running->getChildren().front()->className(), "SingleGameScene");
    // The fixture's own reference has kept the scene alive while another one ran, so it can be
    // shown again with the old notice still on it.
    show(scene);
    resume->removeFromParent();  // continuing leaves the notice to go with the scene it was on

    NoticeLayer* fresh = open(NoticeLayer::NOTICE_LOADFILE);
    EXPECT_TRUE(handler->noticeOpen);
    press(fresh, NoticeLayer::TAG_START_AFRESH);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 1), 0);
    // The notice has closed and freed itself: it is gone from the scene and its flag is down.
    EXPECT_FALSE(anyNotice());
    EXPECT_FALSE(handler->noticeOpen);
    show(scene);  // starting afresh opened the classic select

    // A record is written again because the button before has already zeroed it; otherwise the two
    // checks below would pass even if restarting cleared nothing.
    store->saveArrayData(ARRAY_SAVEDATA, 0, 1);
    store->saveArrayData(ARRAY_SAVEDATA, 1, 3);
    press(open(NoticeLayer::NOTICE_RESTART), NoticeLayer::TAG_RESTART);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 1), 0);
}

TEST_F(NoticeTest, ContinuingARecordNoBoardCanContinueStartsAfreshInstead) {
    // The record was a classic one when the notice opened and has changed since (a cloud snapshot).
    struct Case {
        // The tapped mode picks the scene that opens: 1 to 3 lead to the select scene, 5 straight
        // to the challenge game. The saved pair is what gets refused: modes 4 and 6, or mode 1
        // with stage 208.
        int tappedMode, savedMode, savedStage;
        const char* opens;
    } cases[] = {
        {1, 4, 0, "SelectScene"},
        {2, 6, 0, "SelectScene"},
        {3, 1, 208, "SelectScene"},
        {5, 6, 0, "ChallengeGameScene"},
    };
    for (const auto& c : cases) {
        handler->gameMode = c.tappedMode;
        // The notice opens over a record that can be continued, 2 and 17, and the bad values are
        // written only afterwards. The record must therefore be judged when the button is pressed,
        // not when the notice is built.
        store->saveArrayData(ARRAY_SAVEDATA, 0, 2);
        store->saveArrayData(ARRAY_SAVEDATA, 1, 17);
        NoticeLayer* n = open(NoticeLayer::NOTICE_LOADFILE);
        store->saveArrayData(ARRAY_SAVEDATA, 0, c.savedMode);
        store->saveArrayData(ARRAY_SAVEDATA, 1, c.savedStage);
        press(n, NoticeLayer::TAG_CONTINUE);
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0) << "saved mode " << c.savedMode;
        EXPECT_FALSE(anyNotice());
        frames(1);
        Scene* running = Engine::get().director().getRunningScene();
        ASSERT_FALSE(running->getChildren().empty());
        EXPECT_EQ(running->getChildren().front()->className(), c.opens) << "saved mode " << c.savedMode;
        show(scene);
    }
}

TEST_F(NoticeTest, ToastsSwallowTouchesForTwoSecondsThenSetTheShopRequest) {
    bool below = false;
    auto under = EventListenerTouchOneByOne::create();
    // The assignment's value is also the return value, so the listener notes the touch and claims
    // it in one step.
    under->onTouchBegan = [&](Touch*, Event*) { return below = true; };
    Engine::get().events().addEventListenerWithSceneGraphPriority(under, scene.get());

    struct Case {
        int type;
        bool request;
    } cases[] = {
        {NoticeLayer::NOTICE_LACK_HINT, true},
        {NoticeLayer::NOTICE_LACK_GOLD, true},
        {NoticeLayer::NOTICE_SUCCESS, false},
    };
    for (const auto& c : cases) {
        // Starts at the opposite of the expected value, so that each type has to write the flag:
        // the success toast must actively lower a request that was up.
        handler->openShopRequest = !c.request;
        NoticeLayer* n = open(c.type);
        // 1.9 seconds are 114 frames and the tap adds one, 115 in all, still short of the 120 that
        // make two seconds. The 12 frames further down bring it to 127, past the end.
        seconds(1.9f);
        tap(Vec2{100, 100});
        EXPECT_FALSE(below);
        EXPECT_TRUE(isOpen(n));
        EXPECT_EQ(handler->openShopRequest, !c.request);
        seconds(0.2f);
        // From here on the checks read the handler and leave n alone, as the toast may be gone.
        EXPECT_FALSE(handler->noticeOpen) << "type " << c.type;
        EXPECT_EQ(handler->openShopRequest, c.request) << "type " << c.type;
    }
}

TEST_F(NoticeTest, QuitEndsTheApp) {
    press(open(NoticeLayer::NOTICE_GAME_END), NoticeLayer::TAG_END_APP);
    EXPECT_TRUE(Engine::get().director().isEnding());
}

TEST_F(NoticeTest, BackKeyClosesTheNoticeAfterATenthOfASecond) {
    NoticeLayer* n = open(NoticeLayer::NOTICE_GAME_END);
    RefPtr<NoticeLayer> keep(n);
    // Drops the 125 sent on opening, so only the message caused by the key is compared.
    messages.clear();
    backKey();
    EXPECT_EQ(messages, (std::vector<Message>{{126, 0, 0}}));
    EXPECT_TRUE(isOpen(n));
    // backKey has already run one frame; six more make seven, about 0.117 seconds, just past the
    // tenth.
    frames(6);
    EXPECT_FALSE(isOpen(n));
}

}  // namespace
