/*
 * Runs MoreManager against a local server and checks what reaches its entries, its picture cache
 * and its ready flag. A typical test writes a catalogue and pictures, starts the server, then
 * calls connect_cdn directly or through fetch, and runs frames until the answers have been
 * handled. The download order is index, catalogue, then pictures, and readiness needs at least
 * twelve usable entries with every picture loadable. Cached files outlive a fetch, so several
 * tests fetch twice and compare request counts. StuckFile adds a disk that doesn't answer, to show
 * that frames never wait for file work.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/services/Clock.h"
#include "game/net/EntryPoints.h"
#include "game/promo/CatalogueFixture.h"
#include "support/ImageBytes.h"

namespace {

using namespace catalogue_test;

class MoreManagerTest : public CatalogueTest {};

// A set drops repeated ids, so a size of twelve proves that all twelve slots hold different games;
// one repeat would give eleven.
std::set<std::string> shownIds(const _IconInfo (&icons)[MoreManager::kShownIcons]) {
    std::set<std::string> ids;
    for (const _IconInfo& i : icons) ids.insert(i.appId);
    return ids;
}

// Fifteen is three more than the screen shows, so getIconlist has a real choice to make, while all
// fifteen still have to be downloaded and kept in items.
TEST_F(MoreManagerTest, FifteenEntriesAreCachedAndTwelveAreShownInRandomOrder) {
    Catalogue c;
    c.entries = games(15);
    writeCatalogue(c);
    startServer();
    fetch();
    ASSERT_TRUE(more->ready);
    ASSERT_EQ(more->items.size(), 15u);
    for (const _IconInfo& item : more->items) {
        EXPECT_EQ(item.state, 0) << "nothing is installed";
        // rfind with start position 0 can match at the very beginning only, so this tests that the
        // path starts with the cache folder.
        EXPECT_EQ(item.image.rfind(more->cacheFolder(), 0), 0u) << item.image;
        EXPECT_TRUE(std::filesystem::exists(item.image)) << item.image;
    }
    for (const _EtcInfo& etc : g_etcInfo) EXPECT_EQ(etc.state, 1);
    EXPECT_EQ(g_etcInfo[ETC_BACKGROUND].image, cacheFile("bg_col.png"));

    // Holds whole sequences rather than sets of ids, so the same twelve games in another order
    // count as a different result.
    std::set<std::vector<std::string>> orders;
    auto& clock = engine::Engine::get().clock();
    for (int visit = 0; visit < 6; ++visit) {
        clock.setFixed(1767000000 + visit);  // the pick is seeded with the time
        _IconInfo icons[MoreManager::kShownIcons];
        _MoreEtcImgInfo etc;
        more->getIconlist(icons, etc);
        EXPECT_EQ(shownIds(icons).size(), 12u) << "twelve different games";
        EXPECT_EQ(etc.close, cacheFile("close.png"));
        std::vector<std::string> order;
        for (auto& i : icons) order.push_back(i.appId);
        orders.insert(order);
    }
    // Two visits may happen to agree, so the test asks for at least two different orders among six
    // and not for six.
    EXPECT_GT(orders.size(), 1u) << "another visit may show another choice";
}

TEST_F(MoreManagerTest, TwelveCachedEntriesAreReadyWithoutAnyDownload) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    countRequests();
    startServer();
    fetch();
    ASSERT_TRUE(more->ready);
    size_t first = servedTotal();
    // Index and catalogue make 2, the icons 12 and the decorations 6: 20 requests for an empty
    // cache.
    EXPECT_EQ(first, 2u + 12u + 6u);

    // Everything is on disk now: the next fetch reads the two catalogue files and nothing else, and is
    // ready as soon as the catalogue is read.
    more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", false);
    // connect_cdn drops the old readiness at once, even with everything cached; the flag comes
    // back when the answers are handled in settle.
    EXPECT_FALSE(more->ready);
    settle();
    EXPECT_TRUE(more->ready);
    EXPECT_EQ(servedTotal(), first + 2);
}

// One entry short of the twelve slots. The count of finished pictures is checked as well, to show
// that the downloads were complete and that the number of entries alone holds readiness back.
TEST_F(MoreManagerTest, ElevenEntriesNeverBecomeReady) {
    Catalogue c;
    c.entries = games(11);
    writeCatalogue(c);
    startServer();
    fetch();
    EXPECT_EQ(more->items.size(), 11u);
    EXPECT_EQ(more->itemImagesDone, 11);
    EXPECT_FALSE(more->ready);
    EXPECT_FALSE(more->isMoreViewOk());
    // Asked twice because the first query may say no on account of the rate. The second has no
    // such excuse, so its false comes from the missing readiness.
    EXPECT_FALSE(more->isMoreViewOk());
    _IconInfo icons[MoreManager::kShownIcons];
    _MoreEtcImgInfo etc;
    more->getIconlist(icons, etc);
    EXPECT_TRUE(etc.background.empty()) << "nothing is handed out while not ready";
}

// The first query after connect_cdn is a draw against the rate, later ones just report readiness.
// Rates 0 and 100 take the chance out of the draw, so the results are fixed.
TEST_F(MoreManagerTest, TheFirstQueryFollowsTheRateAndTheSkipFlag) {
    struct Case {
        int rate;
        bool skipFirst, askBeforeReady;
        bool first, second;
        const char* why;
    } cases[] = {
        {0, false, false, false, true, "rate 0: never at once, later queries answer ready"},
        {100, false, false, true, true, "rate 100: at once"},
        {100, true, false, false, true, "skip-first: false first, then true"},
        {100, false, true, false, true, "asked before ready: the chance is used up"},
    };
    Catalogue c;
    c.entries = games(12);
    startServer();
    for (const Case& k : cases) {
        c.rate = k.rate;
        writeCatalogue(c);
        // Starts the first query afresh for each row. Without that, the skip-first row would get
        // true at once, because the rows before it have already asked.
        more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", k.skipFirst);
        // Asked before any frame has run, so the answer is no whatever the rate; the next question
        // then counts as a later one and gets true even though the draw never took place.
        bool first = k.askBeforeReady ? more->isMoreViewOk() : false;
        settle();
        ASSERT_TRUE(more->ready) << k.why;
        EXPECT_EQ(more->showRate, k.rate) << k.why;
        if (!k.askBeforeReady) first = more->isMoreViewOk();
        EXPECT_EQ(first, k.first) << k.why;
        EXPECT_EQ(more->isMoreViewOk(), k.second) << k.why;
    }
}

TEST_F(MoreManagerTest, InstalledGamesAreMarkedWhenTheCatalogueBecomesReady) {
    Catalogue c;
    c.entries = games(13);
    writeCatalogue(c);
    startServer();
    // Reported before the fetch and in capitals: marks are set when the catalogue becomes ready,
    // and the id is matched without regard to case.
    more->addInstalledPackage("COM.VANTREL.GAME3");
    fetch();
    ASSERT_TRUE(more->ready);
    for (const _IconInfo& item : more->items)
        EXPECT_EQ(item.state, item.appId == "com.vantrel.game3") << item.appId;
    // Reported later: kept, but the marks change with the next fetch only.
    more->addInstalledPackage("com.vantrel.game5");
    // Index 4 holds game5, since the games are numbered from 1. Its mark stays 0 until another
    // fetch goes through the list of installed packages again.
    EXPECT_EQ(more->items[4].state, 0);
    fetch();
    ASSERT_TRUE(more->ready);
    EXPECT_EQ(more->items[4].state, 1);
    // The earlier report is still in the list, so connect_cdn doesn't forget installed packages.
    EXPECT_EQ(more->items[2].state, 1);
}

// Twelve entries without lists are joined by three special ones. With "kr" the allowed and the
// denied-in-US entries both pass, giving 14. With "US" the first isn't allowed and the second is
// denied, giving 12. The game's own entry is dropped each time.
TEST_F(MoreManagerTest, CountryListsAndTheOwnIdChooseTheEntries) {
    Catalogue c;
    c.entries = games(12);
    c.entries.push_back({"com.vantrel.korea", "korea", "KR|JP", "empty"});
    c.entries.push_back({"com.vantrel.nous", "nous", "all", "US"});
    c.entries.push_back({"Com.Vantrel.Celloma", "self"});
    writeCatalogue(c);
    startServer();
    fetch("kr");
    EXPECT_EQ(more->items.size(), 14u) << "KR sees the Korean entry and the one denied in the US";
    fetch("US");
    EXPECT_EQ(more->items.size(), 12u);
    fetch("");
    EXPECT_EQ(more->items.size(), 12u) << "entries with lists need a country";
    for (const _IconInfo& item : more->items) EXPECT_NE(item.appId, "Com.Vantrel.Celloma");
}

// Decorations are read in a fixed order, ahead of the entries. The word "empty" in one of them
// ends the reading there, so later decorations stay blank and no entry is reached.
TEST_F(MoreManagerTest, AnEmptyDecorationStopsTheRead) {
    Catalogue c;
    c.entries = games(12);
    c.decorations["ICONBACK_IMG_URL"] = "empty";
    writeCatalogue(c);
    countRequests();
    startServer();
    fetch();
    EXPECT_FALSE(more->ready);
    EXPECT_TRUE(more->items.empty()) << "the entries after it are not read";
    // The word itself is kept as the image, which tells the decoration that stopped the read from
    // those never reached.
    EXPECT_EQ(g_etcInfo[ETC_ICONBACK].image, "empty");
    EXPECT_TRUE(g_etcInfo[ETC_MORE].image.empty());
    EXPECT_EQ(servedTotal(), 2u + 2u) << "the catalogue files and the two decorations before it";
}

// Here the catalogue as a whole names games that must not show it, unlike the per-entry country
// lists. The own id is second in the list and in capitals, so both splitting and case are covered.
TEST_F(MoreManagerTest, AGameOnTheDenyListShowsNoCatalogue) {
    Catalogue c;
    c.entries = games(12);
    c.denyAppId = "com.other|COM.VANTREL.CELLOMA";
    writeCatalogue(c);
    countRequests();
    startServer();
    fetch();
    EXPECT_FALSE(more->ready);
    EXPECT_TRUE(more->items.empty());
    // Index and catalogue only: the list is checked before any picture is asked for.
    EXPECT_EQ(servedTotal(), 2u);
}

TEST_F(MoreManagerTest, FailedTransfersLeaveTheCatalogueNotReady) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    // Read before the cases run, because most of them overwrite main.json and the missing-picture
    // case needs the working one back.
    const std::string goodIndex = [&] {
        std::ifstream in(root_ + "/moregame/main.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Routes are added before the server starts. They answer for names that have no file in the
    // served folder.
    auto& routes = server_->routes();
    routes.Get("/moregame/status500.json",
               [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    routes.Get("/moregame/cut.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("{\"RATE\": 10, \"PACK", 18);
            return false;  // the connection ends 982 bytes short
        });
    });
    routes.Get("/moregame/huge.json", [](const httplib::Request&, httplib::Response& res) {
        // Leading spaces are valid in JSON, so this body would parse as an empty object. That
        // leaves its size, three bytes over the limit, as the reason to refuse it.
        res.set_content(std::string(MoreManager::kMaxCatalogueBytes + 1, ' ') + "{}", "application/json");
    });
    startServer();
    // Writes an index that is correct in itself and leads this game to the given catalogue, so a
    // failure has to come from the second transfer.
    auto indexNaming = [&](const std::string& catalogue) {
        Json::Value index;
        index["APPS"][kOwnId] = "puzzle";
        index["CATEGORYS"]["puzzle"] = url(catalogue);
        writeText("main.json", styled(index));
    };
    // Each case changes the files the earlier ones left behind, so the order matters. The server
    // setting is changed last because nothing puts it back.
    struct Case {
        const char* why;
        std::function<void()> arrange;
    } cases[] = {
        {"index missing (404)", [&] { std::filesystem::remove(root_ + "/moregame/main.json"); }},
        {"index not JSON", [&] { writeText("main.json", "{\"APPS\": {"); }},
        {"index not an object", [&] { writeText("main.json", "[1, 2]"); }},
        {"game not in the index", [&] { writeText("main.json", "{\"APPS\": {\"com.other\": \"puzzle\"}}"); }},
        {"category without address",
         [&] { writeText("main.json", "{\"APPS\": {\"com.vantrel.celloma\": \"x\"}}"); }},
        {"catalogue status 500", [&] { indexNaming("status500.json"); }},
        {"catalogue cut short", [&] { indexNaming("cut.json"); }},
        {"catalogue too large", [&] { indexNaming("huge.json"); }},
        {"catalogue not JSON", [&] { indexNaming("bad.json"), writeText("bad.json", "{\"PACKAGE\": [}"); }},
        {"a picture missing (404)",
         [&] {
             // With the good index back, the fetch gets as far as the pictures for the first time
             // in this test. None is cached yet, so the removed icon7 can't be taken from the
             // disk.
             writeText("main.json", goodIndex);
             std::filesystem::remove(root_ + "/moregame/img/icon7.png");
         }},
        {"server down",
         [&] {
             // Port 1 of this machine, where no server is expected to listen, so the connection
             // itself fails.
             engine::Engine::get().settings().setStringForKey(MoreManager::kServerSetting, "127.0.0.1:1");
         }},
    };
    for (const Case& k : cases) {
        k.arrange();
        fetch();
        EXPECT_FALSE(more->ready) << k.why;
        EXPECT_FALSE(more->isMoreViewOk()) << k.why;
    }
}

// The transfer of icon4 succeeds with status 200; it is the content that fails to load. Deleting
// the file matters because a cached file is not fetched again, so a bad one left in place would
// block the catalogue for good.
TEST_F(MoreManagerTest, APictureThatIsNotAnImageIsDeletedAndFetchedAgainNextTime) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    writeText("img/icon4.png", "<html>not a picture</html>");
    countRequests();
    startServer();
    fetch();
    EXPECT_FALSE(more->ready);
    EXPECT_FALSE(std::filesystem::exists(cacheFile("icon4.png")));
    EXPECT_TRUE(std::filesystem::exists(cacheFile("icon5.png")));

    writePicture("img/icon4.png");
    fetch();
    EXPECT_TRUE(more->ready);
    // Two requests for the bad picture and one for its neighbour: the second fetch asked again for
    // what was deleted and took the rest from the cache.
    EXPECT_EQ(servedCount("/moregame/img/icon4.png"), 2);
    EXPECT_EQ(servedCount("/moregame/img/icon5.png"), 1);
}

// Size is judged by what the header claims, not by the file's length. At four bytes a pixel, a
// million by a million would need about 4,000,000,000,000 bytes once decoded, so the refusal has
// to come before memory is set aside.
TEST_F(MoreManagerTest, PicturesTooLargeToDecodeAreDeletedAndLeaveTheCatalogueNotReady) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    // 69 bytes that claim a million by a million, and a real picture one pixel wider than allowed.
    auto writeLie = [&](const std::string& path, uint32_t side) {
        testing_support::writeBytes(root_ + "/moregame/" + path, testing_support::pngClaiming(side, side));
    };
    writeLie("img/icon3.png", 1000000);
    // A height of 2 keeps this picture small, so it can be refused for its width alone.
    writePicture("img/icon5.png", engine::kMaxDownloadedImageSide + 1, 2);
    countRequests();
    startServer();
    // The second round shows that a refusal leaves nothing behind that a later fetch would accept.
    for (int start = 1; start <= 2; ++start) {
        fetch();
        EXPECT_FALSE(more->ready) << "start " << start;
        EXPECT_FALSE(std::filesystem::exists(cacheFile("icon3.png"))) << "start " << start;
        EXPECT_FALSE(std::filesystem::exists(cacheFile("icon5.png"))) << "start " << start;
        EXPECT_TRUE(std::filesystem::exists(cacheFile("icon4.png")));
    }
    EXPECT_EQ(servedCount("/moregame/img/icon3.png"), 2) << "fetched again, refused again";

    writePicture("img/icon3.png");
    // Exactly the allowed side, the other edge of the limit tested above. The final fetch can
    // become ready only if this picture is accepted.
    writePicture("img/icon5.png", engine::kMaxDownloadedImageSide, 2);
    // Decorations go through the same check as icons, so one that is too large holds back
    // readiness too.
    writeLie("img/close.png", 20000);
    std::filesystem::remove(cacheFile("close.png"));  // cached files are never fetched again
    fetch();
    EXPECT_FALSE(more->ready) << "a decoration too large";
    EXPECT_FALSE(std::filesystem::exists(cacheFile("close.png")));

    writePicture("img/close.png");
    fetch();
    EXPECT_TRUE(more->ready);
}

// A picture of random pixels: it does not compress, so its file is about w × h × 4 bytes.
std::string noisePicture(const std::string& folder, int w, int h) {
    engine::Bitmap b;
    b.width = w;
    b.height = h;
    // The cast comes first, so the product is computed as size_t and not as int.
    b.pixels.resize(size_t(w) * h * 4);
    // The start value is fixed, so each run makes the same picture. It must not be 0, because the
    // shifts and xors below would then give 0 forever and the picture would compress to almost
    // nothing.
    uint32_t x = 2463534242u;
    for (uint8_t& p : b.pixels) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        p = uint8_t(x);
    }
    std::string path = folder + "/noise.png";
    EXPECT_TRUE(engine::savePng(b, path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uintmax_t bytesIn(const std::string& folder) {
    // Counts the plain files directly in the folder; subfolders are not entered.
    uintmax_t total = 0;
    for (auto& f : std::filesystem::directory_iterator(folder))
        if (f.is_regular_file()) total += f.file_size();
    return total;
}

TEST_F(MoreManagerTest, ACatalogueOfThousandsDownloadsTheFirstEntriesOnlyAndKeepsTheCacheUnderBudget) {
    // For a US player the first 20 entries don't qualify, so the list must begin at number 21 and
    // end at 20 + kMaxEntries. Counting the skipped ones towards the limit would end it 20 too
    // early.
    constexpr int kEntries = 3000, kKoreanOnly = 20, kLargePictures = 200;
    Catalogue c;
    for (int i = 1; i <= kEntries; ++i)
        c.entries.push_back({"com.vantrel.many" + std::to_string(i), "many" + std::to_string(i),
                             i <= kKoreanOnly ? "KR" : "empty"});
    writeCatalogue(c, false);
    for (auto& [key, name] : c.decorations) writePicture("img/" + name + ".png", 24, 32);
    // About 1 MiB for each of the first names, a small picture for the rest.
    const std::string large = noisePicture(root_, 512, 512);
    // The raw pixels are 512 × 512 × 4 = 1,048,576 bytes, exactly 1 MiB. PNG adds headers and a
    // filter byte per row, so noise that doesn't compress ends slightly above that. The assertion
    // guards the size that the budget check relies on.
    ASSERT_GT(large.size(), size_t(1) << 20);
    const std::string small = noisePicture(root_, 8, 8);
    server_->routes().Get(R"(/moregame/img/many(\d+)\.png)",
                          [&](const httplib::Request& req, httplib::Response& res) {
                              // The number in the requested name picks the picture, so thousands
                              // of entries need no files of their own.
                              bool big = std::stoi(req.matches[1]) <= kLargePictures;
                              res.set_content(big ? large : small, "image/png");
                          });
    // A picture left from an earlier catalogue is the oldest in the cache.
    std::filesystem::create_directories(more->cacheFolder());
    std::ofstream(cacheFile("older.png"), std::ios::binary) << std::string(4 << 20, 'x');
    // The write time is set back a day so that this 4 MiB file is clearly the oldest, whichever
    // order the downloads finish in.
    std::filesystem::last_write_time(cacheFile("older.png"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    countRequests();
    startServer();
    fetch();
    ASSERT_EQ(more->items.size(), MoreManager::kMaxEntries);
    // The first entries that qualify: those for another country do not count.
    EXPECT_EQ(more->items.front().appId, "com.vantrel.many" + std::to_string(kKoreanOnly + 1));
    EXPECT_EQ(more->items.back().appId,
              "com.vantrel.many" + std::to_string(kKoreanOnly + MoreManager::kMaxEntries));
    // One request per entry taken: the remaining entries of the 3000 cause no transfer at all.
    EXPECT_EQ(servedStartingWith("/moregame/img/many"), int(MoreManager::kMaxEntries));
    uintmax_t cached = bytesIn(more->cacheFolder());
    EXPECT_LE(cached, MoreManager::kCacheBudgetBytes);
    // The lower bound catches a cache that is emptied too far. Removal may overshoot the budget by
    // less than two large pictures.
    EXPECT_GT(cached, MoreManager::kCacheBudgetBytes - 2 * large.size()) << "only the oldest go";
    EXPECT_FALSE(std::filesystem::exists(cacheFile("older.png")));
    // With a kMaxEntries of 64, number 84 is the last entry taken (20 + 64), so this name has to
    // follow that constant if it changes.
    EXPECT_TRUE(std::filesystem::exists(cacheFile("many84.png"))) << "the newest stay";
    EXPECT_FALSE(more->ready) << "pictures of this catalogue were removed as well";
}

// A named pipe standing in for a picture file on a disk that does not answer: the game's open waits
// until release() (or a deadline). From then on what the game writes is read as it comes, or each of
// its opens to read is fed a few bytes that are not a picture, until the game removes the pipe.
class StuckFile {
public:
    // Names what the game does with the pipe; the helper thread takes the opposite end.
    enum Side { GameWrites, GameReads };
    StuckFile(const std::string& path, Side side) : path_(path) {
        // The path must be free, since mkfifo fails on an existing name. That is why a test
        // removes the cached picture before it puts a pipe in its place.
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        thread_ = std::thread([this, side] {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The deadline of ten seconds keeps a game that really blocks on the pipe from hanging
            // the whole test run.
            while (!released_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Set before the pipe is opened, so a blocked frame can't get through without the test
            // being able to see that the pipe had answered.
            answered_ = true;
            until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            auto present = [&] {
                return std::filesystem::exists(path_) && std::chrono::steady_clock::now() < until;
            };
            if (side == GameWrites) {
                // Both ends at once: the game's open goes through, and its bytes are read as they come.
                int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
                char buf[4096];
                while (fd >= 0 && present()) {
                    // The descriptor is non-blocking, so read returns -1 when nothing is waiting
                    // and the inner loop ends. This thread holds a write end as well, so it never
                    // sees an end of file between the game's writes.
                    while (::read(fd, buf, sizeof buf) > 0) {
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (fd >= 0) ::close(fd);
                return;
            }
            while (present()) {
                // Without a reader this open fails at once with ENXIO, so the loop tries again a
                // millisecond later. Closing after the write gives the game an end of file behind
                // the 13 bytes.
                int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // only while the game waits to read
                if (fd >= 0) {
                    EXPECT_GT(::write(fd, "not a picture", 13), 0);
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~StuckFile() {
        // Released before the join, or the thread would first sit out its deadline. It then runs
        // on until the pipe is gone or ten more seconds pass, which is why tests see to it that
        // the pipe is removed before this object ends.
        release();
        thread_.join();
    }
    void release() { released_ = true; }
    // Whether the game's side was let through (by release() or the deadline).
    bool answered() const { return answered_; }

private:
    std::string path_;
    // Atomic because the test's thread and the helper thread both use them: one is set by the test
    // and read by the helper, the other goes the opposite way.
    std::atomic<bool> released_{false}, answered_{false};
    std::thread thread_;
};

class MoreManagerStuckDiskTest : public MoreManagerTest {
protected:
    // Frames until every transfer has answered and its answer has run, or until the stuck file answers;
    // the frames that ran.
    int framesUntilAnswered(const StuckFile& stuck) {
        auto& e = engine::Engine::get();
        int n = 0;
        // Both counts are needed: a finished transfer leaves inFlight while its answer may still
        // wait in the main queue. The last condition ends the loop if a frame was held up until
        // the deadline.
        while ((e.http().inFlight() > 0 || e.mainQueue().pending() > 0) && !stuck.answered()) {
            frames(1);
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return n;
    }
};

// A pipe where a picture's temporary file goes: the writer takes plain files only, so the write fails at
// once, frames go on, and the pipe is left as it was.
TEST_F(MoreManagerStuckDiskTest, FramesGoOnWhenAPictureCannotBeWritten) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    startServer();
    // Nothing has been fetched yet, so the folder has to be made before a pipe can be placed in
    // it.
    std::filesystem::create_directories(more->cacheFolder());
    {
        StuckFile stuck(cacheFile("icon1.png.tmp"), StuckFile::GameWrites);
        show(engine::Scene::create());
        more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", false);
        EXPECT_GT(framesUntilAnswered(stuck), 0);
        // If the loop ended with the pipe still unanswered, all transfers and answers got through
        // without anyone waiting on it.
        EXPECT_FALSE(stuck.answered()) << "a frame waited for a picture's write";
        stuck.release();
        settle();
        EXPECT_TRUE(std::filesystem::is_fifo(cacheFile("icon1.png.tmp")));
        // Removed inside the block, so the helper thread ends promptly when the StuckFile is
        // destroyed.
        std::filesystem::remove(cacheFile("icon1.png.tmp"));
    }
    EXPECT_FALSE(more->ready) << "the picture that could not be written is missing";
    EXPECT_FALSE(std::filesystem::exists(cacheFile("icon1.png")));
    EXPECT_TRUE(std::filesystem::exists(cacheFile("icon2.png")));
}

TEST_F(MoreManagerStuckDiskTest, FramesGoOnWhileTheReadinessCheckReadsAPicture) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    startServer();
    fetch();
    ASSERT_TRUE(more->ready);
    // Everything is cached: the next fetch checks every picture as soon as the catalogue is read.
    std::filesystem::remove(cacheFile("icon7.png"));
    {
        // The pipe has the name of a cached picture, so the fetch finds the file present and goes
        // on to check it, and that read is what gets stuck.
        StuckFile stuck(cacheFile("icon7.png"), StuckFile::GameReads);
        show(engine::Scene::create());
        more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", false);
        EXPECT_GT(framesUntilAnswered(stuck), 0);
        EXPECT_FALSE(stuck.answered()) << "a frame waited for a picture to be read";
        // Eleven good pictures are not enough while the twelfth is still being read.
        EXPECT_FALSE(more->ready);
        stuck.release();
        settle();
    }
    EXPECT_FALSE(more->ready) << "the picture did not load";
    EXPECT_FALSE(std::filesystem::exists(cacheFile("icon7.png"))) << "and was deleted";
    // The failed check deleted the file, so this fetch downloads icon7 again and needs nothing
    // else.
    fetch();
    EXPECT_TRUE(more->ready) << "fetched again";
}

TEST_F(MoreManagerTest, PictureNamesThatCouldLeaveTheCacheAreSkipped) {
    // A file of the game's own, outside the picture cache. Its content is compared afterwards to
    // show that no picture name led a download to it.
    const std::string before = readFile("arrayData.json");
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    Json::Value cat;
    std::ifstream written(root_ + "/moregame/puzzle.json");
    Json::Reader().parse(written, cat);
    for (const char* bad : {"..", "%2e%2e%2farrayData", "arrayData.json?x=", "a b"}) {
        Json::Value e;
        // The array's length grows with each append, so the ids run from com.bad.12 to com.bad.15
        // and none is dropped as a repeat of another.
        e["AOS_PACKAGE"] = std::string("com.bad.") + std::to_string(cat["PACKAGE"].size());
        e["IMG_URL"] = std::string("@SERVER@/moregame/img/") + bad;
        cat["PACKAGE"].append(e);
    }
    writeText("puzzle.json", styled(cat));
    startServer();
    fetch();
    EXPECT_TRUE(more->ready) << "the twelve plain entries still make a catalogue";
    // A bad name costs that one entry and not the catalogue, unlike a bad name on a decoration
    // further down.
    EXPECT_EQ(more->items.size(), 12u);
    EXPECT_EQ(readFile("arrayData.json"), before);
    for (auto& f : std::filesystem::directory_iterator(dir_)) {
        std::string name = f.path().filename().string();
        // After the fetch the data folder may hold folders and .json files; anything else would be
        // a picture written outside the cache.
        EXPECT_TRUE(f.is_directory() || name.find(".json") != std::string::npos) << "stray file " << name;
    }

    // A decoration with such a name never reaches the disk: no catalogue.
    cat["X_IMG_URL"] = "@SERVER@/moregame/img/..";
    writeText("puzzle.json", styled(cat));
    // The twelve icons are cached and still good, so the decoration alone decides this result.
    fetch();
    EXPECT_FALSE(more->ready);
}

TEST_F(MoreManagerTest, AStalledTransferTimesOutWhileFramesGoOn) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    std::atomic<bool> release{false};
    server_->routes().Get("/moregame/main.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink&) {
            // Sends nothing for up to 500 × 10 ms = 5 seconds, well past the one-second timeout,
            // and checks the flag in between so the server can stop soon after the test is done.
            for (int i = 0; i < 500 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        });
    });
    startServer();
    more->transferTimeoutSeconds = 1;
    show(engine::Scene::create());
    more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", false);
    int framesWhileWaiting = settle(true);
    // Lets the server's handler return; it refers to a local of this test, so it shouldn't linger.
    release = true;
    // Thirty is a cautious floor for a wait of one second. A main thread that waited for the
    // transfer would run next to none.
    EXPECT_GE(framesWhileWaiting, 30) << "frames ran while the transfer hung";
    EXPECT_FALSE(more->ready);
}

TEST_F(MoreManagerTest, AnUntrustedCertificateIsRefused) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    // Requests are counted to tell a refused connection from one that was accepted and failed
    // later.
    countRequests();
    startServer(false);  // the system's certificates only
    fetch();
    EXPECT_FALSE(more->ready);
    EXPECT_EQ(servedTotal(), 0u) << "the handshake fails before any request";
}

TEST_F(MoreManagerTest, TheEntryPointsCheckTheirArguments) {
    struct Case {
        const char *os, *type, *country, *appId, *reserved;
        int screen, skip;
        bool starts;
    } cases[] = {
        {"AOS_PACKAGE", "png", "US", kOwnId, "", 1, 0, true},
        {"ios_appid", "png", "US", kOwnId, "", 1, 0, false},
        {"AOS_PACKAGE", "jpg", "US", kOwnId, "", 1, 0, false},
        {"AOS_PACKAGE", "png", "US", nullptr, "", 1, 0, false},
        {"AOS_PACKAGE", "png", "US", kOwnId, nullptr, 1, 0, false},
        {nullptr, "png", "US", kOwnId, "", 1, 0, false},
    };
    for (const Case& k : cases) {
        // A marker that no call passes as an id. If it is still there after a frame, the call was
        // turned away before it changed anything.
        more->packageName = "untouched";
        MoreManager_NativeMoreSet(k.os, k.type, k.country, k.appId, k.reserved, k.screen, k.skip);
        // The call takes effect in a frame and not on return, so the fields are read after one has
        // run.
        frames(1);
        EXPECT_EQ(more->packageName, k.starts ? kOwnId : "untouched")
            << (k.os ? k.os : "null") << " " << k.type;
    }
    // The system's name is matched exactly: "iOS_APPID" works here while "ios_appid" was refused
    // above. A null country is accepted and becomes an empty one, whereas a null id or reserved
    // text stops the call.
    MoreManager_NativeMoreSet("iOS_APPID", "webp", nullptr, "com.x", "r", 0, 1);
    frames(1);
    EXPECT_EQ(more->osKind, VANT_OS_IOS);
    EXPECT_EQ(more->imageExtension, ".webp");
    EXPECT_EQ(more->screenKind, VANT_SCREEN_ROW);
    EXPECT_TRUE(more->skipFirstOffer);
    EXPECT_EQ(more->countryCode, "");
    // Screen 0 meant rows above; 7, like 1, gives columns.
    MoreManager_NativeMoreSet("AOS_PACKAGE", "png", "US", "com.x", "", 7, 2);
    frames(1);
    EXPECT_EQ(more->screenKind, VANT_SCREEN_COL);
    EXPECT_FALSE(more->skipFirstOffer) << "only 1 skips the first offer";

    MoreManager_NativeInstallPackage(nullptr);
    MoreManager_NativeInstallPackage("com.vantrel.game2");
    frames(1);
    // One element exactly: the null before it was ignored and added no blank entry.
    EXPECT_EQ(more->installedPackages, std::vector<std::string>{"com.vantrel.game2"});
    // The accepted calls started transfers, which have to finish before the fixture is taken down.
    settle();
}

}  // namespace

namespace {

using namespace catalogue_test;

class MoreManagerRestartTest : public CatalogueTest {};

TEST_F(MoreManagerRestartTest, ANewFetchIgnoresWhatTheEarlierOneStillReceives) {
    Catalogue c;
    c.entries = games(12);
    writeCatalogue(c);
    startServer();
    // Two calls in a row, as a host may make them: only the second one's layout and answers count.
    more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_ROW, kOwnId, "US", "", false);
    // No frame runs between the two calls, so the first one's answers arrive when the second is
    // already in charge. They must be dropped and not added to the new lists.
    more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, VANT_SCREEN_COL, kOwnId, "US", "", false);
    settle();
    ASSERT_TRUE(more->ready);
    EXPECT_EQ(more->items.size(), 12u) << "no entry counted twice";
    // If the earlier fetch still counted, these totals could pass 12 and 6, and readiness might be
    // reached before the second fetch had all its pictures.
    EXPECT_EQ(more->itemImagesDone, 12);
    EXPECT_EQ(more->extraImagesDone, 6);
    // The two calls ask for different layouts so that the background's name reveals which one won.
    EXPECT_EQ(g_etcInfo[ETC_BACKGROUND].image, cacheFile("bg_col.png"));
}

}  // namespace
