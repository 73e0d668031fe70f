// Calls the game's entry points as the host activity does, and notes each call in the host log as
// {"entry":NAME,"args":[…]}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntryCaller {
public:
    using Bytes = std::vector<int8_t>;
    void setCountryLang(const std::string& country, int language);
    void setAppVersion(const std::string& code, const std::string& name);
    void setUuid(const std::string& id);
    void setChargePrice(const std::string& priceList);
    void setGooPlayMessage(const Bytes& message);
    void setGooPlayOppName(const Bytes& name);
    void setGooPlayOppInfo(const Bytes& nation, int wins, int losses, int stage1, int stage2, int stage3);
    void setReward(const Bytes& message, int gold);
    void setLoadSnapshot(const std::string& snapshot);
    // The more-games catalogue's two entry points.
    void moreSet(const std::string& osKey, const std::string& imageType, const std::string& country,
                 const std::string& appId, const std::string& reserved, int screen, int skipFirst);
    void installPackage(const std::string& appId);

    // A letter and its argument bytes.
    static Bytes message(char letter, std::vector<int> args = {});
    static Bytes bytesOf(const std::string& text);
};
