/*
 * Decides from plain strings which catalogue entries a player sees and which picture names may
 * become cache files. entryIncluded is the main decision: it splits the allow or deny list at its
 * bars and compares each piece with the player's country. lastPart and plainPictureName work as a
 * pair, the first cutting a name out of an address and the second accepting or refusing it.
 * Nothing here keeps state, so the results depend on the arguments alone.
 */
#include "game/promo/CatalogueRules.h"

#include <cctype>

namespace promo {

namespace {

constexpr size_t kLongestPictureName = 120;
constexpr size_t kCountryLetters = 2;

// The cast matters: std::tolower is undefined for a negative char other than EOF.
char lower(char c) {
    return char(std::tolower(static_cast<unsigned char>(c)));
}

bool sameLetters(const std::string& a, const std::string& b) {
    // Equal sizes also keep b[i] in range in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// "", "empty" and "all" all mean the list does not restrict anything.
bool unrestricted(const std::string& list) {
    return list.empty() || list == "empty" || list == "all";
}

bool listNamesCountry(const std::string& list, const std::string& country) {
    for (const std::string& piece : splitList(list))
        if (sameCountry(country, piece)) return true;
    return false;
}

}  // namespace

// "US||KR|" gives "US", "" and "KR": after the last bar start equals the size and the loop ends.
// An empty text gives no pieces.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return pieces;
}

bool sameId(const std::string& a, const std::string& b) {
    return sameLetters(a, b);
}

bool sameCountry(const std::string& country, const std::string& piece) {
    // "USA" matches "us", but "U" does not match "US" because the cut pieces differ in length. An
    // empty list piece matches no country that has letters.
    return sameLetters(country.substr(0, kCountryLetters), piece.substr(0, kCountryLetters));
}

bool listNamesId(const std::string& list, const std::string& id) {
    for (const std::string& piece : splitList(list))
        if (sameId(piece, id)) return true;
    return false;
}

bool entryIncluded(const EntryRule& e, const std::string& country, const std::string& ownId) {
    auto missing = [](const std::string& s) { return s.empty() || s == "empty"; };
    if (missing(e.appId) || missing(e.picture)) return false;
    bool allowAll = unrestricted(e.allow), denyNone = unrestricted(e.deny);
    // With an unknown country a restricted entry cannot be checked, so it is left out; an
    // unrestricted one still passes.
    if (!(allowAll && denyNone) && country.empty()) return false;
    if (sameId(e.appId, ownId)) return false;
    // An allow list decides alone; the deny list only narrows "every country".
    if (!allowAll) return listNamesCountry(e.allow, country);
    if (!denyNone) return !listNamesCountry(e.deny, country);
    return true;
}

std::string lastPart(const std::string& address) {
    size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

bool plainPictureName(const std::string& name, const std::string& extension) {
    // The length test also rejects an empty name, so front() is never called on one.
    if (name.size() > kLongestPictureName || name.size() <= extension.size() || name.front() == '.')
        return false;
    // Case counts here: "a.PNG" is refused when the extension is ".png".
    if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

}  // namespace promo
