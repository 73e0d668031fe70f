// Message boxes over the game window and the system clipboard.
#pragma once

#include "engine/services/Dialogs.h"

struct SDL_Window;

namespace engine {

class SdlDialogs : public Dialogs {
public:
    void setWindow(SDL_Window* w) { window_ = w; }
    bool confirm(const std::string& title, const std::string& text) override;
    void inform(const std::string& title, const std::string& text) override;
    void setClipboard(const std::string& text) override;
    void showStatus(const std::string& text) override;
    std::string clipboard() override;

private:
    SDL_Window* window_ = nullptr;
    std::string title_;  // the window's own title, before any status
};

}  // namespace engine
