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
    bool resetConsent = false;           // forget the consent answer and the terms agreement first
    std::optional<unsigned> seed;
    std::optional<std::string> date;  // YYYY-MM-DD
    int width = 0, height = 0;        // window or headless screen size; 0: the default
    bool software = false;
    bool help = false;
    // --play MODE STAGE: open a board at once (a QA shortcut).
    std::string playMode, playStage;
};

// Parses argv; on a mistake returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();
