/*
 * Turns the current selection into a puzzle definition and numbers into digits. The selection
 * lives in the fields of one shared instance, so gameMode, and the four special fields for a
 * special piece, must be set before loadQuestion is called. Classic and special puzzles are read
 * from assets, versus puzzles are drawn at random, and a challenge goes on with its saved puzzle
 * or draws a new one.
 */
#include "game/puzzle/hGamehandler.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/puzzle/SavedGameFit.h"
#include "game/puzzle/core/SavedBoardFit.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {
constexpr int kBlock = 5;
constexpr int kChallengeFill = 19;
constexpr int kVersusSize = 5, kVersusFill = 15;

}  // namespace

hGamehandler* hGamehandler::SharedInstance() {
    // The instance is created on the first call and is not deleted, so pointers to it stay valid
    // until the program ends.
    static hGamehandler* instance = new hGamehandler();
    return instance;
}

int hGamehandler::specialKindIndex(int size, int cut) {
    // Each size takes four keys, one per cut: size 15 with cut 4 gives 1 * 4 + 2 = 6.
    for (int s = 0; s < 3; ++s)
        if (kSpecialSizes[s] == size && cut >= kFirstCut && cut < kFirstCut + 4)
            return s * 4 + (cut - kFirstCut);
    return -1;
}

std::string hGamehandler::classicQuestion(int mode, int stage) {
    static const char* const kFormats[] = {"Easy/Easy%d", "Normal/Normal%d", "Hard/Hard%d"};
    // The mode also indexes kFormats, so other modes must leave here.
    if (mode < kEasy || mode > kHard) return "";
    char name[64];
    std::snprintf(name, sizeof name, kFormats[mode - kEasy], stage);
    return Engine::get().files().getStringFromFile(name);
}

std::string hGamehandler::loadQuestion(int stage) {
    switch (gameMode) {
        case kEasy:
        case kNormal:
        case kHard:
            return classicQuestion(gameMode, stage);
        case kSpecial:
            return loadSpecial(specialSize, specialCut, specialPack, specialPiece);
        case kChallenge: {
            savedgame::settle();
            const savedgame::Record saved = savedgame::record();
            // A saved game of another mode is left alone, and the challenge starts fresh.
            if (saved.mode != kChallenge) return createData(kChallengeSize, kChallengeFill);
            const std::string text = savedgame::puzzleOf(saved);
            // This tests the puzzle alone; the saved board is judged in fitsItsPuzzle.
            const puzzle::Fit fit = puzzle::puzzleFit(text, kChallengeSize);
            if (fit == puzzle::Fit::kFits) return text;
            // Unusable: the saved challenge goes and a fresh one starts.
            savedgame::dropBecause(puzzle::fitText(fit));
            return createData(kChallengeSize, kChallengeFill);
        }
        case kVersus:
            return createData(kVersusSize, kVersusFill);
        default:
            return "";
    }
}

std::string hGamehandler::createData(int n, int k) {
    std::string def(size_t(std::max(0, n * n)), '0');
    if (n < kBlock) return def;
    int blocks = n / kBlock;
    for (int bx = 0; bx < blocks; ++bx) {
        for (int by = 0; by < blocks; ++by) {
            // k above 25 could never finish: a block holds 25 cells.
            for (int placed = 0; placed < std::min(k, kBlock * kBlock);) {
                int r = std::rand() % 25;
                // r picks a cell inside the block, and bx and by shift it to the block's place.
                // With n = 20, bx = 1, by = 2 and r = 13 the column is 3 + 5 = 8, the row 2 + 10 =
                // 12 and the index 248.
                int index = (r % kBlock + kBlock * bx) + n * (r / kBlock + kBlock * by);
                // A cell drawn twice is not counted again, so the block ends with exactly the
                // wanted number of filled cells.
                if (def[size_t(index)] == '0') {
                    def[size_t(index)] = '1';
                    ++placed;
                }
            }
        }
    }
    return def;
}

std::string hGamehandler::loadSpecial(int size, int cut, int pack, int piece) {
    char name[64];
    std::snprintf(name, sizeof name, "Special/%d_%d/%d_%d", size, cut, pack, piece);
    return Engine::get().files().getStringFromFile(name);
}

void hGamehandler::checkBlackSpr(const char* path) {
    Image img;
    // Set first, so that each early return below leaves the answer 2.
    blackCheck = 2;
    if (!path || !img.initWithImageFile(path)) return;
    size_t len = img.getDataLen();
    size_t pixels = size_t(img.getWidth()) * size_t(img.getHeight());
    if (!img.getData() || len < 1 || pixels == 0) return;
    // Bytes per pixel, for example 4 with four one-byte channels, so each step lands on a first
    // channel. The minimum of 1 keeps the loop moving when there are fewer bytes than pixels.
    size_t stride = std::max<size_t>(1, len / pixels);
    for (size_t off = 0; off < len; off += stride) {
        if (img.getData()[off] != 0) {
            blackCheck = 1;
            return;
        }
    }
}

RefPtr<Sprite> hGamehandler::createNumSprite(int value, const char* prefix, int alignment, int minDigits) {
    std::vector<int> digits;  // least significant first
    unsigned v = unsigned(std::max(0, value));
    // The body runs at least once, so 0, and a negative value raised to 0, still shows one digit.
    do {
        digits.push_back(int(v % 10));
        v /= 10;
    } while (v > 0);
    while (minDigits > 0 && int(digits.size()) < minDigits) digits.push_back(0);

    auto holder = Sprite::createRect({0, 0});
    int count = int(digits.size());
    for (int i = 0; i < count; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "%s%d.png", prefix ? prefix : "", digits[size_t(count - 1 - i)]);
        auto d = Sprite::createWithSpriteFrameName(name);
        float w = d->getContentSize().width;
        // The holder's origin is the anchor. Three digits 10 wide sit at 0, 10, 20 when left
        // aligned, at -10, 0, 10 when centred and at -20, -10, 0 when right aligned.
        float x = alignment == kAlignLeft     ? w * i
                  : alignment == kAlignCenter ? w * i - w * float(count - 1) / 2
                                              : w * i - w * float(count - 1);
        d->setPosition(x, 0);
        holder->addChild(d);
    }
    return holder;
}

// Fills pairs from the right, and the leftmost pair takes whatever remains. 3725 seconds give 0 1
// 0 2 0 5 with six digits and 6 2 0 5 with four. Pairs that are not reached keep their old values,
// and 0 seconds writes nothing, so the caller must initialise the array.
void hGamehandler::createTime(int* digits, int seconds, int count) {
    if (!digits || seconds < 1 || count < 2) return;
    int s = seconds;
    for (int i = count - 1; i >= 1; i -= 2) {
        int pair = i > 1 ? s % 60 : s;
        digits[i - 1] = pair / 10;
        digits[i] = pair % 10;
        if (i == 1 || s <= 59) return;
        s /= 60;
    }
}
