// Consent and terms end to end through the executable, over several starts sharing one data folder:
// a German player agrees, comes back, withdraws and is asked again; a Korean player ticks the terms
// once and is not asked again; a US player is asked nothing.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DumpReading.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::readJson;
using testing_support::readText;

// The screen's layer in a dump: the running scene's first child.
std::string screen(const Json::Value& dump) {
    // On a const value jsoncpp answers a missing member or index with null, and null reads as "".
    // A dump without children thus fails the comparison in the test and does not throw.
    return dump["children"][0]["class"].asString();
}

// Searches depth first, the node itself included. An empty `file` matches a node of the class
// whatever its file.
bool hasNode(const Json::Value& node, const std::string& cls, const std::string& file = "") {
    if (node["class"].asString() == cls && (file.empty() || node["file"].asString() == file)) return true;
    for (const auto& c : node["children"])
        if (hasNode(c, cls, file)) return true;
    return false;
}

// One run of the executable and what it left behind. The settings are read into the struct at once
// because the next start rewrites those files; the dumps can be read later, since each start has
// an output folder of its own.
struct Start {
    std::string out;
    int exitCode = -1;
    std::vector<std::string> hostCalls;  // "method arg0" for the game's calls
    Json::Value settings, base;          // UserDefault.json and bBaseData.json afterwards
    Json::Value dump(const std::string& name) const { return readJson(out + "/" + name); }
    bool wrote(const std::string& name) const { return std::filesystem::exists(out + "/" + name); }
};

// Each test gets a fresh folder. Inside it, all starts share "data", which is how a choice made in
// one run reaches the next, while the output goes to "1", "2", "3" and so on.
class ConsentScenario : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_support::freshFolder("consent-scenario"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Start start(const std::string& script, const std::string& options) {
        Start r;
        // A new number per start keeps wrote() from finding a file that an earlier run left.
        r.out = dir_ + "/" + std::to_string(++runs_);
        std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + CELLOMA_SOURCE_DIR +
                          "/tests/scenarios/" + script + " --out " + r.out + " --data " + dir_ +
                          "/data --assets " + CELLOMA_ASSETS_DIR + " --seed 1 --date 2026-12-22 " + options +
                          " 2>/dev/null";
        // std::system gives the wait status, not the bare exit code: on Linux an exit with 2 reads
        // as 512. Zero still means a normal exit with 0, so the tests compare only with 0.
        r.exitCode = std::system(cmd.c_str());
        std::istringstream log(readText(r.out + "/host.log"));
        for (std::string line; std::getline(log, line);) {
            Json::Value v;
            Json::Reader().parse(line, v);
            // A log line that does not parse leaves `v` null, which has no members, and is passed
            // over like a record without a method.
            if (!v.isMember("method")) continue;
            // Only the first argument is kept, and one that is neither integer nor string becomes
            // empty text. The space is added regardless, so a call without arguments is recorded
            // as "gdpr_getCountry ", with the trailing space the tests look for.
            const Json::Value& a = v["args"][0];
            r.hostCalls.push_back(v["method"].asString() + " " +
                                  (a.isInt()      ? std::to_string(a.asInt())
                                   : a.isString() ? a.asString()
                                                  : ""));
        }
        r.settings = readJson(dir_ + "/data/UserDefault.json");
        r.base = readJson(dir_ + "/data/bBaseData.json");
        return r;
    }
    static bool called(const Start& r, const std::string& call) {
        for (auto& c : r.hostCalls)
            if (c == call) return true;
        return false;
    }
    std::string dir_;
    int runs_ = 0;
};

constexpr const char* kGerman = "--country DE --lang 7";

TEST_F(ConsentScenario, AGermanPlayerAgreesComesBackWithdrawsAndIsAskedAgain) {
    const Start first = start("consent_agree.txt", kGerman);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(screen(first.dump("first.json")), "GDPRScene");
    EXPECT_EQ(screen(first.dump("logo.json")), "InitScene");
    EXPECT_EQ(screen(first.dump("after.json")), "MainScene");
    EXPECT_TRUE(called(first, "gdpr_getCountry "));
    EXPECT_TRUE(called(first, "gdpr_openUrl http://consent.vantrel.example:80/GdprServer/aosdesc.html"));
    // The consent scene's two messages come before the logo's.
    std::vector<std::string> jni;
    // rfind with position 0 can match only at the start, so this is a prefix test. The filtered
    // list keeps the order of the calls.
    for (auto& c : first.hostCalls)
        if (c.rfind("doJniMessage", 0) == 0) jni.push_back(c);
    // An ASSERT, because the three lines after it index into the list.
    ASSERT_GE(jni.size(), 3u);
    EXPECT_EQ(jni[0], "doJniMessage 126");
    EXPECT_EQ(jni[1], "doJniMessage 124");
    EXPECT_EQ(jni[2], "doJniMessage 118");
    EXPECT_TRUE(first.settings["GDPR_AGREE"].asBool());
    EXPECT_FALSE(first.settings["GDPR_CHECK_ON"].asBool());
    EXPECT_EQ(first.settings["GDPR_COUNTRY"].asString(), "DE");

    const Start again = start("consent_withdraw.txt", kGerman);
    EXPECT_EQ(again.exitCode, 0);
    // The agreement stored by the first start is what lets this one go straight to the logo.
    EXPECT_EQ(screen(again.dump("first.json")), "InitScene");
    EXPECT_TRUE(hasNode(again.dump("options.json"), "Sprite", "res/gdpr/bt_option_gdpr.png"));
    EXPECT_TRUE(hasNode(again.dump("popup.json"), "GDPRPopup"));
    EXPECT_FALSE(again.wrote("late.json"));  // the app ended before the script's last line
    // Withdrawing turns both flags round: agreeing left them true and false, this leaves them
    // false and true. The third start finds them in this state and must ask again.
    EXPECT_FALSE(again.settings["GDPR_AGREE"].asBool());
    EXPECT_TRUE(again.settings["GDPR_CHECK_ON"].asBool());

    const Start third = start("consent_agree.txt", kGerman);
    EXPECT_EQ(screen(third.dump("first.json")), "GDPRScene");
}

TEST_F(ConsentScenario, AKoreanFirstStartShowsTheTermsOnce) {
    const Start first = start("terms_agree.txt", "--country KR --lang 1");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(screen(first.dump("first.json")), "AgreeScene");
    EXPECT_EQ(screen(first.dump("one.json")), "AgreeScene");
    EXPECT_EQ(screen(first.dump("after.json")), "InitScene");
    EXPECT_TRUE(first.base["personalinfo"].asBool());
    // Korea is outside the consent region: never asked, no consent button.
    EXPECT_FALSE(first.settings["GDPR_CHECK_ON"].asBool());
    EXPECT_FALSE(first.settings["GDPR_AGREE"].asBool());

    // The same script runs although the terms should not appear. Only the first dump is checked,
    // as the script's later steps were written for the terms screen.
    const Start next = start("terms_agree.txt", "--country KR --lang 1");
    EXPECT_EQ(screen(next.dump("first.json")), "InitScene");

    // Resetting brings the first start back.
    const Start reset = start("terms_agree.txt", "--country KR --lang 1 --reset-consent");
    EXPECT_EQ(screen(reset.dump("first.json")), "AgreeScene");
}

TEST_F(ConsentScenario, AUsPlayerIsAskedNothingAndHasNoConsentButton) {
    // The second round starts on the data the first one saved, so it also shows that nothing
    // stored there makes the game ask later.
    for (int i = 0; i < 2; ++i) {
        // The withdrawal script is reused for its dump of the options screen, where the consent
        // button would be.
        const Start r = start("consent_withdraw.txt", "--country US --lang 0");
        EXPECT_EQ(screen(r.dump("first.json")), "InitScene");
        EXPECT_FALSE(hasNode(r.dump("options.json"), "Sprite", "res/gdpr/bt_option_gdpr.png"));
        EXPECT_FALSE(r.settings["GDPR_CHECK_ON"].asBool());
        // asBool() reads a missing value as false too, so this line is what proves that false was
        // really stored.
        EXPECT_TRUE(r.settings["GDPR_CHECK_ON"].isBool());
        EXPECT_FALSE(r.base["personalinfo"].asBool());
    }
}

TEST_F(ConsentScenario, ACorruptSettingsFileStillStartsTheGame) {
    std::filesystem::create_directories(dir_ + "/data");
    // Three ways to be unusable: JSON cut off inside a value, bytes that are no JSON, and valid
    // JSON whose root is an array and not an object.
    for (const char* garbage : {"{\"GDPR_AGREE\": tr", "\x01\x02 not json", "[1, 2, 3]"}) {
        // The data folder stays from round to round, so the garbage replaces the settings saved by
        // the previous run. The temporary stream closes the file before the game starts.
        std::ofstream(dir_ + "/data/UserDefault.json", std::ios::trunc) << garbage;
        const Start r = start("consent_agree.txt", kGerman);
        EXPECT_EQ(r.exitCode, 0) << garbage;
        EXPECT_EQ(screen(r.dump("first.json")), "GDPRScene") << garbage;
        EXPECT_EQ(screen(r.dump("after.json")), "MainScene") << garbage;
        // The unreadable file must survive byte for byte under the new name. From the second round
        // on that name is already taken, so the older copy has to give way to the latest.
        EXPECT_EQ(readText(dir_ + "/data/UserDefault.json.corrupt"), garbage);
    }
}

}  // namespace
