/*
 * Maps key names to codes and tells which keys repeat. Named keys come from one table; letters and
 * digits are computed from their ranges, so a new named key needs only a table row.
 */
#include "engine/core/Keys.h"

namespace engine {

namespace {
struct KeyName {
    const char* name;
    int code;
    bool repeats;
};
constexpr KeyName kKeys[] = {
    {"back", kKeyBack, false},    {"left", kKeyLeft, true},
    {"right", kKeyRight, true},   {"up", kKeyUp, true},
    {"down", kKeyDown, true},     {"space", kKeySpace, false},
    {"enter", kKeyEnter, false},  {"tab", kKeyTab, true},
    {"pageup", kKeyPageUp, true}, {"pagedown", kKeyPageDown, true},
    {"home", kKeyHome, false},    {"end", kKeyEnd, false},
    {"ctrl", kKeyCtrl, false},    {"shift", kKeyShift, false},
};
constexpr char kUndoLetter = 'z', kRedoLetter = 'y';
}  // namespace

// The table is tried first, then single characters: "c" gives 200 + 2 = 202 and "7" gives 307.
// Capitals are unknown and give 0.
int keyByName(const std::string& name) {
    for (const KeyName& k : kKeys)
        if (name == k.name) return k.code;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return keyLetter(name[0]);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return keyDigit(name[0] - '0');
    return 0;
}

std::string keyNames() {
    std::string out;
    for (const KeyName& k : kKeys) out += std::string(k.name) + ", ";
    return out + "a to z, 0 to 9";
}

bool keyRepeats(int code) {
    for (const KeyName& k : kKeys)
        if (code == k.code) return k.repeats;
    // Of the letters only these two repeat; digits and unknown codes do not.
    return code == keyLetter(kUndoLetter) || code == keyLetter(kRedoLetter);
}

}  // namespace engine
