// Every puzzle file the game ships: its format, its size, and that it is a fair puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "solver/board.h"
#include "solver/propagate.h"

namespace celloma::solver {
namespace {

constexpr int kStagesPerSet = 208;

struct ClassicSet {
    const char* name;  // asset folder and file prefix
    int size;
};
constexpr ClassicSet kClassicSets[] = {{"Easy", 10}, {"Normal", 15}, {"Hard", 20}};
// Both ends are allowed: a 10 × 10 classic stage passes with 30 to 75 filled cells.
constexpr double kClassicMinFill = 0.30, kClassicMaxFill = 0.75;
constexpr double kPieceMinFill = 0.15, kPieceMaxFill = 0.85;

// A picture split into cut × cut pieces, each a puzzle of board × board cells: {20, 5, 116} stands
// for 116 × 25 = 2900 files of 400 characters.
struct PackKind {
    int board, cut, packs;
};
constexpr PackKind kPackKinds[] = {
    {10, 2, 3}, {10, 3, 7}, {10, 4, 4}, {10, 5, 5}, {15, 2, 2}, {15, 3, 3},
    {15, 4, 4}, {15, 5, 7}, {20, 2, 2}, {20, 3, 3}, {20, 4, 4}, {20, 5, 116},
};

struct Shipped {
    std::string name;
    int size;
    bool classic;
};

// The names serve as paths under the assets folder and as the list that the folder walk is held
// against. Stages and pieces count from 0 but packs from 1, so the list runs from Easy/Easy0 to
// Special/20_5/116_24.
std::vector<Shipped> allShipped() {
    std::vector<Shipped> all;
    for (const ClassicSet& set : kClassicSets)
        for (int s = 0; s < kStagesPerSet; ++s)
            all.push_back({std::string(set.name) + "/" + set.name + std::to_string(s), set.size, true});
    for (const PackKind& kind : kPackKinds) {
        for (int pack = 1; pack <= kind.packs; ++pack) {
            for (int piece = 0; piece < kind.cut * kind.cut; ++piece) {
                char name[64];
                std::snprintf(name, sizeof name, "Special/%d_%d/%d_%d", kind.board, kind.cut, pack, piece);
                all.push_back({name, kind.board, false});
            }
        }
    }
    return all;
}

// Binary mode keeps line endings as stored, so a stray newline shows up in the length check. False
// means the file did not open; an empty file gives empty text and fails on its length instead.
bool readAsset(const std::string& name, std::string& text) {
    std::ifstream in(std::string(CELLOMA_ASSETS_DIR) + "/" + name, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Blank or full rows and columns; a classic stage has none.
int uniformLines(const Picture& p) {
    int uniform = 0;
    for (int line = 0; line < p.width + p.height; ++line) {
        int filled = 0;
        const int length = line < p.height ? p.width : p.height;
        for (int k = 0; k < length; ++k) filled += line < p.height ? p.at(k, line) : p.at(line - p.height, k);
        uniform += filled == 0 || filled == length;
    }
    return uniform;
}

TEST(ShippedPuzzles, AreWellFormedFairPuzzles) {
    const std::vector<Shipped> all = allShipped();
    // Cross-checks the tables: cut × cut × packs adds up to 264 pieces on boards of 10, 274 on 15
    // and 2999 on 20. A change to a pack count has to be made here too.
    ASSERT_EQ(all.size(), 3u * kStagesPerSet + 3537u);
    std::map<std::string, std::string> firstWithPicture;
    for (const Shipped& s : all) {
        std::string text;
        ASSERT_TRUE(readAsset(s.name, text)) << s.name << ": missing";
        ASSERT_EQ(text.size(), static_cast<size_t>(s.size * s.size)) << s.name << ": wrong length";
        Picture picture;
        ASSERT_TRUE(parseDefinition(text, picture)) << s.name << ": a character other than '0' or '1'";

        const double fill = std::count(text.begin(), text.end(), '1') / static_cast<double>(text.size());
        if (s.classic) {
            EXPECT_EQ(uniformLines(picture), 0) << s.name << ": a blank or full line";
            EXPECT_GE(fill, kClassicMinFill) << s.name;
            EXPECT_LE(fill, kClassicMaxFill) << s.name;
        } else {
            EXPECT_GE(fill, kPieceMinFill) << s.name;
            EXPECT_LE(fill, kPieceMaxFill) << s.name;
        }

        // Line logic completing the board from the clues alone also proves the solution unique.
        const Clues clues = cluesOf(picture);
        Propagator propagator(clues);
        Grid grid(s.size, s.size);
        ASSERT_EQ(propagator.run(grid), Outcome::Solved) << s.name << ": not solvable by line logic";
        EXPECT_EQ(toDefinition(pictureOf(grid)), text) << s.name;

        // emplace keeps the earlier entry when the text is already a key, so the message can name
        // the first file with that picture.
        const auto [it, fresh] = firstWithPicture.emplace(text, s.name);
        EXPECT_TRUE(fresh) << s.name << ": the same picture as " << it->second;
    }
}

TEST(ShippedPuzzles, NothingElseUnderThePuzzleFolders) {
    // A stray file would be a stage or piece that no progress array counts.
    const std::vector<Shipped> all = allShipped();
    std::vector<std::string> expected;
    for (const Shipped& s : all) expected.push_back(s.name);
    // The binary search needs text order, which the numbered order is not: Easy10 sorts before
    // Easy2.
    std::sort(expected.begin(), expected.end());
    size_t found = 0;
    for (const char* folder : {"Easy", "Normal", "Hard", "Special"}) {
        const std::string root = std::string(CELLOMA_ASSETS_DIR) + "/" + folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            // The generic form has forward slashes on any platform, as the expected names do.
            const std::string name =
                std::filesystem::relative(entry.path(), CELLOMA_ASSETS_DIR).generic_string();
            EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), name)) << name << ": unexpected";
            ++found;
        }
    }
    // As each path is met once, equal counts with no unexpected name mean that no listed file is
    // missing.
    EXPECT_EQ(found, expected.size());
}

}  // namespace
}  // namespace celloma::solver
