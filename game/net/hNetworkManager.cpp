/*
 * Carries traffic between the game and the host activity through one shared object. Outgoing calls
 * funnel through callHost() to a static Java method; incoming values are stored as fields for
 * screens to read. Byte messages are looked up in kByteMessages, whose row says how to change the
 * room state and queue. Records wait in arrival order until a screen takes them with
 * frontMessage() and popMessage().
 */
#include "game/net/hNetworkManager.h"

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/menus/MessageTable.h"
#include "game/net/StringSplit.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

// The position is the product's identity: priceText and the argument of a "y" message use the same
// index, so reordering the rows changes what a purchase means.
const ShopProduct kShopProducts[kShopProductCount] = {
    {"gold_7000", 7000},
    {"gold_3300", 3300},
    {"gold_1000", 1000},
    {"gold_500", 500},
};

namespace {

constexpr const char* kIntMethod = "doJniMessage";
constexpr const char* kIntSignature = "(III)V";
constexpr const char* kTextMethod = "doStrMessage";
constexpr const char* kTextSignature = "(ILjava/lang/String;)V";

constexpr int kNoticeFontSize = 26;
constexpr size_t kQueueCapacityHint = 10, kNoticeCapacityHint = 20;
constexpr const char* kNoPrice = "BUY";
constexpr const char* kNoCountry = "none";
constexpr const char* kPriceDelimiters = "|";

enum class Room { Keep, Connect, Drop };
enum class Extra { None, SignIn, Pause };

struct ByteMessage {
    char letter;
    int arguments;  // argument bytes after the letter, read as signed 8-bit values
    Room room;
    bool clearsQueue;
    int record;  // 0: nothing queued
    Extra extra;
};

// One row per letter, applied by ReceiveGooglePlayMsg(). The row for 'l', for instance, needs no
// arguments, drops the room, empties the queue and then queues STACK_LEFT as its only record.
const ByteMessage kByteMessages[] = {
    {'b', 0, Room::Keep, true, STACK_QUEUE_RESET, Extra::None},
    {'c', 0, Room::Connect, false, STACK_ROOM_CONNECTED, Extra::None},
    {'d', 0, Room::Drop, false, STACK_DISCONNECTED, Extra::None},
    {'e', 0, Room::Drop, false, STACK_ROOM_ERROR, Extra::None},
    {'g', 1, Room::Keep, false, 0, Extra::SignIn},
    {'i', 2, Room::Keep, false, STACK_OPPONENT_CELL, Extra::None},
    {'l', 0, Room::Drop, true, STACK_LEFT, Extra::None},
    {'o', 0, Room::Drop, true, STACK_OPPONENT_LEFT, Extra::None},
    {'r', 0, Room::Keep, true, STACK_ROOM_AGAIN, Extra::None},
    {'s', 0, Room::Keep, false, STACK_MATCH_START, Extra::None},
    {'t', 0, Room::Keep, false, 0, Extra::Pause},
    {'w', 0, Room::Keep, false, STACK_W, Extra::None},
    {'x', 0, Room::Keep, false, STACK_REWARD, Extra::None},
    {'y', 1, Room::Keep, false, STACK_PURCHASE, Extra::None},
    {'z', 1, Room::Keep, false, STACK_OPPONENT_SOLVED, Extra::None},
};

std::string textOrEmpty(const char* s) {
    return s ? s : "";
}

void callHost(const char* method, const char* signature, engine::HostArgs args) {
    // Without an engine there is no host to reach, and the message is dropped silently.
    if (!engine::Engine::exists()) return;
    engine::Engine::get().host().callStatic(kNetworkJniClass, method, signature, args);
}

}  // namespace

hNetworkManager* hNetworkManager::SharedInstance() {
    // Built on first use. The extra reference is never released, so RefPtr holders coming and
    // going cannot destroy it.
    static hNetworkManager* instance = [] {
        auto* m = new hNetworkManager();
        m->retain();  // lives until the process ends
        m->init();
        return m;
    }();
    return instance;
}

bool hNetworkManager::init() {
    messageQueue.reserve(kQueueCapacityHint);
    noticeTexts.reserve(kNoticeCapacityHint);
    // Products show this text until loadPrice() brings a price for them.
    priceText.fill(kNoPrice);
    return true;
}

void hNetworkManager::JniMessage(int code, int a) {
    JniMessage(code, a, 0);
}

void hNetworkManager::JniMessage(int code, int a, int b) {
    // Sending the review prompt also restarts the store's review counter, so callers need not
    // reset it.
    if (code == HOST_REVIEW_PROMPT) hDataManager::SharedInstance()->saveGameData(GAME_REVIEW, 0);
    callHost(kIntMethod, kIntSignature, {int64_t(code), int64_t(a), int64_t(b)});
}

void hNetworkManager::stringMessage(int code, const char* text) {
    callHost(kTextMethod, kTextSignature, {int64_t(code), textOrEmpty(text)});
}

// Lowers ASCII letters only, so "US" becomes "us"; null or empty text becomes "none".
void hNetworkManager::loadNation(const char* country) {
    std::string lower = textOrEmpty(country);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    nationCode = lower.empty() ? kNoCountry : lower;
}

void hNetworkManager::loadEnemyNation(const char* nation) {
    enemyNation = textOrEmpty(nation);
    if (enemyNation.empty()) enemyNation = kNoCountry;
}

void hNetworkManager::loadVersionCode(const char* code) {
    versionCode = textOrEmpty(code);
}
void hNetworkManager::loadVersionName(const char* name) {
    versionName = textOrEmpty(name);
}
void hNetworkManager::loadUuid(const char* id) {
    uuid = textOrEmpty(id);
}
void hNetworkManager::ReceiveEnemyName(const char* name) {
    enemyName = textOrEmpty(name);
}

void hNetworkManager::ReceiveEnemyScore(int wins, int losses) {
    enemyWin = wins;
    enemyLose = losses;
}

void hNetworkManager::loadPrice(const char* list) {
    // Ids and prices alternate: "gold_500|A|gold_1000|B" sets entries 3 and 2. The first match for
    // an id wins, and a product not in the list keeps its earlier text.
    std::vector<std::string> pieces = stringSplit(textOrEmpty(list), kPriceDelimiters);
    for (int p = 0; p < kShopProductCount; ++p) {
        // An id as the last piece has no price after it and is passed over.
        for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
            if (pieces[i] == kShopProducts[p].id) {
                priceText[p] = pieces[i + 1];
                break;
            }
        }
    }
}

// Unknown letters are ignored, and the length and product checks come before any state changes, so
// a rejected message leaves no trace. The bytes 'i', 7, 10 queue STACK_OPPONENT_CELL with cell 7
// and state 10.
void hNetworkManager::ReceiveGooglePlayMsg(const int8_t* bytes, size_t length) {
    if (!bytes || length == 0) return;
    for (const ByteMessage& m : kByteMessages) {
        if (m.letter != char(bytes[0])) continue;
        if (length < size_t(1 + m.arguments)) return;  // too short for its arguments: ignored
        int v1 = m.arguments > 0 ? bytes[1] : 0;
        int v2 = m.arguments > 1 ? bytes[2] : 0;
        // A purchase names a product; one that names none would credit nothing sensible downstream.
        if (m.record == STACK_PURCHASE && (v1 < 0 || v1 >= kShopProductCount)) return;
        if (m.room != Room::Keep) roomConnected = m.room == Room::Connect;
        // Must come before queue() below, or the message would wipe out its own record.
        if (m.clearsQueue) messageQueue.clear();
        if (m.extra == Extra::SignIn) signedIn = v1 != 0;
        // A pause request that arrives while a popup is open is discarded, not kept for later.
        if (m.extra == Extra::Pause && !hGamehandler::SharedInstance()->popupOpen) pauseRequested = true;
        if (m.record) queue(m.record, v1, v2);
        return;
    }
}

void hNetworkManager::loadNotice() {
    noticeFontSize = kNoticeFontSize;
    const MessageLanguage& language = messageLanguage(languageIndex);
    languageCode = language.code;
    engine::Engine::get().frames().setLanguage(languageCode);  // screens built from now on
    noticeTexts.clear();  // a later report replaces the texts
    for (int i = 0; i < kNoticeTextCount; ++i) noticeTexts.emplace_back(language.messages[i]);
    // The texts after the notice texts belong to the host: the first goes out as code 40, the next
    // as 41, and so on.
    for (int i = kNoticeTextCount; i < kMessageCount; ++i)
        stringMessage(HOST_MATCH_TEXT_FIRST + i - kNoticeTextCount, language.messages[i]);
}

// The size test covers calls made before loadNotice() has filled the texts. The pointer leads into
// noticeTexts, which loadNotice() rebuilds, so it must not be kept across that call.
const char* hNetworkManager::getNotice(int i) const {
    if (i < 0 || i >= kNoticeTextCount || size_t(i) >= noticeTexts.size()) return "";
    return noticeTexts[size_t(i)].c_str();
}

void hNetworkManager::MultiDataInit() {
    roomConnected = false;
    // Records left over from the finished match would otherwise be read by the next one.
    messageQueue.clear();
    hGamehandler::SharedInstance()->gameMode = hGamehandler::kNone;
    JniMessage(HOST_SCREEN, kScreenVersusReset, 0);
    secondStage = 0;
    thirdStage = 0;
}

// The queue keeps ownership; the pointer is good only while the record stays queued, unless the
// caller takes a reference.
MessageStack* hNetworkManager::frontMessage() const {
    return messageQueue.empty() ? nullptr : messageQueue.front().get();
}

void hNetworkManager::popMessage() {
    if (!messageQueue.empty()) messageQueue.erase(messageQueue.begin());
}

void hNetworkManager::queue(int code, int value1, int value2) {
    messageQueue.push_back(MessageStack::createWithStack(code, value1, value2));
}
