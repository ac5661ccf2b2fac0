/*
 * Synthesises the game's sounds in code and offers them as AudioClips by name. A static
 * initialiser registers a loader with Assets; a request then goes to make, which finds the name in
 * the makers table, runs that function and hands the mono float buffer to AudioClip::create. The
 * functions start from a zeroed buffer and add layers to it through addAt. Layers may sum past 1,
 * so finish comes last to set the peak. Noise seeds are fixed, so a sound comes out the same each
 * time it is made.
 */
#include "engine/audio/SynthSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace vantage {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
using Buffer = std::vector<float>;

// Rounds down: 0.35 s is 7717.5 samples and gives 7717. Seconds must not be negative, since the
// result is unsigned.
size_t frames(float seconds) {
    return size_t(seconds * kRate);
}

// Small deterministic noise source; every sound seeds its own.
class Noise {
public:
    // A zero state would stay zero through all the shifts and xors, so seed 0 becomes 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1 to 1.
        return float(state_) * (2.0f / 4294967296.0f) - 1.0f;
    }
    // Rescales next() from -1..1 to 0..1 first, so a draw of 0 lands halfway between lo and hi.
    float uniform(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

private:
    uint32_t state_;
};

// Table sine: music and tones need many oscillators, and std::sin per sample
// would blow the load-time budget.
class Sine {
public:
    // Phase counts whole turns, not radians: 0.25 gives 1. Callers also use at(0.5 * u) with u
    // from 0 to 1 as a swell from 0 to 1 and back.
    static float at(float phase) {
        // Built on first use. The extra last entry lets the interpolation read table[i + 1] at the
        // final step without wrapping.
        static const std::array<float, kSize + 1> table = [] {
            std::array<float, kSize + 1> t{};
            for (size_t i = 0; i <= kSize; ++i)
                t[i] = std::sin(kTwoPi * float(i) / kSize);
            return t;
        }();
        // Truncation instead of floor(): a libm call per sample would dominate.
        float frac = phase - float(int64_t(phase));
        // Truncation goes towards zero, so a phase of -0.25 leaves -0.25 and becomes 0.75 here.
        if (frac < 0) frac += 1.0f;
        const float p = frac * kSize;
        // Adding 1 to a tiny negative fraction can round to exactly 1.0, making p equal 2048; the
        // cap keeps i + 1 inside the table.
        const size_t i = std::min(size_t(p), kSize - 1);
        const float f = p - float(i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }

private:
    static constexpr size_t kSize = 2048;
};

// Sine by recurrence: one multiply-add per sample, for long tones.
class Osc {
public:
    // Uses sin(w(n+1)) = 2 cos(w) sin(wn) - sin(w(n-1)). The two past values are those at -1 and
    // -2 samples, so the first next() returns 0 and the tone starts without a click.
    explicit Osc(float hz) {
        const float w = kTwoPi * hz / kRate;
        k_ = 2.0f * std::cos(w);
        y1_ = -std::sin(w);
        y2_ = -std::sin(2.0f * w);
    }
    // Each call moves on one sample, so an Osc must be called exactly once per output sample, and
    // its pitch is fixed at construction.
    float next() {
        const float y = k_ * y1_ - y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float k_, y1_, y2_;
};

// One-pole filter: y moves towards the input by the share a per sample, about 0.35 for a 1500 Hz
// cutoff. high() is the input minus low() and advances the same state, so call only one of them
// per sample.
struct OnePole {
    float a, y = 0;
    explicit OnePole(float cutoff) : a(1.0f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float low(float x) { return y += a * (x - y); }
    float high(float x) { return x - low(x); }
};

// Band-pass biquad (constant peak gain).
struct BandPass {
    // There is no b1 because that coefficient is zero for a band-pass; x1 is kept only to become
    // x2.
    float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float centre, float q) {
        // The centre must stay below half of kRate and q above 0. A larger q gives a narrower
        // band.
        const float w = kTwoPi * centre / kRate;
        const float alpha = std::sin(w) / (2 * q);
        const float a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float run(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Note 69 is 440 Hz and 12 steps double it: 81 gives 880 Hz, 60 about 261.6 Hz.
float noteHz(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

// Adds `fn(t, i)` for `length` seconds from `start`; wraps around the end when
// `wrap` is set, so loops have no seam.
template <typename F>
void addAt(Buffer& b, float start, float length, bool wrap, F&& fn) {
    // Samples are visited in order and fn runs once for each, which the Noise, Osc, Decay and
    // filter objects captured by callers depend on. The t given to fn counts from the layer's
    // start, not the buffer's.
    const size_t s = frames(start);
    const size_t n = frames(length);
    for (size_t i = 0; i < n; ++i) {
        size_t at = s + i;
        if (at >= b.size()) {
            // Without wrap the layer is cut at the buffer's end. With it, a pluck at 7.75 s
            // lasting 0.81 s in the 8 s music loop rings on over the first 0.56 s.
            if (!wrap) break;
            at %= b.size();
        }
        b[at] += fn(float(i) / kRate);
    }
}

float decay(float t, float tau) {
    return std::exp(-t / tau);
}

// Exponential decay stepped once per sample: exp() per sample is too slow.
class Decay {
public:
    // tau is the time to fall to about 37%. Folding the layer's amplitude into start saves a
    // multiplication per sample.
    explicit Decay(float tau, float start = 1.0f)
        : k_(std::exp(-1.0f / (tau * kRate))), v_(start) {}
    float next() {
        // Returns the value before stepping, so the first sample gets exactly start.
        const float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float k_, v_;
};

// Linear rise from 0 to 1. A time of 0 never reaches the division, because t is not negative.
float attack(float t, float time) {
    return t < time ? t / time : 1.0f;
}

// Resonant metal ring: a few inharmonic partials with quick decay.
void addMetal(Buffer& b, float start, float amp, float baseHz, float tau) {
    // The partials are multiples of baseHz at levels 1, 1/2, 1/3 and 1/4. The highest base used,
    // 4200 Hz, puts the top one at 10752 Hz, just under half of kRate (11025); beyond that it
    // would fold back to a lower pitch.
    static constexpr std::array ratios{1.0f, 1.47f, 2.09f, 2.56f};
    Decay env(tau, amp);
    // Stops after five time constants, where the envelope is down to about 0.7%.
    addAt(b, start, tau * 5, false, [&](float t) {
        float s = 0;
        for (size_t k = 0; k < ratios.size(); ++k)
            s += Sine::at(baseHz * ratios[k] * t) / float(k + 1);
        return s * env.next();
    });
}

// Very short burst of noise with the lows removed. With tau 0.003 it lasts 18 ms, or 396 samples,
// and has faded to about 0.25% by the end.
void addTick(Buffer& b, float start, float amp, float tau, uint32_t seed) {
    Noise n(seed);
    OnePole hp(1500);
    Decay env(tau, amp);
    addAt(b, start, tau * 6, false, [&](float) { return hp.high(n.next()) * env.next(); });
}

void addNoise(Buffer& b, float start, float length, float amp, float cutoff, float attackTime,
              float tau, uint32_t seed) {
    Noise n(seed);
    // The filter runs before the envelope, so the attack stays sharp even with a low cutoff.
    OnePole lp(cutoff);
    Decay env(tau, amp);
    addAt(b, start, length, false,
          [&](float t) { return lp.low(n.next()) * attack(t, attackTime) * env.next(); });
}

template <typename F>
void addBandNoise(Buffer& b, float start, float length, float amp, float centre, float q,
                  uint32_t seed, F&& env) {
    Noise n(seed);
    BandPass bp(centre, q);
    // env is called once per sample in order, so a caller may pass a stateful envelope, as
    // footstep does.
    addAt(b, start, length, false, [&](float t) { return amp * bp.run(n.next()) * env(t); });
}

// Sine whose pitch glides exponentially from `from` to `to`.
void addSweep(Buffer& b, float start, float length, float amp, float from, float to, float tau) {
    // Phase is summed step by step because the pitch changes; hz * t would jump to a wrong phase
    // as hz moves.
    float phase = 0;
    float hz = from;
    // Ratio per sample that takes hz from `from` to `to` in exactly `length` seconds. Both pitches
    // must be above 0.
    const float glide = std::pow(to / from, 1.0f / (length * kRate));
    Decay env(tau, amp);
    addAt(b, start, length, false, [&](float t) {
        phase += hz / kRate;
        hz *= glide;
        return Sine::at(phase) * attack(t, 0.002f) * env.next();
    });
}

// Plucked tone with a few harmonics, for arpeggios and bass.
void addPluck(Buffer& b, float start, float hz, float amp, float tau, bool wrap) {
    Decay env(tau, amp);
    Osc h1(hz), h2(2 * hz), h3(3 * hz);
    // Cut after 4.5 time constants, where about 1% is left. The short attack keeps the start from
    // clicking.
    addAt(b, start, tau * 4.5f, wrap, [&](float t) {
        const float s = h1.next() + 0.35f * h2.next() + 0.12f * h3.next();
        return s * attack(t, 0.004f) * env.next();
    });
}

// Soft sustained chord that swells in and out over `length`.
void addPad(Buffer& b, float start, float length, const std::vector<int>& notes, float amp,
            bool wrap) {
    // Half a cycle fits in `length`, so the pad begins and ends at silence.
    Osc window(0.5f / length);  // half sine: 0 -> 1 -> 0
    std::vector<std::pair<Osc, Osc>> voices;
    for (int m : notes)  // each note twice, slightly detuned, for width
        voices.emplace_back(Osc(noteHz(m)), Osc(noteHz(m) * 1.004f));
    addAt(b, start, length, wrap, [&](float) {
        // The loop below takes the oscillators by reference; copies would start over on every
        // sample. The 1.004 detune makes a 440 Hz note beat about 1.8 times a second.
        float s = 0;
        for (auto& [a, d] : voices)
            s += a.next() + 0.6f * d.next();
        return amp * window.next() * s;
    });
}

// Schroeder reverb: parallel combs then all-passes; adds a room tail.
void addReverb(Buffer& b, float wet, float feedback) {
    static constexpr std::array combs{0.0297f, 0.0371f, 0.0411f, 0.0437f};
    Buffer out(b.size(), 0.0f);
    for (float delay : combs) {
        // The line is a ring of d samples: slot i % d holds what was written d samples ago, until
        // it is overwritten. The first comb gets 654 samples. Feedback has to stay below 1 or the
        // echoes would grow, and the low-pass in the loop makes high tones die sooner.
        const size_t d = frames(delay);
        Buffer line(d, 0.0f);
        OnePole damp(3500);
        for (size_t i = 0; i < b.size(); ++i) {
            const float y = line[i % d];
            line[i % d] = b[i] + damp.low(y) * feedback;
            out[i] += y * 0.25f;
        }
    }
    // The all-passes run one after the other on the summed combs. They smear the separate echoes
    // together while leaving the balance of frequencies as it is.
    for (float delay : {0.005f, 0.0017f}) {
        const size_t d = frames(delay);
        Buffer line(d, 0.0f);
        for (size_t i = 0; i < out.size(); ++i) {
            const float delayed = line[i % d];
            const float x = out[i] + delayed * 0.5f;
            line[i % d] = x;
            out[i] = delayed - x * 0.5f;
        }
    }
    // The dry sound keeps its level. The buffer does not grow, so a tail lasts only as long as the
    // room left in it.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += out[i] * wet;
}

// Gentle saturation then scaling to `peak`; nothing reaches full scale.
void finish(Buffer& b, float peak, float drive = 1.0f) {
    // The peak is measured after the tanh, so the scaling hits the target exactly: a top of 2.0
    // with peak 0.9 gives a factor of 0.45. A drive of 1 skips the tanh altogether.
    float top = 0;
    for (float& s : b) {
        if (drive != 1.0f) s = std::tanh(s * drive);
        top = std::max(top, std::abs(s));
    }
    // A silent buffer stays as it is instead of being divided by zero.
    if (top <= 0) return;
    const float k = peak / top;
    for (float& s : b)
        s *= k;
}

// Blends the tail past `length` into the head so the clip loops seamlessly.
void closeLoop(Buffer& b, float length) {
    // The buffer must be at least `length` long, or the subtraction below wraps around. For
    // engineLoop it has 48510 samples, n is 44100 and x is 4410.
    const size_t n = frames(length);
    const size_t x = b.size() - n;
    for (size_t i = 0; i < x; ++i) {
        // Sample 0 is taken wholly from b[n], the one that followed b[n - 1], the new last sample,
        // so the jump back is continuous. The weight then moves over to the head's own samples.
        const float w = float(i) / float(x);
        b[i] = b[i] * w + b[n + i] * (1.0f - w);
    }
    b.resize(n);
}

// Four layers make a shot: a crack, a low-passed body, a boom falling to 40% of its pitch, and a
// late dull tail. The seeds differ so that the noise layers do not move together.
Buffer shot(float length, float crackTau, float bodyCut, float bodyTau, float boomFrom,
            float boomTau, float tailAmp, float tailTau, uint32_t seed) {
    Buffer b(frames(length), 0.0f);
    addTick(b, 0, 1.0f, crackTau, seed);
    addNoise(b, 0, length, 1.4f, bodyCut, 0.001f, bodyTau, seed + 1);
    addSweep(b, 0, boomTau * 5, 0.9f, boomFrom, boomFrom * 0.4f, boomTau);
    // Starting at 0.01 s with the full length, this runs past the end, and addAt cuts it there.
    addNoise(b, 0.01f, length, tailAmp, 500, 0.03f, tailTau, seed + 2);
    addReverb(b, 0.35f, 0.78f);
    finish(b, 0.9f, 1.6f);
    return b;
}

// In order: 1.4 s long, crack fading over 8 ms, body below 1500 Hz over 60 ms, boom from 110 Hz
// over 120 ms, tail at 0.35 over 350 ms, seed 11.
Buffer rifleShot() {
    return shot(1.4f, 0.008f, 1500, 0.06f, 110, 0.12f, 0.35f, 0.35f, 11);
}
Buffer assaultShot() {
    return shot(0.6f, 0.005f, 2500, 0.035f, 140, 0.06f, 0.2f, 0.14f, 23);
}
Buffer assaultShotHeavy() {
    return shot(0.7f, 0.006f, 2000, 0.045f, 120, 0.08f, 0.26f, 0.18f, 27);
}
// The compact carbine: a sharper crack, a short thin tail.
Buffer assaultShotLight() {
    return shot(0.5f, 0.004f, 3000, 0.03f, 160, 0.05f, 0.16f, 0.11f, 29);
}
// The heaviest rifle: a deeper boom and a longer roll off the buildings.
Buffer sniperShotHeavy() {
    return shot(1.8f, 0.009f, 1200, 0.075f, 85, 0.16f, 0.42f, 0.45f, 13);
}

// An automatic's magazine change over 1.75 s: release and drop, the new
// magazine seated at 0.85 s, the charging handle at 1.35 s.
Buffer assaultReload() {
    Buffer b(frames(1.75f), 0.0f);
    addTick(b, 0.06f, 0.6f, 0.003f, 51);
    addMetal(b, 0.06f, 0.4f, 2600, 0.012f);
    // The envelope swells to full at 0.125 s and is back at 0 at 0.25 s. Its divisor must match
    // the layer's length, or the noise would stop abruptly.
    addBandNoise(b, 0.2f, 0.25f, 0.9f, 1800, 1.4f, 52,
                 [](float t) { return Sine::at(0.5f * t / 0.25f); });
    addTick(b, 0.85f, 0.9f, 0.003f, 53);
    addMetal(b, 0.85f, 0.7f, 1700, 0.025f);
    addTick(b, 1.35f, 0.7f, 0.002f, 54);
    addMetal(b, 1.35f, 0.5f, 2300, 0.015f);
    addTick(b, 1.47f, 0.9f, 0.003f, 55);
    addMetal(b, 1.47f, 0.8f, 1500, 0.03f);
    finish(b, 0.85f);
    return b;
}

Buffer reload() {
    Buffer b(frames(1.0f), 0.0f);
    addTick(b, 0.05f, 0.6f, 0.003f, 31);
    addMetal(b, 0.05f, 0.5f, 2400, 0.015f);
    // The same half-sine swell as in assaultReload, here over 0.14 s.
    addBandNoise(b, 0.28f, 0.14f, 1.2f, 2200, 1.5f, 32,
                 [](float t) { return Sine::at(0.5f * t / 0.14f); });
    addTick(b, 0.52f, 0.8f, 0.003f, 33);
    addMetal(b, 0.52f, 0.6f, 1900, 0.02f);
    addTick(b, 0.58f, 0.5f, 0.002f, 34);
    addMetal(b, 0.80f, 0.7f, 1500, 0.03f);
    addNoise(b, 0.80f, 0.12f, 0.8f, 400, 0.001f, 0.03f, 35);
    finish(b, 0.85f);
    return b;
}

Buffer emptyClick() {
    Buffer b(frames(0.15f), 0.0f);
    addTick(b, 0.005f, 0.7f, 0.002f, 41);
    addMetal(b, 0.005f, 0.4f, 1800, 0.01f);
    finish(b, 0.7f);
    return b;
}

Buffer shellDrop() {
    Buffer b(frames(0.6f), 0.0f);
    // Time and level of each bounce. The gaps shrink from 0.14 to 0.10 to 0.06 s as the levels
    // fall, and the last ring ends at 0.5 s, inside the buffer.
    const std::array<std::pair<float, float>, 4> hits{
        {{0.0f, 1.0f}, {0.14f, 0.6f}, {0.24f, 0.35f}, {0.3f, 0.2f}}};
    for (const auto& [at, amp] : hits)
        addMetal(b, at, amp, 4200, 0.04f);
    finish(b, 0.6f);
    return b;
}

Buffer footstep() {
    Buffer b(frames(0.22f), 0.0f);
    addNoise(b, 0, 0.22f, 1.0f, 300, 0.005f, 0.04f, 51);
    // Kept outside the lambda and captured by reference, so it steps on with each sample.
    Decay env(0.015f);
    addBandNoise(b, 0.01f, 0.1f, 0.3f, 3000, 1.0f, 52, [&](float) { return env.next(); });
    finish(b, 0.7f);
    return b;
}

Buffer land() {
    Buffer b(frames(0.4f), 0.0f);
    addSweep(b, 0, 0.4f, 0.8f, 90, 50, 0.08f);
    addNoise(b, 0, 0.4f, 1.2f, 250, 0.003f, 0.09f, 61);
    finish(b, 0.8f);
    return b;
}

Buffer hurt() {
    Buffer b(frames(0.45f), 0.0f);
    float phase = 0;
    OnePole lp(900);
    Decay env(0.15f);
    addAt(b, 0, 0.45f, false, [&](float t) {
        // The pitch falls from 200 to 140 Hz, with a wobble of 6 Hz either way seven times a
        // second.
        const float hz = 200 - 60 * (t / 0.45f) + 6 * Sine::at(7 * t);
        phase += hz / kRate;
        // The fraction of the phase becomes a ramp from -1 to 1: phase 2.75 gives 0.5.
        const float saw = 2 * (phase - std::floor(phase)) - 1;
        return lp.low(saw) * attack(t, 0.02f) * env.next();
    });
    addNoise(b, 0, 0.3f, 0.3f, 2000, 0.01f, 0.08f, 71);
    finish(b, 0.8f);
    return b;
}

Buffer rustle(float centre, bool rising, uint32_t seed) {
    Buffer b(frames(0.35f), 0.0f);
    // Multiplying the swell by u moves its loudest point late, and by 1 - u early. The thump below
    // follows suit, at 0.24 s or 0.02 s.
    addBandNoise(b, 0, 0.3f, 1.0f, centre, 0.8f, seed, [rising](float t) {
        const float u = t / 0.3f;
        return Sine::at(0.5f * u) * (rising ? u : 1 - u);
    });
    addNoise(b, rising ? 0.24f : 0.02f, 0.1f, 0.5f, 200, 0.003f, 0.03f, seed + 1);
    finish(b, 0.6f);
    return b;
}

Buffer zoom(float from, float to) {
    Buffer b(frames(0.3f), 0.0f);
    float phase = 0;
    addAt(b, 0, 0.25f, false, [&](float t) {
        const float u = t / 0.25f;
        // The pitch moves in a straight line: from 600 to 1400 it passes 1000 Hz at 0.125 s.
        phase += (from + (to - from) * u) / kRate;
        return 0.5f * Sine::at(phase) * Sine::at(0.5f * u);
    });
    addTick(b, 0, 0.3f, 0.002f, 81);
    finish(b, 0.6f);
    return b;
}

Buffer explosion() {
    Buffer b(frames(3.0f), 0.0f);
    Noise n(91);
    float y = 0;
    Decay sweep(0.4f), env(0.6f, 1.5f);
    addAt(b, 0, 3.0f, false, [&](float t) {
        // Cutoff falls from 3 kHz to 300 Hz; one-pole coefficient by its small-angle form.
        const float cutoff = 300 + 2700 * sweep.next();
        // At 3000 Hz the coefficient is about 0.85. The cap at 1 stops the filter from
        // overshooting its input.
        y += std::min(1.0f, kTwoPi * cutoff / kRate) * (n.next() - y);
        return y * attack(t, 0.005f) * env.next();
    });
    addSweep(b, 0, 2.0f, 1.0f, 60, 28, 0.4f);
    Noise crackle(92);
    // Scatters 25 ticks over 0.05 to 1.5 s. Later ones are quieter, about 0.15 at 0.6 s, and each
    // has its own seed so they do not sound alike.
    for (int i = 0; i < 25; ++i) {
        const float at = crackle.uniform(0.05f, 1.5f);
        addTick(b, at, 0.4f * decay(at, 0.6f), 0.004f, 93 + uint32_t(i));
    }
    addReverb(b, 0.4f, 0.8f);
    finish(b, 0.9f, 1.4f);
    return b;
}

// Two detuned reeds; a lower pair and a longer blast make a lorry's horn.
Buffer horn(float lowHz, float highHz, float length) {
    Buffer b(frames(length), 0.0f);
    OnePole lp(2500);
    // The last 80 ms fade in a straight line: for a 0.9 s horn the level is 0.5 at 0.86 s. The
    // max() below catches rounding that would take it under 0.
    const float fade = length - 0.08f;
    addAt(b, 0, length, false, [&](float t) {
        float s = 0;
        for (float hz : {lowHz, highHz})
            s += Sine::at(hz * t) + Sine::at(3 * hz * t) / 3 + Sine::at(5 * hz * t) / 5;
        const float release = t > fade ? 1 - (t - fade) / 0.08f : 1.0f;
        return lp.low(s) * attack(t, 0.015f) * std::max(0.0f, release);
    });
    finish(b, 0.8f);
    return b;
}

// Firing harmonics over filtered noise; `baseHz` is the idle's firing rate.
Buffer engineLoop(float baseHz, float rumble, uint32_t seed) {
    constexpr float length = 2.0f;
    // The extra 0.2 s is the tail that closeLoop blends into the head.
    Buffer b(frames(length + 0.2f), 0.0f);
    Noise n(seed);
    OnePole lp(180);
    addAt(b, 0, length + 0.2f, false, [&](float t) {
        float s = 0;
        for (int h = 1; h <= 4; ++h)
            s += Sine::at(baseHz * float(h) * t) / float(h);
        // Throbs between 0.4 and 1.0 at a third of the base rate, so 15 Hz for a 45 Hz engine.
        const float pulse = 0.7f + 0.3f * Sine::at(baseHz / 3 * t);
        return s * pulse + rumble * lp.low(n.next());
    });
    // Goes before finish, because blending can change the peak.
    closeLoop(b, length);
    finish(b, 0.7f);
    return b;
}

Buffer ambience() {
    constexpr float length = 6.0f;
    Buffer b(frames(length + 0.5f), 0.0f);
    Noise n(111);
    OnePole wind(400), hum(120);
    addAt(b, 0, length + 0.5f, false, [&](float t) {
        // One gust takes about 5.9 s and swings the wind between 0.2 and 1.0. Wind and hum draw
        // separate noise values, so they do not rise and fall as one.
        const float gust = 0.6f + 0.4f * Sine::at(0.17f * t);
        return 0.8f * gust * wind.low(n.next()) + 1.2f * hum.low(n.next());
    });
    Noise birds(112);
    for (int i = 0; i < 4; ++i) {
        // The latest start is 5.5 s and a chirp lasts 0.07 s, so none reaches the tail that
        // closeLoop blends into the head.
        const float at = birds.uniform(0.3f, length - 0.5f);
        const float hz = birds.uniform(3000, 4500);
        float phase = 0;
        addAt(b, at, 0.07f, false, [&](float t) {
            // Each chirp rises by 1500 Hz over its 70 ms.
            phase += (hz + 1500 * t / 0.07f) / kRate;
            return 0.06f * Sine::at(phase) * Sine::at(0.5f * t / 0.07f);
        });
    }
    closeLoop(b, length);
    finish(b, 0.45f);
    return b;
}

// A dry tick with a metal ring: the round has found a body.
Buffer hitTick() {
    Buffer b(frames(0.18f), 0.0f);
    addTick(b, 0, 0.6f, 0.003f, 151);
    addMetal(b, 0, 0.5f, 2100, 0.025f);
    finish(b, 0.55f);
    return b;
}

// The kill: a low thump under a rising two-note chime, short and unmistakable.
Buffer killConfirm() {
    Buffer b(frames(0.55f), 0.0f);
    addSweep(b, 0, 0.3f, 0.9f, 140, 60, 0.06f);
    addTick(b, 0, 0.5f, 0.004f, 161);
    // Note 84 is about 1047 Hz and 91 about 1568 Hz, seven semitones higher and 70 ms later, so
    // the two overlap.
    addPluck(b, 0.02f, noteHz(84), 0.35f, 0.07f, false);
    addPluck(b, 0.09f, noteHz(91), 0.4f, 0.1f, false);
    finish(b, 0.75f);
    return b;
}

Buffer uiClick() {
    Buffer b(frames(0.07f), 0.0f);
    Decay env(0.008f);
    addAt(b, 0, 0.07f, false, [&](float t) { return Sine::at(1800 * t) * env.next(); });
    addTick(b, 0, 0.3f, 0.0015f, 121);
    finish(b, 0.6f);
    return b;
}

Buffer jingle(std::initializer_list<int> notes, const std::vector<int>& chord, float gap,
              float tau) {
    Buffer b(frames(2.2f), 0.0f);
    float at = 0;
    for (int m : notes) {
        addPluck(b, at, noteHz(m), 0.5f, tau, false);
        at += gap;
    }
    // The chord fills what the notes leave: four notes 0.12 s apart end at 0.48 s, leaving 1.72 s.
    // The notes together must take less than 2.2 s, as addPad divides by this length.
    addPad(b, at, 2.2f - at, chord, 0.18f, false);
    finish(b, 0.75f);
    return b;
}

Buffer levelComplete() {
    return jingle({72, 76, 79, 84}, {60, 64, 67, 72}, 0.12f, 0.35f);
}
Buffer levelFail() {
    return jingle({67, 63, 60}, {48, 55, 60}, 0.22f, 0.3f);
}

// Four bars of four beats at 120 bpm: pad chords, an arpeggio and a bass line.
Buffer musicLoop(const std::array<std::array<int, 3>, 4>& chords, int arpPerBeat, float arpTau) {
    constexpr float beat = 0.5f;
    constexpr float bar = 4 * beat;
    // Exactly four bars, 8 s or 176400 samples. The layers wrap, so notes begun near the end ring
    // into the start and no closeLoop is needed.
    Buffer b(frames(4 * bar), 0.0f);
    for (size_t c = 0; c < chords.size(); ++c) {
        const float start = float(c) * bar;
        addPad(b, start, bar, {chords[c].begin(), chords[c].end()}, 0.07f, true);
        const int steps = 4 * arpPerBeat;
        for (int s = 0; s < steps; ++s) {
            static constexpr std::array pattern{0, 1, 2, 1};
            // Walks the chord up and back, and shifts by an octave every four steps. For 60, 64,
            // 67 the first eight notes are 72, 76, 79, 76, 84, 88, 91, 88.
            const int m = chords[c][size_t(pattern[size_t(s) % 4])] + 12 * (1 + (s / 4) % 2);
            addPluck(b, start + float(s) * beat / float(arpPerBeat), noteHz(m), 0.12f, arpTau,
                     true);
        }
        // Bass an octave below the chord's first note: on each beat for the quicker arpeggio (4
        // per beat), on every other beat for the slower one (2 per beat).
        for (int k = 0; k < 4; k += (arpPerBeat > 2 ? 1 : 2))
            addPluck(b, start + float(k) * beat, noteHz(chords[c][0] - 12), 0.25f, 0.25f, true);
    }
    finish(b, 0.6f);
    return b;
}

Buffer menuMusic() {
    // C, G, A minor, F.
    return musicLoop({{{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}}, 2, 0.18f);
}

Buffer selectionMusic() {
    // A minor, F, C, G, quicker arpeggio.
    return musicLoop({{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}}, 4, 0.1f);
}

using Maker = Buffer (*)();

// Names paired with functions; nothing is synthesised until one is called. Being a local static,
// the list is built on first use and does not depend on the order in which globals are
// initialised. The lambdas capture nothing, as they must to convert to Maker.
const std::vector<std::pair<std::string, Maker>>& makers() {
    static const std::vector<std::pair<std::string, Maker>> list{
        {"rifle_shot", rifleShot},
        {"assault_shot", assaultShot},
        {"assault_shot_heavy", assaultShotHeavy},
        {"assault_shot_light", assaultShotLight},
        {"sniper_shot_heavy", sniperShotHeavy},
        {"assault_reload", assaultReload},
        {"reload", reload},
        {"empty_click", emptyClick},
        {"shell_drop", shellDrop},
        {"footstep", footstep},
        {"land", land},
        {"hurt", hurt},
        {"crouch", [] { return rustle(1200, false, 131); }},
        {"stand", [] { return rustle(1600, true, 141); }},
        {"zoom_in", [] { return zoom(600, 1400); }},
        {"zoom_out", [] { return zoom(1400, 600); }},
        {"explosion", explosion},
        {"horn", [] { return horn(370, 466, 0.9f); }},
        {"horn_high", [] { return horn(494, 622, 0.5f); }},
        {"horn_truck", [] { return horn(208, 262, 1.4f); }},
        {"engine_loop", [] { return engineLoop(45, 1.5f, 101); }},
        {"engine_loop_small", [] { return engineLoop(66, 1.0f, 103); }},
        {"engine_loop_heavy", [] { return engineLoop(27, 2.5f, 107); }},
        {"enemy_shot", [] { return shot(0.8f, 0.006f, 1900, 0.04f, 150, 0.07f, 0.25f, 0.2f, 31); }},
        {"ambience", ambience},
        {"ui_click", uiClick},
        {"hit_tick", hitTick},
        {"kill_confirm", killConfirm},
        {"level_complete", levelComplete},
        {"level_fail", levelFail},
        {"menu_music", menuMusic},
        {"selection_music", selectionMusic},
    };
    return list;
}

// Exists for its side effect: initialising it registers the loader, and the value is never read.
[[maybe_unused]] const bool loaderRegistered = [] {
    SynthSounds::registerLoader();
    return true;
}();

}  // namespace

const std::vector<std::string>& SynthSounds::names() {
    // Copied from the table once, in table order, so a new entry there shows up here by itself.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : makers())
            out.push_back(name);
        return out;
    }();
    return list;
}

std::shared_ptr<AudioClip> SynthSounds::make(std::string_view name) {
    // Synthesises afresh on each call, as nothing is cached here. The result is always mono at
    // kRate.
    for (const auto& [n, maker] : makers())
        if (n == name) return AudioClip::create(n, 1, kRate, maker());
    Log::error("no sound named '", name, "'");
    return nullptr;
}

void SynthSounds::registerLoader() {
    Assets::registerLoader<AudioClip>(
        [](const std::string& name) { return SynthSounds::make(name); });
}

}  // namespace vantage
