/*
 * Keeps the five store groups as JSON documents in memory and mirrors each to its own file.
 * Construction loads the files in turn and gives a group its defaults when its file is absent,
 * empty or damaged. Saves change memory first and then go through saveData, which skips blocked
 * groups and postpones writing while a batch is open. Indexed array access passes ensureArray
 * first, which recreates or lengthens the array. Single saves of carried values also send a cloud
 * snapshot while the player is signed in.
 */
#include "game/store/hDataManager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeepAside.h"
#include "game/net/hNetworkManager.h"
#include "game/store/CloudSnapshot.h"
#include "game/store/JsonAccess.h"
#include "game/store/ProgressRules.h"
#include "game/store/StoreBatch.h"

using store_json::element;
using store_json::length;
using store_json::member;

namespace {

enum class MemberType { Bool, Int, UInt };

// The four scalar groups: names, reset values and the JSON type of their members.
struct ScalarGroup {
    const char* const* names;
    const ResetValue* reset;
    int count;
    MemberType type;
};
// Indexed by StoreGroup, so the rows must stay in the order of that enum. GROUP_ARRAY has no row
// and is reset by resetArrays instead.
const ScalarGroup kScalarGroups[] = {
    {g_BaseKey, kBaseReset, BASE_KEY_COUNT, MemberType::Bool},
    {g_RecordKey, kRecordReset, RECORD_KEY_COUNT, MemberType::Int},
    {g_GameKey, kGameReset, GAME_KEY_COUNT, MemberType::Int},
    {g_TimeKey, kTimeReset, TIME_KEY_COUNT, MemberType::UInt},
};

Json::Value typed(MemberType t, int v) {
    switch (t) {
        case MemberType::Bool:
            return Json::Value(v != 0);
        case MemberType::UInt:
            return Json::Value(Json::UInt(v));
        case MemberType::Int:
            break;
    }
    return Json::Value(v);
}

int groupOf(const char* fileName) {
    if (!fileName) return -1;
    for (int g = 0; g < GROUP_COUNT; ++g)
        if (std::strcmp(fileName, kStoreFiles[g]) == 0) return g;
    return -1;
}

bool validArrayKey(_arrayKey key) {
    return key >= 0 && key < ARRAY_KEY_COUNT;
}

// Indices of the arrays whose entries travel in the snapshot.
bool sendsSnapshot(_arrayKey key) {
    // Has to name the same arrays as the table in CloudSnapshot.cpp, or changes to a carried array
    // would not be sent.
    return key == ARRAY_SPECIAL || key == ARRAY_EASY || key == ARRAY_NORMAL || key == ARRAY_HARD;
}

hDataManager::WriteHook g_writeHook = nullptr;

}  // namespace

hDataManager* hDataManager::SharedInstance() {
    // Loading runs inside this initialisation, so code on that path must work on its own object:
    // calling SharedInstance from there would re-enter the initialisation.
    static hDataManager* instance = new hDataManager();
    return instance;
}

hDataManager::hDataManager() {
    for (auto& g : data_) g = Json::Value(Json::objectValue);
    allDataLoad();
}

// Batch state and blocks are dropped, not flushed: saves that were still waiting for the end of a
// batch are not written.
void hDataManager::reloadForTests() {
    batchDepth_ = 0;
    for (bool& u : unwritten_) u = false;
    for (bool& b : blocked_) b = false;
    allDataLoad();
}

void hDataManager::allDataLoad() {
    for (const char* name : kStoreFiles) loadData(name);
    // Comes after the loop because it compares the game group with the time group.
    settleDailyReward();
}

std::string hDataManager::writablePath(const char* fileName) const {
    // The engine's reader takes a name without a leading '/' as an asset name.
    const std::string& dir = engine::Engine::get().files().getWritablePath();  // ends in '/'
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    return (ec ? dir : abs.string()) + fileName;
}

void hDataManager::loadData(const char* fileName) {
    const int g = groupOf(fileName);
    if (g < 0) return;
    const std::string text = LoadFile(fileName, DATA_WRITABLE);
    if (text.empty()) return;  // an unwritable folder: the defaults just set stay in force
    Json::Value parsed;
    if (store_json::parseObject(text, parsed)) {
        // Accepted even when members are missing, since the load functions answer a default for
        // them.
        data_[g] = std::move(parsed);
        return;
    }
    // Unreadable: keep the bytes aside for inspection, then start the group afresh.
    if (!engine::keepAsideAndSay(writablePath(fileName), "store", "damaged")) blocked_[g] = true;
    if (g == GROUP_ARRAY) {
        resetArrays();
    } else {
        resetScalarGroup(StoreGroup(g), 0);
    }
    // Does nothing when the group was blocked above, so a damaged file that could not be kept
    // aside is not overwritten.
    saveData(fileName);
}

// Reading a store file that yields no bytes has a side effect: the group is reset through its own
// save function, which also writes the file, and the result is read back. An unknown name returns
// an empty text.
std::string hDataManager::LoadFile(const char* fileName, _dataType type) {
    auto& files = engine::Engine::get().files();
    if (type != DATA_WRITABLE) return files.getStringFromFile(fileName);
    const std::string path = writablePath(fileName);
    std::vector<uint8_t> bytes;
    const bool read = files.getDataFromFile(path, bytes);
    if (!bytes.empty()) return std::string(bytes.begin(), bytes.end());
    const int g = groupOf(fileName);
    std::error_code ec;
    // A file that was read but is empty just gets the defaults. One that exists and cannot be read
    // may still hold progress, so it is moved aside before anything is written in its place.
    if (!read && g >= 0 && std::filesystem::is_regular_file(path, ec) &&
        !engine::keepAsideAndSay(path, "store", "unreadable"))
        blocked_[g] = true;  // it cannot be moved: the defaults stay in memory
    switch (g) {
        case GROUP_BASE:
            saveBaseData(BASE_ALL, false);
            break;
        case GROUP_RECORD:
            saveRecordData(RECORD_ALL, 0);
            break;
        case GROUP_GAME:
            saveGameData(GAME_ALL, 0);
            break;
        case GROUP_TIME:
            saveTimeData(TIME_ALL, 0);
            break;
        case GROUP_ARRAY:
            saveArrayData(ARRAY_ALL, 0, 0);
            break;
        default:
            return "";
    }
    // One attempt only: if the write failed the text stays empty.
    return files.getStringFromFile(path);
}

void hDataManager::saveData(const char* fileName) {
    const int g = groupOf(fileName);
    if (g < 0) return;
    if (blocked_[g]) return;
    if (batchDepth_ > 0) {
        // However many saves a batch holds, the group is marked once and written once by endBatch.
        unwritten_[g] = true;
        return;
    }
    writeFileData(fileName, Json::StyledWriter().write(data_[g]));
}

void hDataManager::beginBatch() {
    ++batchDepth_;
}

void hDataManager::endBatch() {
    // Only the step from 1 to 0 writes; an inner batch going from 2 to 1 returns here, and so does
    // a call without a matching beginBatch.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    for (int g = 0; g < GROUP_COUNT; ++g) {
        if (!unwritten_[g]) continue;
        // The depth is already 0 here, so saveData writes at once instead of marking the group
        // again.
        unwritten_[g] = false;
        saveData(kStoreFiles[g]);
    }
}

void hDataManager::writeFileData(const std::string& fileName, const std::string& text) {
    // Temporary file and rename: a failed write leaves the previous file; nothing is reported.
    engine::Engine::get().files().writeStringToFile(text, writablePath(fileName.c_str()));
    if (g_writeHook) g_writeHook();
}

void hDataManager::setWriteHookForTests(WriteHook hook) {
    g_writeHook = hook;
}

// Replaces the whole object, so members outside the name table go too, such as the daily reward
// day in the game group. A game reset with v = 0 leaves 300 gold, 2 hints and 0 in the other
// members.
void hDataManager::resetScalarGroup(StoreGroup g, int v) {
    const ScalarGroup& s = kScalarGroups[g];
    Json::Value& out = data_[g] = Json::Value(Json::objectValue);
    for (int i = 0; i < s.count; ++i)
        out[s.names[i]] = typed(s.type, s.reset[i].takesArgument ? v : s.reset[i].fixed);
}

// ---- scalar groups

bool hDataManager::loadBaseData(_bBaseKey key) {
    if (key < 0 || key >= BASE_KEY_COUNT) return false;
    return store_json::toBool(member(data_[GROUP_BASE], g_BaseKey[key]));
}

int hDataManager::loadRecordData(_iRecordKey key) {
    if (key < 0 || key >= RECORD_KEY_COUNT) return 0;
    return store_json::toInt(member(data_[GROUP_RECORD], g_RecordKey[key]));
}

int hDataManager::loadGameData(_iGameKey key) {
    if (key < 0 || key >= GAME_KEY_COUNT) return 0;
    return store_json::toInt(member(data_[GROUP_GAME], g_GameKey[key]));
}

unsigned hDataManager::loadTimeData(_uintTimeKey key) {
    if (key < 0 || key >= TIME_KEY_COUNT) return 0;
    return store_json::toUInt(member(data_[GROUP_TIME], g_TimeKey[key]));
}

void hDataManager::saveBaseData(_bBaseKey key, bool value) {
    if (key == BASE_ALL)
        resetScalarGroup(GROUP_BASE, value);
    else if (key >= 0 && key < BASE_KEY_COUNT)
        data_[GROUP_BASE][g_BaseKey[key]] = value;
    else
        return;
    saveData(kStoreFiles[GROUP_BASE]);
}

void hDataManager::saveRecordData(_iRecordKey key, int value) {
    // A reset sends no snapshot, so defaults put in place while loading are not pushed to the
    // cloud by the reset itself.
    if (key == RECORD_ALL) {
        resetScalarGroup(GROUP_RECORD, value);
    } else if (key >= 0 && key < RECORD_KEY_COUNT) {
        data_[GROUP_RECORD][g_RecordKey[key]] = value;
        sendSnapshotIfSignedIn();
    } else {
        return;
    }
    saveData(kStoreFiles[GROUP_RECORD]);
}

void hDataManager::saveGameData(_iGameKey key, int value) {
    if (key == GAME_ALL) {
        resetScalarGroup(GROUP_GAME, value);
    } else if (key >= 0 && key < GAME_KEY_COUNT) {
        data_[GROUP_GAME][g_GameKey[key]] = value;
        // Gold and hints are the only members of this group that the snapshot carries. It is built
        // from memory, so the new value must be stored before this call.
        if (key == GAME_GOLD || key == GAME_HINT) sendSnapshotIfSignedIn();
    } else {
        return;
    }
    saveData(kStoreFiles[GROUP_GAME]);
}

void hDataManager::saveTimeData(_uintTimeKey key, unsigned value) {
    if (key == TIME_ALL)
        resetScalarGroup(GROUP_TIME, int(value));
    else if (key >= 0 && key < TIME_KEY_COUNT)
        data_[GROUP_TIME][g_TimeKey[key]] = Json::UInt(value);
    else
        return;
    saveData(kStoreFiles[GROUP_TIME]);
}

// Stores a daily reward so that an interruption cannot separate the gold from its day: day, count
// and gold share one file write. The time file follows, and settleDailyReward makes up for it at
// the next load if that second write never happened.
void hDataManager::saveDailyReward(unsigned day, int gold, int count) {
    {
        StoreBatch batch(*this);
        // Set directly because the member has no key; the two saves below mark the group for
        // writing.
        data_[GROUP_GAME][kDailyRewardDayMember] = Json::UInt(day);
        saveGameData(GAME_DAILY, count);
        saveGameData(GAME_GOLD, gold);
    }
    saveTimeData(TIME_HINTDAY, day);
}

void hDataManager::settleDailyReward() {
    const unsigned granted = store_json::toUInt(member(data_[GROUP_GAME], kDailyRewardDayMember));
    // Moves the day forward only: with 8 in the game group and 7 in the time group, 8 is saved,
    // while an equal or later day stays.
    if (granted > loadTimeData(TIME_HINTDAY)) saveTimeData(TIME_HINTDAY, granted);
}

// ---- array group

Json::Value hDataManager::createArrayData(int count, int value) {
    Json::Value arr(Json::arrayValue);
    if (count > 0) arr.resize(Json::ArrayIndex(count));
    for (int i = 0; i < count; ++i) arr[Json::ArrayIndex(i)] = value;
    return arr;
}

void hDataManager::resetArrays() {
    Json::Value& arrays = data_[GROUP_ARRAY] = Json::Value(Json::objectValue);
    for (int k = 0; k < ARRAY_KEY_COUNT; ++k) {
        // "saveData" has no trailing slot, and expectedArrayLength answers 0 for it, so its length
        // comes from its own constant.
        const int len = k == ARRAY_SAVEDATA ? kSaveDataLength : expectedArrayLength(k);
        arrays[g_ArrayKey[k]] = createArrayData(len, 0);
    }
    Json::Value& special = arrays[g_ArrayKey[ARRAY_SPECIAL]];
    for (int i = 0; i < kOpenPacksAtStart; ++i) special[Json::ArrayIndex(i)] = PACK_OPEN;
}

Json::Value& hDataManager::arrayMember(_arrayKey key) {
    Json::Value& arrays = data_[GROUP_ARRAY];
    if (!arrays.isObject()) arrays = Json::Value(Json::objectValue);
    return arrays[g_ArrayKey[key]];
}

// Makes the array ready for indexing and answers false only for an invalid key. It may write the
// file, so even a load can cause a write.
bool hDataManager::ensureArray(_arrayKey key) {
    if (!validArrayKey(key)) return false;
    Json::Value& arr = arrayMember(key);
    if (!arr.isArray() || arr.empty()) {
        // Absent or not an array: recreate it as a reset would write it.
        const int len = key == ARRAY_SAVEDATA ? kSaveDataLength : expectedArrayLength(key);
        arr = createArrayData(len, 0);
        if (key == ARRAY_SPECIAL)
            for (int i = 0; i < kOpenPacksAtStart; ++i) arr[Json::ArrayIndex(i)] = PACK_OPEN;
        saveData(kStoreFiles[GROUP_ARRAY]);
        return true;
    }
    const int expected = expectedArrayLength(key);
    // Arrays only grow; one that is longer than expected keeps its extra entries.
    if (int(arr.size()) < expected) addArrayData(key, expected);
    return true;
}

// Lengthens an array while its trailing slot stays last. Growing [1, 0, 7] to five elements saves
// the 7, zeroes its old place, appends zeros and puts it back at the end: [1, 0, 0, 0, 7].
void hDataManager::addArrayData(_arrayKey key, int newLength) {
    if (!validArrayKey(key)) return;
    Json::Value& arr = arrayMember(key);
    if (!arr.isArray() || arr.empty() || newLength <= int(arr.size())) return;
    const Json::ArrayIndex last = arr.size() - 1;
    const Json::Value slot = arr[last];
    arr[last] = 0;
    while (int(arr.size()) < newLength) arr.append(0);
    arr[arr.size() - 1] = slot;
    saveData(kStoreFiles[GROUP_ARRAY]);
}

int hDataManager::loadArrayData(_arrayKey key, int index) {
    if (!ensureArray(key)) return 0;
    const Json::Value& arr = arrayMember(key);
    // Resolved after ensureArray, because growing the array moves the trailing slot.
    if (index == kTrailingSlot) index = int(arr.size()) - 1;
    return store_json::toInt(element(arr, index));
}

// Counts the non-zero entries of the whole array, trailing slot included, unlike stageClearCount.
// It neither repairs nor grows the array.
int hDataManager::loadArrayData(_arrayKey key) {
    if (!validArrayKey(key)) return 0;
    const Json::Value& arr = member(data_[GROUP_ARRAY], g_ArrayKey[key]);
    int count = 0;
    for (int i = 0; i < length(arr); ++i) count += store_json::toInt(element(arr, i)) != 0;
    return count;
}

void hDataManager::saveArrayData(_arrayKey key, int index, int value) {
    if (key == ARRAY_ALL) {
        resetArrays();
        saveData(kStoreFiles[GROUP_ARRAY]);
        return;
    }
    // Grown first, so that an entry past the end of a short array lands before its trailing slot.
    if (!ensureArray(key)) return;
    Json::Value& arr = arrayMember(key);
    const bool slot = index == kTrailingSlot;
    if (slot) index = int(arr.size()) - 1;
    if (index < 0 || index >= int(arr.size())) return;
    arr[Json::ArrayIndex(index)] = value;
    // The trailing slot is not carried, so changing it sends nothing.
    if (!slot && sendsSnapshot(key)) sendSnapshotIfSignedIn();
    saveData(kStoreFiles[GROUP_ARRAY]);
}

int hDataManager::getArraySize(_arrayKey key) {
    if (!validArrayKey(key)) return 0;
    return length(member(data_[GROUP_ARRAY], g_ArrayKey[key]));
}

// ---- progress rules

int hDataManager::stageClearCount(_arrayKey key) {
    if (!validArrayKey(key)) return 0;
    // A finished pack is stored as 3 in "special", while stages and pieces use 1.
    const int counted = key == ARRAY_SPECIAL ? PACK_COMPLETED : kCleared;
    return progress::clearCount(member(data_[GROUP_ARRAY], g_ArrayKey[key]), counted);
}

int hDataManager::specialClearCheck(_arrayKey pieceKey, int packIndex, int n) {
    if (!validArrayKey(pieceKey)) return 0;
    return progress::packCompletion(member(data_[GROUP_ARRAY], g_ArrayKey[pieceKey]), packIndex, n);
}

int hDataManager::specialRemainStage() {
    return progress::lockedPacks(member(data_[GROUP_ARRAY], g_ArrayKey[ARRAY_SPECIAL]));
}

// Opens up to `count` locked packs, lowest index first; peeked packs count as locked. With states
// 1, 0, 3, 2, 0 and a count of 2, the packs at 1 and 3 open. When fewer are locked, the rest of
// the count lapses.
void hDataManager::specialPackageBuy(int count) {
    StoreBatch batch(*this);  // one file write for the whole package
    const int packs = getArraySize(ARRAY_SPECIAL) - 1;
    for (int i = 0; i < packs && count > 0; ++i) {
        if (!progress::isLockedPack(store_json::toInt(element(arrayMember(ARRAY_SPECIAL), i)))) continue;
        saveArrayData(ARRAY_SPECIAL, i, PACK_OPEN);
        --count;
    }
}

// Ranks a challenge time and stores the three places together with one file write. The host hears
// of it only when the time takes first place.
void hDataManager::timeComparisonSave(int seconds) {
    constexpr int kNewBestMessage = 110, kNewBestTag = 70;
    progress::ChallengeTimes t{loadRecordData(RECORD_CHALLENGE_1ST), loadRecordData(RECORD_CHALLENGE_2ND),
                               loadRecordData(RECORD_CHALLENGE_3RD)};
    const progress::ChallengePlace place = progress::rankChallenge(t, seconds);
    Json::Value& record = data_[GROUP_RECORD];
    record[g_RecordKey[RECORD_CHALLENGE_1ST]] = t.first;
    record[g_RecordKey[RECORD_CHALLENGE_2ND]] = t.second;
    record[g_RecordKey[RECORD_CHALLENGE_3RD]] = t.third;
    if (place == progress::ChallengePlace::First)
        hNetworkManager::SharedInstance()->JniMessage(kNewBestMessage, kNewBestTag, seconds);
    saveData(kStoreFiles[GROUP_RECORD]);
}

// ---- cloud snapshot

void hDataManager::sendSnapshotIfSignedIn() {
    if (hNetworkManager::SharedInstance()->signedIn) saveSnapshot();
}

void hDataManager::saveSnapshot() {
    const std::string text =
        cloud_snapshot::build(data_[GROUP_RECORD], data_[GROUP_GAME], data_[GROUP_ARRAY]);
    hNetworkManager::SharedInstance()->stringMessage(HOST_SNAPSHOT, text.c_str());
}

void hDataManager::loadSnapshot(const std::string& text) {
    Json::Value snap;
    if (!store_json::parseObject(text, snap)) return;  // not a snapshot: keep every local value
    // apply only fills entries that already exist, so short or missing arrays must reach full
    // length first or part of the snapshot would be dropped.
    for (_arrayKey k : {ARRAY_SPECIAL, ARRAY_EASY, ARRAY_NORMAL, ARRAY_HARD}) ensureArray(k);
    for (StoreGroup g : {GROUP_RECORD, GROUP_GAME})
        if (!data_[g].isObject()) data_[g] = Json::Value(Json::objectValue);
    cloud_snapshot::apply(snap, data_[GROUP_RECORD], data_[GROUP_GAME], data_[GROUP_ARRAY]);
    // The groups were changed directly rather than through the save functions, so each needs its
    // write here, and no snapshot is sent back in reply.
    for (StoreGroup g : {GROUP_RECORD, GROUP_GAME, GROUP_ARRAY}) saveData(kStoreFiles[g]);
}
