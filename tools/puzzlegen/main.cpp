// celloma_puzzlegen ICONS.tsv REPO: writes every classic stage and special piece under REPO/assets,
// with the report and contact sheets under REPO/docs/puzzles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>

#include "classic.h"
#include "icons.h"
#include "packs.h"
#include "parallel.h"
#include "raster.h"
#include "report.h"
#include "sheets.h"

namespace fs = std::filesystem;
using namespace celloma::puzzlegen;

namespace {

constexpr int kStagesPerSet = 208;
constexpr int kStagesPerPage = 16;  // the stage select shows this many; order varies inside a page

struct ClassicSet {
    const char* title;   // as the report names it
    const char* folder;  // asset folder and file prefix
    int size;
    std::vector<std::string> sets;  // icon sets whose drawings suit this board size
    int perThing;                   // drawings of the same thing allowed in the set
};

// The order matters: an icon used by an earlier row is not offered to a later one.
const ClassicSet kClassicSets[] = {
    {"Easy", "Easy", 10, {"mdi", "fa6-solid", "game-icons"}, 1},
    {"Normal", "Normal", 15, {"mdi", "fa6-solid", "game-icons"}, 1},
    {"Hard", "Hard", 20, {"game-icons", "mdi", "fa6-solid"}, 2},
};

// A line may hold several words parted by blanks. '#' marks a comment only as the first character
// of a line.
std::set<std::string> loadVocabulary(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the vocabulary\n", path.string().c_str());
        std::exit(1);
    }
    std::set<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream stream(line);
        for (std::string word; stream >> word;) words.insert(word);
    }
    return words;
}

// The first word of the icon's name that names a recognisable thing, or "" if none does. Icons that
// share it ("car-side", "car-sports") are the same picture to a player.
std::string thing(const Icon& icon, const std::set<std::string>& vocabulary) {
    std::stringstream stream(icon.name);
    // Whole words are compared and the earliest match wins: if "car" and "key" are both known,
    // "car-key" counts as a car.
    for (std::string word; std::getline(stream, word, '-');)
        if (vocabulary.count(word)) return word;
    return "";
}

// Scrambles the bits of a number. It depends on nothing but its input, so the shuffle below gives
// the same stage order on each run.
uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

// Easy first: ordered by grade, then shuffled inside each page so that neighbouring stages vary.
void orderByGrade(std::vector<ClassicPuzzle>& stages) {
    // Pairs compare by their first part, so lineSolves matters only between stages with equal
    // linePasses.
    auto difficulty = [](const ClassicPuzzle& p) {
        return std::make_pair(p.grade.linePasses, p.grade.lineSolves);
    };
    std::stable_sort(stages.begin(), stages.end(),
                     [&](const auto& a, const auto& b) { return difficulty(a) < difficulty(b); });
    for (size_t page = 0; page < stages.size(); page += kStagesPerPage) {
        const size_t end = std::min(stages.size(), page + kStagesPerPage);
        // A Fisher-Yates shuffle from the page's end down. The target j lies between page and i,
        // so no stage leaves its page and the pages still rise in difficulty. For page 16 and i 17
        // the modulus is 2, which gives 16 or 17.
        for (size_t i = end - 1; i > page; --i) {
            const size_t j = page + mix(i * 7919 + stages[i].picture.bits.size()) % (i - page + 1);
            std::swap(stages[i], stages[j]);
        }
    }
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Tested after the write, so a file that could not be opened is caught here too.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", path.string().c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: celloma_puzzlegen ICONS.tsv REPO\n");
        return 2;
    }
    const fs::path repo = argv[2];
    std::vector<Icon> all = loadIcons(argv[1]);
    const std::vector<std::string> excluded = loadNameList((repo / "tools/puzzlegen/exclude.txt").string());
    // A line ending in '*' excludes every id that starts with the rest of it.
    auto isExcluded = [&](const std::string& id) {
        for (const std::string& e : excluded) {
            // The && belongs to the condition of the ?:, so an entry without a star goes to the
            // exact comparison. "mdi:car*" excludes "mdi:car-side", while "mdi:car" excludes that
            // one icon.
            if (!e.empty() && e.back() == '*' ? id.rfind(e.substr(0, e.size() - 1), 0) == 0 : id == e) return true;
        }
        return false;
    };
    // Must not grow or be reordered once filled: inks and hasInk share its indices, and each drawn
    // puzzle keeps a pointer to its icon in here.
    std::vector<Icon> icons;
    for (Icon& icon : all)
        if (!isExcluded(icon.id())) icons.push_back(std::move(icon));

    std::vector<InkBox> inks(icons.size());
    // char rather than bool, because vector<bool> packs its elements into shared words and
    // parallel writes to neighbours would collide.
    std::vector<char> hasInk(icons.size());
    parallelFor(static_cast<int>(icons.size()), [&](int i) { hasInk[i] = findInk(icons[i], inks[i]); });
    std::fprintf(stderr, "puzzlegen: %zu icons measured\n", icons.size());

    const std::set<std::string> vocabulary = loadVocabulary(repo / "tools/puzzlegen/vocabulary.txt");
    // Both sets live outside the loop, so icons and pictures stay unique across the board sizes as
    // well as within one.
    std::set<std::string> usedIcons;
    std::unordered_set<std::string> usedPictures;
    Report report;
    for (const ClassicSet& set : kClassicSets) {
        std::vector<int> eligible;
        for (int i = 0; i < static_cast<int>(icons.size()); ++i)
            if (hasInk[i] && !usedIcons.count(icons[i].id()) && !thing(icons[i], vocabulary).empty() &&
                std::find(set.sets.begin(), set.sets.end(), icons[i].set) != set.sets.end())
                eligible.push_back(i);
        // drawn[k] belongs to icons[eligible[k]]. The lists ranked and batch below hold such k
        // values, not icon indices.
        std::vector<ClassicPuzzle> drawn(eligible.size());
        parallelFor(static_cast<int>(eligible.size()),
                    [&](int k) { drawn[k] = drawClassic(icons[eligible[k]], inks[eligible[k]], set.size); });
        std::vector<int> ranked;
        for (int k = 0; k < static_cast<int>(drawn.size()); ++k)
            if (drawn[k].ok) ranked.push_back(k);
        // Lowest rank first, and stable so that ties keep the order of the icon list.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](int a, int b) { return drawn[a].rank < drawn[b].rank; });

        std::vector<ClassicPuzzle> stages;
        // Counts the candidates met for each word, over all rounds. A candidate uses up its place
        // even if finishClassic() later fails on it, so with perThing 1 the second "car" is passed
        // over either way.
        std::map<std::string, int> families;
        size_t cursor = 0;
        while (static_cast<int>(stages.size()) < kStagesPerSet) {
            std::vector<int> batch;
            const int want = kStagesPerSet - static_cast<int>(stages.size());
            // Takes about a quarter more than needed, plus 8, since some candidates will fail or
            // repeat a picture. The first round asks for 208 + 52 + 8 = 268; with 10 still missing
            // it asks for 20.
            while (cursor < ranked.size() && static_cast<int>(batch.size()) < want + want / 4 + 8) {
                const int k = ranked[cursor++];
                const std::string word = thing(*drawn[k].icon, vocabulary);
                if (++families[word] > set.perThing) continue;
                batch.push_back(k);
            }
            // The ranked list is used up and the set is still short. Nothing of this set has been
            // written yet, but the files of earlier sets have.
            if (batch.empty()) {
                std::fprintf(stderr, "puzzlegen: only %zu pictures for %s\n", stages.size(), set.title);
                return 1;
            }
            // The k values in a batch are distinct, so each call changes a puzzle of its own.
            parallelFor(static_cast<int>(batch.size()),
                        [&](int b) { finishClassic(drawn[batch[b]], set.size); });
            // Goes through the batch in rank order, so the choice does not depend on which thread
            // finished first.
            for (int k : batch) {
                if (!drawn[k].ok || static_cast<int>(stages.size()) >= kStagesPerSet) continue;
                const std::string text = celloma::solver::toDefinition(drawn[k].picture);
                // Different icons can end up as the same picture at these sizes; insert() reports
                // false for a repeat and the later one is dropped.
                if (!usedPictures.insert(text).second) continue;
                usedIcons.insert(drawn[k].icon->id());
                stages.push_back(std::move(drawn[k]));
            }
        }
        // Sorting must come before the files are written, because a stage's position becomes its
        // number: "Easy/Easy0" to "Easy/Easy207".
        orderByGrade(stages);
        for (int s = 0; s < kStagesPerSet; ++s) {
            const std::string name = std::string(set.folder) + "/" + set.folder + std::to_string(s);
            writeFile(repo / "assets" / name, celloma::solver::toDefinition(stages[s].picture));
        }
        std::fprintf(stderr, "puzzlegen: %s done\n", set.title);
        report.addClassic(set.title, set.folder, set.size, stages);
        writeClassicSheet(repo / "docs/puzzles" / (std::string(set.folder) + ".png"), stages);
    }

    // Comes after the classic sets, so the used icons and pictures passed in already hold
    // everything those took.
    std::vector<Pack> packs = makePacks(icons, inks, hasInk, usedIcons, usedPictures);
    for (const Pack& pack : packs) {
        for (size_t p = 0; p < pack.pieces.size(); ++p) {
            char name[64];
            // Board 20, cut 2, number 3 and first piece give "Special/20_2/3_0".
            std::snprintf(name, sizeof name, "Special/%d_%d/%d_%zu", pack.board, pack.cut, pack.number, p);
            writeFile(repo / "assets" / name, celloma::solver::toDefinition(pack.pieces[p]));
        }
    }
    report.addPacks(packs);
    writePackSheets(repo / "docs/puzzles", packs);
    report.write(repo / "docs/puzzles/report.md");
    return 0;
}
