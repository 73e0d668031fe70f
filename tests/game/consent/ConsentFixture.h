// The overlay fixture with the host's two consent methods: the device country it reports and the
// pages it is asked to open. start() is what a new run does: the settings read again, then the
// manager's start-up.
#pragma once

#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "game/consent/GdprManager.h"
#include "game/menus/OverlayFixture.h"

class ConsentTest : public OverlayTest {
protected:
    static constexpr const char* kHostClass = "com/vantrel/util/GdprManager";

    void SetUp() override {
        OverlayTest::SetUp();
        auto& host = engine::Engine::get().host();
        host.registerStatic(kHostClass, "gdpr_getCountry", "()Ljava/lang/String;",
                            [this](const engine::HostArgs&) { return engine::HostValue{country}; });
        host.registerStatic(kHostClass, "gdpr_openUrl", "(Ljava/lang/String;)V",
                            [this](const engine::HostArgs& a) {
                                opened.push_back(std::get<std::string>(a.at(0)));
                                return engine::HostValue{};
                            });
        gdpr = GdprManager::getInstance();
    }
    void TearDown() override {
        // The manager outlives the test; the next one starts from a clean slate.
        gdpr->euCountry = gdpr->countryUnknown = gdpr->consentApplies = gdpr->showConsent = false;
        OverlayTest::TearDown();
    }

    // A new run on a device in `deviceCountry`: returns what the first-scene choice's check answers.
    bool start(const std::string& deviceCountry) {
        country = deviceCountry;
        settings().reload();
        gdpr->init();
        return gdpr->checkGdprOn();
    }
    static engine::Settings& settings() { return engine::Engine::get().settings(); }
    // A stored bool as the file on disk has it: 1, 0, or -1 when absent.
    int storedBool(const char* key) const {
        Json::Value v = readJson(engine::Settings::kFileName);
        return v[key].isBool() ? int(v[key].asBool()) : -1;
    }
    std::string runningLayer() const {
        engine::Scene* s = engine::Engine::get().director().getRunningScene();
        return s && s->getChildrenCount() ? s->getChildren()[0]->className() : "";
    }

    std::string country;
    std::vector<std::string> opened;
    GdprManager* gdpr = nullptr;
};
