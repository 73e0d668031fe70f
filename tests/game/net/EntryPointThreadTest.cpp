// The host may call the entry points from its own thread while frames run. Also built under
// ThreadSanitizer (see README) to show the manager is only touched on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "game/net/EntryPoints.h"
#include "game/net/hNetworkManager.h"
#include "support/EngineFixture.h"

namespace {

class BridgeThreads : public testing_support::EngineTest {};

TEST_F(BridgeThreads, EntryPointsFromASecondThreadWhileFramesRun) {
    constexpr int kRounds = 2000;
    hNetworkManager& m = *hNetworkManager::SharedInstance();
    m.MultiDataInit();
    constexpr int kRoundsPerFrame = 20;
    std::atomic<bool> done{false};
    std::atomic<int> framesRun{0}, roundsPosted{0};

    Celloma_setUuid("id-start");
    Celloma_setGooPlayOppName(reinterpret_cast<const int8_t*>("id-start"), 8);
    frames(1);

    std::thread host([&] {
        const int8_t connect[] = {'c'}, cell[] = {'i', 12, 10}, leave[] = {'l'}, signIn[] = {'g', 1};
        for (int i = 0; i < kRounds; ++i) {
            // Keep pace with the frames so that calls land between and during them.
            while (framesRun < i / kRoundsPerFrame) std::this_thread::yield();
            std::string id = "id-" + std::to_string(i);
            Celloma_setUuid(id.c_str());
            Celloma_setChargePrice(("gold_500|" + std::to_string(i)).c_str());
            Celloma_setGooPlayMessage(connect, 1);
            Celloma_setGooPlayMessage(cell, 3);
            if (i % 7 == 0) Celloma_setGooPlayMessage(leave, 1);
            Celloma_setReward(signIn, 2, i);
            Celloma_setGooPlayOppName(reinterpret_cast<const int8_t*>(id.data()), int(id.size()));
            if (i % 500 == 0) Celloma_setCountryLang("kr", i % 16);
            roundsPosted = i + 1;
        }
        done = true;
    });
    // The main thread's readers, as the screens' per-frame updates would be.
    size_t longest = 0;
    while (!done) {
        frames(1);
        ++framesRun;
        // Frames without drawing cost next to nothing: each waits for the host's rounds of the frame
        // before it, so that calls pile up between frames as well as land during them.
        while (!done && roundsPosted < (framesRun - 1) * kRoundsPerFrame) std::this_thread::yield();
        longest = std::max(longest, m.messageQueue.size());
        EXPECT_EQ(m.uuid.rfind("id-", 0), 0u);
        EXPECT_EQ(m.enemyName.rfind("id-", 0), 0u);
        EXPECT_LE(m.rewardGold, kRounds);
        if (MessageStack* head = m.frontMessage()) {
            EXPECT_TRUE(head->message == 202 || head->message == 204 || head->message == 205);
            m.popMessage();
        }
    }
    host.join();
    frames(1);

    const std::string last = "id-" + std::to_string(kRounds - 1);
    EXPECT_EQ(m.uuid, last);
    EXPECT_EQ(m.enemyName, last);
    EXPECT_EQ(m.priceText[3], std::to_string(kRounds - 1));
    EXPECT_EQ(m.rewardGold, kRounds - 1);
    EXPECT_TRUE(m.signedIn);
    EXPECT_TRUE(m.roomConnected);
    EXPECT_GT(longest, 0u);
    m.MultiDataInit();
}

// The host keeps calling while the engine starts and stops: every call is either queued for a running
// engine or dropped, never posted to one being freed.
TEST_F(BridgeThreads, EntryPointsDuringStartAndShutdown) {
    constexpr int kCycles = 200;
    std::atomic<bool> done{false};
    std::atomic<long> calls{0};
    std::thread host([&] {
        const int8_t cell[] = {'i', 1, 2};
        while (!done) {
            Celloma_setUuid("id");
            Celloma_setGooPlayMessage(cell, 3);
            ++calls;
        }
    });
    while (calls == 0) std::this_thread::yield();
    for (int i = 0; i < kCycles; ++i) {
        engine::Engine::shutdown();
        engine::Engine::startup(std::make_unique<engine::HeadlessPlatform>(720, 1280));
        frames(1);
    }
    done = true;
    host.join();
    EXPECT_GT(calls.load(), kCycles);
    hNetworkManager::SharedInstance()->MultiDataInit();
}

// A host calling far faster than frames run: what waits for the main thread stays bounded in calls and
// in bytes, the drops are said once per burst, and the engine's own work is never dropped.
TEST_F(BridgeThreads, AFloodOfCallsIsBoundedAndTheEnginesOwnWorkStillRuns) {
    using engine::MainThreadQueue;
    auto& queue = engine::Engine::get().mainQueue();
    hNetworkManager& m = *hNetworkManager::SharedInstance();
    m.MultiDataInit();
    int answers = 0;
    testing::internal::CaptureStderr();
    std::thread host([] {
        for (int i = 0; i < 20000; ++i) Celloma_setUuid(("id-" + std::to_string(i)).c_str());
    });
    host.join();
    for (int i = 0; i < 10; ++i) queue.post([&answers] { ++answers; });  // as a transfer's answer is
    EXPECT_EQ(queue.pending(), MainThreadQueue::kMaxOffered + 10);
    frames(1);
    EXPECT_EQ(m.uuid, "id-" + std::to_string(MainThreadQueue::kMaxOffered - 1));  // the first ones ran
    EXPECT_EQ(answers, 10);

    // Large arguments: bounded by their bytes long before the count.
    const std::string big(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) Celloma_setChargePrice(big.c_str());
    EXPECT_EQ(queue.pending(), MainThreadQueue::kMaxOfferedBytes / big.size());
    frames(2);  // the burst ends once a frame passes without a drop
    Celloma_setUuid("after");
    frames(1);
    EXPECT_EQ(m.uuid, "after");
    const std::string said = testing::internal::GetCapturedStderr();
    auto count = [&said](const std::string& what) {
        size_t n = 0;
        for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("dropping calls"), 1u) << said;
    EXPECT_EQ(count("calls flow again; " +
                    std::to_string(20000 - MainThreadQueue::kMaxOffered + 100 -
                                   MainThreadQueue::kMaxOfferedBytes / big.size()) +
                    " were dropped"),
              1u)
        << said;
    m.MultiDataInit();
}

}  // namespace
