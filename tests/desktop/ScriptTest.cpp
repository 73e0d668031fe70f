/*
 * Checks how driver scripts are read, first by calling the parser directly and then by running the
 * built program. The parser tests hand text to parseScript and look either at the commands it
 * returns or at the ScriptError it fills in, while key and button words go straight to their own
 * parse functions. The last test writes a script into a fresh folder, runs the executable on it
 * headless and checks the exit code together with what arrived on stderr.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "desktop/driver/Script.h"
#include "support/EngineFixture.h"

using namespace driver;

namespace {

struct BadLine {
    const char* script;
    int line;
    const char* message;
};

TEST(Script, BadLinesNameTheLineAndTheProblem) {
    const BadLine cases[] = {
        {"frames 1\njump 3\n", 2, "unknown command 'jump'"},
        {"tap 10\n", 1, "wrong arguments, expected: tap X Y"},
        {"\n# note\nframes -1\n", 3, "frames: expected a whole number of at least 0, got '-1'"},
        {"down x 1 2\n", 1, "down: expected a whole number, got 'x'"},
        {"move 0 1 abc\n", 1, "move: expected a number, got 'abc'"},
        {"key f13\n", 1,
         "key: unknown key 'f13' (keys: back, left, right, up, down, space, enter, tab, pageup, pagedown, "
         "home, "
         "end, ctrl, shift, a to z, 0 to 9, with ctrl+ or shift+)"},
        {"keydown z+ctrl\n", 1,
         "keydown: unknown key 'z+ctrl' (keys: back, left, right, up, down, space, enter, "
         "tab, pageup, pagedown, home, end, ctrl, shift, a to z, 0 to 9, with ctrl+ or shift+)"},
        {"key\n", 1, "wrong arguments, expected: key NAME"},
        {"down 0 1 2 middle\n", 1, "down: expected the mouse button left or right, got 'middle'"},
        {"drag 1 2 3 4 5 6\n", 1, "drag: expected the mouse button left or right, got '6'"},
        {"shot ../x.png\n", 1, "shot: expected a file name ending in .png without folders, got '../x.png'"},
        {"dump out.txt\n", 1, "dump: expected a file name ending in .json without folders, got 'out.txt'"},
        {"drag 1 2 3 4 5 right 7\n", 1, "wrong arguments, expected: drag X1 Y1 X2 Y2 [STEPS [left|right]]"},
        {"host setUuid \"open\n", 1, "unclosed quote"},
    };
    for (const auto& c : cases) {
        ScriptError err;
        EXPECT_FALSE(parseScript(c.script, {}, err)) << c.script;
        // The whole text is compared, so rewording a message or adding a key name to the parser's
        // help list means changing the cases above too.
        EXPECT_EQ(err.text(), "script:" + std::to_string(c.line) + ": " + c.message) << c.script;
    }
}

TEST(Script, KeyChordsAndButtons) {
    using namespace engine;
    EXPECT_EQ(parseKeyChord("back"), (std::vector<int>{kKeyBack}));
    // The codes come back in the order written, modifiers first, with the letter last.
    EXPECT_EQ(parseKeyChord("ctrl+shift+z"), (std::vector<int>{kKeyCtrl, kKeyShift, keyLetter('z')}));
    EXPECT_EQ(parseKeyChord("pagedown"), (std::vector<int>{kKeyPageDown}));
    // Refused are an empty name, an empty part on either side of the plus, a capital letter, and a
    // plain letter used as a modifier.
    for (const char* bad : {"", "ctrl+", "+z", "ctrl+zz", "Z", "x+y"})
        EXPECT_FALSE(parseKeyChord(bad)) << bad;
    EXPECT_EQ(parseButton("right"), TouchButton::Secondary);
    EXPECT_EQ(parseButton("left"), TouchButton::Primary);
    EXPECT_FALSE(parseButton("Right"));
    ScriptError err;
    EXPECT_TRUE(parseScript("key ctrl+y\nkeydown space\nkeyup space\ndown 0 1 2 right\ndrag 1 2 3 4 5 left\n",
                            {}, err))
        << err.text();
}

TEST(Script, GoodLinesParseWithQuotesAndComments) {
    ScriptError err;
    auto s = parseScript("frames 2 # two\n\ndrag 1 2 3 4\nhost setAppVersion 100 \"1.0 beta\" \"a\\\"b\"\n",
                         {"host"}, err);
    ASSERT_TRUE(s) << err.text();
    ASSERT_EQ(s->size(), 3u);
    EXPECT_EQ((*s)[0].args, (std::vector<std::string>{"2"}));
    EXPECT_EQ((*s)[1].line, 3);
    // Quotes keep the space inside one argument, and a backslash before a quote puts a bare quote
    // into the text. The command name itself is not among the arguments.
    EXPECT_EQ((*s)[2].args, (std::vector<std::string>{"setAppVersion", "100", "1.0 beta", "a\"b"}));
}

// Runs the executable with a script; returns the exit code and what it printed on stderr.
int runCelloma(const std::string& script, std::string& stderrText) {
    std::string dir = testing_support::freshFolder("exe");
    std::ofstream(dir + "/s.txt") << script;
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is dropped. Swapped, both would go to /dev/null and the returned text would be empty.
    std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + dir + "/s.txt --out " +
                      dir + "/out --assets " + CELLOMA_ASSETS_DIR + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    stderrText.clear();
    while (fgets(buf, sizeof buf, p)) stderrText += buf;
    // pclose waits for the program to end, so the folder is removed only afterwards. Its result is
    // a wait status, not an exit code; anything but a normal exit becomes -1, which matches
    // neither code the test expects.
    int status = pclose(p);
    std::filesystem::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Script, TheExecutableStopsOnABadLineWithExitCodeTwo) {
    std::string err;
    EXPECT_EQ(runCelloma("frames 1\nfly away\n", err), 2);
    EXPECT_NE(err.find("script:2: unknown command 'fly'\n"), std::string::npos) << err;
    EXPECT_EQ(runCelloma("frames 2\nkey back\n", err), 0) << err;
}

}  // namespace
