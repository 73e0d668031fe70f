// Cleared counts, pack completion, locked packs, the package unlock and the challenge top three.
#include "game/store/StoreFixture.h"

// Exercises the store's counting, ranking and unlocking rules by writing entries, calling one rule
// and reading back the result, at times from the JSON file as well. The rules share the same
// arrays, in which a pack is locked, open, peeked or completed and only some states count for a
// given rule. Tests that run a table of cases set or clear the entries first, so that no case
// inherits from the one before.
TEST_F(StoreTest, ChallengeRankingPlacesTiesBelow) {
    signIn();  // the ranking itself never sends a snapshot
    struct Case {
        int before[3];
        int seconds;
        int after[3];
        bool newBest;
    };
    // A time goes below equal ones: 600 against 600, 900, 1200 takes second place, pushes 1200 out
    // and is no new best. An equal third place changes nothing.
    const Case cases[] = {
        {{600, 900, 1200}, 700, {600, 700, 900}, false},
        {{600, 900, 1200}, 599, {599, 600, 900}, true},
        {{600, 900, 1200}, 600, {600, 600, 900}, false},
        {{600, 900, 1200}, 900, {600, 900, 900}, false},
        {{600, 900, 1200}, 1199, {600, 900, 1199}, false},
        {{600, 900, 1200}, 1200, {600, 900, 1200}, false},
        {{600, 900, 1200}, 5000, {600, 900, 1200}, false},
        {{0, 0, 0}, 50, {50, 0, 0}, true},  // 0 is an empty place
        {{50, 0, 0}, 60, {50, 60, 0}, false},
        {{50, 60, 0}, 70, {50, 60, 70}, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) store->saveRecordData(_iRecordKey(RECORD_CHALLENGE_1ST + i), c.before[i]);
        // While signed in, seeding the challenge records sends snapshots of its own. They are
        // dropped here so that the checks below see only what timeComparisonSave() sends.
        texts.clear();
        messages.clear();
        store->timeComparisonSave(c.seconds);
        const Json::Value file = readJson("iRecordData.json");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(store->loadRecordData(_iRecordKey(RECORD_CHALLENGE_1ST + i)), c.after[i]) << c.seconds;
            EXPECT_EQ(file[g_RecordKey[RECORD_CHALLENGE_1ST + i]].asInt(), c.after[i]) << c.seconds;
        }
        std::vector<Message> expected;
        // Only a new first place sends a message, and just one.
        if (c.newBest) expected.push_back({110, 70, c.seconds});
        EXPECT_EQ(messages, expected) << c.seconds;
        EXPECT_TRUE(texts.empty());
    }
}

TEST_F(StoreTest, ClearedCountsLeaveOutTheTrailingSlot) {
    EXPECT_EQ(store->stageClearCount(ARRAY_SPECIAL), 0);  // open is not completed
    // 160 packs less the 3 that are open in a new store.
    EXPECT_EQ(store->specialRemainStage(), 157);
    store->saveArrayData(ARRAY_EASY, 0, 1);
    store->saveArrayData(ARRAY_EASY, 207, 1);
    store->saveArrayData(ARRAY_EASY, 9, 2);
    store->saveArrayData(ARRAY_EASY, kTrailingSlot, 1);
    // Entries 0 and 207 count. Entry 9 holds 2, which is not cleared, and the trailing slot is no
    // stage.
    EXPECT_EQ(store->stageClearCount(ARRAY_EASY), 2);
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY), 4);  // the plain count of non-zero entries includes it
    store->saveArrayData(ARRAY_SPECIAL, 0, PACK_COMPLETED);
    store->saveArrayData(ARRAY_SPECIAL, 5, PACK_PEEKED);
    store->saveArrayData(ARRAY_SPECIAL, kTrailingSlot, PACK_COMPLETED);
    EXPECT_EQ(store->stageClearCount(ARRAY_SPECIAL), 1);
    EXPECT_EQ(store->specialRemainStage(), 157);  // peeked still counts as locked
}

TEST_F(StoreTest, PackCompletionIsATruncatedPercentage) {
    struct Case {
        _arrayKey key;
        int pack, n;
        std::vector<int> pieces;
        int percent;
    };
    // Only pieces holding 1 count, and the fraction is cut off: 8 of 9 is 88.9 and gives 88, 1 of
    // 25 gives 4, and a piece holding 2 leaves 3 of 4, so 75.
    const Case cases[] = {
        {ARRAY_SPECIAL_10_2, 0, 2, {1, 2, 1, 1}, 75},
        {ARRAY_SPECIAL_10_2, 0, 2, {1, 1, 1, 1}, 100},
        {ARRAY_SPECIAL_10_2, 2, 2, {1, 1, 1, 0}, 75},
        {ARRAY_SPECIAL_10_3, 1, 3, {1, 1, 1, 1, 1, 1, 1, 1, 0}, 88},
        {ARRAY_SPECIAL_20_5, 115, 5, std::vector<int>(25, 1), 100},
        {ARRAY_SPECIAL_15_5, 0, 5, {1}, 4},
    };
    for (const Case& c : cases) {
        store->saveArrayData(ARRAY_ALL, 0, 0);
        const int m = c.n * c.n;
        // Packs count from 0 here, so pack 2 with 4 pieces each starts at entry 8.
        for (size_t p = 0; p < c.pieces.size(); ++p)
            store->saveArrayData(c.key, m * c.pack + int(p), c.pieces[p]);
        EXPECT_EQ(store->specialClearCheck(c.key, c.pack, c.n), c.percent)
            << g_ArrayKey[c.key] << " " << c.pack;
    }
    // A cut of 0 means no pieces; the answer is 0 rather than a division by zero.
    EXPECT_EQ(store->specialClearCheck(ARRAY_SPECIAL_10_2, 0, 0), 0);
}

TEST_F(StoreTest, APackageOpensTheNextLockedPacks) {
    const int start[] = {3, 1, 1, 0, 2, 0};
    for (int i = 0; i < 6; ++i) store->saveArrayData(ARRAY_SPECIAL, i, start[i]);
    // Packs are opened in index order, skipping completed and open ones. Entries 3 to 12 make up
    // the ten, and the peeked entry 4 is among them, since peeked is still locked.
    store->specialPackageBuy(10);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 0), 3);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, i), 1) << i;
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 13), 0);
    EXPECT_EQ(readJson("arrayData.json")["special"][12].asInt(), 1);

    // More than are locked: all open, the trailing slot untouched.
    store->saveArrayData(ARRAY_SPECIAL, kTrailingSlot, 2);
    store->specialPackageBuy(1000);
    EXPECT_EQ(store->specialRemainStage(), 0);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, kTrailingSlot), 2);
}
