/*
 * Turns a POSIX locale name into a country and a language index. The name is cut at the codeset or
 * modifier, split at the underscore and put into one letter case, then matched against a table
 * whose first fitting row wins. The indexes must agree with the order of the language tables in
 * HostTexts.cpp.
 */
#include "host/LocaleChoice.h"

#include <cctype>
#include <cstdlib>

namespace {

struct LanguageEntry {
    const char* language;
    const char* region;  // null: any region
    int index;
};

// Chinese goes by region: traditional where it is written so, simplified elsewhere.
const LanguageEntry kLanguages[] = {
    {"ko", nullptr, 1},  {"ja", nullptr, 2},  {"zh", "TW", 3},     {"zh", "HK", 3},     {"zh", "MO", 3},
    {"es", nullptr, 4},  {"ru", nullptr, 5},  {"pt", nullptr, 6},  {"de", nullptr, 7},  {"fr", nullptr, 8},
    {"zh", nullptr, 9},  {"it", nullptr, 10}, {"th", nullptr, 11}, {"id", nullptr, 12}, {"vi", nullptr, 13},
    {"hi", nullptr, 14}, {"tr", nullptr, 15},
};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool letters(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

HostLocale parseLocale(const std::string& name) {
    // language[_territory][.codeset][@modifier]
    std::string base = name.substr(0, name.find_first_of(".@"));
    size_t sep = base.find('_');
    // Without an underscore sep is npos, and substr then takes the whole name.
    std::string language = lower(base.substr(0, sep));
    std::string region = sep == std::string::npos ? "" : upper(base.substr(sep + 1));
    HostLocale out;
    // "es_419" gets no country but is still matched as Spanish.
    if (letters(region) && region.size() == 2) out.country = region;
    for (const LanguageEntry& e : kLanguages) {
        // The regional Chinese rows must stay above the general one, or it would take zh_TW as
        // well.
        if (language == e.language && (!e.region || out.country == e.region)) {
            out.languageIndex = e.index;
            break;
        }
    }
    return out;
}

HostLocale localeFromEnvironment() {
    for (const char* var : {"LC_ALL", "LANG"}) {
        // A variable set to nothing counts as unset. LC_ALL=C does count, and gives English with
        // no country.
        const char* v = std::getenv(var);
        if (v && *v) return parseLocale(v);
    }
    return {};
}
