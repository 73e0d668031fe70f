// Calm textures that keep the empty parts of a large pack picture from becoming empty pieces and the
// solid parts from becoming full ones. None repeats by a piece's width, so two textured pieces are
// never the same puzzle.
#pragma once

namespace celloma::puzzlegen {

enum class Pattern { Stripes, Hatch, Dots };

inline constexpr Pattern kPatterns[] = {Pattern::Stripes, Pattern::Hatch, Pattern::Dots};

const char* patternName(Pattern pattern);
// Whether cell (x, y) of a size x size picture is filled by the pattern; `band` is its spacing.
bool patternCell(Pattern pattern, int x, int y, int size, int band);

}  // namespace celloma::puzzlegen
