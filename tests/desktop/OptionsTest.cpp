// The command line: every option parses into its field, mistakes name the option, and the README's option
// list is the generated help.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop/Options.h"

namespace {

// Takes the list by value so that the tests can pass braces directly. The list starts with the
// first option, without a program name.
std::optional<ParsedCommandLine> parse(std::vector<std::string> args, std::string& error) {
    return parseOptions(args, error);
}

// Gives all options in one call, so an option that took too many or too few values would upset
// those after it. The seed is the largest 32-bit unsigned number, "-1" must be read as the value
// of --lang and not as an option, and --play takes two values.
TEST(Options, EveryOptionReachesItsField) {
    std::string error;
    auto p = parse({"--headless",
                    "--script",
                    "s.txt",
                    "--out",
                    "run",
                    "--data",
                    "d",
                    "--assets",
                    "a",
                    "--cloud",
                    "c",
                    "--seed",
                    "4294967295",
                    "--date",
                    "2026-12-22",
                    "--size",
                    "540x960",
                    "--country",
                    "KR",
                    "--lang",
                    "-1",
                    "--host-manual",
                    "--plain-sdl",
                    "--play",
                    "special",
                    "10_2_1_3",
                    "--software",
                    "--fullscreen",
                    "--reset-consent"},
                   error);
    // Has to stop the test here, because p is dereferenced on the next line.
    ASSERT_TRUE(p) << error;
    const Options& o = p->options;
    // Empty text means the program should run rather than print and leave.
    EXPECT_TRUE(p->printOnly.empty());
    EXPECT_TRUE(o.headless && o.hostManual && o.plainSdl && o.software && o.fullscreen && o.resetConsent);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.out, "run");
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.cloud, "c");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.date, "2026-12-22");
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.country, "KR");
    EXPECT_EQ(o.lang, -1);
    EXPECT_EQ(o.playMode, "special");
    EXPECT_EQ(o.playStage, "10_2_1_3");
}

TEST(Options, DefaultsWithoutArguments) {
    std::string error;
    auto p = parse({}, error);
    ASSERT_TRUE(p) << error;
    EXPECT_FALSE(p->options.headless);
    // These fields are tested for being present, not for their value: a seed or language of 0
    // given on the command line would still count as set. The size has no such state and uses
    // width 0 for "not given".
    EXPECT_FALSE(p->options.seed || p->options.lang || p->options.country || p->options.date);
    EXPECT_EQ(p->options.width, 0);
}

TEST(Options, MistakesNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several rows sit just past a limit: 2147483648 is one above the largest int and 4294967296
    // one above the largest 32-bit unsigned number. Others are well formed but refused for their
    // meaning, such as a width of 0 or pack 10_9. The last row has only valid options, but
    // --headless with a script and no --out is refused, and the message must name --headless.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--size", "12"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--lang", "2147483648"}, "--lang"},
        {{"--lang", "two"}, "--lang"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--date", "22.12.2026"}, "--date"},
        {{"--country", "KRX"}, "--country"},
        {{"--data"}, "--data"},
        {{"--play", "easy"}, "--play"},
        {{"--play", "foo", "1"}, "--play"},
        {{"--play", "easy", "-1"}, "--play"},
        {{"--play", "special", "10_9_1_0"}, "--play"},
        {{"--headless", "--script", "s.txt"}, "--headless"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from the previous case cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.named), std::string::npos) << "'" << error << "' should name " << c.named;
    }
}

TEST(Options, HelpAndVersionOnlyPrint) {
    for (const char* flag : {"--help", "-h"}) {
        std::string error;
        auto p = parse({flag}, error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(p->printOnly, helpText());
    }
    std::string error;
    // --version takes effect even after another option that was parsed normally.
    auto p = parse({"--data", "d", "--version"}, error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->printOnly, versionText() + "\n");
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(versionText().rfind("celloma ", 0), 0u);
}

TEST(Options, HelpListsEveryOptionWithItsMeaning) {
    const std::string help = helpText();
    // The value names are part of the search text, so the help must show what each option takes as
    // well as its name.
    for (const char* option :
         {"--headless", "--script FILE", "--out DIR", "--seed N", "--date YYYY-MM-DD", "--host-manual",
          "--data DIR", "--assets DIR", "--cloud DIR", "--size WxH", "--country CC", "--lang INDEX",
          "--play MODE STAGE", "--software", "--fullscreen", "--reset-consent", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// The README shows the help text as it is, so the two cannot drift apart.
TEST(Options, ReadmeShowsTheHelpText) {
    // The path is joined from two string literals at compile time, so the macro must expand to a
    // quoted literal.
    std::ifstream in(CELLOMA_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in);
    std::stringstream readme;
    readme << in.rdbuf();
    // The match is exact, spaces and line ends included. The help text must end in a line break
    // itself, or the closing fence would not stand on its own line. Any change to the help
    // therefore needs the same change in the README.
    EXPECT_NE(readme.str().find("```\n" + helpText() + "```\n"), std::string::npos)
        << "the README's option list differs from --help; paste `celloma --help` into it";
}

// Any integer is a language index (those without a table mean English); nothing else is.
TEST(Options, LangTakesAnyInteger) {
    struct Case {
        const char* value;
        bool ok;
        int lang;
    };
    // Covers both ends of what is accepted: 2147483647 still fits an int and 2147483648 does not.
    // "3x" shows that the whole word must be a number, not just its beginning. The 0 in refused
    // rows is a filler that is not compared.
    const Case cases[] = {
        {"1", true, 1},
        {"0", true, 0},
        {"-1", true, -1},
        {"15", true, 15},
        {"16", true, 16},
        {"-7", true, -7},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"ko", false, 0},
        {"3x", false, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto p = parse({"--lang", c.value}, error);
        // An ASSERT, because a refused value leaves p empty and the comparison below would then
        // read through it.
        ASSERT_EQ(p.has_value(), c.ok) << c.value << ": " << error;
        if (c.ok) {
            EXPECT_EQ(p->options.lang, c.lang) << c.value;
        }
    }
}

}  // namespace
