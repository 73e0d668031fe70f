// The counts and rankings derived from the progress arrays and records. Pure functions over the
// stored JSON arrays; the trailing slot (the last element) is never counted.
#pragma once

#include <json/json.h>

namespace progress {

// Entries 0 .. length-2 equal to `value`.
int clearCount(const Json::Value& arr, int value);

// Percentage (0..100, truncated) of the n×n pieces of pack `packIndex` that are cleared, computed in
// single precision: pieces m·packIndex .. m·packIndex + m − 1, m = n².
int packCompletion(const Json::Value& pieces, int packIndex, int n);

// Packs of "special" that are neither open nor completed.
int lockedPacks(const Json::Value& special);

// Whether a "special" entry still counts as locked (a package buy opens it).
bool isLockedPack(int state);

// The challenge top three in seconds, ascending; 0 is an empty place.
struct ChallengeTimes {
    int first = 0, second = 0, third = 0;
};
enum class ChallengePlace { None, First, Second, Third };

// Places `seconds` into `times`; a time equal to a stored one goes below it.
ChallengePlace rankChallenge(ChallengeTimes& times, int seconds);

}  // namespace progress
