// Whether this player has to be asked for consent, decided at every start from the device's country,
// and the player's answer. The answer lives in the engine's settings store under "GDPR_COUNTRY",
// "GDPR_AGREE" and "GDPR_CHECK_ON"; every write is flushed at once.
//
// The consent-information page is http://HOST:PORT/GdprServer/aosdesc.html, with HOST and PORT the
// settings "GDPR_INFO_HOST" and "GDPR_INFO_PORT" (kDefaultInfoHost, kDefaultInfoPort when absent or
// not a plain host name and port).
#pragma once

#include <string>

#include "engine/base/Ref.h"

class GdprManager : public engine::Ref {
public:
    static constexpr const char* kCountryKey = "GDPR_COUNTRY";
    static constexpr const char* kAgreeKey = "GDPR_AGREE";
    static constexpr const char* kCheckOnKey = "GDPR_CHECK_ON";
    static constexpr const char* kInfoHostKey = "GDPR_INFO_HOST";
    static constexpr const char* kInfoPortKey = "GDPR_INFO_PORT";
    static constexpr const char* kDefaultInfoHost = "consent.vantrel.example";
    static constexpr int kDefaultInfoPort = 80;
    static constexpr const char* kInfoPath = "/GdprServer/aosdesc.html";

    // Created on first use, then init().
    static GdprManager* getInstance();

    // Reads the device country, stores it and sets the fields for this start; always true.
    bool init();
    // Whether consent has to be asked for in this run; sets showConsent. Outside the region the player
    // is never asked again on this device.
    bool checkGdprOn();
    // The stored country's first two letters, ignoring case, are in the consent region.
    bool isEuCountry();
    void setAgree();
    void setDisAgree();
    // Asks the host to open the consent-information page.
    void goDetailView();

    static std::string detailUrl();
    // Forgets the stored country and answer, so that the next start is a first start again.
    static void forgetStored();

    bool euCountry = false;
    bool countryUnknown = false;
    bool consentApplies = false;  // the option popup offers its consent button
    bool showConsent = false;     // the consent scene comes before play

private:
    GdprManager() = default;
};

// The device country from the host ("gdpr_getCountry"); empty when the host has no such method.
std::string gdpr_getDeviceCountry();
