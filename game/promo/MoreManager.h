// The more-games catalogue: fetched over HTTPS from the content server when the host calls
// NativeMoreSet, filtered for this platform, country and game, its pictures cached in their own folder,
// and ready once twelve or more entries and the six decoration pictures are on disk and load.
// Main thread only; transfers run on the engine's HTTP client, picture writes and the readiness check's
// decoding on the engine's file thread, and both answer on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
struct HttpResponse;
}

enum VANT_OS : uint8_t { VANT_OS_ANDROID = 0, VANT_OS_IOS = 1 };
enum VANT_IMGTYPE : uint8_t { VANT_IMGTYPE_WEBP = 0, VANT_IMGTYPE_PNG = 1 };
enum VANT_SCREEN : uint8_t { VANT_SCREEN_ROW = 0, VANT_SCREEN_COL = 1 };

// One catalogue entry. Until the catalogue is ready: state 1 = picture on disk (`image` is its local
// path), 0 = not yet downloaded (`image` is its address). Once ready: 1 = installed on the device.
struct _IconInfo {
    int32_t state = 0;
    std::string image;
    std::string appId;
};

// A decoration picture: state 1 = on disk.
struct _EtcInfo {
    int32_t state = 0;
    std::string image;
};
enum { ETC_BACKGROUND, ETC_GOTIT, ETC_ICONBACK, ETC_MORE, ETC_START, ETC_CLOSE, ETC_COUNT };
extern _EtcInfo g_etcInfo[ETC_COUNT];

// The decoration pictures' local paths, handed to the screen.
struct _MoreEtcImgInfo {
    std::string background, gotIt, iconBack, more, start, close;
};

class MoreManager : public engine::Ref {
public:
    static constexpr int kShownIcons = 12;
    static constexpr int kDefaultRate = 10;
    static constexpr const char* kIndexPath = "/moregame/main.json";
    // Settings store keys: the content server's host (with an optional port) and a PEM file of
    // certificates trusted instead of the system's (empty: the system's).
    static constexpr const char* kServerSetting = "moreGamesServer";
    static constexpr const char* kDefaultServer = "cdn.vantrel.example";
    static constexpr const char* kCaFileSetting = "moreGamesCaFile";
    // The picture cache, inside the writable folder.
    static constexpr const char* kCacheFolder = "moregames/";
    // Transfers larger than these are refused.
    static constexpr size_t kMaxCatalogueBytes = 1 << 20;
    static constexpr size_t kMaxPictureBytes = 4 << 20;
    // What one catalogue may cost: the first qualifying entries only, and the picture cache's bytes on
    // disk (beyond them the oldest pictures are removed).
    static constexpr size_t kMaxEntries = 64;
    static constexpr uintmax_t kCacheBudgetBytes = uintmax_t(32) << 20;

    static MoreManager* getInstance();
    ~MoreManager() override = default;

    // Starts a fetch; a new one starts over and ignores what the previous one still receives.
    void connect_cdn(VANT_OS os, VANT_IMGTYPE imageType, VANT_SCREEN screen, const std::string& appId,
                     const std::string& country, const std::string& reserved, bool skipFirst);
    bool isMoreViewOk();
    // Twelve entries picked at random and the decoration paths; nothing happens while not ready.
    void getIconlist(_IconInfo icons[kShownIcons], _MoreEtcImgInfo& etc);
    void addInstalledPackage(const std::string& appId);
    std::string cacheFolder() const;

    VANT_OS osKind = VANT_OS_ANDROID;
    VANT_SCREEN screenKind = VANT_SCREEN_COL;
    int16_t showRate = kDefaultRate;
    bool ready = false;
    bool firstQuery = true;
    bool skipFirstOffer = false;
    int16_t itemImagesDone = 0;
    int16_t extraImagesDone = 0;
    std::string imageExtension;
    std::string packageName;
    std::string countryCode;
    std::vector<_IconInfo> items;
    std::vector<std::string> installedPackages;

    // Seconds a transfer may take in all; tests shorten it.
    long transferTimeoutSeconds = 20;

    // The bodies of the index and of the catalogue, as they arrive; each starts the transfers it names.
    void setMoreJson_main(const std::string& text);
    void setMoreJson(const std::string& text);

private:
    MoreManager() = default;
    static MoreManager* m_Instance;

    void connect_cdn_new(const std::string& address);
    void setEtcProc(int index);
    void onItemPicture(const std::string& address, const engine::HttpResponse& r);
    void onEtcPicture(const std::string& address, const engine::HttpResponse& r);
    // Writes a downloaded picture to its cache file off the main thread; `onStored(path)` follows on the
    // main thread once it is on disk.
    template <typename Stored>
    void storePicture(const std::string& address, const engine::HttpResponse& r, Stored onStored);
    // The readiness check: once every picture is on disk, each is decoded on the file thread and the
    // answer applied by finishInstallCheck (decorations first, then the entries, in order).
    void package_install_check();
    void finishInstallCheck(const std::vector<bool>& loads);
    // The cache file for a picture address, or empty when its name is not a plain picture name.
    std::string cachePath(const std::string& address) const;
    template <typename Handler>
    void get(const std::string& url, size_t maxBytes, Handler onOk);

    unsigned fetch_ = 0;  // the current fetch; answers to an earlier one are dropped
};
