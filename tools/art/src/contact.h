// Contact sheets (every frame on a labelled grid) and screen mock-ups composed from the frames.
#pragma once

#include <string>

#include "output.h"

namespace art {

// Writes docs/art/contact.png (all names) and contact_<sheet>.png / contact_files.png.
void writeContactSheets(const Manifest& m, const Images& images, const std::string& docsDir);

// Writes docs/art/mock_*.png: screens laid out from the frames at their layout positions.
void writeMockups(const Manifest& m, const Images& images, const std::string& docsDir);

}  // namespace art
