/*
 * Drives hNetworkManager from both sides: byte messages, price lists, language indexes and nation
 * codes go in, and the queued records, the flags and the calls made to the host are checked. The
 * fixture swaps the two host methods for recorders, so an outgoing call ends up in a list beside
 * the manager under test. Most tests call the manager directly. The last one goes through the
 * entry points and the shared instance, where the effects show only after a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"
#include "game/menus/MessageTable.h"
#include "game/net/EntryPoints.h"
#include "game/net/StringSplit.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "support/EngineFixture.h"

namespace {

// Lists the record codes head first, so one comparison checks both the content and the order of
// the queue.
std::vector<int> codesOf(const hNetworkManager& m) {
    std::vector<int> c;
    for (auto& r : m.messageQueue) c.push_back(r->message);
    return c;
}

// Integers arrive in args as int64_t and text as std::string. Expected values must be built with
// those same types to compare equal.
struct Sent {
    std::string method;
    engine::HostArgs args;
};

// The real host-call registry with the two host methods answered by recording what arrives.
class BridgeTest : public testing_support::EngineTest {
protected:
    // The base SetUp runs first, and the recorders are in place before m.init(), so no call the
    // manager makes can miss them.
    void SetUp() override {
        EngineTest::SetUp();
        auto& host = engine::Engine::get().host();
        for (auto [name, sig] :
             {std::pair{"doJniMessage", "(III)V"}, {"doStrMessage", "(ILjava/lang/String;)V"}}) {
            // Each handler owns a copy of its method name, because the loop variable is gone when
            // the call arrives. It also captures this, so it may run only while the fixture is
            // alive.
            host.registerStatic("com/vantrel/celloma/NetworkJNI", name, sig,
                                [this, n = std::string(name)](auto& a) {
                                    sent.push_back({n, a});
                                    return engine::HostValue{};
                                });
        }
        m.init();
    }
    // The length travels separately from the bytes, and an empty vector gives length 0.
    void receive(const std::vector<int8_t>& bytes) { m.ReceiveGooglePlayMsg(bytes.data(), bytes.size()); }
    std::vector<int> codes() const { return codesOf(m); }
    hNetworkManager m;
    // Calls accumulate in arrival order for the whole test. A test that counts calls from a
    // certain point clears the list there.
    std::vector<Sent> sent;
};

// Builds a message of the letter's first character followed by one signed byte per argument. For
// example, msg("i", {-3, 0}) gives three bytes: 'i', -3, 0. Arguments must lie within -128 to 127
// to survive the cast.
std::vector<int8_t> msg(const char* letter, std::vector<int> args = {}) {
    std::vector<int8_t> b{int8_t(letter[0])};
    for (int a : args) b.push_back(int8_t(a));
    return b;
}

TEST_F(BridgeTest, EveryLetterQueuesItsRecordAndSetsItsFlags) {
    struct Case {
        const char* letter;
        std::vector<int> args;
        int record;  // 0: nothing queued
        int value1, value2;
        int room;  // -1 unchanged, else the expected roomConnected
    };
    // The row with 'i', 37, 10 expects record 204 with value1 37 and value2 10, and the room flag
    // untouched. 'q' and 'g' queue nothing; what 'g' does to signedIn is checked after the loop.
    const Case cases[] = {
        {"b", {}, 200, 0, 0, -1},  {"c", {}, 202, 0, 0, 1},          {"d", {}, 208, 0, 0, 0},
        {"e", {}, 209, 0, 0, 0},   {"i", {37, 10}, 204, 37, 10, -1}, {"i", {-3, 0}, 204, -3, 0, -1},
        {"l", {}, 205, 0, 0, 0},   {"o", {}, 207, 0, 0, 0},          {"r", {}, 206, 0, 0, -1},
        {"s", {}, 203, 0, 0, -1},  {"w", {}, 201, 0, 0, -1},         {"x", {}, 213, 0, 0, -1},
        {"y", {1}, 212, 1, 0, -1}, {"z", {2}, 211, 2, 0, -1},        {"q", {}, 0, 0, 0, -1},
        {"g", {1}, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // Both starting values are needed: with only one, a letter that leaves the flag alone
        // would look the same as one that sets it to that value.
        for (bool before : {false, true}) {
            m.messageQueue.clear();
            m.roomConnected = before;
            receive(msg(c.letter, c.args));
            EXPECT_EQ(m.roomConnected, c.room < 0 ? before : c.room == 1);
            if (!c.record) {
                EXPECT_TRUE(m.messageQueue.empty());
                continue;
            }
            // This has to stop the test on failure, since frontMessage() returns null for an empty
            // queue and the next lines dereference it.
            ASSERT_EQ(m.messageQueue.size(), 1u);
            EXPECT_EQ(m.frontMessage()->message, c.record);
            EXPECT_EQ(m.frontMessage()->value1, c.value1);
            EXPECT_EQ(m.frontMessage()->value2, c.value2);
        }
    }
    receive(msg("g", {1}));
    EXPECT_TRUE(m.signedIn);
    receive(msg("g", {0}));
    EXPECT_FALSE(m.signedIn);
    // The pause request is ignored while a popup already covers the board.
    m.pauseRequested = false;
    // The handler is a shared object that outlives this test, so the flag is put back to false
    // before the second 't'.
    hGamehandler::SharedInstance()->popupOpen = true;
    receive(msg("t"));
    EXPECT_FALSE(m.pauseRequested);
    hGamehandler::SharedInstance()->popupOpen = false;
    receive(msg("t"));
    EXPECT_TRUE(m.pauseRequested);
    EXPECT_TRUE(sent.empty());
}

TEST_F(BridgeTest, ClearingLettersEmptyTheQueueOthersAppendOldestFirst) {
    // Each round fills the queue with 201, 203 and 211. After the clearing letter a single record
    // is left.
    for (const char* clearing : {"b", "l", "o", "r"}) {
        SCOPED_TRACE(clearing);
        m.messageQueue.clear();
        receive(msg("w"));
        receive(msg("s"));
        receive(msg("z", {1}));
        EXPECT_EQ(codes(), (std::vector<int>{201, 203, 211}));
        receive(msg(clearing));
        ASSERT_EQ(m.messageQueue.size(), 1u);
    }
    // Consumers take only the head; an unhandled head stays until it is removed.
    receive(msg("c"));
    receive(msg("y", {3}));
    // The 206 at the head is left over from the last round of the loop, whose letter was 'r'.
    EXPECT_EQ(codes(), (std::vector<int>{206, 202, 212}));
    m.popMessage();
    EXPECT_EQ(m.frontMessage()->message, 202);
    m.MultiDataInit();
    EXPECT_TRUE(m.messageQueue.empty());
    EXPECT_FALSE(m.roomConnected);
    m.popMessage();  // an empty queue stays empty
    EXPECT_EQ(m.frontMessage(), nullptr);
    // The one call comes from MultiDataInit; receiving letters and popping records sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "doJniMessage");
    EXPECT_EQ(sent[0].args, (engine::HostArgs{int64_t(108), int64_t(20), int64_t(0)}));
}

TEST_F(BridgeTest, ShortMessagesAndUnknownProductsAreIgnored) {
    // 'g', 'y' and 'z' need one argument byte and 'i' needs two. 'y' with 4 or -1 has its byte but
    // names no known product, whereas 3 is accepted in the test above.
    const std::vector<std::vector<int8_t>> ignored = {
        {}, msg("g"), msg("i"), msg("i", {4}), msg("y"), msg("z"), msg("y", {4}), msg("y", {-1}),
    };
    // Starts as true so that a bare 'g' wrongly read as 'g' with 0 would show up as a change.
    m.signedIn = true;
    for (auto& b : ignored) receive(b);
    m.ReceiveGooglePlayMsg(nullptr, 3);
    EXPECT_TRUE(m.messageQueue.empty());
    EXPECT_TRUE(m.signedIn);
    // Bytes past the letter's arguments are not read.
    receive({'y', 2, 99, 99});
    ASSERT_EQ(m.messageQueue.size(), 1u);
    EXPECT_EQ(m.frontMessage()->value1, 2);
    EXPECT_EQ(m.frontMessage()->value2, 0);
}

TEST_F(BridgeTest, PriceListPairsIdsWithTheirPrices) {
    struct Case {
        const char* list;
        std::array<const char*, 4> prices;
    };
    // The slots run gold_7000, gold_3300, gold_1000, gold_500. Empty pieces vanish before pairing,
    // so "gold_7000||$9.99" still pairs the id with its price. When an id appears twice in one
    // list the first price stays: slot 3 keeps $0.99, not $5.
    const Case cases[] = {
        {"gold_500|$0.99|gold_1000|$1.99", {"BUY", "BUY", "$1.99", "$0.99"}},
        {"gold_7000||$9.99|gold_3300|$4.99", {"$9.99", "$4.99", "BUY", "BUY"}},
        {"|gold_3300|3,300 W||", {"BUY", "3,300 W", "BUY", "BUY"}},
        {"gold_500|$0.99|gold_500|$5", {"BUY", "BUY", "BUY", "$0.99"}},
        {"gold_1000|$1|gold_7000", {"BUY", "BUY", "$1", "BUY"}},     // a trailing id without a price
        {"$1|gold_500|$2|gold_1000", {"BUY", "BUY", "BUY", "BUY"}},  // ids only count at even places
        {"", {"BUY", "BUY", "BUY", "BUY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // A new manager per case, so that slots the list does not fill show the "BUY" text from
        // init() and not a price from the previous case.
        hNetworkManager fresh;
        fresh.init();
        fresh.loadPrice(c.list);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(fresh.priceText[p], c.prices[p]) << p;
    }
    m.loadPrice("gold_500|$1");
    m.loadPrice("gold_1000|$2");
    EXPECT_EQ(m.priceText[3], "$1");  // a later list keeps what it does not name
    // A null list changes nothing, so the $2 from the previous list is still there.
    m.loadPrice(nullptr);
    EXPECT_EQ(m.priceText[2], "$2");
}

// The second argument is a set of single separator characters, not one separator string: with "|,;
// " the comma and the space in "x, y" each split. With no separators the whole text comes back as
// one piece.
TEST_F(BridgeTest, StringSplitDropsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(stringSplit("a|b||c|", "|"), (V{"a", "b", "c"}));
    EXPECT_EQ(stringSplit("|x, y;z", "|,; "), (V{"x", "y", "z"}));
    EXPECT_EQ(stringSplit("||", "|"), V{});
    EXPECT_EQ(stringSplit("abc", ""), V{"abc"});
}

TEST_F(BridgeTest, LanguageChoiceKeepsNoticeTextsAndSendsTheHostTexts) {
    struct Case {
        int index;
        const char* code;
        const char* quit;  // notice text 1
    };
    // Indexes -1 and 16 lie outside the table and fall back to English, the same result as index
    // 0.
    const Case cases[] = {
        {1, "ko", "게임을 종료 하시겠습니까 ?"},
        {0, "en", "Are you sure you want to close the game?"},
        {-1, "en", "Are you sure you want to close the game?"},
        {16, "en", "Are you sure you want to close the game?"},
        {2, "ja", "ゲームを終了しますか?"},
        {3, "Zh_Hant", "要結束遊戲嗎?"},
        {6, "pt_br", "Tem certeza de que deseja fechar o jogo?"},
        {9, "Zh_Hans", "要结束游戏吗?"},
        {15, "tr", "Oyunu kapatmak istediğinizden \nemin misiniz?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        hNetworkManager fresh;
        fresh.init();
        sent.clear();
        fresh.languageIndex = c.index;
        fresh.loadNotice();
        EXPECT_EQ(fresh.languageCode, c.code);
        EXPECT_EQ(fresh.noticeFontSize, 26);
        EXPECT_STREQ(fresh.getNotice(1), c.quit);
        // Entries 0 to 10 of a language stay in the manager as notices, and entries 11 to 17 go to
        // the host under codes 40 to 46. So i = 0 expects code 40 with entry 11, and i = 6 expects
        // code 46 with entry 17.
        const char* const* table = messageLanguage(c.index).messages;
        ASSERT_EQ(sent.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(sent[i].method, "doStrMessage");
            EXPECT_EQ(sent[i].args, (engine::HostArgs{int64_t(40 + i), std::string(table[11 + i])}));
        }
    }
    // A second report resends the host texts and replaces the notices: both follow the latest language,
    // and repeated reports hold one set of texts.
    m.languageIndex = 1;
    m.loadNotice();
    sent.clear();
    m.languageIndex = 0;
    m.loadNotice();
    EXPECT_EQ(m.languageCode, "en");
    EXPECT_STREQ(m.getNotice(1), strEnglish[1]);
    for (int i = 0; i < 100; ++i) m.loadNotice();
    EXPECT_EQ(m.noticeTexts.size(), 11u);
    // The list was cleared just before the first English load, so its first call is code 40 of
    // that load; the hundred repeats only append behind it.
    EXPECT_EQ(std::get<std::string>(sent[0].args[1]), "Failed to create a room.");
    // Valid notice indexes end at 10. Beyond either end the result is an empty string, not null,
    // so callers can use it directly.
    for (int outside : {-1, 11, 12, 21, 1000}) EXPECT_STREQ(m.getNotice(outside), "") << outside;
    hNetworkManager before;
    EXPECT_STREQ(before.getNotice(0), "");  // no language reported yet
}

// A missing third integer is sent as 0, and a null text is sent as an empty string.
TEST_F(BridgeTest, OutgoingCallsCarryThreeIntegersOrCodeAndText) {
    m.JniMessage(53, 7);
    m.JniMessage(110, 70, 95);
    m.JniMessage(127, 0);
    m.stringMessage(47, "{\"a\":1}");
    m.stringMessage(98, nullptr);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].args, (engine::HostArgs{int64_t(53), int64_t(7), int64_t(0)}));
    EXPECT_EQ(sent[1].args, (engine::HostArgs{int64_t(110), int64_t(70), int64_t(95)}));
    EXPECT_EQ(sent[2].args, (engine::HostArgs{int64_t(127), int64_t(0), int64_t(0)}));
    EXPECT_EQ(sent[3].args, (engine::HostArgs{int64_t(47), std::string("{\"a\":1}")}));
    EXPECT_EQ(sent[4].args, (engine::HostArgs{int64_t(98), std::string()}));
    // Without the host's methods the call is dropped.
    engine::Engine::get().host().clear();
    m.JniMessage(99, 30);
    EXPECT_EQ(sent.size(), 5u);
}

TEST_F(BridgeTest, NationsAndVersionValues) {
    struct Case {
        const char* in;
        const char* nation;  // loadNation
        const char* enemy;   // loadEnemyNation keeps the case
    };
    // Null and empty both become "none" for either nation. "jP" shows the difference: the own
    // nation is lowered to "jp", while the enemy's stays "jP".
    for (const Case& c : {Case{"KR", "kr", "KR"}, Case{"", "none", "none"}, Case{nullptr, "none", "none"},
                          Case{"jP", "jp", "jP"}}) {
        m.loadNation(c.in);
        m.loadEnemyNation(c.in);
        EXPECT_EQ(m.nationCode, c.nation);
        EXPECT_EQ(m.enemyNation, c.enemy);
    }
}

// The entry points take effect on the main thread at the start of the next frame.
TEST_F(BridgeTest, EntryPointsApplyAtTheNextFrame) {
    // This instance is shared by the whole process and is not the fixture's m, so state left by
    // earlier use is reset by hand.
    hNetworkManager& shared = *hNetworkManager::SharedInstance();
    EXPECT_EQ(&shared, hNetworkManager::SharedInstance());
    shared.MultiDataInit();
    shared.uuid.clear();
    // Must follow MultiDataInit, which itself sends a host call that would otherwise spoil the
    // count of seven below.
    sent.clear();

    Celloma_setCountryLang("KR", 1);
    Celloma_setAppVersion("10000", "1.0.0");
    Celloma_setUuid("id-1");
    Celloma_setChargePrice("gold_3300|$4.99");
    const int8_t y[] = {'y', 1};
    Celloma_setGooPlayMessage(y, 2);
    std::string longName(300, 'n');
    Celloma_setGooPlayOppName(reinterpret_cast<const int8_t*>(longName.data()), int(longName.size()));
    const int8_t nation[] = {'d', 'e'};
    // The nation bytes have no terminating zero, so the 2 gives their length. The 5 and 3 arrive
    // as wins and losses, and 12 and 13 as the second and third stage.
    Celloma_setGooPlayOppInfo(nation, 2, 5, 3, 11, 12, 13);
    const int8_t x[] = {'x'};
    Celloma_setReward(x, 1, 150);
    Celloma_setLoadSnapshot(nullptr);
    // A null pointer with a length and a valid pointer with a negative length must both queue
    // nothing; the final queue check would reveal an extra record.
    Celloma_setGooPlayMessage(nullptr, 4);
    Celloma_setGooPlayMessage(y, -1);
    EXPECT_EQ(shared.uuid, "");  // nothing happens before the frame
    frames(1);

    EXPECT_EQ(shared.nationCode, "kr");
    EXPECT_EQ(shared.languageIndex, 1);
    EXPECT_EQ(shared.languageCode, "ko");
    // All seven are the host texts of the Korean load, so none of the other entry points called
    // the host.
    EXPECT_EQ(sent.size(), 7u);
    EXPECT_EQ(shared.versionCode, "10000");
    EXPECT_EQ(shared.versionName, "1.0.0");
    EXPECT_EQ(shared.uuid, "id-1");
    EXPECT_EQ(shared.priceText[1], "$4.99");
    // The 300-byte name does not come through; the manager holds this name instead.
    EXPECT_EQ(shared.enemyName, "player2");
    EXPECT_EQ(shared.enemyNation, "de");
    EXPECT_EQ(shared.enemyWin, 5);
    EXPECT_EQ(shared.enemyLose, 3);
    EXPECT_EQ(shared.secondStage, 12);
    EXPECT_EQ(shared.thirdStage, 13);
    EXPECT_EQ(shared.rewardGold, 150);
    // Record 212 comes from the 'y' message and 213 from the reward's 'x', in the order the entry
    // points were called.
    EXPECT_EQ(codesOf(shared), (std::vector<int>{212, 213}));

    std::string name = "Ann";
    // The zero is appended as a character because a literal would end there. All eight bytes are
    // passed, and the name is cut at the zero, leaving "Ann".
    name += '\0';
    name += "tail";
    Celloma_setGooPlayOppName(reinterpret_cast<const int8_t*>(name.data()), int(name.size()));
    frames(1);
    EXPECT_EQ(shared.enemyName, "Ann");
}

}  // namespace
