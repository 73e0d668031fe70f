// Host calls carrying bytes: the input's first byte picks the entry point, the next four give its
// integer, the rest are the bytes. The main thread then runs what they queued.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzEngine.h"
#include "engine/core/MainThreadQueue.h"
#include "game/net/EntryPoints.h"
#include "game/net/hNetworkManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    constexpr size_t kHeader = 5;
    if (size < kHeader) return 0;
    int32_t value;
    std::memcpy(&value, data + 1, sizeof value);
    const auto* bytes = reinterpret_cast<const int8_t*>(data + kHeader);
    const int length = int(size - kHeader);
    switch (data[0] % 6) {
        case 0:
            Celloma_setGooPlayMessage(bytes, length);
            break;
        case 1:
            Celloma_setReward(bytes, length, value);
            break;
        case 2:
            Celloma_setGooPlayOppName(bytes, length);
            break;
        case 3:
            Celloma_setGooPlayOppInfo(bytes, length, value, ~value, value, value >> 8, value >> 16);
            break;
        case 4: {
            const std::string text(reinterpret_cast<const char*>(bytes), size_t(length));
            Celloma_setChargePrice(text.c_str());
            break;
        }
        default: {
            const std::string text(reinterpret_cast<const char*>(bytes), size_t(length));
            Celloma_setCountryLang(text.c_str(), value);
            break;
        }
    }
    engine::Engine::get().mainQueue().drain();
    hNetworkManager::SharedInstance()->messageQueue.clear();
    return 0;
}
