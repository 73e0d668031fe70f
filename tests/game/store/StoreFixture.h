// A headless engine with a fresh writable folder, the store reloaded from it, and the host's two
// message methods captured.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/HostCalls.h"
#include "game/net/hNetworkManager.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

class StoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& host = engine::Engine::get().host();
        // Both handlers capture this, so they must not be called once the fixture is gone. Java
        // ints arrive as int64_t, and std::get throws when an argument holds something else.
        host.registerStatic(kNetworkJniClass, "doStrMessage", "(ILjava/lang/String;)V",
                            [this](const engine::HostArgs& a) {
                                texts.push_back({std::get<int64_t>(a[0]), std::get<std::string>(a[1])});
                                return engine::HostValue{};
                            });
        host.registerStatic(kNetworkJniClass, "doJniMessage", "(III)V", [this](const engine::HostArgs& a) {
            messages.push_back(
                {int(std::get<int64_t>(a[0])), int(std::get<int64_t>(a[1])), int(std::get<int64_t>(a[2]))});
            return engine::HostValue{};
        });
        // The network manager is shared by all tests in the process, so a sign-in left by an
        // earlier one has to be undone before the store is loaded.
        hNetworkManager::SharedInstance()->signedIn = false;
        store = hDataManager::SharedInstance();
        // The store is a shared object as well; the reload makes it drop old values and read the
        // folder set up by EngineTest.
        store->reloadForTests();
    }

    void signIn(bool on = true) { hNetworkManager::SharedInstance()->signedIn = on; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // A missing file reads as an empty string. Binary mode keeps the bytes comparable.
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the caller goes on.
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
    }
    Json::Value readJson(const std::string& name) const {
        Json::Value v;
        Json::Reader().parse(readFile(name), v);
        return v;
    }

    struct Text {
        int64_t code;
        std::string text;
    };
    struct Message {
        int code, a, b;
        bool operator==(const Message&) const = default;
    };
    hDataManager* store = nullptr;
    std::vector<Text> texts;
    std::vector<Message> messages;
};
