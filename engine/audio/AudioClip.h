#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantage {

// PCM sound, mono or interleaved stereo, kept as 16-bit samples: half the
// memory of floats and no audible difference. Immutable once made, so the
// audio thread can read it while the main thread holds it.
class AudioClip {
public:
    // Null (and a log line) for unusable data: channels other than 1 or 2, a
    // sample rate outside 1..384000, or a sample count that is not a whole number
    // of frames. Samples are clamped to [-1, 1] (non-finite ones become 0) and
    // stored as round(s * kFullScale).
    static std::shared_ptr<AudioClip> create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return pcm_.size() / size_t(channels_); }
    // Seconds.
    float length() const { return float(double(frames()) / sampleRate_); }
    static constexpr float kFullScale = 32767.0f;
    const std::vector<int16_t>& pcm() const { return pcm_; }
    // Largest absolute sample, in [0, 1].
    float peak() const;

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> pcm);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> pcm_;
};

}  // namespace vantage
