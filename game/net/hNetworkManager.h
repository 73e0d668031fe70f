// The host bridge: messages to the host activity, and the values and queued records it sends back.
// Everything here runs on the main thread; the entry points (EntryPoints.h) hand their work over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/net/MessageStack.h"

struct ShopProduct {
    const char* id;
    int gold;
};
constexpr int kShopProductCount = 4;
// Indexed 0 to 3 by the purchase request, the price list and the purchase record.
extern const ShopProduct kShopProducts[kShopProductCount];

// The host's class that receives every outgoing message.
inline constexpr const char* kNetworkJniClass = "com/vantrel/celloma/NetworkJNI";

// Outgoing message codes the bridge itself sends.
enum HostCode : int {
    HOST_MATCH_TEXT_FIRST = 40,  // 40 to 46: the host's match texts, messages 11 to 17
    HOST_SNAPSHOT = 47,
    HOST_SCREEN = 108,
    HOST_REWARD_CREDITED = 119,  // the host's reward gold (the argument) is in the store
    HOST_REVIEW_PROMPT = 127,
};
constexpr int kScreenVersusReset = 20;  // the screen noted by MultiDataInit

class hNetworkManager : public engine::Ref {
public:
    static hNetworkManager* SharedInstance();
    bool init();

    // Outgoing. The two-argument form sends 0 as the third integer.
    void JniMessage(int code, int a);
    void JniMessage(int code, int a, int b);
    void stringMessage(int code, const char* text);

    // Incoming values, as the entry points pass them.
    void loadNation(const char* country);
    void loadEnemyNation(const char* nation);
    void loadVersionCode(const char* code);
    void loadVersionName(const char* name);
    void loadUuid(const char* id);
    void loadPrice(const char* list);
    void ReceiveEnemyName(const char* name);
    void ReceiveEnemyScore(int wins, int losses);
    // One letter and its argument bytes; a message shorter than its letter needs is ignored.
    void ReceiveGooglePlayMsg(const int8_t* bytes, size_t length);

    // Chooses the language by languageIndex, keeps its notice texts, sends the host's texts and has
    // the engine draw that language's pictures from the next screen on.
    void loadNotice();
    // Notice text i; an empty text for an index the texts do not hold.
    const char* getNotice(int i) const;
    // Ends the versus state after every exit from a match.
    void MultiDataInit();

    // The oldest queued record, or null; consumers remove it only when they handle its code.
    MessageStack* frontMessage() const;
    void popMessage();

    int languageIndex = -1;
    int noticeFontSize = 0;
    bool signedIn = false;
    bool roomConnected = false;
    bool pauseRequested = false;
    std::string nationCode;
    std::string languageCode;
    std::string enemyNation;
    std::string enemyName;
    std::string versionCode;
    std::string versionName;
    std::string uuid;
    std::array<std::string, kShopProductCount> priceText;
    int enemyWin = 0, enemyLose = 0;
    std::vector<engine::RefPtr<MessageStack>> messageQueue;
    std::vector<std::string> noticeTexts;
    int secondStage = 0, thirdStage = 0;
    int rewardGold = 0;

private:
    void queue(int code, int value1 = 0, int value2 = 0);
};
