/*
 * Checks a whole script before any of it is handed on: parseScript returns either the full command
 * list or the first error with its line number. Each line is split by tokenize, its name looked up
 * first among the extra commands and then in the syntax table, and its arguments tested one by one
 * by checkArg. Commands keep their arguments as text, so whoever runs them converts them again,
 * and the parse functions here are the common rule for both steps.
 */
#include "desktop/driver/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace driver {

namespace {

// Each kind needs a case in checkArg. Count is an Int that may not be negative.
enum class Arg { Int, Count, Number, Key, Button, PngName, JsonName };

struct Syntax {
    const char* name;
    std::vector<Arg> args;
    // Arguments are matched by position, so only the last ones can be left out. `drag` lists six
    // with two optional and takes four to six; to give its button, a script must give the steps as
    // well.
    size_t optional;  // trailing arguments that may be left out
    const char* usage;
};

const std::vector<Syntax>& syntaxTable() {
    static const std::vector<Syntax> table = {
        {"frames", {Arg::Count}, 0, "frames N"},
        {"wait", {Arg::Number}, 0, "wait SECONDS"},
        {"down", {Arg::Int, Arg::Number, Arg::Number, Arg::Button}, 1, "down ID X Y [left|right]"},
        {"move", {Arg::Int, Arg::Number, Arg::Number}, 0, "move ID X Y"},
        {"up", {Arg::Int, Arg::Number, Arg::Number}, 0, "up ID X Y"},
        {"cancel", {Arg::Int, Arg::Number, Arg::Number}, 0, "cancel ID X Y"},
        {"tap", {Arg::Number, Arg::Number}, 0, "tap X Y"},
        {"drag",
         {Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Count, Arg::Button},
         2,
         "drag X1 Y1 X2 Y2 [STEPS [left|right]]"},
        {"key", {Arg::Key}, 0, "key NAME"},
        {"keydown", {Arg::Key}, 0, "keydown NAME"},
        {"keyup", {Arg::Key}, 0, "keyup NAME"},
        {"background", {}, 0, "background"},
        {"foreground", {}, 0, "foreground"},
        {"resize", {Arg::Count, Arg::Count}, 0, "resize W H"},
        {"shot", {Arg::PngName}, 0, "shot FILE.png"},
        {"dump", {Arg::JsonName}, 0, "dump FILE.json"},
        {"settle", {}, 0, "settle"},
    };
    return table;
}

// Accepts a bare file name with the given ending. The length test comes first: it refuses a name
// that is only ".png" and keeps the subtraction after it from wrapping round. "a/b.png" and
// ".b.png" are refused as well.
bool plainName(const std::string& s, const std::string& ext) {
    if (s.size() <= ext.size() || s.compare(s.size() - ext.size(), ext.size(), ext) != 0) return false;
    return s.find('/') == std::string::npos && s.find('\\') == std::string::npos && s[0] != '.';
}

// Returns an empty text if the argument fits its kind, else the message. The parsed value is
// dropped, since only the verdict matters here.
std::string checkArg(Arg kind, const std::string& v) {
    double d;
    long i;
    switch (kind) {
        case Arg::Int:
            return parseInt(v, i) ? "" : "expected a whole number, got '" + v + "'";
        case Arg::Count:
            return parseInt(v, i) && i >= 0 ? "" : "expected a whole number of at least 0, got '" + v + "'";
        case Arg::Number:
            return parseNumber(v, d) ? "" : "expected a number, got '" + v + "'";
        case Arg::Key:
            return parseKeyChord(v) ? ""
                                    : "unknown key '" + v + "' (keys: " + engine::keyNames() + ", with ctrl+ or shift+)";
        case Arg::Button:
            return parseButton(v) ? "" : "expected the mouse button left or right, got '" + v + "'";
        case Arg::PngName:
            return plainName(v, ".png")
                       ? ""
                       : "expected a file name ending in .png without folders, got '" + v + "'";
        case Arg::JsonName:
            return plainName(v, ".json")
                       ? ""
                       : "expected a file name ending in .json without folders, got '" + v + "'";
    }
    return "";
}

}  // namespace

// Takes one part between plus signs per round and returns the codes in the order written.
// "ctrl+shift+z" gives three codes, while "z+ctrl" fails at "z", because a part followed by a plus
// must be ctrl or shift. A modifier alone is accepted as the last part.
std::optional<std::vector<int>> parseKeyChord(const std::string& s) {
    std::vector<int> keys;
    size_t start = 0;
    while (true) {
        size_t plus = s.find('+', start);
        std::string part = s.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        int code = engine::keyByName(part);
        // Code 0 stands for a name that is not a key.
        if (!code) return std::nullopt;
        keys.push_back(code);
        if (plus == std::string::npos) break;
        if (code != engine::kKeyCtrl && code != engine::kKeyShift) return std::nullopt;  // only modifiers lead
        start = plus + 1;
    }
    return keys;
}

std::optional<engine::TouchButton> parseButton(const std::string& s) {
    if (s == "left") return engine::TouchButton::Primary;
    if (s == "right") return engine::TouchButton::Secondary;
    return std::nullopt;
}

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so the end of the text must be reached:
    // "1.5x" fails. The finite test refuses "inf", "nan" and overflow such as "1e999". `out` is
    // written even when the result is false.
    return *end == 0 && std::isfinite(out);
}

bool parseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    // The limits leave -999999999 to 999999999, which fits a 32-bit int. They also catch overflow,
    // because strtol then returns the largest or smallest long, which lies outside them. Base 10
    // reads "010" as ten and refuses "0x10" at the x.
    return *end == 0 && out > -1000000000L && out < 1000000000L;
}

std::optional<std::vector<std::string>> tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a space so that scripts with Windows line ends parse
        // alike.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would start, so `a#b` stays one word and a # inside quotes is
        // plain text.
        if (line[i] == '#') break;
        std::string word;
        // Quotes also count only at the start of a word. The closing quote ends the word, so
        // `"a"b` gives two words, and `""` gives an empty one that still counts as an argument.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash inside quotes takes the next character as it is, which is how a word
                // can hold a quote or a backslash; `\n` gives just the letter n.
                if (c == '\\' && i < line.size()) c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "unclosed quote";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(word);
    }
    return out;
}

std::optional<std::vector<Command>> parseScript(const std::string& text,
                                                const std::vector<std::string>& extra, ScriptError& error) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything can skip the line, so blank and comment lines keep error numbers
        // in step with the script.
        ++number;
        std::string why;
        auto words = tokenize(line, why);
        if (!words) {
            error = {number, why};
            return std::nullopt;
        }
        if (words->empty()) continue;
        Command cmd{number, (*words)[0], {words->begin() + 1, words->end()}};
        // Extra names come first and skip the table, so an extra command named like a built-in one
        // would lose the built-in checks. Its handler has to check the arguments itself.
        if (std::find(extra.begin(), extra.end(), cmd.name) != extra.end()) {
            out.push_back(cmd);
            continue;
        }
        auto& table = syntaxTable();
        auto syn =
            std::find_if(table.begin(), table.end(), [&](const Syntax& s) { return cmd.name == s.name; });
        if (syn == table.end()) {
            error = {number, "unknown command '" + cmd.name + "'"};
            return std::nullopt;
        }
        size_t n = cmd.args.size();
        // For `down`, with four arguments and one optional, three or four pass. `optional` must
        // not exceed the length of the list, or the unsigned subtraction wraps round.
        if (n > syn->args.size() || n < syn->args.size() - syn->optional) {
            error = {number, std::string("wrong arguments, expected: ") + syn->usage};
            return std::nullopt;
        }
        // Runs over the arguments given, not those listed, so left-out optional ones are not
        // tested.
        for (size_t k = 0; k < n; ++k) {
            std::string bad = checkArg(syn->args[k], cmd.args[k]);
            if (!bad.empty()) {
                error = {number, cmd.name + ": " + bad};
                return std::nullopt;
            }
        }
        out.push_back(cmd);
    }
    return out;
}

}  // namespace driver
