// Background patterns that keep the empty parts of a large pack picture from becoming empty pieces.
// None repeats by translation, so two background pieces are never the same puzzle.
#pragma once

namespace celloma::puzzlegen {

enum class Pattern { Rays, Rings, Waves, Spiral };

inline constexpr Pattern kPatterns[] = {Pattern::Rays, Pattern::Rings, Pattern::Waves, Pattern::Spiral};

const char* patternName(Pattern pattern);
// Whether cell (x, y) of a size x size picture is filled by the pattern; `band` is its stroke width.
bool patternCell(Pattern pattern, int x, int y, int size, int band);

}  // namespace celloma::puzzlegen
