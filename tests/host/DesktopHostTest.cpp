/*
 * Runs the real DesktopHost on the headless engine: a test sends the numbered messages the game
 * would send, lets a frame pass so that the answer is applied, and checks the network manager, the
 * saved files and the host log. Calls into the game appear in that log under "entry" and the
 * host's own actions under "host". A second host built on the same folder stands for a later run
 * and reads what the first one saved. The locale and link parsers are tested from tables and need
 * no engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/menus/MainScene.h"
#include "game/net/hNetworkManager.h"
#include "game/promo/MoreManager.h"
#include "game/store/hDataManager.h"
#include "host/DesktopHost.h"
#include "host/HostLog.h"
#include "host/LinkOpener.h"
#include "host/LocaleChoice.h"
#include "support/EngineFixture.h"
#include "support/KillAfterWrite.h"

namespace {

using testing_support::linesOf;
namespace fs = std::filesystem;

constexpr std::time_t kDay = 24 * 60 * 60;

// The real host on the headless engine, in driver form: links are logged, not opened.
class DesktopHostTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::get().host().setLog(dir_ + "/host.log");
        // A fixed clock keeps the once-a-day reward from depending on the real date; a test moves
        // it with advance.
        engine::Engine::get().clock().setFixed(1700000000);
        net().MultiDataInit();
    }
    DesktopHost::Config config(bool manual = false) {
        DesktopHost::Config c;
        c.country = "KR";
        c.languageIndex = 1;
        c.manual = manual;
        c.openLinks = false;
        c.cloudFolder = dir_ + "/cloud";
        return c;
    }
    std::vector<Json::Value> log() { return testing_support::readHostLog(dir_ + "/host.log"); }
    static hNetworkManager& net() { return *hNetworkManager::SharedInstance(); }
    // A message from the game, then the frame that applies the host's answer.
    void send(int code, int a = 0) {
        net().JniMessage(code, a);
        frames(1);
    }
    std::vector<int> queued() {
        // Reads the codes and leaves the queue as it is; a test that wants it empty has to pop the
        // messages itself.
        std::vector<int> c;
        for (auto& r : net().messageQueue) c.push_back(r->message);
        return c;
    }
};

TEST(LocaleChoice, CountryAndLanguageFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* country;
        int index;
    };
    // An encoding after "." or a modifier after "@" is ignored. Chinese is decided by country: TW
    // and HK give 3, CN or none gives 9. A country that is not two letters is dropped while the
    // language stays, so "ko_KOR" gives "" and 1. "nl_NL" keeps its country but shares index 0
    // with English.
    const Case cases[] = {
        {"ko_KR.UTF-8", "KR", 1},  {"ja_JP", "JP", 2},
        {"zh_TW.UTF-8", "TW", 3},  {"zh_HK", "HK", 3},
        {"zh_CN.GB2312", "CN", 9}, {"zh", "", 9},
        {"pt_BR.UTF-8", "BR", 6},  {"de_AT@euro", "AT", 7},
        {"tr_TR", "TR", 15},       {"en_US.UTF-8", "US", 0},
        {"nl_NL", "NL", 0},        {"C", "", 0},
        {"POSIX", "", 0},          {"", "", 0},
        {"ko_KOR", "", 1},         {"fr_1x", "", 8},
    };
    for (const Case& c : cases) {
        HostLocale l = parseLocale(c.locale);
        EXPECT_EQ(l.country, c.country) << c.locale;
        EXPECT_EQ(l.languageIndex, c.index) << c.locale;
    }
}

TEST(LinkOpener, OnlyPlainWebLinks) {
    for (const char* ok : {"https://vantrel.example/x", "http://a.example:8080/GdprServer/aosdesc.html",
                           "HTTPS://A.EXAMPLE", "https://a.example?q=1#f"})
        EXPECT_TRUE(LinkOpener::isWebLink(ok)) << ok;
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://a.example", "https://", "https:///etc/passwd",
          "http://a.example/ b", "-https://a.example", "https://a\n.example", "https://user@evil.example",
          "https://:80/", "//a.example", "", "xdg-open"})
        EXPECT_FALSE(LinkOpener::isWebLink(bad)) << bad;
    EXPECT_FALSE(LinkOpener::open("file:///etc/passwd"));
}

TEST_F(DesktopHostTest, StartUpReportsLocaleVersionIdAndPricesAndKeepsTheId) {
    std::string id;
    {
        DesktopHost host(config());
        host.install();
        host.start();
        id = host.profile().uuid;
        frames(1);
    }
    auto l = log();
    std::vector<std::string> entries;
    for (auto& v : l)
        if (v.isMember("entry")) entries.push_back(v["entry"].asString());
    // The comparison covers order as well as content, so a new call at start-up has to be placed
    // in this list where the host makes it.
    EXPECT_EQ(entries, (std::vector<std::string>{"setCountryLang", "setAppVersion", "setUuid",
                                                 "setChargePrice", "NativeMoreSet"}));
    EXPECT_EQ(linesOf(l, "method", "doStrMessage").size(), 7u);
    EXPECT_EQ(net().nationCode, "kr");
    EXPECT_EQ(net().languageCode, "ko");
    EXPECT_EQ(net().uuid, id);
    EXPECT_EQ(net().versionName, "1.0.0");
    // The catalogue is asked for this game, in the portrait layout with PNG pictures.
    MoreManager* more = MoreManager::getInstance();
    EXPECT_EQ(more->packageName, "com.vantrel.celloma");
    EXPECT_EQ(more->countryCode, "KR");
    EXPECT_EQ(more->screenKind, VANT_SCREEN_COL);
    EXPECT_EQ(more->imageExtension, ".png");
    for (int p = 0; p < 4; ++p) EXPECT_NE(net().priceText[p], "BUY") << p;
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(DesktopHost(config()).profile().uuid, id);  // made once, kept in the data folder
}

// A seeded run (the driver's --seed) makes the same new id each time, so its screens repeat.
TEST_F(DesktopHostTest, ASeedMakesTheSameNewIdInEveryFreshFolder) {
    auto newIdWith = [&](std::optional<uint32_t> seed) {
        // load keeps an id it finds, so the file has to go first or every call would return the
        // same one.
        std::filesystem::remove(dir_ + "/" + HostProfile::kFileName);
        HostProfile p;
        p.load(dir_, seed);
        return p.uuid;
    };
    const std::string first = newIdWith(7);
    EXPECT_EQ(newIdWith(7), first);
    EXPECT_NE(newIdWith(8), first);
    EXPECT_NE(newIdWith(std::nullopt), newIdWith(std::nullopt));
    EXPECT_EQ(first.size(), 36u);
    // In the 8-4-4-4-12 layout the version digit is at 8+1+4+1 = 14 and the variant digit at 19,
    // where a version 4 id has 8, 9, a or b.
    EXPECT_EQ(first[14], '4');  // still a version 4 id
    EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos);
}

TEST_F(DesktopHostTest, SignInAndOutAreAnsweredAndRemembered) {
    DesktopHost host(config());
    host.install();
    send(105);
    EXPECT_TRUE(net().signedIn);
    EXPECT_TRUE(DesktopHost(config()).profile().signedIn);
    send(106);
    EXPECT_FALSE(net().signedIn);
    EXPECT_FALSE(DesktopHost(config()).profile().signedIn);
}

TEST_F(DesktopHostTest, PurchaseIsConfirmedThenReported) {
    DesktopHost host(config());
    host.install();
    send(115, 1);
    ASSERT_EQ(queued(), std::vector<int>{212});
    EXPECT_EQ(net().frontMessage()->value1, 1);
    net().popMessage();

    platform_->dialogs().setAnswer(false);
    send(115, 2);
    // Product 7 brings up no confirmation, so three requests log only two confirms; the declined
    // one is logged with false.
    send(115, 7);  // not a product
    EXPECT_TRUE(queued().empty());
    auto confirms = linesOf(log(), "host", "confirm");
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_EQ(confirms[0][0].asString(), "gold_3300");
    EXPECT_TRUE(confirms[0][1].asBool());
    EXPECT_FALSE(confirms[1][1].asBool());
}

TEST_F(DesktopHostTest, SnapshotIsKeptAndReturnsToAFreshStore) {
    const std::string snapshot = "{\"gameGold\":1234}";
    {
        DesktopHost host(config());
        host.install();
        net().stringMessage(47, snapshot.c_str());
    }
    std::ifstream kept(dir_ + "/cloud/snapshot.json");
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, snapshot);

    // A new machine: an empty data folder, the same cloud folder.
    engine::Engine::get().files().setWritablePath(dir_ + "/machine2");
    { DesktopHost(config()).start(); }
    // A machine that has its own progress keeps it.
    std::ofstream(dir_ + "/machine2/arrayData.json") << "{}";
    { DesktopHost(config()).start(); }
    // The log path was set in SetUp and did not move with the data folder, so it covers all three
    // hosts. One delivery means the empty machine got the snapshot and the one holding
    // arrayData.json did not, even though that file is just {}.
    auto delivered = linesOf(log(), "entry", "setLoadSnapshot");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0][0].asString(), snapshot);
}

TEST_F(DesktopHostTest, RewardAtMostOnceADay) {
    DesktopHost host(config());
    host.install();
    send(117);
    send(117);
    EXPECT_EQ(net().rewardGold, DesktopHost::kRewardGold);
    EXPECT_EQ(queued(), std::vector<int>{213});
    engine::Engine::get().clock().advance(kDay);
    send(117);
    auto l = log();
    EXPECT_EQ(linesOf(l, "entry", "setReward").size(), 2u);
    EXPECT_EQ(linesOf(l, "host", "rewardAlreadyGranted").size(), 1u);
    EXPECT_EQ(linesOf(l, "host", "openUrl").size(), 3u);  // the reward page every time
    // The day is kept: a new run on the same day grants nothing.
    DesktopHost again(config());
    again.install();
    send(117);
    // Still 2 after the new host's request: the day of the last reward was saved, not only kept in
    // memory.
    EXPECT_EQ(linesOf(log(), "entry", "setReward").size(), 2u);
}

TEST_F(DesktopHostTest, TheRewardPageKilledAfterAnyWriteCreditsItsGoldByTheNextStart) {
    for (const char* sheet : AppDelegate::kSheets)
        engine::Engine::get().frames().addSpriteFramesWithFile(sheet);
    hDataManager* store = hDataManager::SharedInstance();
    // Both hooks feed one counter, so n runs through the writes of the profile and of the store in
    // the order they happen.
    HostProfile::setSaveHookForTests(testing_support::countWrite);
    hDataManager::setWriteHookForTests(testing_support::countWrite);
    const std::tm t = engine::Engine::get().clock().localTime();
    // Packs a date into one number, year first: 14 November 2023 becomes 20231114. tm_year counts
    // from 1900 and tm_mon from 0, hence the two corrections.
    const unsigned today = unsigned((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
    constexpr int kGold = 300;
    // A start: the store from its files, the host and the main menu on a fresh queue.
    auto start = [&](bool hostStartUp) {
        // These shared objects live on from one simulated start to the next, so they are put back
        // by hand: the store from disk, an empty queue and no reward gold.
        store->reloadForTests();
        net().messageQueue.clear();
        net().rewardGold = 0;
        auto host = std::make_unique<DesktopHost>(config());
        host->install();
        if (hostStartUp) host->start();
        show(MainScene::createScene());
        frames(2);
        return host;
    };
    int favoured = 0;
    // n moves the kill one write further on each pass. The loop ends at the first n the run gets
    // through unkilled, so each write point has had its turn; the limit of 10 catches a run that
    // never stops being killed.
    for (int n = 0;; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        ASSERT_LE(n, 10);
        fs::remove(dir_ + "/host.json");
        { DesktopHost fresh(config()); }           // a profile without a reward
        store->saveTimeData(TIME_HINTDAY, today);  // the menu's own daily reward already taken
        store->saveGameData(GAME_GOLD, kGold);
        const bool killed = testing_support::runKilledAfterWrite(n, [&] {
            auto host = start(false);
            send(117);
            frames(2);
        });
        auto host = start(true);
        // If the first run already noted the reward, this request adds nothing; if it died
        // earlier, the gold is granted now.
        send(117);  // the reward page again
        frames(2);
        const int gold = store->loadGameData(GAME_GOLD);
        // Granted once; twice only when a kill fell between the credit and the host's note of it.
        EXPECT_GE(gold, kGold + DesktopHost::kRewardGold);
        EXPECT_LE(gold, kGold + 2 * DesktopHost::kRewardGold);
        favoured += gold > kGold + DesktopHost::kRewardGold;
        if (!killed) break;
    }
    EXPECT_LE(favoured, 1);
    // The hooks are static, so left in place they would go on counting in later tests.
    HostProfile::setSaveHookForTests(nullptr);
    hDataManager::setWriteHookForTests(nullptr);
}

TEST_F(DesktopHostTest, LinksReportsAndSharing) {
    DesktopHost host(config());
    host.install();
    for (int code : {99, 102, 103, 104, 112}) send(code, 30);
    send(101, 30);
    // In this message and the next the last value reaches reports.log: 95 as the best challenge
    // time and 12 as the number cleared in normal.
    net().JniMessage(110, 70, 95);
    net().JniMessage(111, 22, 12);
    send(121, 30);
    net().stringMessage(98, "com.vantrel.other");
    // Not a plain package name, so no link is opened for it; with the file link sent below it
    // makes the two refusedUrl entries.
    net().stringMessage(98, "x/../../etc?passwd");
    engine::Engine::get().host().callStatic("com/vantrel/util/GdprManager", "gdpr_openUrl",
                                            "(Ljava/lang/String;)V", {std::string("file:///etc/passwd")});
    auto country = engine::Engine::get().host().callStatic("com/vantrel/util/GdprManager", "gdpr_getCountry",
                                                           "()Ljava/lang/String;", {});
    EXPECT_EQ(std::get<std::string>(country), "KR");

    auto l = log();
    auto opened = linesOf(l, "host", "openUrl");
    ASSERT_EQ(opened.size(), 6u);
    for (auto& u : opened) EXPECT_TRUE(LinkOpener::isWebLink(u[0].asString())) << u[0].asString();
    EXPECT_EQ(opened[5][0].asString(), "https://vantrel.example/apps/com.vantrel.other");
    EXPECT_EQ(linesOf(l, "host", "refusedUrl").size(), 2u);
    EXPECT_EQ(linesOf(l, "host", "clipboard").size(), 1u);

    std::ifstream reports(dir_ + "/reports.log");
    std::string text((std::istreambuf_iterator<char>(reports)), {});
    EXPECT_NE(text.find("best challenge time 95 s"), std::string::npos);
    EXPECT_NE(text.find("cleared normal: 12"), std::string::npos);
    EXPECT_NE(text.find("Leaderboards shown"), std::string::npos);
}

TEST_F(DesktopHostTest, ManualHostSendsNothingByItself) {
    DesktopHost host(config(true));
    host.install();
    host.start();
    send(105);
    send(115, 0);
    send(117);
    // A manual host still stores what it is given; what it leaves out is the calls back into the
    // game, hence no "entry" lines.
    net().stringMessage(47, "kept anyway");
    for (auto& v : log()) EXPECT_FALSE(v.isMember("entry")) << v.toStyledString();
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(fs::exists(dir_ + "/cloud/snapshot.json"));
}

}  // namespace

namespace {

// host.json damaged in ways a crash or a hostile edit leaves it: never a crash, the damaged file kept
// aside, and the player id kept while it is still legible.
TEST_F(DesktopHostTest, ADamagedProfileIsKeptAsideAndTheIdSurvives) {
    const std::string path = dir_ + "/" + HostProfile::kFileName;
    std::string id;
    {
        DesktopHost host(config());
        host.install();
        send(105);  // signed in
        id = host.profile().uuid;
    }
    std::ifstream in(path);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string text;
        bool keepsId;
    };
    // Three bytes off the end leave the text unclosed but the id readable, so the id and the
    // sign-in must be recovered. The other two hold nothing to recover, and a new id of normal
    // length is made.
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() - 3), true},
        {"nested", std::string(100000, '['), false},
        {"garbage", "\x01\x02not json", false},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::trunc | std::ios::binary) << c.text;
        // Removed so that the copy checked below is this case's and not the last one's.
        fs::remove(path + ".corrupt");
        DesktopHost host(config());
        if (c.keepsId) {
            EXPECT_EQ(host.profile().uuid, id) << c.what;
            EXPECT_TRUE(host.profile().signedIn) << c.what;
        } else {
            EXPECT_EQ(host.profile().uuid.size(), 36u) << c.what;
        }
        std::ifstream kept(path + ".corrupt", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
                  c.text)
            << c.what;
        EXPECT_EQ(DesktopHost(config()).profile().uuid, host.profile().uuid) << c.what;  // saved afresh
    }
}

}  // namespace
