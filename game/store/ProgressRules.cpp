/*
 * Derives counts, percentages and rankings from stored progress without changing the store. The
 * array functions read through element and toInt, so malformed entries count as 0. rankChallenge
 * works on the caller's copy of the times, which the caller then has to save.
 */
#include "game/store/ProgressRules.h"

#include "game/store/DataKeys.h"
#include "game/store/JsonAccess.h"

namespace progress {

using store_json::element;
using store_json::length;
using store_json::toInt;

int clearCount(const Json::Value& arr, int value) {
    int count = 0;
    for (int i = 0; i < length(arr) - 1; ++i) count += toInt(element(arr, i)) == value;
    return count;
}

int packCompletion(const Json::Value& pieces, int packIndex, int n) {
    if (n <= 0 || packIndex < 0) return 0;
    const int m = n * n;
    int cleared = 0;
    for (int p = 0; p < m; ++p) cleared += toInt(element(pieces, m * packIndex + p)) == kCleared;
    // Truncated, not rounded: 5 cleared pieces of 9 give 55.
    return int(float(cleared) / float(m) * 100.0f);
}

bool isLockedPack(int state) {
    return state != PACK_OPEN && state != PACK_COMPLETED;
}

int lockedPacks(const Json::Value& special) {
    const int packs = length(special) - 1;
    int unlocked = 0;
    for (int i = 0; i < packs; ++i) unlocked += !isLockedPack(toInt(element(special, i)));
    return packs > 0 ? packs - unlocked : 0;
}

// Lower places are shifted before the new time goes in, or a stored time would be lost. With 600,
// 900 and 1200 stored, 700 takes second place and leaves 600, 700 and 900.
ChallengePlace rankChallenge(ChallengeTimes& t, int seconds) {
    auto beats = [seconds](int stored) { return stored == 0 || stored > seconds; };
    if (beats(t.first)) {
        t.third = t.second;
        t.second = t.first;
        t.first = seconds;
        return ChallengePlace::First;
    }
    if (beats(t.second)) {
        t.third = t.second;
        t.second = seconds;
        return ChallengePlace::Second;
    }
    if (beats(t.third)) {
        t.third = seconds;
        return ChallengePlace::Third;
    }
    return ChallengePlace::None;
}

}  // namespace progress
