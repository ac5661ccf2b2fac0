/*
 * Converts float samples to 16-bit PCM and measures the result. create does all the checking, so
 * the private constructor can take its arguments as they are.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vantage {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> pcm)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), pcm_(std::move(pcm)) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
    // Must come before the modulo below, which would divide by zero for 0 channels.
    if (channels != 1 && channels != 2) {
        Log::error("audio clip '", name, "': ", channels, " channels; only mono or stereo");
        return nullptr;
    }
    if (sampleRate < 1 || sampleRate > 384000) {
        Log::error("audio clip '", name, "': sample rate ", sampleRate, " out of range");
        return nullptr;
    }
    if (samples.size() % size_t(channels) != 0) {
        Log::error("audio clip '", name, "': ", samples.size(), " samples do not fill ", channels,
                   "-channel frames");
        return nullptr;
    }
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends symmetric: -1 becomes -32767, never -32768, and 0.5
        // gives 16383.5, which rounds to 16384.
        pcm[i] = int16_t(std::lround(s * kFullScale));
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(pcm)));
}

float AudioClip::peak() const {
    // An empty clip leaves this at 0, so its peak is 0.
    int p = 0;
    for (int16_t s : pcm_)
        p = std::max(p, std::abs(int(s)));
    return float(p) / kFullScale;
}

}  // namespace vantage
