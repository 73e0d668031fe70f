#include "desktop/Options.h"

#include <cstdlib>
#include <regex>

#include "game/scenes/QuickPlayScene.h"

namespace {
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
    return "usage: celloma [--data DIR] [--assets DIR] [--size WxH] [--software] [--play MODE STAGE]\n"
           "       celloma --headless --script FILE --out DIR [--data DIR] [--assets DIR]\n"
           "               [--seed N] [--date YYYY-MM-DD] [--size WxH] [--play MODE STAGE]\n"
           "MODE: easy, normal, hard or challenge with a stage from 0; special with SIZE_CUT_PACK_PIECE\n"
           "      (e.g. 10_2_1_3); versus with any stage\n";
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
            int mode = QuickPlayScene::modeNumber(o.playMode);
            if (mode == 0) {
                error = "--play needs a mode (easy, normal, hard, special, challenge, versus), not '" +
                        o.playMode + "'";
                return std::nullopt;
            }
            if (!QuickPlayScene::parseStage(mode, o.playStage)) {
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
