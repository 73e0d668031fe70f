// The main menu's, the logo screen's and the reward popups' reach into parts built elsewhere: the game
// handler (hGamehandler), the sound front (hSound), the notices, popups and shop, and the scenes the
// menu leads to. Each is wired once here. Main thread only.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mainlinks {

// hGamehandler
void setGameMode(int mode);
int mainBanner();
void setMainBanner(int banner);
bool popupOpen();
void setPopupOpen(bool open);
bool noticeOpen();
bool shopOpen();
// hGamehandler::createNumSprite: digits of `value` from the frames prefix + digit + ".png".
engine::RefPtr<engine::Node> createNumSprite(int value, const char* prefix, int alignment, int minDigits);

// The special pack the select screen has chosen (hGamehandler's stage fields).
struct SpecialSelection {
    int stageNum = 0;  // the pack's index in "special"
    int size = 10;     // board size
    int cut = 2;       // pieces per side
    int pack = 1;      // pack number within its kind, from 1
    int stageKey = 0;  // the kind's piece array key
};
SpecialSelection specialSelection();
void setSpecialSelection(const SpecialSelection& s);
void setSpecialPiece(int piece);
void setRefreshPack(int pack);
void requestPageRefresh();
// hGamehandler::loadSpecial: the piece's definition, empty when missing.
std::string loadSpecial(int size, int cut, int pack, int piece);
// hGamehandler::blackCheck: 0 cached pictures not yet tested, 1 they are good, 2 they come out black.
int blackCheck();
// hGamehandler::checkBlackSpr: tests one cached picture and sets blackCheck.
void checkBlackSpr(const std::string& path);

// hSound
void playEffect(const char* file);
void stopMusic();

// Overlays, built for their type and not yet added; null while the class is missing.
engine::RefPtr<engine::Node> createNotice(int type);
engine::RefPtr<engine::Node> createPopup(int type);
engine::RefPtr<engine::Node> createShop(int page);

// Scenes the menu leads to; null while the scene is missing.
engine::RefPtr<engine::Scene> classicSelectScene();
engine::RefPtr<engine::Scene> specialSelectScene();
engine::RefPtr<engine::Scene> challengeScene();
engine::RefPtr<engine::Scene> specialGameScene();
engine::RefPtr<engine::Scene> versusScene();

}  // namespace mainlinks
