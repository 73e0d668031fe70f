// The five store files: fresh contents byte for byte, the missing-file rule, resets, growth of short
// arrays, and what unreadable files and failed writes leave behind.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "game/store/StoreBatch.h"
#include "game/store/StoreFixture.h"

namespace {

// The texts are compared whole, so member order, the three-space indent, the " : " and the final
// newline all count. Members stand in name order, which jsoncpp objects keep, and not in the order
// of the key enums.
const char* const kFreshBase =
    "{\n"
    "   \"facepopup\" : false,\n"
    "   \"personalinfo\" : false,\n"
    "   \"reviewpopup\" : false,\n"
    "   \"sound\" : true\n"
    "}\n";
const char* const kFreshRecord =
    "{\n"
    "   \"challenge_1st\" : 600,\n"
    "   \"challenge_2nd\" : 900,\n"
    "   \"challenge_3rd\" : 1200,\n"
    "   \"multilose\" : 0,\n"
    "   \"multiwin\" : 0\n"
    "}\n";
const char* const kFreshScore =
    "{\n"
    "   \"gameDaily\" : 0,\n"
    "   \"gameGold\" : 300,\n"
    "   \"gameHint\" : 2,\n"
    "   \"gamePad\" : 0,\n"
    "   \"gameReview\" : 0\n"
    "}\n";
const char* const kFreshTime =
    "{\n"
    "   \"hintdaytime\" : 0,\n"
    "   \"hintzerotime\" : 0\n"
    "}\n";

// "arrayData.json" of a fresh store, members in name order. Short arrays sit on one line; long ones
// hold one number a line.
std::string freshArrayFile() {
    struct Member {
        const char* name;
        // Counts the trailing slot too: "easy" with 209 has the ordinary entries 0..207 and its
        // trailing slot at 208.
        int length;
        bool oneLine;
    };
    const Member members[] = {
        {"easy", 209, false},         {"hard", 209, false},         {"normal", 209, false},
        {"saveData", 3, true},        {"special", 161, false},      {"special_10_2", 13, true},
        {"special_10_3", 64, false},  {"special_10_4", 65, false},  {"special_10_5", 126, false},
        {"special_15_2", 9, true},    {"special_15_3", 28, false},  {"special_15_4", 65, false},
        {"special_15_5", 176, false}, {"special_20_2", 9, true},    {"special_20_3", 28, false},
        {"special_20_4", 65, false},  {"special_20_5", 2901, false}};
    std::string out = "{\n";
    for (size_t m = 0; m < std::size(members); ++m) {
        const Member& mb = members[m];
        // The comparison takes the full name, so entries 0..2 are "1" in "special" alone, while
        // "special_10_2" and its like stay all zeros.
        auto value = [&](int i) { return std::string(mb.name) == "special" && i < 3 ? "1" : "0"; };
        out += std::string("   \"") + mb.name + "\" : [";
        for (int i = 0; i < mb.length; ++i) {
            // For "saveData" the pieces are " 0", ", 0", ", 0" and then " ]", which gives [ 0, 0,
            // 0 ]. A long array starts a new line before each number instead.
            if (mb.oneLine)
                out += std::string(i ? ", " : " ") + value(i);
            else
                out += std::string(i ? ",\n" : "\n") + "      " + value(i);
        }
        out += mb.oneLine ? " ]" : "\n   ]";
        out += m + 1 < std::size(members) ? ",\n" : "\n";
    }
    return out + "}\n";
}

const char* const kStoreFileNames[] = {"bBaseData.json", "iRecordData.json", "iScoreData.json",
                                       "uintTimeData.json", "arrayData.json"};

}  // namespace

class StoreFilesTest : public StoreTest {
protected:
    // Maps a file name to the content a new store writes. Any name other than the first four
    // yields the array text, so a new store file needs its own line here.
    std::string fresh(const std::string& name) {
        if (name == "bBaseData.json") return kFreshBase;
        if (name == "iRecordData.json") return kFreshRecord;
        if (name == "iScoreData.json") return kFreshScore;
        if (name == "uintTimeData.json") return kFreshTime;
        return freshArrayFile();
    }
};

// SetUp already reloaded the store from an empty folder, so the files exist before the test does
// anything.
TEST_F(StoreFilesTest, FirstStartWritesTheDefaultsByteForByte) {
    for (const char* name : kStoreFileNames) EXPECT_EQ(readFile(name), fresh(name)) << name;
    EXPECT_TRUE(store->loadBaseData(BASE_SOUND));
    EXPECT_FALSE(store->loadBaseData(BASE_FACEPOPUP));
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 2);
    EXPECT_EQ(store->loadTimeData(TIME_HINTZERO), 0u);
    EXPECT_EQ(store->getArraySize(ARRAY_SPECIAL), 161);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL), 3);  // entries 0..2 open
    EXPECT_EQ(store->getArraySize(ARRAY_SAVEDATA), 3);
    // Files are written under a .tmp name and then renamed, so none may be left after a successful
    // write.
    EXPECT_FALSE(std::filesystem::exists(path("arrayData.json.tmp")));
}

TEST_F(StoreFilesTest, AMissingFileResetsOnlyItsGroup) {
    store->saveGameData(GAME_GOLD, 50);
    store->saveArrayData(ARRAY_EASY, 4, 1);
    std::filesystem::remove(path("iScoreData.json"));
    store->reloadForTests();
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 2);
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 4), 1);
    EXPECT_EQ(readFile("iScoreData.json"), kFreshScore);
}

TEST_F(StoreFilesTest, SavesSurviveAReload) {
    store->saveBaseData(BASE_PERSONALINFO, true);
    store->saveRecordData(RECORD_MULTIWIN, 4);
    store->saveGameData(GAME_PAD, 2);
    store->saveTimeData(TIME_HINTDAY, 20240131u);
    store->saveArrayData(ARRAY_HARD, 207, 1);
    // Index 207 is the last ordinary entry of the 209 and kTrailingSlot addresses the element
    // behind it, so the two saves must not hit the same element.
    store->saveArrayData(ARRAY_HARD, kTrailingSlot, 12);
    store->reloadForTests();
    EXPECT_TRUE(store->loadBaseData(BASE_PERSONALINFO));
    EXPECT_EQ(store->loadRecordData(RECORD_MULTIWIN), 4);
    EXPECT_EQ(store->loadGameData(GAME_PAD), 2);
    EXPECT_EQ(store->loadTimeData(TIME_HINTDAY), 20240131u);
    EXPECT_EQ(store->loadArrayData(ARRAY_HARD, 207), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_HARD, kTrailingSlot), 12);
    EXPECT_EQ(store->loadArrayData(ARRAY_HARD, 208), 12);  // the trailing slot is the last element
}

TEST_F(StoreFilesTest, ResetWithKey100RestoresEachGroup) {
    // Every group is first moved off its defaults; otherwise a reset that did nothing could pass.
    store->saveBaseData(BASE_SOUND, false);
    store->saveRecordData(RECORD_CHALLENGE_1ST, 10);
    store->saveGameData(GAME_GOLD, 9999);
    store->saveTimeData(TIME_HINTDAY, 5u);
    store->saveArrayData(ARRAY_SPECIAL_20_5, 7, 2);
    store->saveArrayData(ARRAY_EASY, kTrailingSlot, 3);

    // The reset value goes to the members without a fixed default.
    store->saveBaseData(BASE_ALL, true);
    store->saveRecordData(RECORD_ALL, 5);
    store->saveGameData(GAME_ALL, 7);
    store->saveTimeData(TIME_ALL, 9u);
    for (_bBaseKey k : {BASE_PERSONALINFO, BASE_REVIEWPOPUP, BASE_FACEPOPUP, BASE_SOUND})
        EXPECT_TRUE(store->loadBaseData(k)) << g_BaseKey[k];
    // Listed in key order, which differs from the file order: keys 0 and 1 take the reset value 5,
    // and the three challenge times go back to 600, 900 and 1200.
    const int record[] = {5, 5, 600, 900, 1200};
    for (int k = 0; k < RECORD_KEY_COUNT; ++k) EXPECT_EQ(store->loadRecordData(_iRecordKey(k)), record[k]);
    const int game[] = {7, 300, 2, 7, 7};
    for (int k = 0; k < GAME_KEY_COUNT; ++k) EXPECT_EQ(store->loadGameData(_iGameKey(k)), game[k]);
    EXPECT_EQ(store->loadTimeData(TIME_HINTDAY), 9u);
    EXPECT_EQ(store->loadTimeData(TIME_HINTZERO), 9u);

    // With the value a missing file uses, the files are the fresh ones again.
    store->saveBaseData(BASE_ALL, false);
    store->saveRecordData(RECORD_ALL, 0);
    store->saveGameData(GAME_ALL, 0);
    store->saveTimeData(TIME_ALL, 0u);
    store->saveArrayData(ARRAY_ALL, 0, 0);
    // The pass with true could not tell a fixed sound default from the reset value; here sound
    // must be true although the reset passed false.
    for (const char* name : kStoreFileNames) EXPECT_EQ(readFile(name), fresh(name)) << name;
    EXPECT_TRUE(texts.empty());
}

// Growth must move the old trailing slot: the 7 at index 149 has to end at 208, with zeros filling
// 149..207. If it stayed where it was, it would be read as a stage entry.
TEST_F(StoreFilesTest, AShortArrayGrowsOnFirstReadKeepingItsTrailingSlot) {
    Json::Value arrays = readJson("arrayData.json");
    Json::Value easy(Json::arrayValue);
    for (int i = 0; i < 149; ++i) easy.append(i % 3 == 0 ? 1 : 0);
    easy.append(7);  // trailing slot of a 150-entry array
    arrays["easy"] = easy;
    writeFile("arrayData.json", Json::StyledWriter().write(arrays));
    store->reloadForTests();
    // Neither the reload nor getArraySize grows the array; the loadArrayData below does. So the
    // size has to be checked before any entry is read.
    ASSERT_EQ(store->getArraySize(ARRAY_EASY), 150);

    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 3), 1);
    ASSERT_EQ(store->getArraySize(ARRAY_EASY), 209);
    for (int i = 0; i < 149; ++i) ASSERT_EQ(store->loadArrayData(ARRAY_EASY, i), i % 3 == 0 ? 1 : 0) << i;
    for (int i = 149; i < 208; ++i) ASSERT_EQ(store->loadArrayData(ARRAY_EASY, i), 0) << i;
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 208), 7);
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, kTrailingSlot), 7);
    EXPECT_EQ(readJson("arrayData.json")["easy"].size(), 209u);  // rewritten

    // addArrayData never shrinks, and "saveData" is never grown.
    store->addArrayData(ARRAY_EASY, 10);
    EXPECT_EQ(store->getArraySize(ARRAY_EASY), 209);
    store->loadArrayData(ARRAY_SAVEDATA, 0);
    EXPECT_EQ(store->getArraySize(ARRAY_SAVEDATA), 3);
}

TEST_F(StoreFilesTest, ASaveIntoAShortArrayGrowsItBeforeTheTrailingSlot) {
    Json::Value arrays = readJson("arrayData.json");
    // Makes 20 elements with the trailing slot at index 19. The save to index 100 lies outside
    // these but inside the full 209, so the array is grown first and the 4 moves to the end.
    arrays["normal"] = store->createArrayData(20, 0);
    arrays["normal"][19] = 4;
    writeFile("arrayData.json", Json::StyledWriter().write(arrays));
    store->reloadForTests();
    store->saveArrayData(ARRAY_NORMAL, 100, 1);
    EXPECT_EQ(store->getArraySize(ARRAY_NORMAL), 209);
    EXPECT_EQ(store->loadArrayData(ARRAY_NORMAL, 100), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_NORMAL, kTrailingSlot), 4);
    // Indices outside the array are refused, not appended after the trailing slot.
    store->saveArrayData(ARRAY_NORMAL, 500, 1);
    store->saveArrayData(ARRAY_NORMAL, -1, 1);
    EXPECT_EQ(store->getArraySize(ARRAY_NORMAL), 209);
    EXPECT_EQ(store->loadArrayData(ARRAY_NORMAL, 500), 0);
}

// Unreadable files of every kind: the group starts from its defaults, the bad bytes are kept aside.
TEST_F(StoreFilesTest, AnUnreadableFileGivesTheDefaults) {
    // Character 5000 falls within the "normal" array, so "easy" and "hard" are complete in the
    // damaged text. They must not be salvaged: the whole group goes back to its defaults.
    const std::string truncatedArrays = freshArrayFile().substr(0, 5000);
    // The cut leaves "gameGold" : 30, in the middle of 300, so a parser that accepted the fragment
    // would yield a believable wrong number.
    const std::string truncatedScore = std::string(kFreshScore).substr(0, 40);
    struct Case {
        const char* file;
        std::string content;
    };
    // The garbage string is given its length because it starts with a zero byte, which would
    // otherwise end it at once. iScoreData.json appears twice, so its second .corrupt copy has to
    // replace the first.
    const Case cases[] = {
        {"arrayData.json", truncatedArrays},
        {"iScoreData.json", truncatedScore},
        {"bBaseData.json", std::string("\x00\xff\x7f{garbage", 12)},
        {"iRecordData.json", "[600, 900, 1200]"},         // JSON, but not an object
        {"uintTimeData.json", std::string(100000, '[')},  // nesting deep enough to make the parser throw
        {"iScoreData.json", "   \n"},
    };
    for (const Case& c : cases) {
        // Saved again on each pass, as the pass before may have reset one of these groups. Both
        // saves precede writeFile, since a save would write over the damaged content.
        store->saveArrayData(ARRAY_EASY, 0, 1);
        store->saveGameData(GAME_GOLD, 5);
        writeFile(c.file, c.content);
        store->reloadForTests();
        EXPECT_EQ(readFile(c.file), fresh(c.file)) << c.file;
        EXPECT_EQ(readFile(std::string(c.file) + ".corrupt"), c.content) << c.file;
        // The other groups keep their values.
        if (std::string(c.file) != "arrayData.json") {
            EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 0), 1) << c.file;
        }
        if (std::string(c.file) != "iScoreData.json") {
            EXPECT_EQ(store->loadGameData(GAME_GOLD), 5) << c.file;
        }
    }
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 2), 1);
    EXPECT_TRUE(store->loadBaseData(BASE_SOUND));
    EXPECT_EQ(store->loadRecordData(RECORD_CHALLENGE_3RD), 1200);
}

TEST_F(StoreFilesTest, WrongTypedMembersReadAsDefaults) {
    // This is a valid object, so the group is not reset: a member of the wrong type reads as 0,
    // not as the fresh 300 or 2. 1e300 is a number but does not fit an int, and gameDaily shows
    // that good members survive.
    writeFile("iScoreData.json",
              R"({"gameGold": "lots", "gameHint": [1], "gamePad": 1e300, "gameDaily": 3})");
    writeFile("arrayData.json", R"({"easy": "all cleared", "special": {}, "hard": [1, "x", 1, 5]})");
    store->reloadForTests();
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 0);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 0);
    EXPECT_EQ(store->loadGameData(GAME_PAD), 0);
    EXPECT_EQ(store->loadGameData(GAME_DAILY), 3);
    // Arrays that are not arrays are recreated as a reset writes them.
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 0), 0);
    EXPECT_EQ(store->getArraySize(ARRAY_EASY), 209);
    EXPECT_EQ(store->loadArrayData(ARRAY_SPECIAL, 1), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_HARD, 1), 0);
    EXPECT_EQ(store->loadArrayData(ARRAY_HARD, kTrailingSlot), 5);
    // The two 1 entries count; the "x" and the trailing 5 do not.
    EXPECT_EQ(store->stageClearCount(ARRAY_HARD), 2);
}

// A write that fails part-way (here the file-size limit stops it) keeps the previous file.
TEST_F(StoreFilesTest, AFailedWriteKeepsThePreviousFile) {
    store->saveArrayData(ARRAY_EASY, 0, 1);
    const std::string before = readFile("arrayData.json");

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without SIG_IGN the signal raised on passing the limit would end the process; ignored, it
    // lets the write return an error that the store can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again. 4096 bytes is well below the size of arrayData.json, so the write stops part-way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store->saveArrayData(ARRAY_EASY, 1, 1);
    // Restored before the checks, so that neither they nor later tests run under the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile("arrayData.json"), before);
    EXPECT_FALSE(std::filesystem::exists(path("arrayData.json.tmp")));
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 1), 1);  // the in-memory value stays changed
    store->reloadForTests();
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 0), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 1), 0);
}

// A folder that cannot take the file at all: the defaults stay in force in memory.
TEST_F(StoreFilesTest, AnUnwritableTargetLeavesTheDefaultsInMemory) {
    std::filesystem::remove(path("iScoreData.json"));
    std::filesystem::create_directory(path("iScoreData.json"));  // renaming onto a folder fails
    // The save cannot reach the disk, so the reload drops the 1 and finds nothing readable, which
    // leads to the default 300.
    store->saveGameData(GAME_GOLD, 1);
    store->reloadForTests();
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
    EXPECT_TRUE(std::filesystem::is_directory(path("iScoreData.json")));
}

// Batches nest: the end of inner must not write, so the file still equals before after it, and the
// write comes when outer closes.
TEST_F(StoreFilesTest, ABatchWritesEachFileOnceAtItsEnd) {
    signIn();
    const std::string before = readFile("arrayData.json");
    {
        StoreBatch outer(*store);
        {
            StoreBatch inner(*store);
            store->saveArrayData(ARRAY_SAVEDATA, 0, 1);
            store->saveArrayData(ARRAY_SAVEDATA, 1, 42);
        }
        store->saveArrayData(ARRAY_EASY, 42, 1);
        store->saveGameData(GAME_GOLD, 10);
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 1), 42);  // memory changes at once
        EXPECT_EQ(readFile("arrayData.json"), before);
        EXPECT_EQ(texts.size(), 2u);  // snapshots are not deferred
    }
    store->reloadForTests();
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 1);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 1), 42);
    EXPECT_EQ(store->loadArrayData(ARRAY_EASY, 42), 1);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 10);
}
