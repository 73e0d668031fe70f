/*
 * Translates labels from their English text, using one tab-separated table per language that is
 * checked against en.tsv on loading. loadLabelTables comes first; until then say returns its
 * input. A caller then picks a language, opens an entry by name and calls say and noteLabel, which
 * record in file-level state whether texts were found or changed and which labels were noted.
 * beginEntry resets that record, so results must be read before the next entry starts.
 */
#include "lang.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace art {
namespace {

// Both maps are filled together under the same text, so a hit in one is a hit in the other. Two
// keys with equal English share one slot, and the later row wins.
struct Table {
    std::map<std::string, std::string> byEnglish;  // English -> translation
    std::map<std::string, std::string> keyOf;      // English -> key
};

std::map<std::string, Table> gTables;
// Points into the static list of labelLanguages, so it stays valid. Null stands for the first
// language, English.
const LabelLanguage* gLanguage = nullptr;
std::string gEntry;
bool gWorded = false;
bool gTranslated = false;
std::vector<DrawnLabel> gLabels;

// Never returns, so callers go on without checking again, for example when they use an iterator
// after testing it against end.
[[noreturn]] void fault(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

// Starts with one cell, so a tab at the end of a line gives an empty last cell. Dropping carriage
// returns lets rows with CRLF endings load.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t') {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

// key -> (English, translation), in file order; the header line is skipped.
std::vector<std::vector<std::string>> readTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) fault(path, "missing label table");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    int n = 0;
    std::set<std::string> keys;
    while (std::getline(in, line)) {
        ++n;
        if (n == 1 || line.empty() || line[0] == '#') continue;
        auto c = cells(line);
        const std::string where = path + ":" + std::to_string(n);
        if (c.size() != 4) fault(where, "needs 4 cells (key, English, translation, back-translation)");
        for (const auto& cell : c)
            if (cell.empty()) fault(where, "empty cell");
        if (!keys.insert(c[0]).second) fault(where, "key " + c[0] + " twice");
        rows.push_back(c);
    }
    return rows;
}

}  // namespace

const std::vector<LabelLanguage>& labelLanguages() {
    static const std::vector<LabelLanguage> kLanguages = {
        {"en", Script::Latin, "en"},       {"ko", Script::Korean, "ko"},
        {"ja", Script::Japanese, "ja"},    {"Zh_Hant", Script::ChineseTW, "zh-tw"},
        {"es", Script::Latin, "es"},       {"ru", Script::Latin, "ru"},
        {"pt_br", Script::Latin, "pt-br"}, {"de", Script::Latin, "de"},
        {"fr", Script::Latin, "fr"},       {"Zh_Hans", Script::ChineseCN, "zh-cn"},
        {"it", Script::Latin, "it"},       {"th", Script::Thai, "th"},
        {"id", Script::Latin, "id"},       {"vi", Script::Latin, "vi"},
        {"hi", Script::Devanagari, "hi"},  {"tr", Script::Latin, "tr"},
    };
    return kLanguages;
}

void loadLabelTables(const std::string& dir) {
    const auto english = readTable(dir + "/en.tsv");
    std::map<std::string, std::string> englishOf;
    for (const auto& r : english) {
        if (r[1] != r[2]) fault(dir + "/en.tsv", "key " + r[0] + ": the English table translates to itself");
        englishOf[r[0]] = r[1];
    }
    for (const LabelLanguage& lang : labelLanguages()) {
        const std::string path = dir + "/" + lang.code + ".tsv";
        const auto rows = lang.code == "en" ? english : readTable(path);
        Table t;
        for (const auto& r : rows) {
            auto it = englishOf.find(r[0]);
            if (it == englishOf.end()) fault(path, "key " + r[0] + " is not in en.tsv");
            if (it->second != r[1]) fault(path, "key " + r[0] + ": English text differs from en.tsv");
            t.byEnglish[r[1]] = r[2];
            t.keyOf[r[1]] = r[0];
        }
        // Equal counts prove that no key is missing. Keys sharing an English text make the count
        // smaller even in a full table, so the loop then looks for each text.
        if (t.byEnglish.size() != englishOf.size())
            for (const auto& [key, text] : englishOf)
                if (!t.keyOf.count(text)) fault(path, "key " + key + " is missing");
        gTables[lang.code] = std::move(t);
    }
    setLabelLanguage("en");
}

// An unknown code leaves the current choice as it was.
void setLabelLanguage(const std::string& code) {
    for (const LabelLanguage& l : labelLanguages())
        if (l.code == code) gLanguage = &l;
}

const LabelLanguage& labelLanguage() {
    return gLanguage ? *gLanguage : labelLanguages().front();
}

// An exact match wins over the numbered form. Without either, the English comes back and key is
// left untouched.
std::string say(const std::string& english, std::string* key) {
    auto t = gTables.find(labelLanguage().code);
    if (t == gTables.end()) return english;
    auto it = t->second.byEnglish.find(english);
    std::string number;
    std::string found = english;
    if (it == t->second.byEnglish.end()) {
        // A numbered label ("DAY 3"): the table holds it with {} for its number.
        const size_t a = english.find_first_of("0123456789");
        if (a == std::string::npos) return english;
        const size_t b = english.find_first_not_of("0123456789", a);
        // For "DAY 3", a is 4 and b is npos, so number is "3" and the text looked up is "DAY {}".
        // Only the first run of digits is replaced.
        number = english.substr(a, b == std::string::npos ? std::string::npos : b - a);
        found = english.substr(0, a) + "{}" + (b == std::string::npos ? "" : english.substr(b));
        it = t->second.byEnglish.find(found);
        if (it == t->second.byEnglish.end()) return english;
    }
    if (!gEntry.empty()) gWorded = true;
    if (key) *key = t->second.keyOf.at(found);
    std::string out = it->second;
    if (!number.empty()) {
        const size_t at = out.find("{}");
        if (at != std::string::npos) out.replace(at, 2, number);
    }
    if (!gEntry.empty() && out != english) gTranslated = true;
    return out;
}

void beginEntry(const std::string& name) {
    gEntry = name;
    gWorded = false;
    gTranslated = false;
    gLabels.clear();
}

bool entryWorded() {
    return gWorded;
}

// Labels noted outside a named entry are dropped.
void noteLabel(DrawnLabel label) {
    if (!gEntry.empty()) gLabels.push_back(std::move(label));
}

bool entryTranslated() {
    return gTranslated;
}

const std::vector<DrawnLabel>& entryLabels() {
    return gLabels;
}

}  // namespace art
