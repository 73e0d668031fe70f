// The catalogue's two documents: the index, then the catalogue itself, read as a fetch that asked for
// this game would read them. The engine's transfers are shut down first, so nothing leaves the machine;
// what the readers would fetch is asked for and dropped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "engine/services/HttpClient.h"
#include "game/promo/MoreManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool offline = [] {
        fuzz::startEngine();
        engine::Engine::get().http().shutdown();
        return true;
    }();
    (void)offline;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MoreManager* more = MoreManager::getInstance();
    const bool ios = size > 0 && data[0] % 2, row = size > 0 && data[0] % 3 == 0;
    more->connect_cdn(ios ? VANT_OS_IOS : VANT_OS_ANDROID, VANT_IMGTYPE_PNG,
                      row ? VANT_SCREEN_ROW : VANT_SCREEN_COL, "com.vantrel.celloma", "KR", "", true);
    more->setMoreJson_main(text);
    more->setMoreJson(text);
    more->isMoreViewOk();
    _IconInfo icons[MoreManager::kShownIcons];
    _MoreEtcImgInfo etc;
    more->getIconlist(icons, etc);
    return 0;
}
