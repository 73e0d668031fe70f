// The catalogue's text rules, free of engine types: vertical-bar lists, id and country comparison, which
// entries this player sees, and the names the picture cache accepts.
#pragma once

#include <string>
#include <vector>

namespace promo {

// The pieces between vertical bars, in order; empty pieces are kept, none follows a trailing bar.
std::vector<std::string> splitList(const std::string& text);
// Same length and the same letters, ignoring case.
bool sameId(const std::string& a, const std::string& b);
// The first two characters agree, ignoring case.
bool sameCountry(const std::string& country, const std::string& piece);
// True when some piece of the list names the id.
bool listNamesId(const std::string& list, const std::string& id);

struct EntryRule {
    std::string allow, deny, appId, picture;
};
// Whether a catalogue entry is shown to a player of `country` in the game `ownId`.
bool entryIncluded(const EntryRule& e, const std::string& country, const std::string& ownId);

// The part of an address after its last '/'.
std::string lastPart(const std::string& address);
// A cache file name: letters, digits, '.', '-', '_' only, not hidden, ending in `extension` after at
// least one character, and short. Anything else could leave the cache folder or name another file.
bool plainPictureName(const std::string& name, const std::string& extension);

}  // namespace promo
