// Store files that cannot be trusted: unreadable ones are never written over, damaged ones keep
// several generations aside, and a leading byte-order mark is not damage.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "game/store/StoreFixture.h"

namespace {

class StoreDamageTest : public StoreTest {
protected:
    // Runs `f` as a user who cannot read a mode-000 file (root reads everything), with the folder
    // open to that user or, when `folderLocked`, closed to renames and new files.
    template <class F>
    void withoutRoot(F f, bool folderLocked = false) {
        const uid_t was = ::geteuid();
        ::chmod(dir_.c_str(), folderLocked ? 0555 : 0777);
        if (was == 0) {
            ASSERT_EQ(::seteuid(kNobody), 0);
        }
        f();
        if (was == 0) {
            ASSERT_EQ(::seteuid(0), 0);
        }
    }
    static constexpr uid_t kNobody = 65534;
};

TEST_F(StoreDamageTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    store->saveGameData(GAME_GOLD, 1234);
    const std::string saved = readFile("iScoreData.json");
    ASSERT_EQ(::chmod(path("iScoreData.json").c_str(), 0), 0);
    withoutRoot([&] { store->reloadForTests(); });
    ::chmod(path("iScoreData.json.corrupt").c_str(), 0644);
    ::chmod(path("iScoreData.json").c_str(), 0644);
    // The player's bytes survive under the kept-aside name; the game runs on the defaults.
    EXPECT_EQ(readFile("iScoreData.json.corrupt"), saved);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
}

TEST_F(StoreDamageTest, AnUnreadableFileThatCannotBeMovedIsLeftAlone) {
    store->saveGameData(GAME_GOLD, 1234);
    const std::string saved = readFile("iScoreData.json");
    ASSERT_EQ(::chmod(path("iScoreData.json").c_str(), 0), 0);
    withoutRoot(
        [&] {
            store->reloadForTests();
            store->saveGameData(GAME_HINT, 9);
        },
        true);
    ::chmod(dir_.c_str(), 0755);
    ::chmod(path("iScoreData.json").c_str(), 0644);
    EXPECT_EQ(readFile("iScoreData.json"), saved);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 9);  // in memory only
}

TEST_F(StoreDamageTest, EachCorruptionKeepsItsOwnCopy) {
    const char* const damaged[] = {"{\"gameGold\": 1", "{\"gameGold\": 2", "{\"gameGold\": 3",
                                   "{\"gameGold\": 4"};
    for (const char* text : damaged) {
        writeFile("iScoreData.json", text);
        store->reloadForTests();
    }
    // The newest three are kept, newest first; the oldest is dropped.
    EXPECT_EQ(readFile("iScoreData.json.corrupt"), damaged[3]);
    EXPECT_EQ(readFile("iScoreData.json.corrupt.2"), damaged[2]);
    EXPECT_EQ(readFile("iScoreData.json.corrupt.3"), damaged[1]);
    EXPECT_FALSE(std::filesystem::exists(path("iScoreData.json.corrupt.4")));
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
}

TEST_F(StoreDamageTest, AByteOrderMarkIsRead) {
    writeFile("iScoreData.json", "\xEF\xBB\xBF{\"gameGold\": 777, \"gameHint\": 5}");
    store->reloadForTests();
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 777);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 5);
    EXPECT_FALSE(std::filesystem::exists(path("iScoreData.json.corrupt")));
}

}  // namespace
