// Store files that cannot be trusted: unreadable ones are never written over, damaged ones keep
// several generations aside, and a leading byte-order mark is not damage.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "game/store/StoreFixture.h"
#include "support/WithoutRoot.h"

namespace {

using testing_support::kCannotDropRoot;
using testing_support::withoutRoot;

// Damages the score file by its permissions or its content, has the store read it again through
// reloadForTests(), and checks both the values in memory and the files left on disk. The
// permission tests reload under withoutRoot(), because root can read a file whatever its mode, and
// are skipped where root cannot be dropped. Files set aside go to a ".corrupt" name, with ".2" and
// ".3" for older copies.
class StoreDamageTest : public StoreTest {};

TEST_F(StoreDamageTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    store->saveGameData(GAME_GOLD, 1234);
    const std::string saved = readFile("iScoreData.json");
    ASSERT_EQ(::chmod(path("iScoreData.json").c_str(), 0), 0);
    testing::internal::CaptureStderr();
    const bool ran = withoutRoot(dir_, [&] { store->reloadForTests(); });
    // Fetched before the possible skip, so that the capture of stderr is ended on that path too.
    const std::string said = testing::internal::GetCapturedStderr();
    if (!ran) GTEST_SKIP() << kCannotDropRoot;
    ::chmod(path("iScoreData.json.corrupt").c_str(), 0644);
    ::chmod(path("iScoreData.json").c_str(), 0644);
    // The player's bytes survive under the kept-aside name; the game runs on the defaults.
    EXPECT_EQ(readFile("iScoreData.json.corrupt"), saved);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 300);
    EXPECT_NE(said.find("iScoreData.json is unreadable; kept as iScoreData.json.corrupt"), std::string::npos)
        << said;
}

TEST_F(StoreDamageTest, AnUnreadableFileThatCannotBeMovedIsLeftAlone) {
    store->saveGameData(GAME_GOLD, 1234);
    const std::string saved = readFile("iScoreData.json");
    ASSERT_EQ(::chmod(path("iScoreData.json").c_str(), 0), 0);
    const bool ran = withoutRoot(
        dir_,
        [&] {
            store->reloadForTests();
            // A save is the moment when the unread file could be overwritten with defaults, so the
            // store has to keep this value in memory only.
            store->saveGameData(GAME_HINT, 9);
        },
        true);
    if (!ran) GTEST_SKIP() << kCannotDropRoot;
    ::chmod(path("iScoreData.json").c_str(), 0644);
    EXPECT_EQ(readFile("iScoreData.json"), saved);
    EXPECT_FALSE(std::filesystem::exists(path("iScoreData.json.corrupt")));
    EXPECT_EQ(store->loadGameData(GAME_HINT), 9);  // in memory only
}

TEST_F(StoreDamageTest, EachCorruptionKeepsItsOwnCopy) {
    // None of the texts has its closing brace, so none parses. The number in each tells which copy
    // ended up where.
    const char* const damaged[] = {"{\"gameGold\": 1", "{\"gameGold\": 2", "{\"gameGold\": 3",
                                   "{\"gameGold\": 4"};
    for (const char* text : damaged) {
        // Each round moves the older copies one name further: after the fourth, 4, 3 and 2 remain
        // and 1 is gone.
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
    // The first three bytes are the UTF-8 byte-order mark, followed by valid JSON.
    writeFile("iScoreData.json", "\xEF\xBB\xBF{\"gameGold\": 777, \"gameHint\": 5}");
    store->reloadForTests();
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 777);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 5);
    // No copy set aside means that the mark was skipped, not taken for damage.
    EXPECT_FALSE(std::filesystem::exists(path("iScoreData.json.corrupt")));
}

}  // namespace
