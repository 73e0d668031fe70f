// Where the player's data and the game's assets are.
#pragma once

#include <string>

// $XDG_DATA_HOME/celloma, or ~/.local/share/celloma.
std::string defaultDataFolder();
// assets/ beside the executable, then the install tree's share/celloma/assets; empty when neither exists.
std::string findAssetsFolder(const std::string& executable);
