#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {

class AudioClip;
class AudioListener;
class AudioSource;

// Where the mix goes: the sound device, or nowhere (headless runs and tests),
// with the same timing either way.
enum class AudioBackend { Silent, Device };

// The audio system. Keeps the main-thread picture of every playing voice (its
// play position, so `isPlaying` and `time` follow game-side timing whatever the
// backend), and once per frame, in the audio phase, sends the mixer what changed
// over a lock-free queue. With the device backend the mixer runs on the audio
// thread, the only other thread of the game.
class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The current engine's audio system, created (silent) on first use.
    static Audio& get();
    // The current engine's audio system if it exists.
    static Audio* find();
    // Opens `wanted` for the current engine's audio; without a sound device it
    // logs and stays silent. Returns the backend in use.
    static AudioBackend init(AudioBackend wanted);
    AudioBackend open(AudioBackend wanted);
    AudioBackend backend() const { return backend_; }
    // The silent backend mixes every block by default (its level is measured);
    // a run that no one measures only moves its voices on, with the same timing.
    void setSilentMixing(bool mix) { silentMixing_ = mix; }

    // Global listener volume in [0, 1]; 0 silences every source.
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }
    // Global pause of every source.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    Mixer& mixer() { return *mixer_; }
    int playingVoices() const;

    // AudioSource side. The source's own clip is its main voice; one-shots are
    // extra voices. False when every voice is taken.
    bool startVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, double seconds,
                    float volumeScale, bool loop, bool oneShot);
    void stopVoicesOf(const AudioSource& source, bool oneShotsToo);
    bool sourcePlaying(const AudioSource& source) const;
    // Play position of the main voice; negative when it does not play.
    double mainVoiceTime(const AudioSource& source) const;
    bool seekMainVoice(const AudioSource& source, double seconds);
    void setListener(AudioListener* listener);
    void clearListener(const AudioListener* listener);

    // Engine side: advances voices by the frame's real time and sends changes.
    void update();

private:
    struct Voice {
        bool used = false;
        bool oneShot = false;
        bool loop = false;
        Ref<AudioSource> source;
        const AudioSource* sourcePtr = nullptr;
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // seconds
        float volumeScale = 1;
        // Last values sent to the mixer.
        float sentLeft = -1, sentRight = -1, sentPitch = -1;
        bool sentPaused = false;
    };
    struct Retired {
        std::shared_ptr<AudioClip> clip;
        uint64_t afterCommand;
    };
    struct Gains {
        float left, right;
    };

    void send(const MixCommand& c);
    void flushBacklog();
    void release(int voice);
    int mainVoice(const AudioSource& source) const;
    Gains gainsFor(const AudioSource& source, float volumeScale) const;
    void refresh(int voice, Voice& v, const AudioSource& source);
    void releaseRetired();
    void renderSilent(float seconds);
    void closeDevice();

    Engine* engine_;
    Engine::HookId hook_;
    std::unique_ptr<Mixer> mixer_;
    AudioBackend backend_ = AudioBackend::Silent;
    uint32_t device_ = 0;
    float listenerVolume_ = 1;
    bool paused_ = false;
    Ref<AudioListener> listener_;
    std::vector<Voice> voices_;
    std::vector<MixCommand> backlog_;  // pushed when the queue has room again
    uint64_t sent_ = 0;                // commands handed over, backlog included
    std::vector<Retired> retired_;
    std::vector<float> scratch_;
    double silentFrames_ = 0;
    bool silentMixing_ = true;
    bool warnedFull_ = false;
};

}  // namespace vantage
