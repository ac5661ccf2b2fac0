#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/audio/SpscQueue.h"

namespace vantage {

class AudioClip;

// A change to one voice, sent from the main thread to the audio thread.
struct MixCommand {
    enum class Type : uint8_t { Play, Update, Seek, Stop };
    Type type = Type::Stop;
    bool loop = false;
    bool paused = false;
    uint16_t voice = 0;
    const AudioClip* clip = nullptr;  // Play only; kept alive by the main thread
    double seconds = 0;               // Play and Seek: position in the clip
    float gainLeft = 0;
    float gainRight = 0;
    float pitch = 1;
};

// Mixes voices into interleaved stereo float. `render` runs on the audio thread
// (or on the main thread for the silent backend); it never locks or allocates.
// Everything else is main-thread side.
class Mixer {
public:
    static constexpr int kMaxVoices = 128;
    // Output never leaves [-kCeiling, kCeiling].
    static constexpr float kCeiling = 0.98f;

    explicit Mixer(int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }
    // Only while nothing renders (before the device starts).
    void setSampleRate(int rate);

    // Main thread: false when the queue is full (try again later).
    bool push(const MixCommand& command);
    // Commands applied by the renderer so far (pushes are numbered from 1).
    uint64_t consumed() const { return consumed_.load(std::memory_order_acquire); }
    uint64_t pushed() const { return pushed_; }

    // Audio thread. A null `stereo` moves every voice on by `frames` as
    // mixing would, without computing a sample.
    void render(float* stereo, size_t frames);
    // Largest absolute sample of the last rendered block.
    float lastPeak() const { return lastPeak_.load(std::memory_order_relaxed); }
    int activeVoices() const { return activeVoices_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;  // frames
        float gainLeft = 0, gainRight = 0;
        float targetLeft = 0, targetRight = 0;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool active = false;
        bool ending = false;  // fading out over this block after a stop
    };

    void apply(const MixCommand& c);
    void mixVoice(Voice& v, float* stereo, size_t frames);
    void skipVoice(Voice& v, size_t frames);
    void limit(float* stereo, size_t frames);

    int sampleRate_;
    SpscQueue<MixCommand, 4096> queue_;
    uint64_t pushed_ = 0;
    std::atomic<uint64_t> consumed_{0};
    std::array<Voice, kMaxVoices> voices_{};
    float limiterGain_ = 1.0f;
    float releasePerSample_ = 0;
    std::atomic<float> lastPeak_{0};
    std::atomic<int> activeVoices_{0};
};

}  // namespace vantage
