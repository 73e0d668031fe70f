// The store's keys, their JSON member names and defaults, the store files, and the special pack table
// that sizes the progress arrays. A key is an index into its name table; 100 names every key of a group.
#pragma once

#include <array>
#include <cstddef>

// Passed as the key of a save operation: reset the whole group to its defaults.
inline constexpr int kAllKeys = 100;
// Passed as the index of an array operation: the trailing slot (the array's last element).
inline constexpr int kTrailingSlot = 1000;

enum _dataType { DATA_WRITABLE = 1 };

enum _bBaseKey {
    BASE_PERSONALINFO = 0,
    BASE_REVIEWPOPUP,
    BASE_FACEPOPUP,
    BASE_SOUND,
    BASE_KEY_COUNT,
    BASE_ALL = kAllKeys,
};

enum _iRecordKey {
    RECORD_MULTIWIN = 0,
    RECORD_MULTILOSE,
    RECORD_CHALLENGE_1ST,
    RECORD_CHALLENGE_2ND,
    RECORD_CHALLENGE_3RD,
    RECORD_KEY_COUNT,
    RECORD_ALL = kAllKeys,
};

enum _iGameKey {
    GAME_PAD = 0,
    GAME_GOLD,
    GAME_HINT,
    GAME_DAILY,
    GAME_REVIEW,
    GAME_KEY_COUNT,
    GAME_ALL = kAllKeys,
};

enum _uintTimeKey {
    TIME_HINTDAY = 0,
    TIME_HINTZERO,
    TIME_KEY_COUNT,
    TIME_ALL = kAllKeys,
};

enum _arrayKey {
    ARRAY_SPECIAL_10_2 = 0,
    ARRAY_SPECIAL_10_3,
    ARRAY_SPECIAL_10_4,
    ARRAY_SPECIAL_10_5,
    ARRAY_SPECIAL_15_2,
    ARRAY_SPECIAL_15_3,
    ARRAY_SPECIAL_15_4,
    ARRAY_SPECIAL_15_5,
    ARRAY_SPECIAL_20_2,
    ARRAY_SPECIAL_20_3,
    ARRAY_SPECIAL_20_4,
    ARRAY_SPECIAL_20_5,
    ARRAY_SPECIAL,
    ARRAY_EASY,
    ARRAY_NORMAL,
    ARRAY_HARD,
    ARRAY_SAVEDATA,
    ARRAY_KEY_COUNT,
    ARRAY_ALL = kAllKeys,
};

inline constexpr const char* g_BaseKey[BASE_KEY_COUNT] = {"personalinfo", "reviewpopup", "facepopup",
                                                          "sound"};
inline constexpr const char* g_RecordKey[RECORD_KEY_COUNT] = {"multiwin", "multilose", "challenge_1st",
                                                              "challenge_2nd", "challenge_3rd"};
inline constexpr const char* g_GameKey[GAME_KEY_COUNT] = {"gamePad", "gameGold", "gameHint", "gameDaily",
                                                          "gameReview"};
inline constexpr const char* g_TimeKey[TIME_KEY_COUNT] = {"hintdaytime", "hintzerotime"};
// Beside the game group's keys: the day of the last daily reward, written with its gold (no key of its
// own; loads copy it to "hintdaytime" when that file fell behind).
inline constexpr const char* kDailyRewardDayMember = "dailyRewardDay";
inline constexpr const char* g_ArrayKey[ARRAY_KEY_COUNT] = {
    "special_10_2", "special_10_3", "special_10_4", "special_10_5", "special_15_2", "special_15_3",
    "special_15_4", "special_15_5", "special_20_2", "special_20_3", "special_20_4", "special_20_5",
    "special",      "easy",         "normal",       "hard",         "saveData"};

// The store files, one per group, in load order.
enum StoreGroup { GROUP_BASE = 0, GROUP_RECORD, GROUP_GAME, GROUP_TIME, GROUP_ARRAY, GROUP_COUNT };
inline constexpr const char* kStoreFiles[GROUP_COUNT] = {
    "bBaseData.json", "iRecordData.json", "iScoreData.json", "uintTimeData.json", "arrayData.json"};

// A member's value after a reset: either fixed, or the value passed with the reset key.
struct ResetValue {
    bool takesArgument;
    int fixed;
};
inline constexpr ResetValue kFromArgument{true, 0};

inline constexpr ResetValue kBaseReset[BASE_KEY_COUNT] = {
    kFromArgument, kFromArgument, kFromArgument, {false, 1}};
inline constexpr ResetValue kRecordReset[RECORD_KEY_COUNT] = {
    kFromArgument, kFromArgument, {false, 600}, {false, 900}, {false, 1200}};
inline constexpr ResetValue kGameReset[GAME_KEY_COUNT] = {
    kFromArgument, {false, 300}, {false, 2}, kFromArgument, kFromArgument};
inline constexpr ResetValue kTimeReset[TIME_KEY_COUNT] = {kFromArgument, kFromArgument};

// Special pack kinds in piece-array key order: board size, cut (pieces per side), packs of that kind.
struct SpecialKind {
    int boardSize;
    int cut;
    int packs;
};
inline constexpr std::array<SpecialKind, 12> kSpecialKinds = {{{10, 2, 3},
                                                               {10, 3, 7},
                                                               {10, 4, 4},
                                                               {10, 5, 5},
                                                               {15, 2, 2},
                                                               {15, 3, 3},
                                                               {15, 4, 4},
                                                               {15, 5, 7},
                                                               {20, 2, 2},
                                                               {20, 3, 3},
                                                               {20, 4, 4},
                                                               {20, 5, 116}}};

constexpr int specialPackTotal() {
    int total = 0;
    for (const auto& k : kSpecialKinds) total += k.packs;
    return total;
}
inline constexpr int kSpecialPackTotal = specialPackTotal();  // 160
inline constexpr int kClassicStageCount = 208;
inline constexpr int kOpenPacksAtStart = 3;          // "special" entries 0..2 open after a reset
inline constexpr int kSaveDataLength = 3;            // mode, stage, seconds
inline constexpr int kSnapshotClassicEntries = 207;  // the last classic stage stays local

// "special" entry values.
enum SpecialPackState { PACK_LOCKED = 0, PACK_OPEN = 1, PACK_PEEKED = 2, PACK_COMPLETED = 3 };
// Piece, stage and pack-piece entry value for "cleared".
inline constexpr int kCleared = 1;

// The length a read grows an array to, which is also the length a reset writes; 0 = never grown.
constexpr int expectedArrayLength(int key) {
    if (key >= ARRAY_SPECIAL_10_2 && key <= ARRAY_SPECIAL_20_5) {
        const SpecialKind& k = kSpecialKinds[size_t(key)];
        return k.packs * k.cut * k.cut + 1;
    }
    if (key == ARRAY_SPECIAL) return kSpecialPackTotal + 1;
    if (key == ARRAY_EASY || key == ARRAY_NORMAL || key == ARRAY_HARD) return kClassicStageCount + 1;
    return 0;
}
static_assert(expectedArrayLength(ARRAY_SPECIAL_20_5) == 2901 && expectedArrayLength(ARRAY_SPECIAL) == 161);
