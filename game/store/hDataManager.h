// The single owner of everything the game remembers between runs: five JSON groups in memory, each
// mirrored by one file in the writable folder and rewritten after every change. Keys and file names
// are in DataKeys.h. While the player is signed in, some saves also hand the cloud snapshot to the
// host through the bridge (hNetworkManager).
//
// Files are replaced through a temporary file and a rename, so a failed write keeps the previous
// file. A missing, empty or unreadable file resets its group to the defaults; an unreadable one is
// first kept aside as "<name>.corrupt".
//
// Main thread only: the host's snapshot entry point has to hand `loadSnapshot` to the main queue.
#pragma once

#include <json/json.h>

#include <string>

#include "game/store/DataKeys.h"

class hDataManager {
public:
    // Created on first use, loading the five files.
    static hDataManager* SharedInstance();

    void allDataLoad();
    void loadData(const char* fileName);
    // The file's text; with DATA_WRITABLE a missing or empty file is first reset to its defaults.
    std::string LoadFile(const char* fileName, _dataType type);
    void saveData(const char* fileName);
    void writeFileData(const std::string& fileName, const std::string& text);

    bool loadBaseData(_bBaseKey key);
    int loadRecordData(_iRecordKey key);
    int loadGameData(_iGameKey key);
    unsigned loadTimeData(_uintTimeKey key);

    // Set one member and write the group's file; the *_ALL key resets the group (value = v).
    void saveBaseData(_bBaseKey key, bool value);
    void saveRecordData(_iRecordKey key, int value);
    void saveGameData(_iGameKey key, int value);
    void saveTimeData(_uintTimeKey key, unsigned value);

    // The daily reward of `day`: the gold balance, the reward count and the day itself in one write of
    // the game file, then the day in the time file. A kill between the two writes is settled by the
    // next load, so a reward is neither lost nor granted twice.
    void saveDailyReward(unsigned day, int gold, int count);

    // Element `index` (kTrailingSlot: the last element); a short array is grown first.
    int loadArrayData(_arrayKey key, int index);
    // Elements that are not 0, trailing slot included.
    int loadArrayData(_arrayKey key);
    // Sets element `index` (kTrailingSlot: the last element), or with ARRAY_ALL resets every array.
    void saveArrayData(_arrayKey key, int index, int value);
    // Grows the array to `newLength`, keeping the trailing slot last.
    void addArrayData(_arrayKey key, int newLength);
    int getArraySize(_arrayKey key);
    Json::Value createArrayData(int count, int value);

    // Progress rules.
    int stageClearCount(_arrayKey key);
    int specialClearCheck(_arrayKey pieceKey, int packIndex, int n);
    int specialRemainStage();
    void specialPackageBuy(int count);
    void timeComparisonSave(int seconds);

    // Cloud snapshot: build and send; apply a received text (ignored unless it is a JSON object).
    void saveSnapshot();
    void loadSnapshot(const std::string& text);

    // Runs of saves (StoreBatch.h): inside the outermost batch each file is written once, at its end.
    void beginBatch();
    void endBatch();

    // Tests: re-read the five files from the current writable folder.
    void reloadForTests();
    // Tests: called after each file write.
    using WriteHook = void (*)();
    static void setWriteHookForTests(WriteHook hook);

private:
    hDataManager();
    Json::Value& group(StoreGroup g) { return data_[g]; }
    Json::Value& arrayMember(_arrayKey key);
    // Recreates a missing array and grows a short one; false for keys outside the table.
    bool ensureArray(_arrayKey key);
    void resetScalarGroup(StoreGroup g, int v);
    void resetArrays();
    // Brings "hintdaytime" up to a daily reward whose time-file write a kill cut off.
    void settleDailyReward();
    void sendSnapshotIfSignedIn();
    std::string writablePath(const char* fileName) const;

    Json::Value data_[GROUP_COUNT];
    int batchDepth_ = 0;
    bool unwritten_[GROUP_COUNT] = {};
    // Files that could not be read and could not be moved aside: never written over this run.
    bool blocked_[GROUP_COUNT] = {};
};
