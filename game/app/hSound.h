// The one place through which the game starts sound: effects and the background music, each request
// obeying the player's "sound" switch at the moment it is made.
#pragma once

#include "engine/base/Ref.h"

class hSound : public engine::Ref {
public:
    static hSound* SharedInstance();

    // Plays one effect once; with sound off it mutes the effects and plays nothing.
    void Sound_Etc(const char* file);
    // Starts the background music, replacing any; with sound off it mutes the effects and starts nothing.
    void Sound_Bg(const char* file, bool loop);
    // Stops the music whatever the switch says; its data stays loaded.
    void Sound_StopBg();

private:
    hSound() = default;
};
