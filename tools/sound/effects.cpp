/*
 * Each effect is built by summing voices from instruments.h into an empty mono buffer at start
 * times given in seconds, the buffer growing as later notes need it. Because every voice only
 * adds, calls may overlap and their order does not shape the mix. Several effects end by passing
 * the whole mix through withRoom, which returns a new, longer buffer, so anything added to m
 * afterwards would be lost. The command-line tool rescales each result to a fixed peak, so gains
 * here matter as ratios within one effect.
 */
#include "effects.h"

#include <cmath>

#include "instruments.h"

namespace sound {
namespace {

double note(double midi) {
    return midiToHz(midi);
}

// MIDI numbers used below.
constexpr double C4 = 60, D4 = 62, E4 = 64, G4 = 67, A4 = 69, B4 = 71;
constexpr double C5 = 72, D5 = 74, E5 = 76, Fs5 = 78, G5 = 79, A5 = 81, B5 = 83;
constexpr double C6 = 84, D6 = 86, E6 = 88, G6 = 91, C7 = 96;

}  // namespace

Mono makeButton() {
    Mono m;
    // The second glide runs an octave above the first at both ends (2500 to 1250, 1240 to 620), so
    // it stays at exactly double the pitch throughout and fades sooner, brightening just the
    // onset.
    addGlide(m, 0.0, 1250.0, 620.0, 0.035, 0.12, 1.0, 0.001, 0.028);
    addGlide(m, 0.0, 2500.0, 1240.0, 0.035, 0.05, 0.15, 0.001, 0.010);
    return m;
}

Mono makePopup() {
    Mono m;
    addGlide(m, 0.0, note(G4), note(D5), 0.07, 0.16, 0.8, 0.004, 0.08);
    // Starts on D5, where the first glide arrives at 0.07 s, so the two slides join into one rise
    // while the first is still fading.
    addGlide(m, 0.075, note(D5), note(G5), 0.05, 0.22, 0.7, 0.003, 0.09);
    addBell(m, 0.08, note(G6), 0.12, 0.35);
    return withRoom(m, 0.15, 0.6, 0.3);
}

Mono makeHorizontalMove() {
    Mono m;
    addMallet(m, 0.0, note(C6), 1.0, 0.9);
    return m;
}

Mono makeVerticalMove() {
    Mono m;
    addMallet(m, 0.0, note(G5), 1.0, 1.1);
    return m;
}

Mono makeDelete() {
    Mono m;
    addSwish(m, 0.0, 3200.0, 700.0, 0.14, 2.0, 1.0, 0x5eed0001u);
    addGlide(m, 0.0, 700.0, 260.0, 0.12, 0.14, 0.35, 0.002, 0.06);
    return m;
}

Mono makeHintUse() {
    Mono m;
    const double arpeggio[] = {C6, E6, G6, C7};
    constexpr double step = 0.06;
    for (int i = 0; i < 4; ++i) addBell(m, i * step, note(arpeggio[i]), 0.8 - 0.1 * i, 0.8);
    // A faint high shimmer under the bells.
    addSwish(m, 0.0, 6000.0, 9000.0, 0.5, 4.0, 0.25, 0x5eed0002u);
    return withRoom(m, 0.3, 0.75, 0.8);
}

Mono makeResult() {
    Mono m;
    const double run[] = {C5, E5, G5};
    constexpr double step = 0.13;
    for (int i = 0; i < 3; ++i) addBrass(m, i * step, note(run[i]), 0.11, 0.5);
    const double chord[] = {C4, G4, C5, E5, G5};
    // The chord enters one step after the last run note, at 0.39 s. That note started at 0.26 s
    // and needs 0.11 s plus the brass release, so its tail overlaps the chord.
    const double held = 3 * step;
    for (double n : chord) addBrass(m, held, note(n), 0.95, 0.32);
    addBell(m, held, note(C7), 0.25, 1.2);
    addBell(m, held + 0.12, note(G6), 0.18, 1.2);
    return withRoom(m, 0.25, 0.8, 1.2);
}

Mono makeNetWin() {
    Mono m;
    // Triplet pickup, a held chord, then a lift to the top.
    constexpr double t3 = 0.1;
    const double pickup[] = {G4, G4, G4};
    for (int i = 0; i < 3; ++i) addBrass(m, i * t3, note(pickup[i]), 0.08, 0.45);
    const double first[] = {C4, E4, G4, C5};
    for (double n : first) addBrass(m, 3 * t3, note(n), 0.38, 0.3);
    const double second[] = {D4, G4, B4, D5};
    for (double n : second) addBrass(m, 3 * t3 + 0.45, note(n), 0.18, 0.3);
    const double last[] = {C4, G4, C5, E5, G5, C6};
    // The chords start at 0.3, 0.75 and 1.0 s. Each is released before the next begins, but its
    // 0.18 s release carries across: the first is let go at 0.68 s and sounds until 0.86 s.
    const double top = 3 * t3 + 0.7;
    for (double n : last) addBrass(m, top, note(n), 1.0, 0.26);
    addSwish(m, top, 5000.0, 3000.0, 0.9, 0.8, 0.5, 0x5eed0003u);
    const double sparkle[] = {G6, C7};
    for (int i = 0; i < 2; ++i) addBell(m, top + 0.1 * i, note(sparkle[i]), 0.25, 1.2);
    return withRoom(m, 0.25, 0.82, 1.3);
}

Mono makeNetLose() {
    Mono m;
    const double fall[] = {E5, C5, A4};
    constexpr double step = 0.28;
    for (int i = 0; i < 3; ++i) addReed(m, i * step, note(fall[i]), 0.22, 0.6);
    // Ends on a soft A minor chord with the melody settling on E.
    const double chord[] = {A4 - 12, E4, A4, C5};
    for (double n : chord) addReed(m, 3 * step, note(n), 0.9, 0.22);
    // E4 + 12 is E5, the pitch the phrase began on, played louder than the chord notes so that it
    // stands out as the melody.
    addReed(m, 3 * step, note(E4 + 12), 0.9, 0.4);
    return withRoom(m, 0.3, 0.8, 1.0);
}

Mono makeNetIntro() {
    Mono m;
    // Two toms, a rising sweep and a bright D major stab.
    addGlide(m, 0.0, 180.0, 70.0, 0.15, 0.35, 1.0, 0.002, 0.12);
    addGlide(m, 0.3, 200.0, 80.0, 0.15, 0.35, 1.0, 0.002, 0.12);
    // Lasts from 0.45 to 0.95 s, ending exactly at hit. Moving the stab means moving the sweep
    // with it.
    addSwish(m, 0.45, 600.0, 5000.0, 0.5, 1.5, 0.45, 0x5eed0004u);
    const double stab[] = {D4, A4, D5, Fs5, A5};
    constexpr double hit = 0.95;
    for (double n : stab) addBrass(m, hit, note(n), 0.3, 0.3);
    addBell(m, hit, note(D6), 0.3, 1.0);
    return withRoom(m, 0.22, 0.78, 1.0);
}

Mono makeNetAlarm() {
    Mono m;
    // Two rising "ding-ding" pairs on bells: attention without harshness.
    const double pair[] = {A5, E6};
    constexpr double step = 0.11, gap = 0.3;
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i) addBell(m, r * gap + i * step, note(pair[i]), 0.7, 0.6);
    // Equal end pitches make the glide a steady tone under the bells.
    addGlide(m, 0.0, note(B5 - 12), note(B5 - 12), 0.01, 0.5, 0.15, 0.005, 0.2);
    return withRoom(m, 0.15, 0.6, 0.4);
}

Mono makePage() {
    Mono m;
    addSwish(m, 0.0, 900.0, 4200.0, 0.22, 1.2, 1.0, 0x5eed0005u);
    // Overlaps the last 0.06 s of the first swish; its own seed gives it different noise.
    addSwish(m, 0.16, 3000.0, 1500.0, 0.1, 2.0, 0.5, 0x5eed0006u);
    return m;
}

}  // namespace sound
