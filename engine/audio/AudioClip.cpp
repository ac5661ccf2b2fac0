#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vantage {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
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
    for (float& s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples_)
        p = std::max(p, std::abs(s));
    return p;
}

}  // namespace vantage
