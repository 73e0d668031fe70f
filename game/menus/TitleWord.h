// The game's name as title art: the image files of the main menu's title, left to right, the seven
// letters of "celloma" and a filled cell after them. The option popup shows them small as well.
#pragma once

namespace menus {

inline constexpr int kTitleTiles = 8;
inline constexpr const char* kTitleTileFiles[kTitleTiles] = {
    "etc/title_c.png", "etc/title_e.png", "etc/title_l.png", "etc/title_l.png",
    "etc/title_o.png", "etc/title_m.png", "etc/title_a.png", "etc/title_cell.png"};

}  // namespace menus
