// Texts drawn into the localised images, in the sixteen languages of the message table.
#pragma once

#include <string>
#include <vector>

#include "text.h"

namespace art {

struct Language {
    const char* code;  // the language code the game builds image names from
    Script script;
    const char* useHint;   // instruction shown while a hint cell is chosen
    const char* purchase;  // unlock a special pack
    const char* preview;   // peek at one piece of a locked pack
};

const std::vector<Language>& languages();

}  // namespace art
