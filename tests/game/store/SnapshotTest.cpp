// The cloud snapshot: its exact text, which saves send it, and how a received one is applied.
#include <functional>

#include "game/store/StoreFixture.h"

namespace {

// Follows the snapshot in both directions: saves and saveSnapshot() turn store values into a text
// handed to the host, and loadSnapshot() sets the store from such a text. The sent texts gather in
// the shared list texts, so a test clears it, or counts from its start, to tie a text to one
// action. Values fall into carried ones, which travel in the snapshot, and local ones, which must
// neither send it nor be changed by it. This helper builds the compact number lists that the
// expected texts contain.
std::string numbers(int count, const std::function<int(int)>& value) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += std::to_string(value(i));
    }
    return out + "]";
}

int zero(int) {
    return 0;
}

}  // namespace

TEST_F(StoreTest, FreshSnapshotTextIsExact) {
    // Called directly, it sends without a sign-in; only the sending that follows a save depends on
    // being signed in.
    store->saveSnapshot();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].code, 47);
    const std::string classic = numbers(207, zero);
    // Keys stand in alphabetical order without spaces. The classic lists have 207 entries, and the
    // special list has 160, of which the first three are open in a new store.
    const std::string expected =
        "{\"challenge_1st\":600,\"challenge_2nd\":900,\"challenge_3rd\":1200,\"easy\":" + classic +
        ",\"gameGold\":300,\"gameHint\":2,\"hard\":" + classic +
        ",\"multilose\":0,\"multiwin\":0,\"normal\":" + classic +
        ",\"special\":" + numbers(160, [](int i) { return i < 3 ? 1 : 0; }) + "}";
    EXPECT_EQ(texts[0].text, expected);
}

TEST_F(StoreTest, TheLastClassicStageAndTrailingSlotsStayLocal) {
    signIn();
    store->saveArrayData(ARRAY_EASY, kTrailingSlot, 9);
    store->saveArrayData(ARRAY_EASY, 206, 1);
    store->saveArrayData(ARRAY_EASY, 207, 1);
    // Three saves but two texts: the trailing slot sends nothing. Saving entry 207 does send,
    // although its value is not carried.
    ASSERT_EQ(texts.size(), 2u);
    const std::string easy = numbers(207, [](int i) { return i == 206 ? 1 : 0; });
    // Including the key that follows pins the end of the list, so an extra entry for stage 207
    // would not match.
    EXPECT_NE(texts[1].text.find("\"easy\":" + easy + ",\"gameGold\""), std::string::npos);
}

TEST_F(StoreTest, OnlyCarriedSinglesSendASnapshotWhileSignedIn) {
    struct Case {
        const char* what;
        std::function<void(hDataManager*)> act;
        bool sends;
    };
    // A reset, a ranking and a received snapshot all change carried values and still send nothing;
    // only saving a single carried value does. The trailing slot of a carried array counts as
    // local.
    const Case cases[] = {
        {"record multiwin", [](hDataManager* s) { s->saveRecordData(RECORD_MULTIWIN, 1); }, true},
        {"record challenge", [](hDataManager* s) { s->saveRecordData(RECORD_CHALLENGE_3RD, 1); }, true},
        {"record reset", [](hDataManager* s) { s->saveRecordData(RECORD_ALL, 0); }, false},
        {"gold", [](hDataManager* s) { s->saveGameData(GAME_GOLD, 1); }, true},
        {"hint", [](hDataManager* s) { s->saveGameData(GAME_HINT, 1); }, true},
        {"pad", [](hDataManager* s) { s->saveGameData(GAME_PAD, 1); }, false},
        {"daily", [](hDataManager* s) { s->saveGameData(GAME_DAILY, 1); }, false},
        {"review", [](hDataManager* s) { s->saveGameData(GAME_REVIEW, 1); }, false},
        {"game reset", [](hDataManager* s) { s->saveGameData(GAME_ALL, 0); }, false},
        {"base", [](hDataManager* s) { s->saveBaseData(BASE_SOUND, false); }, false},
        {"time", [](hDataManager* s) { s->saveTimeData(TIME_HINTDAY, 1); }, false},
        {"easy entry", [](hDataManager* s) { s->saveArrayData(ARRAY_EASY, 3, 1); }, true},
        {"normal entry", [](hDataManager* s) { s->saveArrayData(ARRAY_NORMAL, 3, 1); }, true},
        {"hard entry", [](hDataManager* s) { s->saveArrayData(ARRAY_HARD, 3, 1); }, true},
        {"special entry", [](hDataManager* s) { s->saveArrayData(ARRAY_SPECIAL, 3, 1); }, true},
        {"easy slot", [](hDataManager* s) { s->saveArrayData(ARRAY_EASY, kTrailingSlot, 2); }, false},
        {"special slot", [](hDataManager* s) { s->saveArrayData(ARRAY_SPECIAL, kTrailingSlot, 2); }, false},
        {"piece", [](hDataManager* s) { s->saveArrayData(ARRAY_SPECIAL_10_2, 0, 1); }, false},
        {"saveData", [](hDataManager* s) { s->saveArrayData(ARRAY_SAVEDATA, 0, 1); }, false},
        {"array reset", [](hDataManager* s) { s->saveArrayData(ARRAY_ALL, 0, 0); }, false},
        {"grow", [](hDataManager* s) { s->addArrayData(ARRAY_EASY, 300); }, false},
        {"ranking", [](hDataManager* s) { s->timeComparisonSave(1); }, false},
        {"received", [](hDataManager* s) { s->loadSnapshot(R"({"gameGold": 5})"); }, false},
    };
    // The signed-out pass expects no text from any case, even from those marked as sending.
    for (bool signedIn : {false, true}) {
        signIn(signedIn);
        for (const Case& c : cases) {
            texts.clear();
            c.act(store);
            // The && binds before the ?:, so one text is expected only when both hold.
            EXPECT_EQ(texts.size(), signedIn && c.sends ? 1u : 0u)
                << c.what << (signedIn ? " signed in" : "");
        }
    }
}

TEST_F(StoreTest, TheSnapshotCarriesTheNewValueBeforeItsFileIsWritten) {
    signIn();
    std::string fileWhenSent;
    // Replaces the host method with one that also reads the score file at the moment of the call.
    // It still records the text, so the checks on texts keep working.
    engine::Engine::get().host().registerStatic(kNetworkJniClass, "doStrMessage", "(ILjava/lang/String;)V",
                                                [&](const engine::HostArgs& a) {
                                                    texts.push_back({47, std::get<std::string>(a[1])});
                                                    fileWhenSent = readFile("iScoreData.json");
                                                    return engine::HostValue{};
                                                });
    store->saveGameData(GAME_GOLD, 4321);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].text.find("\"gameGold\":4321"), std::string::npos);
    // Shows the order: the new value is in memory, then the snapshot goes out, and only then is
    // the file written. The file still holds 300 while the text already says 4321.
    EXPECT_NE(fileWhenSent.find("\"gameGold\" : 300"), std::string::npos);
    EXPECT_NE(readFile("iScoreData.json").find("\"gameGold\" : 4321"), std::string::npos);
}

TEST_F(StoreTest, AReceivedSnapshotSetsTheCarriedValuesOnly) {
    signIn();
    // Seeds local values, which must survive, and a carried MULTILOSE, which the snapshot below
    // leaves out and which must therefore fall to 0.
    store->saveGameData(GAME_PAD, 2);
    store->saveBaseData(BASE_SOUND, false);
    store->saveRecordData(RECORD_MULTILOSE, 8);
    store->saveArrayData(ARRAY_EASY, 207, 1);
    store->saveArrayData(ARRAY_EASY, kTrailingSlot, 6);
    store->saveArrayData(ARRAY_SPECIAL, kTrailingSlot, 4);
    store->saveArrayData(ARRAY_SPECIAL_10_2, 0, 1);
    // Drops the texts sent by the seeding, so that the check after loading shows whether applying
    // a snapshot sends one back.
    texts.clear();

    Json::Value snap;
    snap["gameGold"] = 1234;
    snap["multiwin"] = 3;
    snap["easy"] = Json::arrayValue;
    for (int i = 0; i < 208; ++i) snap["easy"].append(1);  // one entry too many: 207 stays local
    snap["special"] = Json::arrayValue;
    // A list that is too short clears the rest: entries 0 to 9 become 3 and entries 10 to 159
    // become 0.
    for (int i = 0; i < 10; ++i) snap["special"].append(3);
    // A value of the wrong type must not stop the load; the hard stages just end up with none
    // cleared.
    snap["hard"] = "not a list";
    store->loadSnapshot(Json::FastWriter().write(snap));

    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 1234);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 0);  // missing: 0
    EXPECT_EQ(store->loadRecordData(RECORD_MULTILOSE), 0);
    // A missing number becomes 0, not the 600 of a new store.
    EXPECT_EQ(store->loadRecordData(RECORD_CHALLENGE_1ST), 0);
    EXPECT_EQ(store->loadRecordData(RECORD_MULTIWIN), 3);
    EXPECT_EQ(store->loadGameData(GAME_PAD), 2);
    EXPECT_FALSE(store->loadBaseData(BASE_SOUND));
    // 207 stages from the snapshot and the local entry 207 make 208.
    EXPECT_EQ(store->stageClearCount(ARRAY_EASY), 208);  // 0..206 from the snapshot, 207 kept
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, kTrailingSlot), 6);
    EXPECT_EQ(store->stageClearCount(ARRAY_HARD), 0);
    for (int i = 0; i < 160; ++i) ASSERT_EQ(store->loadArrayData(ARRAY_SPECIAL, i), i < 10 ? 3 : 0) << i;
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, kTrailingSlot), 4);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL_10_2, 0), 1);

    // The three files were rewritten.
    EXPECT_EQ(readJson("iScoreData.json")["gameGold"].asInt(), 1234);
    EXPECT_EQ(readJson("iRecordData.json")["multiwin"].asInt(), 3);
    EXPECT_EQ(readJson("arrayData.json")["special"][9].asInt(), 3);
}

TEST_F(StoreTest, AReceivedTextThatIsNotAnObjectChangesNothing) {
    store->saveGameData(GAME_GOLD, 77);
    store->saveArrayData(ARRAY_EASY, 5, 1);
    const std::string score = readFile("iScoreData.json"), arrays = readFile("arrayData.json");
    // Some of these are valid JSON but no object, one is an object cut short, and the last opens
    // 50,000 nested lists, which could exhaust the stack of a parser that recurses without a
    // limit.
    const std::string bad[] = {"", "garbage", "[1, 2, 3]", "42", "{\"gameGold\": 5", std::string(50000, '[')};
    for (const std::string& text : bad) {
        store->loadSnapshot(text);
        EXPECT_EQ(store->loadGameData(GAME_GOLD), 77) << text.substr(0, 20);
        EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 5), 1);
    }
    // The files must match byte for byte as well, so a rejected text leaves neither memory nor
    // disk changed.
    EXPECT_EQ(readFile("iScoreData.json"), score);
    EXPECT_EQ(readFile("arrayData.json"), arrays);
}

TEST_F(StoreTest, ASnapshotRoundTripsThroughTheHost) {
    store->saveGameData(GAME_HINT, 11);
    store->saveArrayData(ARRAY_NORMAL, 50, 1);
    store->saveArrayData(ARRAY_SPECIAL, 100, 3);
    store->saveSnapshot();
    // The saves above sent nothing because nobody is signed in, so this one text comes from
    // saveSnapshot().
    ASSERT_EQ(texts.size(), 1u);
    // Overwrites the values after the snapshot was taken; finding them again later proves that
    // they came from the text.
    store->saveGameData(GAME_HINT, 0);
    store->saveArrayData(ARRAY_NORMAL, 50, 0);
    store->saveArrayData(ARRAY_SPECIAL, 100, 0);
    store->loadSnapshot(texts[0].text);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 11);
    EXPECT_EQ(store->loadArrayData(ARRAY_NORMAL, 50), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 100), 3);
    EXPECT_EQ(store->loadRecordData(RECORD_CHALLENGE_2ND), 900);
}
