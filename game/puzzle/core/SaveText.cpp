/*
 * Converts cells to text and back through one shared table, so both directions agree. A state
 * missing from the table shortens the text, and savedBoardFit later rejects that length.
 */
#include "game/puzzle/core/SaveText.h"

#include "game/puzzle/core/CellState.h"

namespace puzzle {

namespace {
struct SavedChar {
    int state;
    char c;
};
constexpr SavedChar kSavedChars[] = {
    {kEmpty, '0'}, {kFilled, '1'}, {kCrossed, '2'}, {kTicked, '3'}, {kHintFilled, '4'}, {kHintCrossed, '5'},
};
}  // namespace

std::string saveText(const std::vector<int>& cells) {
    std::string out;
    out.reserve(cells.size());
    for (int s : cells)
        for (const auto& e : kSavedChars)
            if (e.state == s) out += e.c;
    return out;
}

int savedState(char c) {
    for (const auto& e : kSavedChars)
        if (e.c == c) return e.state;
    return kEmpty;
}

}  // namespace puzzle
