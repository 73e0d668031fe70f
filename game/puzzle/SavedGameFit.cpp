/*
 * Checks the stored saved game against its puzzle before it is continued. The record's mode
 * selects the definition, savedBoardFit compares it with the stored board text, and a misfit is
 * logged and dropped. Both entry points work on the single stored game, so after a drop the caller
 * has nothing left to restore.
 */
#include "game/puzzle/SavedGameFit.h"

#include "engine/base/Log.h"
#include "game/puzzle/core/SavedBoardFit.h"
#include "game/puzzle/hGamehandler.h"

namespace savedgame {

std::string puzzleOf(const Record& r) {
    switch (r.mode) {
        case hGamehandler::kEasy:
        case hGamehandler::kNormal:
        case hGamehandler::kHard:
            return hGamehandler::classicQuestion(r.mode, r.stage);
        case hGamehandler::kChallenge: {
            const std::string text = challengeText();
            // Without a NUL, find gives npos and substr keeps the whole text.
            return text.substr(0, text.find('\0'));
        }
        default:
            return "";
    }
}

bool fitsItsPuzzle() {
    settle();
    const Record r = record();
    if (r.mode == hGamehandler::kNone) return false;
    // Size 0 lets puzzleFit take the size from a classic definition's length.
    const int size = r.mode == hGamehandler::kChallenge ? hGamehandler::kChallengeSize : 0;
    const puzzle::Fit fit = puzzle::savedBoardFit(puzzleOf(r), boardText(), size);
    if (fit == puzzle::Fit::kFits) return true;
    dropBecause(puzzle::fitText(fit));
    return false;
}

void dropBecause(const char* why) {
    // The record is read before drop, because the log line needs its mode and stage.
    const Record r = record();
    engine::logLine("main", "saved game of mode %d, stage %d dropped: %s", r.mode, r.stage, why);
    drop();
}

}  // namespace savedgame
