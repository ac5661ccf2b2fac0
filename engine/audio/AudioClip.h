#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vantage {

// PCM sound: float samples in [-1, 1], mono or interleaved stereo. Immutable
// once made, so the audio thread can read it while the main thread holds it.
class AudioClip {
public:
    // Null (and a log line) for unusable data: channels other than 1 or 2, a
    // sample rate outside 1..384000, or a sample count that is not a whole number
    // of frames. Samples are clamped to [-1, 1]; non-finite ones become 0.
    static std::shared_ptr<AudioClip> create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return samples_.size() / size_t(channels_); }
    // Seconds.
    float length() const { return float(double(frames()) / sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }
    float peak() const;

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace vantage
