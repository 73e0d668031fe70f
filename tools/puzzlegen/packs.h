// Special packs: one large picture per pack, cut into cut x cut pieces that are puzzles of their own.
#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "icons.h"
#include "raster.h"
#include "solver/grade.h"

namespace celloma::puzzlegen {

struct PackKind {
    int board;  // piece size
    int cut;    // pieces per side
    int packs;
};

// In the order of the progress arrays.
inline constexpr PackKind kPackKinds[] = {
    {10, 2, 3}, {10, 3, 7}, {10, 4, 4}, {10, 5, 5}, {15, 2, 2}, {15, 3, 3},
    {15, 4, 4}, {15, 5, 7}, {20, 2, 2}, {20, 3, 3}, {20, 4, 4}, {20, 5, 116},
};

// How much is added around the icon so that every piece is neither empty nor full.
// Every decoration but None includes the frame; Both is the background pattern and the inlay.
enum class Decoration { None, Frame, Inlay, Background, Both };
const char* decorationName(Decoration decoration);

struct Pack {
    int board = 0;
    int cut = 0;
    int number = 0;  // from 1 within its kind
    const Icon* icon = nullptr;
    Decoration decoration = Decoration::None;
    const char* pattern = "";
    solver::Picture whole;                // (cut * board) square, after the fixes
    std::vector<solver::Picture> pieces;  // row by row
    std::vector<solver::Grade> grades;
    int flips = 0;
    int textured = 0;  // cells of the picture the pattern changed
    bool ok = false;
};

std::vector<Pack> makePacks(const std::vector<Icon>& icons, const std::vector<InkBox>& inks,
                            const std::vector<char>& hasInk, std::set<std::string>& usedIcons,
                            std::unordered_set<std::string>& usedPictures);

}  // namespace celloma::puzzlegen
