// Opens web links in the player's browser. Only http and https links are opened, and without a shell,
// so that a link can never become a command or a local file.
#pragma once

#include <string>

class LinkOpener {
public:
    // Whether the text is a plain http or https link: a host after the scheme and no spaces or
    // control characters.
    static bool isWebLink(const std::string& url);
    // Opens a web link with xdg-open; false for anything else or when it cannot start.
    static bool open(const std::string& url);
};
