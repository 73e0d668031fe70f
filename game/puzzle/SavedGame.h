// The unfinished game on disk: the "saveData" record in the store and the files "GameSaveFile" (the
// cells) and "Challenge" (the challenge's puzzle). A kill may stop a save between any two writes, so a
// save goes in steps: the new files go to "GameSaveFile.next" together with the record they belong to,
// the record is then written (the commit), then the two files, then the staging file goes. `settle`
// finishes a committed save or drops an uncommitted one; readers call it first and so always find the
// old game, the new one, or none, never a mix.
#pragma once

#include <string>

namespace savedgame {

constexpr const char* kBoardFile = "GameSaveFile";
constexpr const char* kChallengeFile = "Challenge";
constexpr const char* kStagingFile = "GameSaveFile.next";

struct Record {
    int mode = 0, stage = 0, seconds = 0;
    bool operator==(const Record&) const = default;
};

// The record as stored ("saveData" entries 0 to 2); mode 0 means none.
Record record();
// Whether a stored record describes a game that can be continued: a classic mode with a stage in
// range, or the challenge; and a play time that is not negative.
bool usable(const Record& r);
// Clears the record's mode and stage, as starting afresh does; the files stay.
void drop();

// Saves the record, the board text and, for the challenge, its puzzle text (empty: none).
void save(const Record& r, const std::string& board, const std::string& challenge);
// Finishes or drops a save a kill interrupted.
void settle();
// The saved cells and the saved challenge puzzle, settled first; a committed save whose files could not
// be written answers from the staging file.
std::string boardText();
std::string challengeText();

// Tests: called after each step of a save (1 staging file, 2 record, 3 "Challenge", 4 "GameSaveFile",
// 5 staging file removed).
using StepHook = void (*)(int step);
void setStepHookForTests(StepHook hook);

}  // namespace savedgame
