/*
 * Turns note parameters into samples by handing addSignal a function of time that it evaluates
 * across the note. Bells and mallets compute each sample from t alone, while brass, reed, glide
 * and swish carry phases or filter state from one sample to the next, so their functions must be
 * called once per sample, in order, at kRate. That state is captured by value, which gives every
 * note a fresh start. The room step works differently, taking a finished buffer and returning a
 * new one.
 */
#include "instruments.h"

#include <array>
#include <cmath>

namespace sound {
namespace {

// The ratio multiplies the note's base frequency; tau is a decay time in seconds, further scaled
// by ring.
struct Partial {
    double ratio, amplitude, tau;
};

// Partial ratios of a free bar (1 : 2.76 : 5.40 : 8.93), tamed for a sweeter bell.
constexpr std::array<Partial, 4> kBellPartials{
    {{1.0, 1.0, 0.55}, {2.76, 0.35, 0.22}, {5.40, 0.15, 0.10}, {8.93, 0.06, 0.05}}};
constexpr std::array<Partial, 2> kMalletPartials{{{1.0, 1.0, 0.030}, {3.93, 0.30, 0.008}}};

void addPartials(Mono& out, double start, double hz, double gain, double ring, const Partial* p, size_t n) {
    double longest = 0.0;
    for (size_t k = 0; k < n; ++k) longest = std::max(longest, p[k].tau * ring);
    // Seven time constants bring the slowest partial down to e^-7, about 0.1% of its level, before
    // the note is cut. A bell with ring 1.2 therefore lasts 0.55 * 1.2 * 7 = 4.62 s.
    addSignal(out, start, longest * 7.0, [=](double t) {
        double s = 0.0;
        for (size_t k = 0; k < n; ++k)
            s += p[k].amplitude * std::sin(kTwoPi * hz * p[k].ratio * t) *
                 strikeEnvelope(t, 0.002, p[k].tau * ring);
        return gain * s;
    });
}

constexpr int kBrassHarmonics = 10;
constexpr double kVibratoHz = 5.2;

}  // namespace

void addBell(Mono& out, double start, double hz, double gain, double ring) {
    addPartials(out, start, hz, gain, ring, kBellPartials.data(), kBellPartials.size());
}

void addMallet(Mono& out, double start, double hz, double gain, double ring) {
    addPartials(out, start, hz, gain, ring, kMalletPartials.data(), kMalletPartials.size());
}

void addBrass(Mono& out, double start, double hz, double duration, double gain) {
    constexpr double attack = 0.03, release = 0.18;
    // Slot 0 stays idle so that k indexes its harmonic directly.
    double phase[kBrassHarmonics + 1] = {};
    double vib = 0.0;
    addSignal(out, start, duration + release, [=](double t) mutable {
        const double env = arEnvelope(t, attack, duration, release);
        // Brightness starts at 0.35, peaks near 0.94 at 0.08 s and then sinks back. Staying below
        // 1, its powers thin out the higher harmonics most.
        const double bright = 0.35 + 0.65 * std::min(1.0, t / 0.08) * std::exp(-t / 0.9);
        // Vibrato is absent for 0.25 s and full at 0.55 s, so short fanfare notes stay practically
        // steady.
        const double depth = 0.004 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3);
        vib += kTwoPi * kVibratoHz / kRate;
        const double f = hz * (1.0 + depth * std::sin(vib));
        double s = 0.0;
        for (int k = 1; k <= kBrassHarmonics; ++k) {
            // The frequency varies, so phase is accumulated; computing sin(2 pi f t) directly
            // would magnify each change of f as t grows.
            phase[k] += kTwoPi * f * k / kRate;
            s += std::sin(phase[k]) / k * std::pow(bright, k - 1);
        }
        return gain * env * s;
    });
}

void addReed(Mono& out, double start, double hz, double duration, double gain) {
    constexpr double attack = 0.05, release = 0.25;
    double vib = 0.0, phase = 0.0;
    addSignal(out, start, duration + release, [=](double t) mutable {
        const double env = arEnvelope(t, attack, duration, release);
        const double depth = 0.006 * std::min(1.0, std::max(0.0, t - 0.2) / 0.4);
        vib += kTwoPi * 4.8 / kRate;
        phase += kTwoPi * hz * (1.0 + depth * std::sin(vib)) / kRate;
        double s = 0.0;
        // One phase serves all harmonics, since whole multiples of it stay continuous.
        for (int k = 1; k <= 7; k += 2) s += std::sin(k * phase) / std::pow(k, 1.6);
        return gain * env * s;
    });
}

void addGlide(Mono& out, double start, double hzFrom, double hzTo, double glide, double duration, double gain,
              double attack, double tau) {
    double phase = 0.0;
    addSignal(out, start, duration, [=](double t) mutable {
        const double x = std::min(1.0, t / glide);
        // Pitch moves by equal ratios: 1250 to 620 Hz passes 880 Hz halfway. Once t passes glide,
        // x stays at 1 and the pitch holds. Both frequencies must be positive.
        phase += kTwoPi * hzFrom * std::pow(hzTo / hzFrom, x) / kRate;
        // The second envelope closes the last 10 ms. With tau 0.08 and duration 0.16 the decay
        // alone would still leave about 14%, and the cut would click.
        return gain * std::sin(phase) * strikeEnvelope(t, attack, tau) *
               arEnvelope(t, 0.0001, duration - 0.01, 0.01);
    });
}

void addSwish(Mono& out, double start, double hzFrom, double hzTo, double duration, double q, double gain,
              uint32_t seed) {
    Noise noise(seed);
    // Two band-passes in series: one alone lets too much hiss through far above the centre.
    StateVariable first, second;
    addSignal(out, start, duration, [=](double t) mutable {
        const double x = t / duration;
        const double hz = hzFrom * std::pow(hzTo / hzFrom, x);
        first.set(hz, q);
        second.set(hz, q);
        // The squared sine is zero at both ends and loudest midway, where the centre is the
        // geometric mean: about 1497 Hz for 3200 to 700.
        const double window = std::sin(kPi * x);
        return gain * window * window * second.bandpass(first.bandpass(noise.next()));
    });
}

Mono withRoom(const Mono& dry, double wet, double roomSize, double tailSeconds) {
    const Stereo r = reverb({dry, dry}, roomSize, 0.4, tailSeconds);
    Mono out(r.left.size(), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        // The reverb output outlasts the dry signal, which counts as silence beyond its end.
        const double d = i < dry.size() ? dry[i] : 0.0;
        out[i] = (1.0 - wet) * d + wet * 0.5 * (r.left[i] + r.right[i]);
    }
    return out;
}

}  // namespace sound
