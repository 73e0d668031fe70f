/*
 * Looks up the stored sound switch at each request to start a sound and goes on to the audio
 * service's play calls only when it is on. Stopping skips that check.
 */
#include "game/app/hSound.h"

#include "engine/core/Engine.h"
#include "engine/services/Audio.h"
#include "game/store/hDataManager.h"

using engine::Engine;

hSound* hSound::SharedInstance() {
    static hSound* instance = new hSound();  // lives for the whole run
    return instance;
}

void hSound::Sound_Etc(const char* file) {
    auto& audio = Engine::get().audio();
    if (!hDataManager::SharedInstance()->loadBaseData(BASE_SOUND)) {
        audio.setEffectsVolume(0);
        return;
    }
    audio.playEffect(file, false);
}

void hSound::Sound_Bg(const char* file, bool loop) {
    auto& audio = Engine::get().audio();
    if (!hDataManager::SharedInstance()->loadBaseData(BASE_SOUND)) {
        audio.setEffectsVolume(0);
        // A refused request leaves music that is already playing alone; Sound_StopBg() is what
        // ends it.
        return;
    }
    audio.playBackgroundMusic(file, loop);
}

void hSound::Sound_StopBg() {
    Engine::get().audio().stopBackgroundMusic();
}
