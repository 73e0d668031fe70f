// Signal building blocks shared by the effects and the music: buffers, a seeded noise source,
// envelopes, filters, a stereo delay and a small plate-like reverb. Everything is double precision
// and deterministic: the same calls give the same samples on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<double>;
struct Stereo {
    Mono left, right;
};

inline int toSamples(double seconds) {
    return static_cast<int>(seconds * kRate + 0.5);
}
double midiToHz(double midi);

// xorshift32: white noise in [-1, 1) from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();

private:
    uint32_t state_;
};

// Adds gen(t) for t in [0, duration) seconds into out, starting at startSeconds; grows out as needed.
void addSignal(Mono& out, double startSeconds, double duration, const std::function<double(double)>& gen);
void addPanned(Stereo& out, const Mono& source, double startSeconds, double gain, double pan);

// Attack-release shape: linear rise over attack, holds until holdEnd, then an exponential-looking
// cosine fall over release. Zero outside [0, holdEnd + release].
double arEnvelope(double t, double attack, double holdEnd, double release);
// A fast rise then exponential decay with time constant tau.
double strikeEnvelope(double t, double attack, double tau);

// Topology-preserving one-pole low-pass and a state-variable filter (band-pass / low-pass outputs).
class OnePole {
public:
    void setCutoff(double hz);
    double lowpass(double x);

private:
    double g_ = 1.0, z_ = 0.0;
};

class StateVariable {
public:
    void set(double hz, double q);
    double bandpass(double x);
    double lowpassOut() const { return low_; }

private:
    double f_ = 0.1, damp_ = 1.0, low_ = 0.0, band_ = 0.0;
};

// Ping-pong delay with a damped feedback path; returns only the wet signal.
Stereo pingPongDelay(const Stereo& in, double delaySeconds, double feedback, double dampHz,
                     double tailSeconds);

// Schroeder/Moorer reverb: parallel damped combs into series all-passes, one bank per channel
// with slightly different lengths for width. Returns only the wet signal, tailSeconds longer.
Stereo reverb(const Stereo& in, double roomSize, double damping, double tailSeconds);

void mixInto(Stereo& out, const Stereo& in, double gain);
// Scales so that the largest absolute sample equals peak (a silent buffer is left alone).
void normalise(Mono& m, double peak);
void normalise(Stereo& s, double peak);
// Drops the tail once it stays below threshold (relative to the peak), keeping a short margin.
void trimTail(Mono& m, double threshold);
void trimTail(Stereo& s, double threshold);
// Linear fade over the last seconds, and a short fade-in that keeps the first sample at zero.
void fadeEdges(Mono& m, double fadeInSeconds, double fadeOutSeconds);

}  // namespace sound
