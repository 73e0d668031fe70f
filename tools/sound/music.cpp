#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sound {
namespace {

constexpr double kBpm = 80.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr double kBar = 4.0 * kBeat;

// One chord a bar, as pitch classes from the root (0 = C).
struct Chord {
    int root;
    std::array<int, 4> tones;  // pitch classes; the pad and the arpeggio use all four
};

constexpr Chord Cmaj7{0, {0, 4, 7, 11}}, Am7{9, {9, 0, 4, 7}}, Fmaj7{5, {5, 9, 0, 4}}, G6{7, {7, 11, 2, 4}},
    Em7{4, {4, 7, 11, 2}}, Dm7{2, {2, 5, 9, 0}}, Cadd9{0, {0, 4, 7, 2}};

// Intro (2 bars), A (8), B (8), ending (2): 20 bars of 3 s.
const std::vector<Chord> kChords{Cmaj7, Am7,                                        // intro
                                 Cmaj7, Am7,  Fmaj7, G6,    Cmaj7, Em7, Fmaj7, G6,  // A
                                 Am7,   Em7,  Fmaj7, Cmaj7, Dm7,   Em7, Fmaj7, G6,  // B
                                 Fmaj7, Cadd9};                                     // ending
constexpr int kIntroBars = 2, kMelodyFirstBar = 2, kBBarsFirst = 10, kEndingFirstBar = 18;

struct Note {
    double beat;  // from the start of the melody's first bar
    double length;
    int midi;
};

// The tune, bar by bar (4 beats a bar), starting at bar kMelodyFirstBar.
const std::vector<Note> kMelody{
    // A
    {0, 1.5, 76},
    {1.5, 0.5, 74},
    {2, 1, 72},
    {3, 1, 79},
    {4, 3, 76},
    {7, 0.5, 72},
    {7.5, 0.5, 74},
    {8, 1, 76},
    {9, 1, 77},
    {10, 1.5, 81},
    {11.5, 0.5, 79},
    {12, 2, 79},
    {14, 1, 74},
    {15, 1, 71},
    {16, 1, 72},
    {17, 1, 76},
    {18, 1, 79},
    {19, 1, 83},
    {20, 1.5, 83},
    {21.5, 0.5, 79},
    {22, 2, 76},
    {24, 1, 77},
    {25, 1, 81},
    {26, 1, 84},
    {27, 1, 81},
    {28, 3, 79},
    // B
    {32, 1.5, 84},
    {33.5, 0.5, 83},
    {34, 1, 81},
    {35, 1, 76},
    {36, 1.5, 79},
    {37.5, 0.5, 76},
    {38, 2, 74},
    {40, 1, 72},
    {41, 1, 77},
    {42, 1, 81},
    {43, 1, 79},
    {44, 3, 76},
    {48, 1.5, 77},
    {49.5, 0.5, 76},
    {50, 1, 74},
    {51, 1, 81},
    {52, 1.5, 79},
    {53.5, 0.5, 76},
    {54, 2, 71},
    {56, 1, 81},
    {57, 1, 79},
    {58, 1, 77},
    {59, 1, 76},
    {60, 2, 74},
    {62, 1, 71},
    {63, 1, 74},
    // ending
    {64, 2, 72},
    {66, 2, 76},
    {68, 6, 76},
};

// The arpeggio walks the chord's four tones, sorted low to high, in this order, one per eighth.
constexpr std::array<int, 8> kArpPattern{0, 1, 2, 3, 1, 2, 3, 2};

// Places a pitch class in the octave starting at floor.
int voice(int pitchClass, int floor) {
    int n = floor - (floor % 12) + pitchClass;
    while (n < floor) n += 12;
    return n;
}

// Electric-piano voice: two-operator FM with a decaying index and a short tine partial.
Mono piano(double hz, double length, double velocity) {
    const double release = 0.35, total = length + release;
    Mono m;
    double pc = 0.0, pm = 0.0, pt = 0.0;
    addSignal(m, 0.0, total, [=](double t) mutable {
        pm += kTwoPi * hz / kRate;
        pt += kTwoPi * hz * 14.0 / kRate;
        const double index = 1.4 * std::exp(-t / 0.35) + 0.25;
        pc += kTwoPi * hz / kRate;
        const double body = std::sin(pc + index * std::sin(pm));
        const double tine = 0.12 * std::sin(pt) * std::exp(-t / 0.04);
        const double env = strikeEnvelope(t, 0.004, 1.4) * arEnvelope(t, 0.0001, length, release);
        return velocity * env * (body + tine);
    });
    return m;
}

// Soft plucked voice for the arpeggio.
Mono pluck(double hz, double velocity) {
    Mono m;
    addSignal(m, 0.0, 1.2, [=](double t) {
        const double s =
            std::sin(kTwoPi * hz * t) + 0.25 * std::sin(2.0 * kTwoPi * hz * t) * std::exp(-t / 0.1);
        return velocity * s * strikeEnvelope(t, 0.003, 0.32) * arEnvelope(t, 0.0001, 1.1, 0.1);
    });
    return m;
}

// Warm pad: three detuned copies of a soft harmonic tone, slow swell.
Mono pad(double hz, double length, Noise& phases) {
    constexpr int kHarmonics = 7;
    constexpr std::array<double, 3> kDetuneCents{-7.0, 0.0, 7.0};
    const double attack = 0.9, release = 1.6;
    std::array<double, kHarmonics * 3> phase{};
    for (double& p : phase) p = kPi * (phases.next() + 1.0);
    Mono m;
    addSignal(m, 0.0, length + release, [=](double t) mutable {
        double s = 0.0;
        for (size_t d = 0; d < kDetuneCents.size(); ++d) {
            const double f = hz * std::pow(2.0, kDetuneCents[d] / 1200.0);
            for (int k = 1; k <= kHarmonics; ++k) {
                double& p = phase[d * kHarmonics + (k - 1)];
                p += kTwoPi * f * k / kRate;
                s += std::sin(p) / std::pow(k, 1.8);
            }
        }
        const double swell = 1.0 + 0.08 * std::sin(kTwoPi * 0.17 * t);
        return s * swell * arEnvelope(t, attack, length, release) / 3.0;
    });
    return m;
}

Mono bass(double hz, double length) {
    const double release = 0.25;
    Mono m;
    addSignal(m, 0.0, length + release, [=](double t) {
        const double s = std::sin(kTwoPi * hz * t) + 0.3 * std::sin(2 * kTwoPi * hz * t) +
                         0.12 * std::sin(3 * kTwoPi * hz * t);
        const double env = (0.75 + 0.25 * std::exp(-t / 0.2)) * arEnvelope(t, 0.02, length, release);
        return s * env;
    });
    return m;
}

Mono shaker(Noise& noise) {
    Mono m;
    StateVariable hp;
    hp.set(7000.0, 0.8);
    addSignal(m, 0.0, 0.09,
              [&](double t) { return hp.bandpass(noise.next()) * strikeEnvelope(t, 0.004, 0.018); });
    return m;
}

// Mix levels and stereo placement of each part.
constexpr double kPadGain = 0.16, kArpGain = 0.22, kPianoGain = 0.42, kBassGain = 0.30, kShakerGain = 0.10;
constexpr double kPianoPan = 0.1, kBassPan = 0.0;
constexpr double kPadSpread = 0.45, kArpSpread = 0.35;

}  // namespace

Stereo makeIngameMusic() {
    Noise humanise(0xc0ffee01u), phases(0xc0ffee02u), shakerNoise(0xc0ffee03u);
    Stereo dry, pianoBus;

    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        const Chord& c = kChords[bar];
        const double t0 = bar * kBar;
        const bool last = bar + 1 == kChords.size();
        const double padLength = last ? 2.0 * kBar : kBar;

        // Pad: close voicing from G3 upward, spread left to right.
        for (int i = 0; i < 4; ++i) {
            const int midi = voice(c.tones[i], 55);
            addPanned(dry, pad(midiToHz(midi), padLength, phases), t0, kPadGain,
                      kPadSpread * (i - 1.5) / 1.5);
        }

        // Arpeggio an octave up; lighter under the tune, a slower ending.
        const bool underTune =
            bar >= static_cast<size_t>(kMelodyFirstBar) && bar < static_cast<size_t>(kEndingFirstBar);
        const double arpLevel = underTune ? 0.6 : 1.0;
        const int steps = bar >= static_cast<size_t>(kEndingFirstBar) ? (last ? 4 : 8) : 8;
        std::array<int, 4> arp;
        for (int i = 0; i < 4; ++i) arp[i] = voice(c.tones[i], 67);
        std::sort(arp.begin(), arp.end());
        for (int e = 0; e < steps; ++e) {
            const double stepLength = 4.0 * kBeat / steps;
            const int midi = arp[kArpPattern[e]];
            const double v = arpLevel * (e % 2 == 0 ? 1.0 : 0.75) * (1.0 + 0.08 * humanise.next());
            const double pan = kArpSpread * (e % 2 == 0 ? -1.0 : 1.0);
            addPanned(dry, pluck(midiToHz(midi), v), t0 + e * stepLength + 0.004 * humanise.next() + 0.004,
                      kArpGain, pan);
        }

        // Bass: root on beats 1 and 3 once the tune begins; the last chord holds.
        if (bar >= static_cast<size_t>(kIntroBars)) {
            const double hz = midiToHz(voice(c.root, 40));
            if (last) {
                addPanned(dry, bass(hz, 2.0 * kBar), t0, kBassGain, kBassPan);
            } else {
                addPanned(dry, bass(hz, 1.9 * kBeat), t0, kBassGain, kBassPan);
                addPanned(dry, bass(hz, 1.9 * kBeat), t0 + 2 * kBeat, kBassGain * 0.85, kBassPan);
            }
        }

        // Shaker on the off-beats through the B section only.
        if (bar >= static_cast<size_t>(kBBarsFirst) && bar < static_cast<size_t>(kEndingFirstBar))
            for (int e = 1; e < 8; e += 2)
                addPanned(dry, shaker(shakerNoise), t0 + e * kBeat / 2.0,
                          kShakerGain * (e == 3 || e == 7 ? 1.0 : 0.7), 0.3);
    }

    const double tuneStart = kMelodyFirstBar * kBar;
    for (const Note& n : kMelody) {
        const double v = 1.0 + 0.06 * humanise.next();
        addPanned(pianoBus, piano(midiToHz(n.midi), n.length * kBeat * 0.95, v),
                  tuneStart + n.beat * kBeat + 0.006 * humanise.next() + 0.006, kPianoGain, kPianoPan);
    }

    // Echo on the tune (dotted eighth, alternating sides), room on everything.
    const Stereo echo = pingPongDelay(pianoBus, 0.75 * kBeat, 0.38, 2500.0, 3.0);
    mixInto(dry, pianoBus, 1.0);
    mixInto(dry, echo, 0.28);
    const Stereo room = reverb(dry, 0.86, 0.35, 4.0);
    Stereo out;
    mixInto(out, dry, 0.78);
    mixInto(out, room, 0.32);

    normalise(out, 0.89);
    trimTail(out, 0.0005);
    fadeEdges(out.left, 0.005, 1.5);
    fadeEdges(out.right, 0.005, 1.5);
    return out;
}

}  // namespace sound
