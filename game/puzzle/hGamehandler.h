// What is being played (mode, stage, special pack and piece), the flags screens share, the special pack
// table, and the operations that turn the selection into a puzzle definition and numbers into digit
// sprites.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Sprite.h"

class hGamehandler {
public:
    // Mode numbers (gameMode).
    enum Mode { kNone = 0, kEasy = 1, kNormal = 2, kHard = 3, kSpecial = 4, kChallenge = 5, kVersus = 6 };
    // Alignments of createNumSprite.
    enum Align { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

    static constexpr int kSpecialKinds = 12;
    // Packs per kind, board size 10, 15, 20 by cut 2 … 5, in the order of the special piece keys.
    static constexpr std::array<int, kSpecialKinds> specialPackTable = {3, 7, 4, 5, 2, 3, 4, 7, 2, 3, 4, 116};
    static constexpr int kSpecialSizes[3] = {10, 15, 20};
    static constexpr int kFirstCut = 2;
    // The challenge's board size.
    static constexpr int kChallengeSize = 20;

    static hGamehandler* SharedInstance();

    int gameMode = 0;
    bool popupOpen = false;
    bool noticeOpen = false;
    int stageNum = 0;
    int rowNumColor = 0;
    int colNumColor = 0;
    bool shopOpen = false;
    bool openShopRequest = false;
    bool openPackageRequest = false;
    int specialPackCount = 160;
    int specialSize = 0;
    int specialCut = 0;
    int specialPack = 0;
    int specialPiece = 0;
    int stageKey = 0;
    int refreshPack = 0;
    bool refreshPageRequest = false;
    int blackCheck = 0;
    bool multiResultShown = false;
    int mainBanner = 99;

    // The definition for the current mode (see the mode table); empty when there is none.
    std::string loadQuestion(int stage);
    // A random definition of size n with k filled cells in every 5 × 5 block.
    std::string createData(int n, int k);
    // The definition of a classic stage: the asset "Easy/Easy%d", "Normal/Normal%d" or "Hard/Hard%d".
    static std::string classicQuestion(int mode, int stage);
    // One special piece: the asset "Special/size_cut/pack_piece".
    std::string loadSpecial(int size, int cut, int pack, int piece);
    // Sets blackCheck: 1 when some pixel's first channel is not 0, 2 when none is or the file is unreadable.
    void checkBlackSpr(const char* path);

    // A holder sprite whose children are the digit sprites "<prefix><digit>.png" of value.
    engine::RefPtr<engine::Sprite> createNumSprite(int value, const char* prefix, int alignment,
                                                   int minDigits);
    // Splits seconds into clock digit pairs, from the last pair backwards (see the rule in the source).
    void createTime(int* digits, int seconds, int count);

    // The special piece key (0 … 11) of a board size and cut; -1 for any other pair.
    static int specialKindIndex(int size, int cut);

private:
    hGamehandler() = default;
};
