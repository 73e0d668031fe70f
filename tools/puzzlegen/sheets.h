// Contact sheets: every solved picture of a set on one PNG, to be looked at by people.
#pragma once

#include <filesystem>
#include <vector>

#include "classic.h"
#include "packs.h"

namespace celloma::puzzlegen {

void writeClassicSheet(const std::filesystem::path& path, const std::vector<ClassicPuzzle>& stages);
// One sheet per kind, named packs-BOARD-CUT.png, each pack as its whole picture.
void writePackSheets(const std::filesystem::path& folder, const std::vector<Pack>& packs);

}  // namespace celloma::puzzlegen
