#include "desktop/Options.h"

#include <cstdlib>
#include <regex>

#include "desktop/PlayShortcut.h"

namespace {
// The game's language indexes; -1 is the "not reported" value, which also means English.
constexpr long kLowestLanguage = -1, kHighestLanguage = 15;

bool parseSize(const std::string& s, int& w, int& h) {
    std::smatch m;
    static const std::regex re(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(s, m, re)) return false;
    w = std::atoi(m[1].str().c_str());
    h = std::atoi(m[2].str().c_str());
    return w > 0 && h > 0;
}
}  // namespace

const char* usageText() {
    return "usage: celloma [--data DIR] [--assets DIR] [--cloud DIR] [--size WxH] [--software]\n"
           "               [--country CC] [--lang INDEX] [--play MODE STAGE] [--reset-consent]\n"
           "       celloma --headless --script FILE --out DIR [--data DIR] [--assets DIR] [--cloud DIR]\n"
           "               [--seed N] [--date YYYY-MM-DD] [--size WxH] [--country CC] [--lang INDEX]\n"
           "               [--host-manual] [--play MODE STAGE] [--reset-consent]\n"
           "--reset-consent forgets the consent answer and the terms agreement, as on a first start\n"
           "--play opens the mode's game scene at once. MODE: easy, normal, hard or challenge with a\n"
           "      stage from 0; special with SIZE_CUT_PACK_PIECE (e.g. 10_2_1_3); versus with any stage\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--software")
            o.software = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--out") {
            if (!value(o.out)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.data)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--cloud") {
            if (!value(o.cloud)) return std::nullopt;
        } else if (a == "--host-manual")
            o.hostManual = true;
        else if (a == "--reset-consent")
            o.resetConsent = true;
        else if (a == "--country") {
            if (!value(v)) return std::nullopt;
            static const std::regex re(R"([A-Za-z]{2})");
            if (!std::regex_match(v, re)) {
                error = "--country needs a two-letter code, not '" + v + "'";
                return std::nullopt;
            }
            o.country = v;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < kLowestLanguage || n > kHighestLanguage) {
                error = "--lang needs a language index (0 to 15), not '" + v + "'";
                return std::nullopt;
            }
            o.lang = int(n);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end || n > 0xFFFFFFFFul) {
                error = "--seed needs a number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = unsigned(n);
        } else if (a == "--date") {
            if (!value(v)) return std::nullopt;
            static const std::regex re(R"(\d{4}-\d{2}-\d{2})");
            if (!std::regex_match(v, re)) {
                error = "--date needs YYYY-MM-DD, not '" + v + "'";
                return std::nullopt;
            }
            o.date = v;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size needs WxH, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--play") {
            if (!value(o.playMode) || !value(o.playStage)) return std::nullopt;
            int mode = playshortcut::modeNumber(o.playMode);
            if (mode == 0) {
                error = "--play needs a mode (easy, normal, hard, special, challenge, versus), not '" +
                        o.playMode + "'";
                return std::nullopt;
            }
            if (!playshortcut::parseStage(mode, o.playStage)) {
                error = "--play " + o.playMode + " cannot use the stage '" + o.playStage + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.headless && (o.script.empty() || o.out.empty())) {
        error = "--headless needs --script FILE and --out DIR";
        return std::nullopt;
    }
    return o;
}
