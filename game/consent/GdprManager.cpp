/*
 * Works out from the device's country whether consent has to be asked for, and keeps the answer in
 * the settings store. getInstance() runs init() once to store the country and fill the fields;
 * checkGdprOn() then combines those fields with the GDPR_CHECK_ON setting. setAgree() and
 * setDisAgree() save the answer and set whether later starts check again. The public fields are
 * copies made at those moments and do not follow a setting changed elsewhere.
 */
#include "game/consent/GdprManager.h"

#include <cctype>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"
#include "engine/services/Settings.h"

namespace {

constexpr const char* kHostClass = "com/vantrel/util/GdprManager";
constexpr const char* kGetCountry = "gdpr_getCountry";
constexpr const char* kGetCountrySignature = "()Ljava/lang/String;";
constexpr const char* kOpenUrl = "gdpr_openUrl";
constexpr const char* kOpenUrlSignature = "(Ljava/lang/String;)V";
constexpr const char* kUnknownCountry = "null";
constexpr size_t kLongestHostName = 253;
constexpr int kHighestPort = 65535;

// The European Union, the European Economic Area and the United Kingdom.
constexpr const char* kConsentRegion[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                                          "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                                          "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

engine::Settings& settings() {
    return engine::Engine::get().settings();
}

bool sameLetter(char a, char b) {
    // The casts matter: toupper() is undefined for a negative char, which a byte above 127 can be.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameLetter(a[i], b[i])) return false;
    return true;
}

// Letters, digits, dots and hyphens only: the setting can name a server, never change the link's shape.
bool plainHostName(const std::string& h) {
    if (h.empty() || h.size() > kLongestHostName || h.front() == '.' || h.front() == '-') return false;
    for (unsigned char c : h)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    return true;
}

}  // namespace

std::string gdpr_getDeviceCountry() {
    engine::HostValue v =
        engine::Engine::get().host().callStatic(kHostClass, kGetCountry, kGetCountrySignature, {});
    // A result that holds no string becomes an empty country, which init() counts as unknown.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

GdprManager* GdprManager::getInstance() {
    static GdprManager* instance = nullptr;
    if (!instance) {
        instance = new GdprManager();
        instance->retain();  // lives until the process ends
        instance->init();
    }
    return instance;
}

bool GdprManager::init() {
    // Without an engine there are no settings or host to ask, so the fields keep their defaults;
    // getInstance() does not run init() a second time.
    if (!engine::Engine::exists()) return true;
    std::string country = gdpr_getDeviceCountry();
    settings().setStringForKey(kCountryKey, country);
    settings().flush();
    consentApplies = settings().getBoolForKey(kAgreeKey, false);
    // Reads the country back from the settings, so it has to follow the write above.
    euCountry = isEuCountry();
    // The host may also answer with the word "null", in upper or lower case, instead of an empty
    // string.
    countryUnknown = country.empty() || equalsIgnoringCase(country, kUnknownCountry);
    showConsent = false;
    return true;
}

bool GdprManager::isEuCountry() {
    std::string country = settings().getStringForKey(kCountryKey, "");
    // Guards the reads of country[0] and country[1]. Only those two letters count, so "de" and
    // "DE-BY" both match "DE".
    if (country.size() < 2) return false;
    for (const char* code : kConsentRegion)
        if (sameLetter(country[0], code[0]) && sameLetter(country[1], code[1])) return true;
    return false;
}

bool GdprManager::checkGdprOn() {
    // The check is off once the player has agreed or was found outside the region; the fields then
    // stay as init() set them, with showConsent false.
    if (!settings().getBoolForKey(kCheckOnKey, true)) return false;
    // Nothing is stored on this path, so a player in the region who leaves without agreeing is
    // asked again at the next start.
    if (!countryUnknown && euCountry) {
        consentApplies = true;
        showConsent = true;
        return true;
    }
    settings().setBoolForKey(kAgreeKey, false);
    // Makes the result lasting: later starts return at the first line, even if the device then
    // reports a country in the region. An unknown country ends here too.
    settings().setBoolForKey(kCheckOnKey, false);
    settings().flush();
    consentApplies = false;
    return false;
}

void GdprManager::setAgree() {
    settings().setBoolForKey(kAgreeKey, true);
    settings().setBoolForKey(kCheckOnKey, false);
    settings().flush();
    consentApplies = true;
}

void GdprManager::setDisAgree() {
    settings().setBoolForKey(kAgreeKey, false);
    // Turns the check back on, which is what makes the next start ask again after a withdrawal.
    settings().setBoolForKey(kCheckOnKey, true);
    settings().flush();
    consentApplies = false;
}

std::string GdprManager::detailUrl() {
    std::string host = settings().getStringForKey(kInfoHostKey, kDefaultInfoHost);
    int port = settings().getIntegerForKey(kInfoPortKey, kDefaultInfoPort);
    // Host and port fall back separately: a stored host "a/b" with port 8080 gives the default
    // host on port 8080, and port 0 or 70000 gives the default port with the stored host.
    if (!plainHostName(host)) host = kDefaultInfoHost;
    if (port < 1 || port > kHighestPort) port = kDefaultInfoPort;
    return "http://" + host + ":" + std::to_string(port) + kInfoPath;
}

void GdprManager::goDetailView() {
    engine::Engine::get().host().callStatic(kHostClass, kOpenUrl, kOpenUrlSignature, {detailUrl()});
}

void GdprManager::forgetStored() {
    // The information page's host and port settings are kept, and the fields of an existing
    // instance do not change until init() runs again.
    for (const char* key : {kCountryKey, kAgreeKey, kCheckOnKey}) settings().deleteValueForKey(key);
    settings().flush();
}
