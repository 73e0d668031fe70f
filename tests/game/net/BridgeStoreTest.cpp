// The bridge and the store together: the review counter, the sign-in state and the snapshot round trip.
#include <gtest/gtest.h>

#include "engine/services/HostCalls.h"
#include "game/net/EntryPoints.h"
#include "game/net/hNetworkManager.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

namespace {

// Stands in for the host on both sides: a registered static method catches outgoing strings, and
// the entry points bring messages in.
class BridgeStore : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::get().host().registerStatic("com/vantrel/celloma/NetworkJNI", "doStrMessage",
                                                    "(ILjava/lang/String;)V", [this](auto& a) {
                                                        // Only strings sent with code 47 are snapshots; the
                                                        // others are accepted and dropped.
                                                        if (std::get<int64_t>(a[0]) == 47)
                                                            snapshots.push_back(std::get<std::string>(a[1]));
                                                        return engine::HostValue{};
                                                    });
        store = hDataManager::SharedInstance();
        // The store is a shared instance, so values from an earlier test are reloaded away and the
        // sign-in is reset.
        store->reloadForTests();
        signIn(false);
    }
    void signIn(bool in) {
        // The same two bytes the host would send, 'g' and 0 or 1; the frame after them applies the
        // change.
        const int8_t g[] = {'g', int8_t(in)};
        Celloma_setGooPlayMessage(g, 2);
        frames(1);
    }
    hDataManager* store = nullptr;
    std::vector<std::string> snapshots;
};

TEST_F(BridgeStore, ReviewPromptClearsTheCounterOtherCodesLeaveIt) {
    store->saveGameData(GAME_REVIEW, 4);
    // Codes 53 and 126 must leave the 4 alone; only 127 brings it to 0.
    hNetworkManager::SharedInstance()->JniMessage(53, 7);
    hNetworkManager::SharedInstance()->JniMessage(126, 0, 0);
    EXPECT_EQ(store->loadGameData(GAME_REVIEW), 4);
    hNetworkManager::SharedInstance()->JniMessage(127, 0);
    EXPECT_EQ(store->loadGameData(GAME_REVIEW), 0);
}

TEST_F(BridgeStore, SnapshotGoesOutWhileSignedInAndComesBackThroughTheEntryPoint) {
    store->saveGameData(GAME_GOLD, 1234);
    EXPECT_TRUE(snapshots.empty());  // not signed in
    signIn(true);
    store->saveGameData(GAME_GOLD, 4321);
    // Exactly one: signing in sent none by itself, and the one save made since sent its own.
    ASSERT_EQ(snapshots.size(), 1u);

    // Signed out again, so saving 5 changes the live value without adding a snapshot.
    signIn(false);
    store->saveGameData(GAME_GOLD, 5);
    Celloma_setLoadSnapshot(snapshots[0].c_str());
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 5);  // applied on the main thread, at the next frame
    frames(1);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 4321);
    // Text that can't be read as a snapshot leaves the gold at 4321.
    Celloma_setLoadSnapshot("not a snapshot");
    frames(1);
    EXPECT_EQ(store->loadGameData(GAME_GOLD), 4321);
}

}  // namespace
