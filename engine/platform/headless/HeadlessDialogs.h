// Dialogs without a screen: every question gets the preset answer (yes unless changed), every choice
// the preset button (none unless changed).
#pragma once

#include "engine/services/Dialogs.h"

namespace engine {

class HeadlessDialogs : public Dialogs {
public:
    bool confirm(const std::string&, const std::string&) override { return answer_; }
    void inform(const std::string&, const std::string&) override {}
    void setClipboard(const std::string&) override {}
    int choose(const std::string&, const std::string&, const std::vector<std::string>& buttons) override {
        return choice_ < int(buttons.size()) ? choice_ : -1;
    }
    std::string clipboard() override { return clipboard_; }
    void setAnswer(bool yes) { answer_ = yes; }
    // The button every choice picks (-1: none) and what the clipboard reads.
    void setChoice(int button) { choice_ = button; }
    void setClipboardText(const std::string& text) { clipboard_ = text; }

private:
    bool answer_ = true;
    int choice_ = -1;
    std::string clipboard_;
};

}  // namespace engine
