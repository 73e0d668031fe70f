// The consent decision across starts on one device, as the settings store carries it.
#include <gtest/gtest.h>

#include "game/consent/ConsentFixture.h"

namespace {

// Matches what storedBool() returns for a key that is missing or is not a bool. It differs from 0,
// a stored false.
constexpr int kAbsent = -1;

TEST_F(ConsentTest, DecisionAcrossStarts) {
    struct Step {
        const char* country;
        bool asked;           // checkGdprOn's answer
        bool consentApplies;  // after the check
        int agree, checkOn;   // on disk afterwards
    };
    struct Case {
        const char* name;
        std::vector<Step> starts;
    } cases[] = {
        {"a region country, lower case, never asked before", {{"de", true, true, kAbsent, kAbsent}}},
        {"outside: never asked again", {{"US", false, false, 0, 0}, {"DE", false, false, 0, 0}}},
        {"unknown country", {{"NULL", false, false, 0, 0}}},
        {"unknown country, lower case", {{"null", false, false, 0, 0}}},
        {"no country", {{"", false, false, 0, 0}}},
        {"one letter", {{"G", false, false, 0, 0}}},
        {"a three-letter code counts by its first two", {{"GBR", true, true, kAbsent, kAbsent}}},
        {"mixed case", {{"nO", true, true, kAbsent, kAbsent}}},
        {"a neighbour outside the list", {{"CH", false, false, 0, 0}}},
        {"asked twice until answered",
         {{"FR", true, true, kAbsent, kAbsent}, {"FR", true, true, kAbsent, kAbsent}}},
    };
    for (const Case& c : cases) {
        // Each case begins with no stored answer. The manager is the same object throughout,
        // though, so a consentApplies left true by one case must be false again when the next case
        // starts outside the region.
        settings().reload();
        GdprManager::forgetStored();
        // Nothing is cleared between the starts of one case, so a later start sees what the
        // earlier one wrote. In the second case US stores false under both keys, and DE is then
        // not asked although it is in the region. An asked start stores neither key, which is why
        // FR is asked twice.
        for (size_t i = 0; i < c.starts.size(); ++i) {
            const Step& s = c.starts[i];
            SCOPED_TRACE(std::string(c.name) + ", start " + std::to_string(i + 1));
            EXPECT_EQ(start(s.country), s.asked);
            EXPECT_EQ(gdpr->showConsent, s.asked);
            EXPECT_EQ(gdpr->consentApplies, s.consentApplies);
            EXPECT_EQ(storedBool(GdprManager::kAgreeKey), s.agree);
            EXPECT_EQ(storedBool(GdprManager::kCheckOnKey), s.checkOn);
            // The country is stored just as the device gave it: "de" stays in lower case and "GBR"
            // keeps its third letter, although the check ignores both.
            EXPECT_EQ(readJson(engine::Settings::kFileName)[GdprManager::kCountryKey].asString(), s.country);
        }
    }
}

TEST_F(ConsentTest, EveryRegionCodeIsAskedAndTheAnswerStands) {
    // 31 codes: the 27 members of the European Union, GB, and the three other countries of the
    // European Economic Area, IS, LI and NO.
    const char* region[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                            "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                            "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};
    for (const char* code : region) {
        GdprManager::forgetStored();
        EXPECT_TRUE(start(code)) << code;
        EXPECT_TRUE(gdpr->isEuCountry()) << code;
    }
    for (const char* code : {"US", "KR", "JP", "CH", "TR", "RU", "UA", "EU", "XX"}) {
        // Needed for each code: an outside country stores that the question is closed, so without
        // this each code after the first would answer false whatever the list says.
        GdprManager::forgetStored();
        EXPECT_FALSE(start(code)) << code;
    }
}

TEST_F(ConsentTest, AgreeingEndsTheQuestionAndWithdrawingBringsItBack) {
    // Everything below builds on an open question, so the test stops here if none is asked.
    ASSERT_TRUE(start("DE"));
    gdpr->setAgree();
    // Written through at once, not only in memory.
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 1);
    EXPECT_EQ(storedBool(GdprManager::kCheckOnKey), 0);

    // A later start is not asked, yet the option popup's button stays.
    EXPECT_FALSE(start("DE"));
    // The two flags are separate: showConsent is about asking at this start, consentApplies about
    // offering the withdrawal. After an agreement the first is false and the second true.
    EXPECT_FALSE(gdpr->showConsent);
    EXPECT_TRUE(gdpr->consentApplies);
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 1);

    gdpr->setDisAgree();
    EXPECT_FALSE(gdpr->consentApplies);
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 0);
    // Stored as true here, whereas a device not yet asked has no value at all. Both states lead to
    // the question at the next start.
    EXPECT_EQ(storedBool(GdprManager::kCheckOnKey), 1);
    EXPECT_TRUE(start("DE"));
    EXPECT_TRUE(gdpr->showConsent);
}

TEST_F(ConsentTest, AnAnswerGivenEarlierStandsWhereverTheDeviceGoes) {
    start("US");  // outside: CHECK_ON false from now on
    settings().setBoolForKey(GdprManager::kAgreeKey, true);
    // start() reads the settings again, so the value must be on disk by then or it would be lost.
    settings().flush();
    EXPECT_FALSE(start("DE"));
    EXPECT_TRUE(gdpr->consentApplies);  // AGREE as stored, untouched
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 1);
}

TEST_F(ConsentTest, TheInformationPageAddressComesFromTheSettings) {
    struct Case {
        const char* host;  // null: not set
        int port;          // 0: not set
        const char* url;
    } cases[] = {
        {nullptr, 0, "http://consent.vantrel.example:80/GdprServer/aosdesc.html"},
        {"info.example.org", 8080, "http://info.example.org:8080/GdprServer/aosdesc.html"},
        {"10.0.0.2", 0, "http://10.0.0.2:80/GdprServer/aosdesc.html"},
        // Anything but a plain host name and port falls back to the default rather than reshaping the link.
        {"evil.example/x?y=", 0, "http://consent.vantrel.example:80/GdprServer/aosdesc.html"},
        {"a b", 0, "http://consent.vantrel.example:80/GdprServer/aosdesc.html"},
        {"user@host", 0, "http://consent.vantrel.example:80/GdprServer/aosdesc.html"},
        {"", 0, "http://consent.vantrel.example:80/GdprServer/aosdesc.html"},
        {"info.example.org", 70000, "http://info.example.org:80/GdprServer/aosdesc.html"},
        {"info.example.org", -1, "http://info.example.org:80/GdprServer/aosdesc.html"},
    };
    for (const Case& c : cases) {
        // Both keys are removed first, or a case would inherit from the one before: the port 8080
        // of the second case would turn up in the third one's address.
        settings().deleteValueForKey(GdprManager::kInfoHostKey);
        settings().deleteValueForKey(GdprManager::kInfoPortKey);
        // A null host leaves the key unset while an empty one is stored as such; both must give
        // the default host. Host and port are judged apart: with port 70000, above the limit of
        // 65535, the given host stays and only the port falls back to 80.
        if (c.host) settings().setStringForKey(GdprManager::kInfoHostKey, c.host);
        if (c.port) settings().setIntegerForKey(GdprManager::kInfoPortKey, c.port);
        opened.clear();
        gdpr->goDetailView();
        EXPECT_EQ(opened, std::vector<std::string>{c.url}) << (c.host ? c.host : "(none)");
    }
}

TEST_F(ConsentTest, AHostWithoutTheConsentMethodsMeansOutsideAndNothingOpens) {
    // Removes the two methods that the fixture's SetUp registered, so both the country query and
    // the page request find no one to answer.
    engine::Engine::get().host().clear();
    EXPECT_EQ(gdpr_getDeviceCountry(), "");
    GdprManager::forgetStored();
    EXPECT_FALSE(start("DE"));  // the host cannot say, so the answer is "outside"
    // No answer from the host is treated like an empty country, so the flag tells this case from a
    // known country outside the region.
    EXPECT_TRUE(gdpr->countryUnknown);
    gdpr->goDetailView();
    EXPECT_TRUE(opened.empty());
}

TEST_F(ConsentTest, AnUnreadableSettingsFileReadsAsAFirstStartAndIsKeptAside) {
    // Cut off in the middle of "true", so the file cannot be parsed and the agreement it seems to
    // hold must not count.
    const std::string garbage = "{\"GDPR_AGREE\": tru";
    writeFile(engine::Settings::kFileName, garbage);
    EXPECT_TRUE(start("DE"));
    // The copy must match byte for byte, so what the player had stored can still be recovered
    // after a new file takes the old name.
    EXPECT_EQ(readFile(std::string(engine::Settings::kFileName) + ".corrupt"), garbage);
    EXPECT_EQ(readJson(engine::Settings::kFileName)[GdprManager::kCountryKey].asString(), "DE");
}

}  // namespace
