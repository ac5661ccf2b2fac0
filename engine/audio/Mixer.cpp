/*
 * Mixes voices into stereo blocks under the control of queued commands. The main thread pushes
 * commands; render first applies all that are waiting, then adds each active voice to the output
 * and runs the limiter over the sum. Voices and limiter gain belong to the rendering side, and
 * results go back through atomics. The consumed count tells the main thread when a clip is no
 * longer being read, so it has to be published after the mixing.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace vantage {
namespace {

// Limiter: gain drops at once to keep peaks at the threshold and recovers
// over ~80 ms; a soft knee above the threshold catches anything left.
constexpr float kThreshold = 0.9f;
constexpr float kReleaseSeconds = 0.08f;

// Leaves levels up to 0.9 alone and squeezes the rest into the 0.08 below kCeiling. An input of
// 1.0 gives 0.9 + 0.08 * tanh(1.25), about 0.968. The curve meets the straight part with the same
// slope, so there is no kink.
float softClip(float x) {
    const float a = std::abs(x);
    if (a <= kThreshold) return x;
    const float room = Mixer::kCeiling - kThreshold;
    const float y = kThreshold + room * std::tanh((a - kThreshold) / room);
    return std::copysign(y, x);
}

}  // namespace

Mixer::Mixer(int sampleRate) {
    setSampleRate(sampleRate);
}

void Mixer::setSampleRate(int rate) {
    sampleRate_ = std::max(8000, rate);
    // Share of the missing gain recovered per sample: at 48000 Hz, 1 - exp(-1/3840), about
    // 0.00026. It depends on the rate, so both are set together.
    releasePerSample_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * float(sampleRate_)));
}

bool Mixer::push(const MixCommand& command) {
    if (!queue_.tryPush(command)) return false;
    // Refused commands are not counted, so pushed() right after a success is that command's
    // number, to be compared with consumed().
    ++pushed_;
    return true;
}

void Mixer::apply(const MixCommand& c) {
    // The command is dropped, yet render still counts it, which keeps consumed() in step with
    // pushed().
    if (c.voice >= kMaxVoices) return;
    Voice& v = voices_[c.voice];
    switch (c.type) {
        case MixCommand::Type::Play:
            // Clears whatever the slot held, including an ending flag. A null or empty clip then
            // leaves it inactive, so mixVoice never takes a remainder by a zero frame count.
            v = Voice{};
            if (!c.clip || c.clip->frames() == 0) return;
            v.clip = c.clip;
            v.position = std::max(0.0, c.seconds) * c.clip->sampleRate();
            // Starts at full gain: the attack of a shot must not be softened.
            v.gainLeft = v.targetLeft = c.gainLeft;
            v.gainRight = v.targetRight = c.gainRight;
            v.pitch = c.pitch;
            v.loop = c.loop;
            v.paused = c.paused;
            v.active = true;
            break;
        case MixCommand::Type::Update:
            v.targetLeft = c.gainLeft;
            v.targetRight = c.gainRight;
            v.pitch = c.pitch;
            v.paused = c.paused;
            break;
        case MixCommand::Type::Seek:
            if (v.clip) v.position = std::max(0.0, c.seconds) * v.clip->sampleRate();
            break;
        case MixCommand::Type::Stop:
            if (v.active) {
                // The voice stays active for one more block, in which mixVoice ramps its gains to
                // 0.
                v.ending = true;
                v.targetLeft = v.targetRight = 0;
            }
            break;
    }
}

void Mixer::mixVoice(Voice& v, float* out, size_t frames) {
    const AudioClip& clip = *v.clip;
    const int16_t* data = clip.pcm().data();
    const size_t count = clip.frames();
    const int channels = clip.channels();
    // Clip frames per output frame: a 22050 Hz clip at 48000 Hz and pitch 1 moves about 0.459.
    // Negative pitch counts as 0, which holds the position.
    const double step = double(clip.sampleRate()) / sampleRate_ * std::max(0.0f, v.pitch);
    // Gains move linearly across the block so changes never click.
    const float inv = 1.0f / float(frames);
    const float dl = (v.targetLeft - v.gainLeft) * inv;
    const float dr = (v.targetRight - v.gainRight) * inv;
    // The clip's 16-bit scale folds into the gains.
    constexpr float kUnit = 1.0f / AudioClip::kFullScale;
    float gl = v.gainLeft, gr = v.gainRight;
    double pos = v.position;
    for (size_t f = 0; f < frames; ++f) {
        if (pos >= double(count)) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            // Keeps the overshoot so the loop stays in time: position 1000.3 in a 1000-frame clip
            // continues at 0.3.
            pos = std::fmod(pos, double(count));
        }
        const size_t i0 = size_t(pos);
        size_t i1 = i0 + 1;
        // The last frame blends into the first when looping; otherwise it is held, as reading past
        // it would leave the sample array.
        if (i1 >= count) i1 = v.loop ? 0 : i0;
        const float t = float(pos - double(i0));
        const int16_t* a = data + i0 * size_t(channels);
        const int16_t* b = data + i1 * size_t(channels);
        const float left = float(a[0]) + float(b[0] - a[0]) * t;
        const float right = channels == 2 ? float(a[1]) + float(b[1] - a[1]) * t : left;
        out[2 * f] += left * kUnit * gl;
        out[2 * f + 1] += right * kUnit * gr;
        gl += dl;
        gr += dr;
        pos += step;
    }
    v.position = pos;
    // Assigned rather than taken from gl and gr, so rounding in the ramp does not build up from
    // block to block.
    v.gainLeft = v.targetLeft;
    v.gainRight = v.targetRight;
    if (v.ending) v.active = false;
}

void Mixer::skipVoice(Voice& v, size_t frames) {
    const double count = double(v.clip->frames());
    // Same step as in mixVoice; the two must change together. The line below needs at least one
    // frame, which render ensures.
    const double step = double(v.clip->sampleRate()) / sampleRate_ * std::max(0.0f, v.pitch);
    // mixVoice stops a one-shot voice at the first frame that starts past its end.
    const double lastStart = v.position + step * double(frames - 1);
    if (count <= 0 || (!v.loop && lastStart >= count)) {
        v.active = false;
        return;
    }
    v.position += step * double(frames);
    if (v.position >= count) v.position = std::fmod(v.position, count);
    v.gainLeft = v.targetLeft;
    v.gainRight = v.targetRight;
    if (v.ending) v.active = false;
}

void Mixer::limit(float* out, size_t frames) {
    float peak = 0;
    float gain = limiterGain_;
    for (size_t f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        const float level = std::max(std::abs(l), std::abs(r));
        // A level of 1.8 at gain 1 allows 0.5. The division happens only for a level above zero,
        // so silence is fine.
        const float allowed = level * gain > kThreshold ? kThreshold / level : 1.0f;
        // One gain serves both sides, which keeps the stereo balance. Recovery may lift a sample
        // slightly over the threshold, and softClip bends that back.
        gain =
            allowed < gain ? allowed : gain + (std::min(1.0f, allowed) - gain) * releasePerSample_;
        l = softClip(l * gain);
        r = softClip(r * gain);
        peak = std::max(peak, std::max(std::abs(l), std::abs(r)));
    }
    limiterGain_ = gain;
    lastPeak_.store(peak, std::memory_order_relaxed);
}

void Mixer::render(float* out, size_t frames) {
    MixCommand c;
    uint64_t applied = 0;
    while (queue_.tryPop(c)) {
        apply(c);
        ++applied;
    }
    // The count is published only once this buffer is done: a stopped voice still
    // fades out in it, reading its clip, and the main thread frees the clip as
    // soon as it sees the count.
    if (out) std::memset(out, 0, frames * 2 * sizeof(float));
    // No frames means no room for a fade, so stopped voices end at once. Returning here also keeps
    // the division by frames in mixVoice and frames - 1 in skipVoice valid.
    if (frames == 0) {
        for (Voice& v : voices_)
            if (v.ending) v.active = false;
        if (applied) consumed_.fetch_add(applied, std::memory_order_release);
        return;
    }
    int active = 0;
    for (Voice& v : voices_) {
        if (!v.active) continue;
        if (!v.paused && out)
            mixVoice(v, out, frames);
        else if (!v.paused)
            skipVoice(v, frames);
        else if (v.ending)
            v.active = false;
        active += v.active ? 1 : 0;
    }
    activeVoices_.store(active, std::memory_order_relaxed);
    // The release pairs with the acquire in consumed(): a main thread that sees the new count
    // knows the clip reads above are finished.
    if (applied) consumed_.fetch_add(applied, std::memory_order_release);
    if (out)
        limit(out, frames);
    else
        lastPeak_.store(0, std::memory_order_relaxed);
}

}  // namespace vantage
