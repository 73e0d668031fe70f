// Key codes the backends deliver and their names (the driver's `key NAME`). The back key is the one the
// game has always known; the rest are the desktop keyboard's.
#pragma once

#include <string>

namespace engine {

// The back key's code; on the desktop Escape and Backspace send it.
constexpr int kKeyBack = 6;
constexpr int kKeyLeft = 100, kKeyRight = 101, kKeyUp = 102, kKeyDown = 103;
constexpr int kKeySpace = 110, kKeyEnter = 111, kKeyTab = 112;
constexpr int kKeyPageUp = 120, kKeyPageDown = 121, kKeyHome = 122, kKeyEnd = 123;
constexpr int kKeyCtrl = 130, kKeyShift = 131;
// Letters a to z are kKeyA + 0 … 25.
constexpr int kKeyA = 200;
constexpr int keyLetter(char c) {
    return kKeyA + (c - 'a');
}
// Digits 0 to 9 (the main row and the keypad) are kKey0 + 0 … 9.
constexpr int kKey0 = 300;
constexpr int keyDigit(int d) {
    return kKey0 + d;
}

// The code of a key name ("back", "left", "space", "pageup", "ctrl", "a", "0" …); 0 for an unknown name.
int keyByName(const std::string& name);
// Every key name, for error messages.
std::string keyNames();
// Whether holding the key repeats its press (arrows, page keys and letters used with Ctrl).
bool keyRepeats(int code);

}  // namespace engine
