/*
 * Turns the carried part of the store into one JSON text and writes a received one back into the
 * groups. Both directions walk the same key tables, so an entry added to a table is sent and
 * applied alike. Each value passes through toInt on the way out and on the way in, which leaves
 * only ints in the text and in the groups.
 */
#include "game/store/CloudSnapshot.h"

#include <algorithm>

#include "game/store/DataKeys.h"
#include "game/store/JsonAccess.h"

namespace cloud_snapshot {

namespace {

using store_json::element;
using store_json::member;
using store_json::toInt;

constexpr _iGameKey kCarriedGameKeys[] = {GAME_GOLD, GAME_HINT};

// A carried array and how many of its leading entries travel.
struct CarriedArray {
    _arrayKey key;
    int entries;
};
constexpr CarriedArray kCarriedArrays[] = {{ARRAY_EASY, kSnapshotClassicEntries},
                                           {ARRAY_NORMAL, kSnapshotClassicEntries},
                                           {ARRAY_HARD, kSnapshotClassicEntries},
                                           {ARRAY_SPECIAL, kSpecialPackTotal}};

}  // namespace

std::string build(const Json::Value& record, const Json::Value& game, const Json::Value& arrays) {
    Json::Value snap(Json::objectValue);
    for (const char* name : g_RecordKey) snap[name] = toInt(member(record, name));
    for (_iGameKey k : kCarriedGameKeys) snap[g_GameKey[k]] = toInt(member(game, g_GameKey[k]));
    for (const CarriedArray& c : kCarriedArrays) {
        const char* name = g_ArrayKey[c.key];
        Json::Value& out = snap[name] = Json::Value(Json::arrayValue);
        const Json::Value& in = member(arrays, name);
        // Runs to the table's count rather than the array's length, so a short or missing array is
        // filled up with zeros.
        for (int i = 0; i < c.entries; ++i) out.append(toInt(element(in, i)));
    }
    std::string text = Json::StyledWriter().write(snap);
    // Only numbers are carried, so no space inside a string is lost.
    text.erase(std::remove_if(text.begin(), text.end(), [](char ch) { return ch == ' ' || ch == '\n'; }),
               text.end());
    return text;
}

void apply(const Json::Value& snapshot, Json::Value& record, Json::Value& game, Json::Value& arrays) {
    for (const char* name : g_RecordKey) record[name] = toInt(member(snapshot, name));
    for (_iGameKey k : kCarriedGameKeys) game[g_GameKey[k]] = toInt(member(snapshot, g_GameKey[k]));
    for (const CarriedArray& c : kCarriedArrays) {
        const char* name = g_ArrayKey[c.key];
        Json::Value& local = arrays[name];
        const Json::Value& in = member(snapshot, name);
        // A full classic array has 209 elements, so min(207, 208) applies 207; "special" has 161,
        // so min(160, 160) applies 160. A missing local array gives -1 and is left alone.
        const int n = std::min(c.entries, store_json::length(local) - 1);  // never the trailing slot
        for (int i = 0; i < n; ++i) local[Json::ArrayIndex(i)] = toInt(element(in, i));
    }
}

}  // namespace cloud_snapshot
