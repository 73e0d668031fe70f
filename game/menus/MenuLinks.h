// The popups', notices' and shop's reach into the game handler (hGamehandler), the sound (hSound) and
// the screens they open, kept in one place so that each is wired once. Main thread only.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace menulinks {

// hGamehandler's shared flags.
void setPopupOpen(bool open);
void setNoticeOpen(bool open);
void setShopOpen(bool open);
bool noticeOpen();
bool shopOpen();
void setOpenShopRequest(bool request);

// hGamehandler's selection.
int gameMode();
void setGameMode(int mode);
void setStageNum(int stage);

// hSound::Sound_Etc.
void playEffect(const char* file);

// hGamehandler::createNumSprite.
engine::RefPtr<engine::Sprite> numberSprite(int value, const char* prefix, int alignment, int minDigits);

// The screens a notice moves to; null while a screen cannot be made, and the move is then skipped.
engine::RefPtr<engine::Scene> mainMenu();
engine::RefPtr<engine::Scene> classicSelect();
engine::RefPtr<engine::Scene> singleGame();
engine::RefPtr<engine::Scene> specialGame();
engine::RefPtr<engine::Scene> challengeGame();

}  // namespace menulinks
