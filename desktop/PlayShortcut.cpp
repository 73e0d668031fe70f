/*
 * Translates a mode's name and a stage's text into the selection that the game scenes read from
 * the shared hGamehandler. One function, select(), serves both the check and the real thing, so a
 * stage accepted by parseStage is read the same way by createScene. createScene ignores the
 * verdict, so call parseStage first.
 */
#include "desktop/PlayShortcut.h"

#include <cstdio>

#include "game/puzzle/hGamehandler.h"
#include "game/scenes/GameFlow.h"
#include "game/store/DataKeys.h"

using namespace engine;

namespace playshortcut {

namespace {
struct ModeName {
    const char* name;
    int mode;
};
constexpr ModeName kModes[] = {{"easy", hGamehandler::kEasy},           {"normal", hGamehandler::kNormal},
                               {"hard", hGamehandler::kHard},           {"special", hGamehandler::kSpecial},
                               {"challenge", hGamehandler::kChallenge}, {"versus", hGamehandler::kVersus}};

// The pack's index in "special": packs are numbered kind after kind.
int globalPackIndex(int kind, int pack) {
    // Packs count from 1 within a kind but from 0 overall. If kinds 0 and 1 held 4 and 3 packs,
    // pack 2 of kind 2 would be 1 + 4 + 3 = 8.
    int index = pack - 1;
    for (int k = 0; k < kind; ++k) index += hGamehandler::specialPackTable[size_t(k)];
    return index;
}

// Writes the selection when `write`; false when the stage does not fit the mode.
bool select(int mode, const std::string& stage, bool write) {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (mode == hGamehandler::kSpecial) {
        int size = 0, cut = 0, pack = 0, piece = 0;
        char end = 0;
        // The final %c catches leftovers: 10_2_1_3 converts four values, 10_2_1_3x converts five
        // and is refused.
        if (std::sscanf(stage.c_str(), "%d_%d_%d_%d%c", &size, &cut, &pack, &piece, &end) != 4) return false;
        const int kind = hGamehandler::specialKindIndex(size, cut);
        // The kind is tested first because it then indexes the pack table. Pieces run from 0 to
        // cut * cut - 1, so a cut of 2 allows 0 to 3.
        if (kind < 0 || pack < 1 || pack > hGamehandler::specialPackTable[size_t(kind)] || piece < 0 ||
            piece >= cut * cut)
            return false;
        if (write) {
            gh->specialSize = size, gh->specialCut = cut, gh->specialPack = pack, gh->specialPiece = piece;
            gh->stageKey = kind;
            gh->stageNum = globalPackIndex(kind, pack);
        }
    } else {
        int n = -1;
        char end = 0;
        if (std::sscanf(stage.c_str(), "%d%c", &n, &end) != 1 || n < 0) return false;
        const bool classic =
            mode == hGamehandler::kEasy || mode == hGamehandler::kNormal || mode == hGamehandler::kHard;
        // Only the three classic modes have an upper bound here; challenge and versus take any
        // stage from 0.
        if (classic && n >= kClassicStageCount) return false;
        if (write) gh->stageNum = n;
    }
    if (write) gh->gameMode = mode;
    return true;
}
}  // namespace

int modeNumber(const std::string& name) {
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    return hGamehandler::kNone;
}

bool parseStage(int mode, const std::string& stage) {
    return select(mode, stage, false);
}

RefPtr<Scene> createScene(int mode, const std::string& stage) {
    select(mode, stage, true);
    return gameflow::gameSceneFor(mode);
}

}  // namespace playshortcut
