/*
 * Shows yes/no and plain message boxes over the game window, adds a status to its title bar and
 * reads and writes the system clipboard, all through SDL. A box or clipboard write that fails is
 * logged and not reported as an error.
 */
#include "engine/platform/sdl/SdlDialogs.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kNo = 0, kYes = 1;
}

bool SdlDialogs::confirm(const std::string& title, const std::string& text) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), text.c_str(), 2, buttons, nullptr};
    // Only a pressed Yes gives true; a box that cannot be shown counts as No.
    int pressed = kNo;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        logLine("engine", "cannot show a dialog: %s", SDL_GetError());
        return false;
    }
    return pressed == kYes;
}

void SdlDialogs::inform(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_) != 0)
        logLine("engine", "cannot show a dialog: %s", SDL_GetError());
}

void SdlDialogs::setClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        logLine("engine", "cannot set the clipboard: %s", SDL_GetError());
}

void SdlDialogs::showStatus(const std::string& text) {
    if (!window_) return;
    // Kept before the first status replaces it, so statuses don't pile up and an empty text
    // restores it.
    if (title_.empty()) title_ = SDL_GetWindowTitle(window_);
    SDL_SetWindowTitle(window_, text.empty() ? title_.c_str() : (title_ + " - " + text).c_str());
}

std::string SdlDialogs::clipboard() {
    char* text = SDL_GetClipboardText();
    // The string is the caller's to release, so it is copied before SDL_free.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace engine
