// A cloud snapshot text delivered by the host, applied to the store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "game/store/hDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    hDataManager::SharedInstance()->loadSnapshot(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
