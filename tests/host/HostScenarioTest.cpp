// The driver with its host: a script of host lines, checked through the host log the run leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/HostLog.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::linesOf;
using testing_support::readHostLog;

// Forks, turns the child into the driver and blocks until it ends. The result is the driver's exit
// code, or -1 when a signal ended it, so a crash can't pass for a 0 or a 2.
int runDriver(const std::vector<std::string>& args) {
    // execv wants pointers to non-const char, hence the casts. The pointers borrow the strings in
    // `args`, which must stay alive and unchanged until execv has run.
    std::vector<char*> argv{const_cast<char*>(CELLOMA_EXECUTABLE)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(CELLOMA_EXECUTABLE, argv.data());
        // Reached only when execv fails. _exit leaves without flushing the stdio buffers or
        // running the exit handlers that the child copied from the test process; 127 matches
        // neither code the tests expect.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HostScenario : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_support::freshFolder("host-scenario"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string script(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the driver opens it. A second call with the same name replaces the file.
        std::ofstream(path) << text;
        return path;
    }
    std::string dir_;
    const std::string scenario_ =
        std::string(CELLOMA_SOURCE_DIR) + "/tests/host/scenarios/host_bridge.script";
};

TEST_F(HostScenario, HostLinesReachTheEntryPointsAndTheLogShowsTheExchange) {
    ASSERT_EQ(runDriver({"--headless", "--script", scenario_, "--out", dir_ + "/run", "--country", "KR",
                         "--lang", "1"}),
              0);
    auto log = readHostLog(dir_ + "/run/host.log");
    // Start-up by the host, in order, then the script's own calls.
    auto countries = linesOf(log, "entry", "setCountryLang");
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0][0].asString(), "KR");
    EXPECT_EQ(countries[0][1].asInt(), 1);
    EXPECT_EQ(countries[1][0].asString(), "JP");
    // Seven host texts per language report: Korean, then Japanese.
    auto texts = linesOf(log, "method", "doStrMessage");
    // Two reports of seven, with codes 40 to 46: index 0 is the first report's 40, and index 13 is
    // 7 + 6, the second report's 46.
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[0][0].asInt(), 40);
    EXPECT_EQ(texts[0][1].asString(), "방생성실패.");
    EXPECT_EQ(texts[13][0].asInt(), 46);
    EXPECT_EQ(texts[13][1].asString(), "友達からマルチプレに招待されました.");
    EXPECT_EQ(linesOf(log, "entry", "setAppVersion")[1][1].asString(), "1.0.1 beta");
    EXPECT_EQ(linesOf(log, "entry", "setGooPlayOppName")[0][0].asString(), "Ann Lee");
    auto messages = linesOf(log, "entry", "setGooPlayMessage");
    ASSERT_EQ(messages.size(), 4u);
    // Comparing the written text checks the number, order and JSON types of the arguments at once.
    // FastWriter ends its output with a newline.
    EXPECT_EQ(Json::FastWriter().write(messages[1]), "[\"i\",37,10]\n");
    auto reward = linesOf(log, "entry", "setReward");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(reward[0][1].asInt(), 150);
    EXPECT_EQ(linesOf(log, "entry", "setLoadSnapshot")[0][0].asString(), "{\"gameGold\":10}");
}

TEST_F(HostScenario, ManualHostLeavesStartUpToTheScript) {
    std::string s = script("manual.script", "frames 1\nhost setCountryLang \"\" 0\nframes 1\n");
    ASSERT_EQ(runDriver({"--headless", "--script", s, "--out", dir_ + "/run", "--host-manual"}), 0);
    auto log = readHostLog(dir_ + "/run/host.log");
    // The script makes one such call itself, so a count of one shows that start-up added none.
    ASSERT_EQ(linesOf(log, "entry", "setCountryLang").size(), 1u);
    EXPECT_TRUE(linesOf(log, "entry", "setUuid").empty());
    EXPECT_EQ(linesOf(log, "method", "doStrMessage")[0][1].asString(), "Failed to create a room.");
}

TEST_F(HostScenario, BadHostLinesStopTheRunWithExitTwo) {
    // The frames line before each host line is valid, as the other scripts here show, so the exit
    // code 2 comes from the host line.
    for (const char* line :
         {"host", "host setUuid", "host nope 1", "host setGooPlayMessage yy", "host setReward x",
          "host setGooPlayMessage i 300", "host setCountryLang KR one", "host setGooPlayOppInfo de 1 2 3"}) {
        std::string s = script("bad.script", std::string("frames 1\n") + line + "\n");
        EXPECT_EQ(runDriver({"--headless", "--script", s, "--out", dir_ + "/bad"}), 2) << line;
    }
    // Here the script is good and the option's value is at fault: KOR stands where the first test
    // passes KR, or the number 1.
    for (const char* bad : {"--country", "--lang"}) {
        std::string s = script("ok.script", "frames 1\n");
        EXPECT_EQ(runDriver({"--headless", "--script", s, "--out", dir_ + "/bad", bad, "KOR"}), 2) << bad;
    }
}

}  // namespace
