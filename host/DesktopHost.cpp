/*
 * Sits between the game and the desktop: host calls come in through the methods install registers,
 * and replies go back through entries_. The constructor loads the profile and opens the report
 * book and the cloud folder, and start sends what the game needs at launch. From then on onMessage
 * and onText pass each message to the versus side first and then to the handlers for its code,
 * while everyFrame drives the versus side and its overlay. Profile changes the game is told of are
 * saved before the call that tells it.
 */
#include "host/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Keys.h"
#include "engine/services/Clock.h"
#include "engine/services/Dialogs.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "engine/services/SpriteFrameCache.h"
#include "host/LinkOpener.h"

const char* const DesktopHost::kStoreFiles[5] = {"bBaseData.json", "iRecordData.json", "iScoreData.json",
                                                 "uintTimeData.json", "arrayData.json"};

namespace {

using engine::HostArgs;
using engine::HostValue;

constexpr const char* kNetworkClass = "com/vantrel/celloma/NetworkJNI";
constexpr const char* kConsentClass = "com/vantrel/util/GdprManager";

constexpr int kSignIn = 105, kSignOut = 106, kBuy = 115, kShare = 101, kReward = 117, kRewardCredited = 119;
constexpr int kSnapshot = 47, kStorePage = 98;
constexpr int kMainMenuBuilt = 123, kModeEntered = 108, kOtherScreen = 124;
constexpr int kExitNoticeOpened = 125, kExitNoticeClosed = 126;
constexpr int kVersusSceneReady = 51;                   // the versus scene is up, however its room came
constexpr int kFirstMenuMode = 21, kLastMenuMode = 25;  // 108's screens entered from the main menu
// The overlay is built once the game has loaded the sheets it draws with.
constexpr const char* kOverlayFrame = HostButton::kFrame;
constexpr char kVersusKey = 'v';
constexpr int kKeyPriority = 1;
constexpr size_t kShownReportLines = 20;
constexpr size_t kLongestAppId = 150;
constexpr const char* kStorePageBase = "https://vantrel.example/apps/";
// What the catalogue knows this game by, and how the host asks for it: Android keys, PNG pictures,
// the portrait (column) layout, the first offer left to the catalogue's rate.
constexpr const char* kAppId = "com.vantrel.celloma";
constexpr const char* kCatalogueOsKey = "AOS_PACKAGE";
constexpr const char* kCataloguePictures = "png";
constexpr int kColumnLayout = 1, kOfferFirst = 0;
constexpr const char* kShareText =
    "Picture-logic puzzles to fill in: celloma https://vantrel.example/celloma";

// The test store's products, in the game's product order, with their display prices.
const struct {
    const char* id;
    int gold;
    const char* price;
} kProducts[] = {
    {"gold_7000", 7000, "$9.99"},
    {"gold_3300", 3300, "$4.99"},
    {"gold_1000", 1000, "$1.99"},
    {"gold_500", 500, "$0.99"},
};

// A message code and the page it opens. Code 117 is also kReward, so outside manual mode one
// message both opens the reward page and grants the daily gold.
struct Link {
    int code;
    const char* url;
};
const Link kLinks[] = {
    {99, "https://vantrel.example/channel"},       {102, "https://vantrel.example/social"},
    {103, "https://vantrel.example/celloma/rate"}, {104, "https://vantrel.example/games"},
    {112, "https://vantrel.example/celloma/info"}, {117, "https://vantrel.example/celloma/reward"},
};

struct ReportKind {
    int code;
    const char* title;  // shown for requests to show; null for a report that is only kept
};
const ReportKind kReports[] = {{110, nullptr}, {111, nullptr}, {120, "Achievements"}, {121, "Leaderboards"}};

// Names the first argument of report 111; a category outside 21 to 24 is still reported, as
// "unknown".
const char* categoryName(int category) {
    switch (category) {
        case 21:
            return "easy";
        case 22:
            return "normal";
        case 23:
            return "hard";
        case 24:
            return "special";
        default:
            return "unknown";
    }
}

// Reads one integer argument. A missing argument or one of another type counts as 0, so the
// registered methods need no checks of their own.
int64_t intArg(const HostArgs& args, size_t i) {
    if (i < args.size())
        if (auto* v = std::get_if<int64_t>(&args[i])) return *v;
    return 0;
}

std::string textArg(const HostArgs& args, size_t i) {
    if (i < args.size())
        if (auto* v = std::get_if<std::string>(&args[i])) return *v;
    return "";
}

void note(const std::string& what, const HostArgs& args) {
    engine::Engine::get().host().note("host", what, args);
}

// Accepts ASCII-style package names such as "com.example.app" and refuses "a/b" or "a?b", whose
// extra characters would change the link they are appended to. The loop uses unsigned char because
// isalnum is undefined for negative values.
bool plainAppId(const std::string& id) {
    if (id.empty() || id.size() > kLongestAppId) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_') return false;
    return true;
}

// Makes the folder absolute, so a later change of the working directory does not move the files;
// the error_code form reports failure without throwing.
std::string inFolder(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::absolute(folder, ec).string();
}

}  // namespace

// The versus side is built last because it is given entries_ and the profile, which must be loaded
// by then. Both members are declared before versus_ and so outlive it.
DesktopHost::DesktopHost(Config config) : config_(std::move(config)) {
    std::string data = inFolder(engine::Engine::get().files().getWritablePath());
    profile_.load(data, config_.idSeed);
    reports_.open(data);
    cloud_.open(config_.cloudFolder.empty() ? "" : inFolder(config_.cloudFolder));
    versus_ = std::make_unique<VersusHost>(entries_, profile_,
                                           VersusHost::Config{config_.rooms, config_.country, config_.seed});
}

DesktopHost::~DesktopHost() {
    overlay_.reset();
    // The frame hook, the key listener and the registered methods all capture this, so they are
    // detached before the members go. If the engine is already gone there is nothing left to
    // detach from.
    if (frameHook_ && engine::Engine::exists()) engine::Engine::get().director().removeFrameHook(frameHook_);
    if (keys_ && engine::Engine::exists()) engine::Engine::get().events().removeEventListener(keys_.get());
    if (installed_ && engine::Engine::exists()) engine::Engine::get().host().clear();
}

void DesktopHost::install() {
    auto& host = engine::Engine::get().host();
    // The signatures are JNI descriptors: three ints and no result here, an int and a string
    // below. The empty HostValue stands for the void result.
    host.registerStatic(kNetworkClass, "doJniMessage", "(III)V", [this](const HostArgs& a) {
        onMessage(int(intArg(a, 0)), int(intArg(a, 1)), int(intArg(a, 2)));
        return HostValue{};
    });
    host.registerStatic(kNetworkClass, "doStrMessage", "(ILjava/lang/String;)V", [this](const HostArgs& a) {
        onText(int(intArg(a, 0)), textArg(a, 1));
        return HostValue{};
    });
    host.registerStatic(kConsentClass, "gdpr_getCountry", "()Ljava/lang/String;",
                        [this](const HostArgs&) { return HostValue{config_.country}; });
    host.registerStatic(kConsentClass, "gdpr_openUrl", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        openLink(textArg(a, 0));
        return HostValue{};
    });
    installed_ = true;
    // The versus key, after the screens' own key handlers.
    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyReleased = [this](int code, engine::Event*) {
        if (code == engine::keyLetter(kVersusKey)) versusKey();
    };
    engine::Engine::get().events().addEventListenerWithFixedPriority(keys_, kKeyPriority);
    auto& director = engine::Engine::get().director();
    frameHook_ = director.addFrameHook([this] { everyFrame(); });
}

// Yields "gold_7000|$9.99|gold_3300|$4.99|…": the bar goes before each entry except the first, so
// none trails.
std::string DesktopHost::priceList() {
    std::string list;
    for (auto& p : kProducts) list += std::string(list.empty() ? "" : "|") + p.id + "|" + p.price;
    return list;
}

// One existing file is enough to make the store not fresh, so a partly filled store is not
// overwritten with the cloud snapshot at start.
bool DesktopHost::storeIsFresh() const {
    const std::string& data = engine::Engine::get().files().getWritablePath();
    std::error_code ec;
    for (const char* f : kStoreFiles)
        if (std::filesystem::exists(std::filesystem::path(data) / f, ec)) return false;
    return true;
}

void DesktopHost::start() {
    // Comes before the manual check, so a match asked for in the configuration is looked for even
    // when a script does the rest.
    if (config_.versus) versus_->begin(*config_.versus);
    if (config_.manual) return;
    entries_.setCountryLang(config_.country, config_.languageIndex);
    entries_.setAppVersion(CELLOMA_VERSION_CODE, CELLOMA_VERSION_NAME);
    entries_.setUuid(profile_.uuid);
    entries_.setChargePrice(priceList());
    // Reward gold the last run handed over but the game never reported credited.
    if (profile_.rewardPending > 0) {
        note("rewardOwed", {profile_.rewardPending});
        // The pending amount is left as it is here; only rewardCredited lowers it, so gold that
        // goes unreported again is handed over again at the following start.
        entries_.setReward(EntryCaller::message('x'), profile_.rewardPending);
    }
    if (profile_.signedIn) entries_.setGooPlayMessage(EntryCaller::message('g', {1}));
    // A new machine (or a cleared folder) gets the player's progress back from the cloud save.
    if (storeIsFresh())
        if (auto snapshot = cloud_.kept()) entries_.setLoadSnapshot(*snapshot);
    entries_.moreSet(kCatalogueOsKey, kCataloguePictures, config_.country, kAppId, "", kColumnLayout,
                     kOfferFirst);
}

void DesktopHost::everyFrame() {
    // The time step is the director's set frame interval, not a duration measured here.
    double dt = engine::Engine::get().director().getAnimationInterval();
    versus_->tick(dt);
    // Made after the first frame is shown (its labels open a system font): the start is not held up.
    if (!overlay_ && engine::Engine::get().director().getDrawnFrames() > 0 &&
        engine::Engine::get().frames().hasFrame(kOverlayFrame))
        overlay_ = std::make_unique<VersusOverlay>(*versus_, config_.languageIndex);
    if (!overlay_) return;
    // The count comparison covers a room formed while the menu is still up: if it was 2 when the
    // menu was built and is now 3, the menu counts as closed until message 123 takes a new count.
    overlay_->setMenuOpen(onMainMenu_ && !exitNoticeOpen_ && versus_->roomsFormed() == roomsAtMenu_);
    overlay_->update(dt);
}

// The checks are separate ifs, not a switch, because one code can matter to several of them: 108
// concerns both the wait and the menu flag, and 117 both a link and the reward.
void DesktopHost::onMessage(int code, int a, int b) {
    versus_->onMessage(code, a, b);
    if (code == kMainMenuBuilt)
        onMainMenu_ = true, exitNoticeOpen_ = false, roomsAtMenu_ = versus_->roomsFormed();
    // The player left the menu for a mode or another screen: nobody is to be paired with them now.
    if (onMainMenu_ &&
        ((code == kModeEntered && a >= kFirstMenuMode && a <= kLastMenuMode) || code == kOtherScreen))
        versus_->abandon();
    // Cleared only after the check above, which needs the old value. Every 108 clears it, while
    // only modes 21 to 25 abandon a wait.
    if (code == kModeEntered || code == kOtherScreen || code == kVersusSceneReady) onMainMenu_ = false;
    if (code == kExitNoticeOpened) exitNoticeOpen_ = true;
    if (code == kExitNoticeClosed) exitNoticeOpen_ = false;
    for (const Link& l : kLinks)
        if (l.code == code) openLink(l.url);
    for (const ReportKind& r : kReports)
        if (r.code == code) report(code, a, b);
    if (code == kShare) share();
    // Links, reports and sharing above work in manual mode too; what follows changes the profile
    // or calls back into the game, which is then left to the script.
    if (config_.manual) return;
    if (code == kSignIn || code == kSignOut) signIn(code == kSignIn);
    if (code == kBuy) buy(a);
    if (code == kReward) grantDailyReward();
    if (code == kRewardCredited) rewardCredited(a);
}

// Manual mode is not consulted here, so snapshots are kept and store pages opened under a script
// as well.
void DesktopHost::onText(int code, const std::string& text) {
    versus_->onText(code, text);
    if (code == kSnapshot) {
        bool kept = cloud_.keep(text);
        note(kept ? "snapshotKept" : "snapshotNotKept", {int64_t(text.size())});
    } else if (code == kStorePage) {
        // The id comes from a downloaded catalogue: only a plain package name becomes part of a link.
        if (plainAppId(text))
            openLink(kStorePageBase + text);
        else
            note("refusedUrl", {text});
    }
}

// Links from the tables, the consent screen and the catalogue all pass through here, so the web
// link check holds for each. With openLinks off the link is still noted.
void DesktopHost::openLink(const std::string& url) {
    if (!LinkOpener::isWebLink(url)) {
        note("refusedUrl", {url});
        return;
    }
    note("openUrl", {url});
    if (config_.openLinks) LinkOpener::open(url);
}

// Sign-in succeeds at once without asking; the saved state is what start reports at the next
// launch.
void DesktopHost::signIn(bool in) {
    profile_.signedIn = in;
    profile_.save();
    entries_.setGooPlayMessage(EntryCaller::message('g', {in ? 1 : 0}));
}

// Product 2, for example, asks about 1000 gold for $1.99. A yes answers with 'y' and the index 2,
// not the gold, so the rows of kProducts must stay in the game's order. A no is only noted; the
// game gets no message.
void DesktopHost::buy(int product) {
    if (product < 0 || product >= int(std::size(kProducts))) return;  // not a product of the store
    char question[160];
    std::snprintf(question, sizeof question, "Buy %d gold for %s?\n(Test store: nothing is charged.)",
                  kProducts[product].gold, kProducts[product].price);
    bool yes = engine::Engine::get().dialogs().confirm("Test store", question);
    note("confirm", {std::string(kProducts[product].id), yes});
    if (yes) entries_.setGooPlayMessage(EntryCaller::message('y', {product}));
}

void DesktopHost::share() {
    engine::Engine::get().dialogs().setClipboard(kShareText);
    note("clipboard", {std::string(kShareText)});
}

void DesktopHost::grantDailyReward() {
    std::string day = today();
    if (profile_.rewardDay == day) {
        note("rewardAlreadyGranted", {day});
        return;
    }
    // Noted as owed before the game has it: a kill before the game's credit is made good at the next
    // start, and one between the credit and the note below can only grant it twice.
    profile_.rewardDay = day;
    // Gold still owed is added up, not replaced: 100 owed plus today's 100 gives 200, unless the
    // cap is lower. Only today's 100 is handed over below, since start already handed over the
    // older part.
    profile_.rewardPending = std::min(profile_.rewardPending + kRewardGold, HostProfile::kMostRewardPending);
    profile_.save();
    entries_.setReward(EntryCaller::message('x'), kRewardGold);
}

void DesktopHost::rewardCredited(int gold) {
    // A credit that is not owed changes nothing and writes no file. Otherwise 200 owed and 100
    // credited leaves 100, and a credit above the debt stops at 0.
    if (gold <= 0 || profile_.rewardPending == 0) return;
    profile_.rewardPending = std::max(profile_.rewardPending - gold, 0);
    profile_.save();
    note("rewardCredited", {gold});
}

void DesktopHost::report(int code, int a, int b) {
    char line[160];
    std::string day = today();
    const char* title = nullptr;
    for (const ReportKind& r : kReports)
        if (r.code == code) title = r.title;
    // Code 110 uses only b, the seconds; 111 with a = 23 and b = 7 ends in "cleared hard: 7". The
    // last branch prints the title, so a new row in kReports without one needs a branch of its
    // own.
    if (code == 110)
        std::snprintf(line, sizeof line, "%s best challenge time %d s", day.c_str(), b);
    else if (code == 111)
        std::snprintf(line, sizeof line, "%s cleared %s: %d", day.c_str(), categoryName(a), b);
    else
        std::snprintf(line, sizeof line, "%s %s shown", day.c_str(), title);
    reports_.add(line);
    note("report", {std::string(line)});
    if (title) engine::Engine::get().dialogs().inform(title, reports_.text(kShownReportLines));
}

// The local date as year-month-day, ten characters and a terminator. grantDailyReward compares it
// as text, so a change of format would make a reward already granted today look new.
std::string DesktopHost::today() const {
    std::tm t = engine::Engine::get().clock().localTime();
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &t);
    return day;
}

void DesktopHost::versusKey() {
    // A wait is cancelled before the panel is considered, so one press never does both. Until
    // everyFrame has built the overlay, the key can only cancel.
    if (versus_->waiting()) return versus_->cancel();
    if (overlay_ && !overlay_->panelOpen()) overlay_->openPanel(true);
}
