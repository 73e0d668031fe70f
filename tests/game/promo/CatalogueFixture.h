// A more-games catalogue served over real TLS on 127.0.0.1: a certificate made with openssl for the
// test run, trusted through the game's CA setting; a catalogue folder written per test; the settle step
// that waits until every transfer has answered.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CatalogueServer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Image.h"
#include "engine/services/Settings.h"
#include "game/promo/MoreManager.h"
#include "game/store/StoreFixture.h"
#include "support/TestCertificate.h"

namespace catalogue_test {

struct Entry {
    std::string id, picture;  // picture: name under img/, without extension
    std::string allow = "empty", deny = "empty";
};

// What the catalogue file holds; decorations and entries name pictures under img/.
struct Catalogue {
    std::vector<Entry> entries;
    std::map<std::string, std::string> decorations = {
        {"BG_IMG_URL_ROW", "bg_row"}, {"BG_IMG_URL_COL", "bg_col"},
        {"GOTIT_IMG_URL", "gotit"},   {"ICONBACK_IMG_URL", "iconback"},
        {"MORE_IMG_URL", "more"},     {"START_IMG_URL", "start"},
        {"X_IMG_URL", "close"}};
    int rate = MoreManager::kDefaultRate;
    std::string denyAppId = "empty";
};

inline const char* kOwnId = "com.vantrel.celloma";

// `count` entries "com.vantrel.game1" … with pictures "icon1" ….
inline std::vector<Entry> games(int count) {
    std::vector<Entry> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({"com.vantrel.game" + std::to_string(i), "icon" + std::to_string(i)});
    return out;
}

class CatalogueTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        root_ = testing_support::freshFolder(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-catalogue");
        std::filesystem::create_directories(root_ + "/moregame/img");
        server_ = std::make_unique<moreserver::CatalogueServer>(root_, testing_support::certificate().cert,
                                                                testing_support::certificate().key);
        ASSERT_TRUE(server_->valid());
        more = MoreManager::getInstance();
        more->installedPackages.clear();
        more->transferTimeoutSeconds = 5;
    }
    void TearDown() override {
        server_->stop();
        std::filesystem::remove_all(root_);
        StoreTest::TearDown();
    }

    // Listens (once), and points the game's settings at the server, trusting the test certificate.
    void startServer(bool trustCertificate = true) {
        if (server_->port() == 0) {
            ASSERT_TRUE(server_->start());
        }
        auto& s = engine::Engine::get().settings();
        s.setStringForKey(MoreManager::kServerSetting, server_->hostSetting());
        s.setStringForKey(MoreManager::kCaFileSetting,
                          trustCertificate ? testing_support::certificate().cert : "");
    }

    std::string url(const std::string& path) const { return "@SERVER@/moregame/" + path; }

    void writeText(const std::string& path, const std::string& text) const {
        std::ofstream(root_ + "/moregame/" + path, std::ios::binary | std::ios::trunc) << text;
    }

    static std::string styled(const Json::Value& v) { return Json::StyledWriter().write(v); }

    // A small opaque picture.
    void writePicture(const std::string& path, int w = 16, int h = 16, uint8_t shade = 128) const {
        engine::Bitmap b;
        b.width = w;
        b.height = h;
        b.pixels.assign(size_t(w) * h * 4, shade);
        for (size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
        ASSERT_TRUE(engine::savePng(b, root_ + "/moregame/" + path));
    }

    // main.json naming the catalogue for this game, the catalogue, and every picture it names.
    void writeCatalogue(const Catalogue& c, bool withPictures = true) {
        Json::Value index;
        index["APPS"][kOwnId] = "puzzle";
        index["CATEGORYS"]["puzzle"] = url("puzzle.json");
        writeText("main.json", styled(index));
        Json::Value cat;
        cat["DENY_APPID"] = c.denyAppId;
        cat["RATE"] = c.rate;
        for (auto& [key, name] : c.decorations) {
            cat[key] = name == "empty" ? name : url("img/" + name);
            if (withPictures && name != "empty") writePicture("img/" + name + ".png", 24, 32);
        }
        for (const Entry& e : c.entries) {
            Json::Value j;
            j["AOS_PACKAGE"] = e.id;
            j["IMG_URL"] = url("img/" + e.picture);
            j["AOS_ALLOW_CONTRY_CODE"] = e.allow;
            j["AOS_DENY_CONTRY_CODE"] = e.deny;
            cat["PACKAGE"].append(j);
            if (withPictures) writePicture("img/" + e.picture + ".png");
        }
        writeText("puzzle.json", styled(cat));
    }

    // Starts a fetch as the host does and waits until it has settled.
    void fetch(const std::string& country = "US", VANT_SCREEN screen = VANT_SCREEN_COL,
               bool skipFirst = false) {
        more->connect_cdn(VANT_OS_ANDROID, VANT_IMGTYPE_PNG, screen, kOwnId, country, "", skipFirst);
        settle();
    }

    // Runs the main thread's queue until no transfer and no picture write is in flight; returns the
    // frames it took.
    int settle(bool runFrames = false) {
        auto& e = engine::Engine::get();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int n = 0;
        while (e.http().inFlight() > 0 || e.files().backgroundPending() > 0 || e.mainQueue().pending() > 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "transfers still running";
                break;
            }
            if (runFrames) {
                frames(1);
                ++n;
            } else {
                e.mainQueue().drain();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return n;
    }

    // Notes every request path before it is answered; call before startServer().
    void countRequests() {
        server_->routes().set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(servedLock_);
            served_.push_back(req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    int servedCount(const std::string& path) {
        std::lock_guard<std::mutex> lock(servedLock_);
        int n = 0;
        for (auto& p : served_)
            if (p == path) ++n;
        return n;
    }
    size_t servedTotal() {
        std::lock_guard<std::mutex> lock(servedLock_);
        return served_.size();
    }
    int servedStartingWith(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(servedLock_);
        int n = 0;
        for (auto& p : served_) n += p.rfind(prefix, 0) == 0;
        return n;
    }

    std::string cacheFile(const std::string& name) const { return more->cacheFolder() + name; }

    MoreManager* more = nullptr;
    std::string root_;
    std::unique_ptr<moreserver::CatalogueServer> server_;
    std::mutex servedLock_;
    std::vector<std::string> served_;
};

}  // namespace catalogue_test
