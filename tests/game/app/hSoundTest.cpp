// The sound player obeys the "sound" switch at each request.
#include <gtest/gtest.h>

#include "engine/services/Audio.h"
#include "game/app/hSound.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

using engine::Engine;

class hSoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data manager is shared between tests, so it is reloaded here; otherwise a sound
        // switch saved by one test could reach the next.
        hDataManager::SharedInstance()->reloadForTests();
    }
};

TEST_F(hSoundTest, SoundOffMutesEffectsAndStartsNothing) {
    auto& audio = Engine::get().audio();
    hDataManager::SharedInstance()->saveBaseData(BASE_SOUND, false);
    hSound::SharedInstance()->Sound_Bg("and_sound/ingame_bgm.ogg", false);
    hSound::SharedInstance()->Sound_Etc("and_sound/button.ogg");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The refused music shows as nothing playing, the muted effect as a volume of 0.
    EXPECT_EQ(audio.getEffectsVolume(), 0);

    hDataManager::SharedInstance()->saveBaseData(BASE_SOUND, true);
    // The same request that was refused above now starts the music, with only the stored switch
    // changed in between.
    hSound::SharedInstance()->Sound_Bg("and_sound/ingame_bgm.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    hSound::SharedInstance()->Sound_StopBg();
    hSound::SharedInstance()->Sound_StopBg();  // with no music playing: nothing happens
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}
