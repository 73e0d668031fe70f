// The Java host test's way into the game (com.vantrel.celloma.test.HeadlessGame): starts the engine
// headless with the JVM as the host, runs driver scripts on the calling thread, which becomes the
// game's main thread, and reads back state. Only the test's build of libcelloma.so has these.
#include <jni.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "desktop/driver/Driver.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/jni/JniHostCalls.h"
#include "engine/platform/jni/JniVm.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "engine/services/Settings.h"
#include "game/app/AppDelegate.h"
#include "game/consent/GdprManager.h"
#include "game/net/hNetworkManager.h"
#include "game/promo/MoreManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr const char* kNetworkClass = "com/vantrel/celloma/NetworkJNI";

struct Game {
    engine::HeadlessPlatform* platform = nullptr;
    AppDelegate* app = nullptr;
    std::string out;
};
// Set and reset on the game's thread; messageFromNativeThread reads it from another Java thread.
std::atomic<Game*> g_game{nullptr};

std::string text(JNIEnv* env, jstring s) {
    return engine::jni::readString(env, s).value_or("");
}

std::string yesNo(bool b) {
    return b ? "true" : "false";
}

std::string joined(std::initializer_list<std::string> parts) {
    std::string s;
    bool first = true;
    for (const std::string& p : parts) {
        s += (first ? "" : "|") + p;
        first = false;
    }
    return s;
}

// What the test can read back, by name.
const struct Probe {
    const char* name;
    std::function<std::string()> read;
} kProbes[] = {
    {"scene",
     [] {
         engine::Scene* s = engine::Engine::get().director().getRunningScene();
         return s && !s->getChildren().empty() ? s->getChildren().front()->className() : std::string();
     }},
    {"gold", [] { return std::to_string(hDataManager::SharedInstance()->loadGameData(GAME_GOLD)); }},
    {"languageCode", [] { return hNetworkManager::SharedInstance()->languageCode; }},
    {"nationCode", [] { return hNetworkManager::SharedInstance()->nationCode; }},
    {"enemyName", [] { return hNetworkManager::SharedInstance()->enemyName; }},
    {"opponent",
     [] {
         hNetworkManager* m = hNetworkManager::SharedInstance();
         return joined({m->enemyNation, std::to_string(m->enemyWin), std::to_string(m->enemyLose),
                        std::to_string(hGamehandler::SharedInstance()->stageNum),
                        std::to_string(m->secondStage), std::to_string(m->thirdStage)});
     }},
    {"version",
     [] {
         hNetworkManager* m = hNetworkManager::SharedInstance();
         return joined({m->versionCode, m->versionName});
     }},
    {"uuid", [] { return hNetworkManager::SharedInstance()->uuid; }},
    {"prices",
     [] {
         auto& p = hNetworkManager::SharedInstance()->priceText;
         return joined({p[0], p[1], p[2], p[3]});
     }},
    {"signedIn", [] { return yesNo(hNetworkManager::SharedInstance()->signedIn); }},
    // The catalogue's platform, picture extension, layout, own id, country, skip flag and installed ids.
    {"more",
     [] {
         MoreManager* m = MoreManager::getInstance();
         std::string installed;
         for (const std::string& id : m->installedPackages) installed += (installed.empty() ? "" : ",") + id;
         return joined({std::to_string(int(m->osKind)), m->imageExtension, std::to_string(int(m->screenKind)),
                        m->packageName, m->countryCode, yesNo(m->skipFirstOffer), installed});
     }},
    // The stored country, agreement and check flag, then whether the scene is due and consent applies.
    {"consent",
     [] {
         engine::Settings& s = engine::Engine::get().settings();
         GdprManager* g = GdprManager::getInstance();
         return joined({s.getStringForKey(GdprManager::kCountryKey),
                        yesNo(s.getBoolForKey(GdprManager::kAgreeKey)),
                        yesNo(s.getBoolForKey(GdprManager::kCheckOnKey, true)), yesNo(g->showConsent),
                        yesNo(g->consentApplies)});
     }},
};

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vantrel_celloma_test_HeadlessGame_start(JNIEnv* env, jclass,
                                                                            jstring assets, jstring data,
                                                                            jstring out, jint seed) {
    if (g_game) return JNI_FALSE;
    auto platform = std::make_unique<engine::HeadlessPlatform>(kWidth, kHeight);
    auto game = std::make_unique<Game>();
    game->platform = platform.get();
    game->out = text(env, out);
    engine::Engine::startup(std::move(platform));
    auto& e = engine::Engine::get();
    e.files().setAssetsRoot(text(env, assets));
    e.files().setWritablePath(text(env, data));
    engine::jni::installHostCalls(e.host());
    game->app = enterLibrary();
    game->app->setSeed(unsigned(seed));
    if (!game->app->applicationDidFinishLaunching()) {
        engine::Engine::shutdown();
        return JNI_FALSE;
    }
    g_game = game.release();
    return JNI_TRUE;
}

JNIEXPORT jint JNICALL Java_com_vantrel_celloma_test_HeadlessGame_script(JNIEnv* env, jclass,
                                                                         jstring script) {
    Game* game = g_game;
    if (!game) return -1;
    driver::Driver d(*game->app, *game->platform, game->out);
    return d.run(text(env, script));
}

// The named value, or null for a name it does not know or before start.
JNIEXPORT jstring JNICALL Java_com_vantrel_celloma_test_HeadlessGame_probe(JNIEnv* env, jclass,
                                                                           jstring name) {
    if (!g_game) return nullptr;
    std::string n = text(env, name);
    for (const Probe& p : kProbes)
        if (n == p.name) return engine::jni::newString(env, p.read());
    return nullptr;
}

// An integer message to the host from a thread the VM has not seen, which the call has to attach.
JNIEXPORT void JNICALL Java_com_vantrel_celloma_test_HeadlessGame_messageFromNativeThread(JNIEnv*, jclass,
                                                                                          jint code, jint a,
                                                                                          jint b) {
    if (!g_game) return;
    engine::HostArgs args{int64_t(code), int64_t(a), int64_t(b)};
    std::thread([&args] {
        engine::Engine::get().host().callStatic(kNetworkClass, "doJniMessage", "(III)V", args);
    }).join();
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_test_HeadlessGame_stop(JNIEnv*, jclass) {
    Game* game = g_game.exchange(nullptr);
    if (!game) return;
    engine::Engine::shutdown();
    delete game;
}
}
