// Groups a run of store saves into one write per file, for callers that save several entries at
// once (the three "saveData" entries after every touch on the board):
//
//     { StoreBatch batch; store->saveArrayData(ARRAY_SAVEDATA, 0, mode); ... }  // written here
//
// Values change in memory at once and snapshots are still sent per save; only the file writes wait
// for the end of the outermost batch. Batches nest.
#pragma once

#include "game/store/hDataManager.h"

class StoreBatch {
public:
    explicit StoreBatch(hDataManager& store = *hDataManager::SharedInstance()) : store_(store) {
        store_.beginBatch();
    }
    ~StoreBatch() { store_.endBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    hDataManager& store_;
};
