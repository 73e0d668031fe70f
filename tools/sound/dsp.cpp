/*
 * Building blocks for making sound offline: a noise source, envelopes, filters, echo, reverb and
 * finishing steps on sample buffers. Generators and mixers add into a buffer and lengthen it when
 * needed, so sounds can overlap in any order. The echo and reverb return only the processed signal
 * in a new buffer, which mixInto can lay over the dry one. Filters and delay lines carry state
 * from sample to sample, so samples must pass through them in time order.
 */
#include "dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound {

double midiToHz(double midi) {
    // Note 69 is 440 Hz and 12 notes double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double Noise::next() {
    // These shifts turn a state of zero into zero again, so the state must start nonzero or the
    // output would stick at -1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

void addSignal(Mono& out, double startSeconds, double duration, const std::function<double(double)>& gen) {
    const int first = toSamples(startSeconds);
    const int count = toSamples(duration);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0);
    // The generator receives time in seconds from its own start, not from the start of the buffer.
    for (int i = 0; i < count; ++i) out[first + i] += gen(static_cast<double>(i) / kRate);
}

void addPanned(Stereo& out, const Mono& source, double startSeconds, double gain, double pan) {
    // Constant-power pan, pan in [-1, 1].
    const double angle = (pan + 1.0) * kPi / 4.0;
    // Pan -1 gives all to the left and 1 all to the right. At 0 both sides get about 0.707 of the
    // gain, so the squares still add up to the full power.
    const double gl = gain * std::cos(angle), gr = gain * std::sin(angle);
    const size_t first = static_cast<size_t>(toSamples(startSeconds));
    const size_t need = first + source.size();
    if (out.left.size() < need) out.left.resize(need, 0.0);
    if (out.right.size() < need) out.right.resize(need, 0.0);
    for (size_t i = 0; i < source.size(); ++i) {
        out.left[first + i] += gl * source[i];
        out.right[first + i] += gr * source[i];
    }
}

double arEnvelope(double t, double attack, double holdEnd, double release) {
    if (t < 0.0) return 0.0;
    // An attack of 0 never reaches this division, because t is not negative here.
    if (t < attack) return t / attack;
    if (t < holdEnd) return 1.0;
    const double r = (t - holdEnd) / release;
    if (r >= 1.0) return 0.0;
    // A squared raised cosine leaves 1 and reaches 0 without a corner; halfway through the release
    // the level is 0.25.
    const double c = 0.5 + 0.5 * std::cos(kPi * r);
    return c * c;
}

double strikeEnvelope(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    // The level falls to about 37 percent in each tau seconds after the attack.
    return std::exp(-(t - attack) / tau);
}

void OnePole::setCutoff(double hz) {
    // The tangent grows without bound towards half the sample rate, so the cutoff is capped below
    // it.
    const double g = std::tan(kPi * std::min(hz, 0.45 * kRate) / kRate);
    g_ = g / (1.0 + g);
}

double OnePole::lowpass(double x) {
    // With a constant input the state settles at that input and v goes to zero, so steady levels
    // pass unchanged.
    const double v = (x - z_) * g_;
    const double y = v + z_;
    z_ = y + v;
    return y;
}

void StateVariable::set(double hz, double q) {
    // The cap keeps the coefficient at or below about 1.18, as this filter form becomes unstable
    // when it grows too large.
    f_ = 2.0 * std::sin(kPi * std::min(hz, 0.2 * kRate) / kRate);
    damp_ = 1.0 / q;
}

double StateVariable::bandpass(double x) {
    // The order matters: low uses the previous band value, while high already uses the new low.
    low_ += f_ * band_;
    const double high = x - low_ - damp_ * band_;
    band_ += f_ * high;
    return band_;
}

Stereo pingPongDelay(const Stereo& in, double delaySeconds, double feedback, double dampHz,
                     double tailSeconds) {
    const size_t n = in.left.size() + static_cast<size_t>(toSamples(tailSeconds));
    // The delay must come to at least one sample, as the loop index is taken modulo this length.
    const size_t d = static_cast<size_t>(toSamples(delaySeconds));
    Stereo out{Mono(n, 0.0), Mono(n, 0.0)};
    Mono bufL(d, 0.0), bufR(d, 0.0);
    OnePole dampL, dampR;
    dampL.setCutoff(dampHz);
    dampR.setCutoff(dampHz);
    for (size_t i = 0; i < n; ++i) {
        const double inMono = i < in.left.size() ? 0.5 * (in.left[i] + in.right[i]) : 0.0;
        const size_t k = i % d;
        // Each slot is read before it is overwritten, so it holds the value from d samples ago. An
        // impulse is heard on the left after d samples, on the right after 2d scaled by the
        // feedback, and on the left after 3d scaled by its square, each also softened by the
        // damping filters.
        const double outL = bufL[k], outR = bufR[k];
        // Input enters the left line; each line feeds the other, so echoes alternate sides.
        bufL[k] = dampL.lowpass(inMono + feedback * outR);
        bufR[k] = dampR.lowpass(feedback * outL);
        out.left[i] = outL;
        out.right[i] = outR;
    }
    return out;
}

namespace {

class Comb {
public:
    explicit Comb(size_t length) : buf_(length, 0.0) {}
    double process(double x, double feedback, double damp) {
        const double y = buf_[pos_];
        // Low-passes the echo inside the loop, so high frequencies die away faster; a damp of 0
        // leaves the echo unfiltered.
        store_ = y * (1.0 - damp) + store_ * damp;
        buf_[pos_] = x + store_ * feedback;
        pos_ = (pos_ + 1) % buf_.size();
        return y;
    }

private:
    Mono buf_;
    size_t pos_ = 0;
    double store_ = 0.0;
};

class AllPass {
public:
    explicit AllPass(size_t length) : buf_(length, 0.0) {}
    double process(double x) {
        const double b = buf_[pos_];
        buf_[pos_] = x + b * kGain;
        pos_ = (pos_ + 1) % buf_.size();
        // An impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer
        // length apart.
        return b - x;
    }

private:
    static constexpr double kGain = 0.5;
    Mono buf_;
    size_t pos_ = 0;
};

// Delay lengths in samples at 44.1 kHz: mutually prime-ish so the combs do not ring together.
constexpr std::array<size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> kAllPassLengths{556, 441, 341, 225};
// Lengthens every delay of the right channel, so the two sides differ although both are fed the
// same mono sum.
constexpr size_t kStereoSpread = 23;
constexpr double kInputGain = 0.015;
constexpr double kWetScale = 3.0;

Mono reverbChannel(const Mono& in, size_t spread, size_t n, double roomSize, double damping) {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;
    for (size_t len : kCombLengths) combs.emplace_back(len + spread);
    for (size_t len : kAllPassLengths) allPasses.emplace_back(len + spread);
    Mono out(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double x = (i < in.size() ? in[i] : 0.0) * kInputGain;
        double acc = 0.0;
        // The combs run side by side on the same input and are summed; the all-passes then run one
        // after another, each blurring the echoes further.
        for (Comb& c : combs) acc += c.process(x, roomSize, damping);
        for (AllPass& a : allPasses) acc = a.process(acc);
        out[i] = kWetScale * acc;
    }
    return out;
}

}  // namespace

Stereo reverb(const Stereo& in, double roomSize, double damping, double tailSeconds) {
    // The extra samples are fed with silence so the reverb can ring out.
    const size_t n = in.left.size() + static_cast<size_t>(toSamples(tailSeconds));
    Mono sum(in.left.size());
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = in.left[i] + in.right[i];
    return {reverbChannel(sum, 0, n, roomSize, damping),
            reverbChannel(sum, kStereoSpread, n, roomSize, damping)};
}

void mixInto(Stereo& out, const Stereo& in, double gain) {
    if (out.left.size() < in.left.size()) out.left.resize(in.left.size(), 0.0);
    if (out.right.size() < in.right.size()) out.right.resize(in.right.size(), 0.0);
    for (size_t i = 0; i < in.left.size(); ++i) out.left[i] += gain * in.left[i];
    for (size_t i = 0; i < in.right.size(); ++i) out.right[i] += gain * in.right[i];
}

namespace {
double peakOf(const Mono& m) {
    double p = 0.0;
    for (double x : m) p = std::max(p, std::abs(x));
    return p;
}
void scale(Mono& m, double k) {
    for (double& x : m) x *= k;
}
}  // namespace

void normalise(Mono& m, double peak) {
    const double p = peakOf(m);
    // Silence has no peak to scale by and is left as it is.
    if (p > 0.0) scale(m, peak / p);
}

void normalise(Stereo& s, double peak) {
    // One factor for both channels keeps the stereo balance: peaks of 0.5 and 0.25 with a target
    // of 0.9 become 0.9 and 0.45.
    const double p = std::max(peakOf(s.left), peakOf(s.right));
    if (p <= 0.0) return;
    scale(s.left, peak / p);
    scale(s.right, peak / p);
}

namespace {
// One past the last sample of any channel that reaches limit, plus a short margin.
size_t audibleEnd(const std::vector<const Mono*>& channels, double threshold) {
    // The threshold is a fraction of the loudest peak over all channels, so a quiet channel is not
    // judged by its own level. In full silence no sample lies below the limit of 0 and nothing is
    // cut.
    double peak = 0.0;
    for (const Mono* m : channels) peak = std::max(peak, peakOf(*m));
    size_t end = 0;
    for (const Mono* m : channels) {
        size_t e = m->size();
        while (e > 0 && std::abs((*m)[e - 1]) < peak * threshold) --e;
        end = std::max(end, e);
    }
    // The margin can reach past the end of the buffer, so callers clamp the result to the real
    // size.
    return end + static_cast<size_t>(toSamples(0.01));
}
}  // namespace

void trimTail(Mono& m, double threshold) {
    m.resize(std::min(m.size(), audibleEnd({&m}, threshold)));
}

void trimTail(Stereo& s, double threshold) {
    // Both channels share the later end, so neither loses an audible tail and they stay equally
    // long.
    const size_t end = std::min(s.left.size(), audibleEnd({&s.left, &s.right}, threshold));
    s.left.resize(end);
    s.right.resize(end);
}

void fadeEdges(Mono& m, double fadeInSeconds, double fadeOutSeconds) {
    const size_t in = std::min(m.size(), static_cast<size_t>(toSamples(fadeInSeconds)));
    // The ramp starts at exactly 0 and stops one step short of 1: over 4 samples it is 0, 0.25,
    // 0.5, 0.75. The fade out mirrors this, ending on 0. A fade of no samples skips its loop and
    // so never divides by zero.
    for (size_t i = 0; i < in; ++i) m[i] *= static_cast<double>(i) / in;
    const size_t out = std::min(m.size(), static_cast<size_t>(toSamples(fadeOutSeconds)));
    for (size_t i = 0; i < out; ++i) m[m.size() - 1 - i] *= static_cast<double>(i) / out;
}

}  // namespace sound
