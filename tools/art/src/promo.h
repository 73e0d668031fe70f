// The sample more-games catalogue's pictures: icons of invented games, the two backgrounds, the icon
// plate, the installed badge and the three buttons, written as PNG files into one folder.
#pragma once

#include <string>

namespace art {

void writePromoPictures(const std::string& dir);

}  // namespace art
