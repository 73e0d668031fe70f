// The country and the host's language index, from a POSIX locale name such as "ko_KR.UTF-8".
#pragma once

#include <string>

struct HostLocale {
    std::string country;    // upper case, empty when the locale names none
    int languageIndex = 0;  // 0: English, the game's choice for every language it does not have
};

HostLocale parseLocale(const std::string& name);
// LC_ALL, else LANG.
HostLocale localeFromEnvironment();
