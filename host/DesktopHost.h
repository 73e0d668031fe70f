// The host activity on a desktop: answers the game's host calls and calls its entry points.
// - start-up: country and language, version, the player id and the price list; the kept cloud snapshot
//   when the local store is fresh; the sign-in state of the last run
// - sign-in and sign-out (105, 106) answered with "g"; a test store that asks the player to confirm a
//   purchase (115) and reports it with "y"; a daily reward with the reward page (117), owed until the game
//   reports it credited (119) and handed over again at the next start; the more-games
//   catalogue asked for after start-up
// - the cloud snapshot (47) kept in the cloud folder; links opened in the browser; sharing copies text
// - reports (110, 111) and their showing (120, 121) kept in a local file
// - versus matches (VersusHost): started from the command line or, on the main menu, from the host's
//   versus panel (VersusOverlay: a VS tab or the V key); leaving the menu or closing the window ends a wait
// Everything runs on the main thread, inside the game's host calls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Events.h"
#include "host/CloudSave.h"
#include "host/EntryCaller.h"
#include "host/HostProfile.h"
#include "host/ReportBook.h"
#include "host/VersusHost.h"
#include "host/VersusOverlay.h"

class DesktopHost {
public:
    struct Config {
        std::string country;    // two letters, or empty
        int languageIndex = 0;  // the game's language index
        // No start-up calls and no answers: a script sends them itself.
        bool manual = false;
        // False in the driver: links are written to the host log only.
        bool openLinks = true;
        std::string cloudFolder;
        std::string rooms;                         // the room server, HOST[:PORT]; empty: this machine
        std::optional<VersusHost::Choice> versus;  // a match to look for at start-up
        uint32_t seed = 0;                         // the computer opponent's
        std::optional<uint32_t> idSeed;            // a new player id made from it (the driver's --seed)
    };
    static constexpr int kRewardGold = 100;
    // "id|price|id|price…" for every product of the test store.
    static std::string priceList();
    // The store's files; a data folder without any of them is a fresh store.
    static const char* const kStoreFiles[5];

    // Reads the profile from the engine's writable folder; the engine must exist.
    explicit DesktopHost(Config config);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers the host's methods with the engine's host calls.
    void install();
    // The calls the game relies on after start-up (none when manual).
    void start();

    EntryCaller& entries() { return entries_; }
    VersusHost& versus() { return *versus_; }
    // The versus key: on the main menu the versus panel, while waiting the cancel.
    void versusKey();
    // The host's versus interface; null until the game's sheets are loaded.
    VersusOverlay* versusOverlay() { return overlay_.get(); }
    const HostProfile& profile() const { return profile_; }
    bool storeIsFresh() const;

private:
    void onMessage(int code, int a, int b);
    void everyFrame();
    void onText(int code, const std::string& text);
    void openLink(const std::string& url);
    void signIn(bool in);
    void buy(int product);
    void share();
    void grantDailyReward();
    void rewardCredited(int gold);
    void report(int code, int a, int b);
    std::string today() const;

    Config config_;
    EntryCaller entries_;
    HostProfile profile_;
    ReportBook reports_;
    CloudSave cloud_;
    std::unique_ptr<VersusHost> versus_;
    std::unique_ptr<VersusOverlay> overlay_;
    int frameHook_ = 0;  // the versus side's poll, once a frame
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
    bool onMainMenu_ = false;
    bool exitNoticeOpen_ = false;  // the menu's exit notice (125 … 126)
    int roomsAtMenu_ = 0;          // rooms formed when the main menu was last built: a new one leaves it
    bool installed_ = false;
};
