// Small voices the effects are built from. Each adds one note into a mono buffer.
#pragma once

#include "dsp.h"

namespace sound {

// Glockenspiel-like bell: inharmonic partials that die away faster the higher they are.
void addBell(Mono& out, double start, double hz, double gain, double ring = 1.0);
// Mallet on wood: a fundamental and a fourth-octave partial, both very short.
void addMallet(Mono& out, double start, double hz, double gain, double ring = 1.0);
// Soft brass: harmonic series whose brightness opens with the attack, light late vibrato.
void addBrass(Mono& out, double start, double hz, double duration, double gain);
// Hollow reed: odd harmonics, for the gentle losing phrase.
void addReed(Mono& out, double start, double hz, double duration, double gain);
// Sine whose pitch slides exponentially from hzFrom to hzTo over glide seconds.
void addGlide(Mono& out, double start, double hzFrom, double hzTo, double glide, double duration, double gain,
              double attack, double tau);
// Band-passed noise (four poles) whose centre moves from hzFrom to hzTo, shaped by a raised-sine window.
void addSwish(Mono& out, double start, double hzFrom, double hzTo, double duration, double q, double gain,
              uint32_t seed);

// Mono through the shared reverb; wet is the reverb's share of the result.
Mono withRoom(const Mono& dry, double wet, double roomSize, double tailSeconds);

}  // namespace sound
