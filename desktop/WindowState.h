// The window's size and fullscreen state, kept between runs in "window.json" of the data folder.
#pragma once

#include <string>

struct WindowState {
    int width = 0, height = 0;  // window units outside fullscreen; 0: not known yet
    bool fullscreen = false;
};

// The kept state; a missing or unreadable file, or sizes out of range, give the defaults.
WindowState loadWindowState(const std::string& dataFolder);
// False when the file cannot be written (the state is then simply not kept).
bool saveWindowState(const std::string& dataFolder, const WindowState& state);
