// Where the player's data and the game's assets are.
#pragma once

#include <string>

// $XDG_DATA_HOME/celloma, or ~/.local/share/celloma.
std::string defaultDataFolder();
// The host's cloud-save folder: $XDG_DATA_HOME/celloma-cloud, or ~/.local/share/celloma-cloud.
std::string defaultCloudFolder();
// assets/ beside the executable, then the install tree's share/celloma/assets; empty when neither exists.
std::string findAssetsFolder(const std::string& executable);
