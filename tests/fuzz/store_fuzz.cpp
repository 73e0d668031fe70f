// The five store files: the input's first byte picks the file, the rest is its content; the store
// reloads and every key is read and written once.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzEngine.h"
#include "game/store/DataKeys.h"
#include "game/store/hDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::startEngine();
    if (size == 0) return 0;
    const char* file = kStoreFiles[data[0] % GROUP_COUNT];
    std::ofstream(folder + file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    hDataManager* store = hDataManager::SharedInstance();
    store->reloadForTests();
    for (int k = 0; k < ARRAY_KEY_COUNT; ++k) {
        const auto key = _arrayKey(k);
        store->loadArrayData(key, 0);
        store->loadArrayData(key, 1000);
        store->loadArrayData(key);
        store->getArraySize(key);
    }
    for (int k = 0; k < BASE_KEY_COUNT; ++k) store->loadBaseData(_bBaseKey(k));
    for (int k = 0; k < RECORD_KEY_COUNT; ++k) store->loadRecordData(_iRecordKey(k));
    for (int k = 0; k < GAME_KEY_COUNT; ++k) store->loadGameData(_iGameKey(k));
    for (int k = 0; k < TIME_KEY_COUNT; ++k) store->loadTimeData(_uintTimeKey(k));
    store->saveSnapshot();
    return 0;
}
