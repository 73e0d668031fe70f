// The command line of the celloma executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::string script, out, data, assets;
    std::string cloud;                   // the host's cloud-save folder; empty: the default
    std::optional<std::string> country;  // two letters; otherwise from the locale
    std::optional<int> lang;             // the game's language index; otherwise from the locale
    bool hostManual = false;             // the host sends nothing by itself (a script does)
    bool plainSdl = false;               // the headless screen drawn through SDL alone
    bool resetConsent = false;           // forget the consent answer and the terms agreement first
    std::optional<unsigned> seed;
    std::optional<std::string> date;  // YYYY-MM-DD
    int width = 0, height = 0;        // window or headless screen size; 0: the default
    bool software = false;
    bool fullscreen = false;  // start the window in fullscreen
    // --play MODE STAGE: open a board at once (a QA shortcut).
    std::string playMode, playStage;
    // --versus [quick | new | CODE | computer [LEVEL]]: look for a match at once.
    std::optional<std::vector<std::string>> versus;
    std::string rooms;  // --rooms HOST[:PORT]
};

// What the command line asks for: to run, or only to print a text (help, version) and leave.
struct ParsedCommandLine {
    Options options;
    std::string printOnly;  // the text to print, when the line asks for help or the version
};

// Parses the arguments (without the program name); on a mistake returns nothing and sets `error`, a
// message that names the option.
std::optional<ParsedCommandLine> parseOptions(const std::vector<std::string>& args, std::string& error);
// The generated --help text.
std::string helpText();
// The --version text.
std::string versionText();
