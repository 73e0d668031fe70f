// Calm textures that keep the empty parts of a large pack picture from becoming empty pieces and the
// solid parts from becoming full ones. None repeats by a piece's width, so two textured pieces are
// never the same puzzle.
#pragma once

namespace celloma::puzzlegen {

enum class Pattern { Dots, Hatch, Stripes };

// Tried in this order, the calmest first.
inline constexpr Pattern kPatterns[] = {Pattern::Dots, Pattern::Hatch, Pattern::Stripes};

const char* patternName(Pattern pattern);
// Whether cell (x, y) of a size x size picture is filled by the pattern; `band` is its spacing.
bool patternCell(Pattern pattern, int x, int y, int size, int band);

}  // namespace celloma::puzzlegen
