/*
 * Fetches a catalogue in stages and offers a random choice from it once every picture has proved
 * usable. An index names this game's category, the category names the catalogue, and the catalogue
 * names decoration and entry pictures, which are taken from the cache or downloaded. Each finished
 * picture raises a counter, and when both counters are complete the files are decoded in the
 * background before ready is set. Every asynchronous answer carries the fetch number it started
 * with, so a later connect_cdn makes it void. A failed step is not retried: ready simply stays
 * false until another fetch succeeds.
 */
#include "game/promo/MoreManager.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/JsonText.h"
#include "engine/core/Engine.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Image.h"
#include "engine/services/Settings.h"
#include "game/promo/CatalogueRules.h"
#include "game/promo/PictureCache.h"

// Shared by all steps of a fetch and reset by connect_cdn; the enum order of the slots is also the
// order of the keys and of the decode results.
_EtcInfo g_etcInfo[ETC_COUNT];
MoreManager* MoreManager::m_Instance = nullptr;

namespace {

constexpr int kPercent = 100;
constexpr int kStateCached = 1, kStateMissing = 0;
constexpr int kStatusOk = 200;

// Decoration keys after the background, in g_etcInfo order.
constexpr const char* kEtcKeys[ETC_COUNT] = {nullptr,        "GOTIT_IMG_URL", "ICONBACK_IMG_URL",
                                             "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"};
// Indexed by a comparison: 0 for the row layout, 1 for the column layout.
constexpr const char* kBackgroundKeys[2] = {"BG_IMG_URL_ROW", "BG_IMG_URL_COL"};

struct OsKeys {
    const char* id;
    const char* allow;
    const char* deny;
};
constexpr OsKeys kOsKeys[2] = {
    {"AOS_PACKAGE", "AOS_ALLOW_CONTRY_CODE", "AOS_DENY_CONTRY_CODE"},
    {"iOS_APPID", "IOS_ALLOW_CONTRY_CODE", "IOS_DENY_CONTRY_CODE"},
};

// Without a zero byte find gives npos, and substr then returns the whole body.
std::string upToZero(const std::string& body) {
    return body.substr(0, body.find('\0'));
}

bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return s.rfind(prefix, 0) == 0;
}

bool parse(const std::string& text, Json::Value& out) {
    return engine::json::parse(text, out);
}

// Member `key` of an object as text; `def` when the value is not an object or the member is missing.
std::string textOf(const Json::Value& v, const char* key, const char* def) {
    // This test comes first because JsonCpp does not allow a member lookup by name on an array, a
    // string or a number.
    if (!v.isObject()) return def;
    const Json::Value& m = v[key];
    if (m.isNull()) return def;
    // A number or boolean is turned into text; an array or object falls back to the default.
    return m.isConvertibleTo(Json::stringValue) ? m.asString() : def;
}

// A host name with an optional port; nothing that could change what the address means.
bool plainHost(const std::string& host) {
    if (host.empty()) return false;
    // Brackets and colons admit an IPv6 address or a port, while '/', '@', '?' and '#' are
    // refused, so the setting cannot add a path, a user part or a query.
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
    return true;
}

// A full path; safe on any thread.
bool loadsAsImage(const std::string& fullPath) {
    engine::Bitmap bmp;
    return !fullPath.empty() && engine::decodeImageFile(fullPath, bmp, engine::kMaxDownloadedImageSide) &&
           bmp.width > 0 && bmp.height > 0;
}

void forget(const std::string& path) {
    if (!path.empty()) engine::Engine::get().files().removeFile(path);
}

}  // namespace

MoreManager* MoreManager::getInstance() {
    if (!m_Instance) {
        m_Instance = new MoreManager();
        m_Instance->retain();  // kept until the process ends
    }
    return m_Instance;
}

std::string MoreManager::cacheFolder() const {
    // The parts are joined without a separator, so the writable path has to end in one.
    return engine::Engine::get().files().getWritablePath() + kCacheFolder;
}

// Only the last part of the address counts, so "x/a/icon.webp" and "x/b/icon.webp" share the cache
// file "icon.webp".
std::string MoreManager::cachePath(const std::string& address) const {
    std::string name = promo::lastPart(address);
    return promo::plainPictureName(name, imageExtension) ? cacheFolder() + name : "";
}

// Every download goes through here, which gives each one the same time limit, certificate setting
// and HTTPS rule. onOk runs only for a completed answer with status 200 that belongs to the
// current fetch; any other outcome is dropped silently.
template <typename Handler>
void MoreManager::get(const std::string& url, size_t maxBytes, Handler onOk) {
    auto& e = engine::Engine::get();
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = transferTimeoutSeconds;
    request.maxBodyBytes = maxBytes;
    request.caFile = e.settings().getStringForKey(kCaFileSetting);
    request.httpsOnly = true;
    // The manager lives until the process ends, so its answers may point at it; the worker threads only
    // carry the callback and never touch the manager's count.
    unsigned fetch = fetch_;
    e.http().get(request, [this, fetch, onOk](const engine::HttpResponse& r) {
        if (fetch != fetch_ || !r.succeeded || r.status != kStatusOk) return;
        onOk(r);
    });
}

void MoreManager::connect_cdn(VANT_OS os, VANT_IMGTYPE imageType, VANT_SCREEN screen,
                              const std::string& appId, const std::string& country, const std::string&,
                              bool skipFirst) {
    // Raised before anything is reset: an answer begun under number 1 finds 2 here and can no
    // longer touch the new state.
    ++fetch_;
    skipFirstOffer = skipFirst;
    showRate = kDefaultRate;
    ready = false;
    firstQuery = true;
    itemImagesDone = extraImagesDone = 0;
    items.clear();
    // Clears addresses and states left by the previous fetch, so that an old picture cannot count
    // towards the new total. The installed ids are deliberately not part of this reset and carry
    // over.
    for (_EtcInfo& etc : g_etcInfo) etc = {};
    osKind = os;
    screenKind = screen;
    imageExtension = imageType == VANT_IMGTYPE_WEBP ? ".webp" : ".png";
    packageName = appId;
    countryCode = country;

    std::string host = engine::Engine::get().settings().getStringForKey(kServerSetting, kDefaultServer);
    // The old catalogue is already gone at this point, so a bad host leaves the manager not ready
    // rather than showing earlier entries.
    if (!plainHost(host)) return;
    get("https://" + host + kIndexPath, kMaxCatalogueBytes,
        [this](const engine::HttpResponse& r) { setMoreJson_main(upToZero(r.body)); });
}

// Two lookups lead to the catalogue: if APPS maps this package to "puzzle", the address is the
// "puzzle" member of CATEGORYS. A missing member reads as "none" and ends the fetch, as does any
// value that begins with "none".
void MoreManager::setMoreJson_main(const std::string& text) {
    Json::Value index;
    if (!parse(text, index) || !index.isObject()) return;
    std::string category = textOf(index["APPS"], packageName.c_str(), "none");
    if (startsWith(category, "none")) return;
    std::string address = textOf(index["CATEGORYS"], category.c_str(), "none");
    if (startsWith(address, "none")) return;
    connect_cdn_new(address);
}

void MoreManager::connect_cdn_new(const std::string& address) {
    get(address, kMaxCatalogueBytes,
        [this](const engine::HttpResponse& r) { setMoreJson(upToZero(r.body)); });
}

// Reads the decorations first, then filters the entries, and only then starts the entry downloads.
// Leaving early at any point keeps ready false, because the picture counts cannot be completed.
void MoreManager::setMoreJson(const std::string& text) {
    Json::Value root;
    if (!parse(text, root) || !root.isObject()) return;
    std::string denied = textOf(root, "DENY_APPID", "empty");
    if (denied != "empty" && !denied.empty() && promo::listNamesId(denied, packageName)) return;
    const Json::Value& rate = root["RATE"];
    // The null test is needed because JsonCpp calls null convertible to an integer, which would
    // turn a missing rate into 0 instead of the default 10. Clamping comes before the narrowing
    // cast, so 150 becomes 100 and -5 becomes 0.
    showRate = rate.isConvertibleTo(Json::intValue) && !rate.isNull()
                   ? int16_t(std::clamp(rate.asInt(), 0, kPercent))
                   : kDefaultRate;

    for (int i = 0; i < ETC_COUNT; ++i) {
        // The background has no entry in kEtcKeys; its key depends on the screen layout.
        const char* key = i == ETC_BACKGROUND ? kBackgroundKeys[screenKind == VANT_SCREEN_COL] : kEtcKeys[i];
        g_etcInfo[i].image = textOf(root, key, "empty");
        if (g_etcInfo[i].image == "empty") return;  // nothing after it is read
        setEtcProc(i);
    }

    const OsKeys& keys = kOsKeys[osKind == VANT_OS_IOS];
    const Json::Value& list = root["PACKAGE"];
    if (list.isArray()) {
        // The limit counts accepted entries, not the ones read, so filtered entries do not use up
        // the 64 places.
        for (Json::ArrayIndex i = 0; i < list.size() && items.size() < kMaxEntries; ++i) {
            const Json::Value& entry = list[i];
            promo::EntryRule rule{textOf(entry, keys.allow, "empty"), textOf(entry, keys.deny, "empty"),
                                  textOf(entry, keys.id, "empty"), textOf(entry, "IMG_URL", "empty")};
            if (!promo::entryIncluded(rule, countryCode, packageName)) continue;
            // The catalogue gives the address without an extension; the one chosen in connect_cdn
            // completes it for both the download and the cache name.
            std::string address = rule.picture + imageExtension;
            std::string path = cachePath(address);
            if (path.empty()) continue;  // a name that is not a plain picture name
            if (std::filesystem::exists(path))
                items.push_back({kStateCached, path, rule.appId});
            else
                items.push_back({kStateMissing, address, rule.appId});
        }
    }

    // Runs after the list is complete, so the counter is compared with the final size. The loop
    // walks a copy, so a change to items by a callback cannot invalidate it.
    for (const _IconInfo& item : std::vector<_IconInfo>(items)) {
        if (item.state == kStateCached) {
            ++itemImagesDone;
        } else {
            std::string address = item.image;
            get(address, kMaxPictureBytes,
                [this, address](const engine::HttpResponse& r) { onItemPicture(address, r); });
        }
    }
    // Needed when every entry picture was already cached, since no download would then finish and
    // trigger the check.
    if (itemImagesDone >= kShownIcons && size_t(itemImagesDone) == items.size()) package_install_check();
}

// Turns the slot's address into a local path if the picture is cached, or starts its download. It
// never starts the readiness check itself: with all six cached, the entries' side does that.
void MoreManager::setEtcProc(int index) {
    _EtcInfo& etc = g_etcInfo[index];
    etc.image += imageExtension;
    std::string path = cachePath(etc.image);
    if (path.empty()) return;  // never on disk: the catalogue stays not ready
    if (std::filesystem::exists(path)) {
        etc.image = path;
        etc.state = kStateCached;
        ++extraImagesDone;
        return;
    }
    std::string address = etc.image;
    get(address, kMaxPictureBytes,
        [this, address](const engine::HttpResponse& r) { onEtcPicture(address, r); });
}

template <typename Stored>
void MoreManager::storePicture(const std::string& address, const engine::HttpResponse& r, Stored onStored) {
    // The path is worked out again from the address, so the write obeys the same naming rule as
    // the lookup.
    std::string path = cachePath(address);
    if (path.empty()) return;
    // Written, and the cache trimmed to its budget, on the engine's file thread; the answer comes back
    // at the start of a frame and is dropped when another fetch has started meanwhile.
    auto& files = engine::Engine::get().files();
    unsigned fetch = fetch_;
    // The job owns copies of the folder, path and body because it can run after the response is
    // gone.
    files.inBackground(
        [&files, folder = cacheFolder(), path, body = r.body] {
            std::error_code ec;
            // The error_code form does not throw; if the folder cannot be made, the write that
            // follows reports the failure.
            std::filesystem::create_directories(folder, ec);
            bool written = files.writeStringToFile(body, path);
            promo::trimToBudget(folder, kCacheBudgetBytes, path);
            return written;
        },
        [this, fetch, path, onStored](bool written) {
            if (written && fetch == fetch_) onStored(path);
        });
}

void MoreManager::onItemPicture(const std::string& address, const engine::HttpResponse& r) {
    storePicture(address, r, [this, address](const std::string& path) {
        for (_IconInfo& item : items) {
            // Several entries may share one address. The first answer then completes and counts
            // all of them, and a later answer for the same address finds none still missing, so
            // nothing is counted twice.
            if (item.state == kStateMissing && item.image == address) {
                item.image = path;
                item.state = kStateCached;
                ++itemImagesDone;
            }
        }
        // Both conditions matter: with 20 entries all 20 must be stored, and with 11 the check
        // never starts.
        if (size_t(itemImagesDone) == items.size() && itemImagesDone >= kShownIcons) package_install_check();
    });
}

void MoreManager::onEtcPicture(const std::string& address, const engine::HttpResponse& r) {
    storePicture(address, r, [this, address](const std::string& path) {
        for (_EtcInfo& etc : g_etcInfo) {
            if (etc.state == kStateMissing && etc.image == address) {
                etc.image = path;
                etc.state = kStateCached;
                ++extraImagesDone;
            }
        }
        // The entries may still be loading here; the check tests their counter too and returns if
        // they are not done.
        if (extraImagesDone == ETC_COUNT) package_install_check();
    });
}

// Called whenever either group of pictures may be complete. The call that comes while the other
// group is unfinished returns here, and the one made by the last picture goes through.
void MoreManager::package_install_check() {
    if (extraImagesDone != ETC_COUNT || itemImagesDone < kShownIcons ||
        size_t(itemImagesDone) != items.size())
        return;
    // Decoding every picture takes a while (a large one alone a good part of a second): it runs on the
    // file thread, and the answer, picture by picture, comes back at the start of a frame.
    auto& files = engine::Engine::get().files();
    // The order fixes how results are read later: indexes 0 to 5 are the decorations and entry n
    // is at 6 + n. An empty path keeps its place and counts as a picture that does not load.
    std::vector<std::string> paths;
    for (const _EtcInfo& etc : g_etcInfo)
        paths.push_back(etc.image.empty() ? "" : files.fullPathForFilename(etc.image));
    for (const _IconInfo& item : items)
        paths.push_back(item.image.empty() ? "" : files.fullPathForFilename(item.image));
    // Shared by the two callbacks: the file thread fills it, and the main thread reads it only
    // after that job has finished, so no lock is used.
    auto loads = std::make_shared<std::vector<bool>>(paths.size());
    unsigned fetch = fetch_;
    files.inBackground(
        [paths = std::move(paths), loads] {
            for (size_t i = 0; i < paths.size(); ++i) (*loads)[i] = loadsAsImage(paths[i]);
            return true;
        },
        [this, fetch, loads](bool) {
            // The size test guards the indexing in finishInstallCheck, which assumes one result
            // for each decoration and entry.
            if (fetch == fetch_ && loads->size() == ETC_COUNT + items.size()) finishInstallCheck(*loads);
        });
}

void MoreManager::finishInstallCheck(const std::vector<bool>& loads) {
    bool allLoad = true;
    for (int i = 0; i < ETC_COUNT; ++i) {
        if (loads[size_t(i)]) continue;
        // A bad picture is deleted so that the next fetch downloads it again.
        _EtcInfo& etc = g_etcInfo[i];
        forget(etc.image);
        etc.image.clear();
        etc.state = kStateMissing;
        allLoad = false;
    }
    // One bad decoration ends the check before the entries are looked at, so their states and
    // files stay as they were.
    if (!allLoad) return;
    bool allCached = true;
    for (size_t i = 0; i < items.size(); ++i) {
        _IconInfo& item = items[i];
        // The state has to be read before the next line resets it, because from there on the same
        // field means installed or not. The loop does not stop at the first bad picture, so all
        // bad entry files are removed in one pass.
        allCached = allCached && item.state == kStateCached;
        item.state = 0;
        if (!loads[ETC_COUNT + i]) {
            forget(item.image);
            item.image.clear();
            allCached = false;
        }
    }
    if (!allCached) return;
    for (const _EtcInfo& etc : g_etcInfo)
        if (etc.state != kStateCached) return;
    // From here on an entry's state says whether its game is installed.
    for (const std::string& id : installedPackages)
        for (_IconInfo& item : items)
            if (promo::sameId(item.appId, id)) item.state = 1;
    // Set last, so that whoever sees ready also sees states that mean installed and pictures that
    // have decoded.
    ready = true;
}

// Only the first query after a fetch is left to chance; later ones answer whether the catalogue is
// ready. The first query is used up even if it comes before the pictures are complete.
bool MoreManager::isMoreViewOk() {
    if (!firstQuery) return ready;
    firstQuery = false;
    if (skipFirstOffer || !ready) return false;
    std::srand(unsigned(engine::Engine::get().clock().now()));
    // The remainder runs from 0 to 99, so a rate of 10 accepts 0 to 9, about one time in ten; 0
    // never accepts and 100 always does.
    return std::rand() % kPercent < showRate;
}

void MoreManager::getIconlist(_IconInfo icons[kShownIcons], _MoreEtcImgInfo& etc) {
    // Both outputs keep what the caller put in them when this returns early.
    if (!ready) return;
    // Filled by position, so the order here must follow the fields of _MoreEtcImgInfo.
    etc = {g_etcInfo[ETC_BACKGROUND].image, g_etcInfo[ETC_GOTIT].image, g_etcInfo[ETC_ICONBACK].image,
           g_etcInfo[ETC_MORE].image,       g_etcInfo[ETC_START].image, g_etcInfo[ETC_CLOSE].image};
    std::srand(unsigned(engine::Engine::get().clock().now()));
    std::vector<size_t> pool(items.size());
    for (size_t i = 0; i < pool.size(); ++i) pool[i] = i;
    // Draws indexes without repeats by removing each one picked: from {0, 1, 2}, r = 1 picks 1 and
    // leaves {0, 2}. The loop empties the pool but keeps the first twelve picks, and ready
    // guarantees at least twelve entries, so every slot is filled.
    for (int slot = 0; !pool.empty(); ++slot) {
        size_t r = size_t(std::rand()) % pool.size();
        size_t picked = pool[r];
        pool.erase(pool.begin() + long(r));
        if (slot < kShownIcons) icons[slot] = items[picked];
    }
}

// The ids are read when the readiness check finishes, so one added after that shows up with the
// next fetch. Adding an id twice changes nothing in the result.
void MoreManager::addInstalledPackage(const std::string& appId) {
    installedPackages.push_back(appId);
}
