/*
 * Turns the argument vector into either the settings of a run or a text to print, using CLI11.
 * Each call builds a fresh CommandLine, whose parser is bound to the fields beside it, so parsing
 * fills them in place. Words that need splitting or judging (size, play, versus) are first kept
 * raw; finish() then moves them into Options and checks the combinations that one option's
 * validator cannot see. Help, version and mistakes leave CLI11 as exceptions, which parseOptions
 * turns into its return value.
 */
#include "desktop/Options.h"

#include <CLI/CLI.hpp>
#include <regex>

#include "desktop/PlayShortcut.h"
#include "host/RoomClient.h"
#include "host/VersusHost.h"

namespace {
// CLI11 groups options by this text and prints it as their heading in the help, so every option of
// a group must use the same constant.
constexpr const char* kWindow = "Window";
constexpr const char* kDriver = "Headless driver";
constexpr const char* kBoth = "Window and driver";
constexpr int kColumn = 26;
constexpr const char* kPlayHelp =
    "--play MODE STAGE: easy, normal, hard or challenge with a stage from 0; special with\n"
    "SIZE_CUT_PACK_PIECE (e.g. 10_2_1_3, the pack numbered from 1 within its kind); versus with any stage.\n"
    "--versus MATCH: quick (the default), new (a private room whose code is shown), CODE (that private\n"
    "room) or computer [LEVEL] (1 to 5); without --rooms, a server on this machine, started in-process\n"
    "when none runs. On the main menu the V key offers the same.\n"
    "Keys, the driver's script language and the data folders: see the README.";

// CLI11 takes an empty string from a validator as success and any other text as the error. The
// whole word must match, not just a part of it. The pattern is compiled once and kept in the
// lambda; `shape` is kept as a bare pointer, so pass a string literal.
CLI::Validator matching(const char* pattern, const char* shape) {
    return CLI::Validator(
        [re = std::regex(pattern), shape](std::string& v) {
            return std::regex_match(v, re) ? std::string()
                                           : std::string("needs ") + shape + ", not '" + v + "'";
        },
        shape);
}

// Every option, one line each; its group says where it applies.
void addOptions(CLI::App& app, Options& o, std::vector<std::string>& play, std::string& size,
                std::vector<std::string>& versus, CLI::Option*& versusOption) {
    // The parser keeps references to the variables given here and writes to them when it parses,
    // so they must live as long as the parser.
    app.add_flag("--headless", o.headless, "run without a window from a script (the driver)")->group(kDriver);
    app.add_option("--script", o.script, "the driver's script (in a window: in real time)")
        ->option_text("FILE")
        ->group(kDriver);
    app.add_option("--out", o.out, "logs of host calls and sounds; the driver's shots and dumps")
        ->option_text("DIR")
        ->group(kBoth);
    // Zero is a seed like the others: the optional tells it from no seed given.
    app.add_option("--seed", o.seed, "seed of the random generator (otherwise the clock)")
        ->option_text("N")
        ->check(CLI::Range(0u, 0xFFFFFFFFu))
        ->group(kDriver);
    app.add_option("--date", o.date, "the local date the game sees; its clock starts at noon")
        ->option_text("YYYY-MM-DD")
        ->check(matching(R"(\d{4}-\d{2}-\d{2})", "YYYY-MM-DD"))
        ->group(kDriver);
    app.add_flag("--host-manual", o.hostManual, "the host sends nothing by itself; host lines do")
        ->group(kDriver);
    app.add_flag("--plain-sdl", o.plainSdl, "draw the screen through SDL alone (the same pixels, slower)")
        ->group(kDriver);
    app.add_option("--data", o.data, "the player's data folder")->option_text("DIR")->group(kBoth);
    app.add_option("--assets", o.assets, "the game's assets folder")->option_text("DIR")->group(kBoth);
    app.add_option("--cloud", o.cloud, "the host's cloud-save folder")->option_text("DIR")->group(kBoth);
    // Each side has two to five digits and no leading zero, so 540x960 passes while 9x960 and
    // 0540x960 do not. finish() relies on this when it splits the text.
    app.add_option("--size", size, "window or screen size in pixels")
        ->option_text("WxH")
        ->check(matching(R"([1-9]\d{1,4}x[1-9]\d{1,4})", "WxH, e.g. 540x960"))
        ->group(kBoth);
    app.add_option("--country", o.country, "two-letter country code instead of the locale's")
        ->option_text("CC")
        ->check(matching("[A-Za-z]{2}", "a two-letter code"))
        ->group(kBoth);
    // Any integer: indexes without a table of their own mean English.
    app.add_option("--lang", o.lang,
                   "the game's language index instead of the locale's (any other than 0 to 15: English)")
        ->option_text("INDEX")
        ->group(kBoth);
    // Exactly two words, which lets finish() read both entries without checking the length.
    app.add_option("--play", play, "open a board at once (MODE and STAGE below)")
        ->option_text("MODE STAGE")
        ->expected(2)
        ->group(kBoth);
    app.add_flag("--reset-consent", o.resetConsent,
                 "forget the consent answer and the terms, as on a first start")
        ->group(kBoth);
    // The option may stand bare or take one or two words, such as `computer 3`. The pointer is
    // handed back because the word list alone cannot tell a bare option from an absent one.
    versusOption = app.add_option("--versus", versus, "look for a versus match at once (below)")
                       ->option_text("[MATCH]")
                       ->expected(0, 2)
                       ->group(kBoth);
    app.add_option("--rooms", o.rooms, "the room server for versus matches")
        ->option_text("HOST[:PORT]")
        ->check(CLI::Validator(
            [](std::string& v) {
                // Scratch results: only the verdict counts here, and the address stays in the
                // options as typed.
                std::string host;
                uint16_t port = 0;
                return parseRoomsAddress(v, host, port) ? std::string()
                                                        : "needs HOST[:PORT], not '" + v + "'";
            },
            "HOST[:PORT]"))
        ->group(kBoth);
    app.add_flag("--software", o.software, "draw into the window's surface in software, never through the GPU")->group(kWindow);
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 toggles it)")->group(kWindow);
}

// The parser, and the fields it writes into, in one object. Since the constructor binds the parser
// to these very fields, use the object where it was built instead of copying it.
struct CommandLine {
    CLI::App app{"celloma: a picture-logic puzzle game", "celloma"};
    Options options;
    std::vector<std::string> play;
    std::string size;
    std::vector<std::string> versus;
    CLI::Option* versusOption = nullptr;
    CommandLine() {
        app.set_version_flag("--version", versionText());
        app.get_formatter()->column_width(kColumn);
        app.footer(kPlayHelp);
        addOptions(app, options, play, size, versus, versusOption);
    }
};

// The checks that span options, after CLI11's own.
bool finish(CommandLine& c, std::string& error) {
    Options& o = c.options;
    // 540x960 gives width 540 and height 960; without --size both stay 0, which means the default.
    if (!c.size.empty()) std::sscanf(c.size.c_str(), "%dx%d", &o.width, &o.height);
    if (!c.play.empty()) {
        o.playMode = c.play[0];
        o.playStage = c.play[1];
        int mode = playshortcut::modeNumber(o.playMode);
        // Zero is what modeNumber gives for a name it does not know.
        if (mode == 0) {
            error = "--play needs a mode (easy, normal, hard, special, challenge, versus), not '" +
                    o.playMode + "'";
            return false;
        }
        // A dry run: nothing is selected yet, because the game is not started. The same words are
        // parsed again when the scene is created.
        if (!playshortcut::parseStage(mode, o.playStage)) {
            error = "--play " + o.playMode + " cannot use the stage '" + o.playStage + "'";
            return false;
        }
    }
    // The count is asked, not the list: a bare --versus ends with an empty list and must still
    // look for a match.
    if (c.versusOption->count() > 0) {
        // A bare --versus reaches here as one empty word.
        std::erase(c.versus, std::string());
        std::string why;
        // The parsed choice is dropped and only the words are kept; the launcher parses them again
        // for the host's configuration.
        if (!VersusHost::parseChoice(c.versus, why)) {
            error = "--versus: " + why;
            return false;
        }
        o.versus = c.versus;
    }
    // Tested before the rule for --script, so that a headless line lacking both is told about
    // both. Headless runs also put their default data and cloud folders under --out.
    if (o.headless && (o.script.empty() || o.out.empty())) {
        error = "--headless needs --script FILE and --out DIR";
        return false;
    }
    if (!o.script.empty() && o.out.empty()) {
        error = "--script needs --out DIR";
        return false;
    }
    return true;
}
}  // namespace

std::string versionText() {
    return std::string("celloma ") + CELLOMA_VERSION_NAME;
}

std::string helpText() {
    // Building the object is enough; the help needs no parsing.
    CommandLine c;
    return c.app.help();
}

std::optional<ParsedCommandLine> parseOptions(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    // CLI11 skips the first entry as the program's name. The others point into `args`, which
    // outlives the parse.
    std::vector<const char*> argv{"celloma"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        c.app.parse(int(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // CLI11's help and version signals derive from ParseError, so they must be caught before
        // it or they would be reported as mistakes. finish() is skipped: `--play foo 0 --help`
        // still prints the help.
        return ParsedCommandLine{{}, c.app.help()};
    } catch (const CLI::CallForVersion&) {
        return ParsedCommandLine{{}, versionText() + "\n"};
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!finish(c, error)) return std::nullopt;
    return ParsedCommandLine{c.options, ""};
}
