// Whether the stored saved game fits its puzzle, and dropping one that does not, so that no board is
// offered or restored that can never be solved or is not the game that was saved.
#pragma once

#include <string>

#include "game/puzzle/SavedGame.h"

namespace savedgame {

// The puzzle a record continues: its classic stage's definition, or the saved challenge ("Challenge"
// up to its first NUL byte); empty for any other mode.
std::string puzzleOf(const Record& r);
// Whether a saved game is stored and its board fits its puzzle (the challenge's is 20 × 20). A stored
// one that does not is dropped, with a line on stderr.
bool fitsItsPuzzle();
// Drops the stored saved game, as `drop` does, with a line on stderr saying why.
void dropBecause(const char* why);

}  // namespace savedgame
