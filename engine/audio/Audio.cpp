/*
 * Tracks voices on the game side and sends the mixer the commands that make it play them.
 * startVoice fills a free slot and sends Play; update then moves positions on, releases voices
 * that have ended or lost their source, and sends changed gains, pitch and pause. The SDL callback
 * runs the mixer while a device is open, and renderSilent does otherwise. Commands go through
 * send, which keeps their order and counts them; the count tells when a stopped voice's clip can
 * be dropped.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vantage {
namespace {

constexpr int kDeviceRate = 48000;
constexpr size_t kChunkFrames = 1024;

// The stream holds interleaved stereo floats, 8 bytes a frame, so 4096 bytes are 512 frames. This
// runs on SDL's audio thread and must touch nothing but the mixer.
void deviceCallback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->render(reinterpret_cast<float*>(stream), size_t(bytes) / (2 * sizeof(float)));
}

}  // namespace

Audio::Audio()
    : engine_(&Engine::current()),
      mixer_(std::make_unique<Mixer>(kDeviceRate)),
      voices_(Mixer::kMaxVoices),
      scratch_(kChunkFrames * 2) {
    hook_ = engine_->addHook(Phase::Audio, [this] { update(); });
}

// The device closes first because its callback holds a raw pointer to mixer_, which is destroyed
// after this body. The hook captures this, so it must go too.
Audio::~Audio() {
    closeDevice();
    engine_->removeHook(hook_);
}

Audio& Audio::get() {
    return Engine::current().services().getOrCreate<Audio>();
}

Audio* Audio::find() {
    return Engine::exists() ? Engine::current().services().find<Audio>() : nullptr;
}

AudioBackend Audio::init(AudioBackend wanted) {
    return get().open(wanted);
}

// Asking for the backend in use does nothing. backend_ changes to Device only once the device is
// open, so a failure on the way leaves it Silent.
AudioBackend Audio::open(AudioBackend wanted) {
    if (wanted == backend_) return backend_;
    if (wanted == AudioBackend::Silent) {
        closeDevice();
        return backend_;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error("audio: no sound system (", SDL_GetError(), "); using the silent mixer");
        return backend_;
    }
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &deviceCallback;
    want.userdata = mixer_.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so the callback can rely
    // on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::error("audio: no sound device (", SDL_GetError(), "); using the silent mixer");
        // SDL counts these calls, so each successful init needs one quit, here or in closeDevice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return backend_;
    }
    // The callback is not running yet: the device starts paused.
    mixer_->setSampleRate(have.freq);
    backend_ = AudioBackend::Device;
    Log::info("audio: device open at ", have.freq, " Hz");
    SDL_PauseAudioDevice(device_, 0);
    return backend_;
}

void Audio::closeDevice() {
    if (device_ == 0) return;
    // Waits for a running callback to return.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    backend_ = AudioBackend::Silent;
}

void Audio::setListenerVolume(float volume) {
    // clamp would let a NaN through into every gain, so a value that is not finite means silence.
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
}

int Audio::playingVoices() const {
    return int(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

void Audio::setListener(AudioListener* listener) {
    listener_ = listener;
}

// Clears only if this listener is still the current one, so one that was already replaced cannot
// remove its successor.
void Audio::clearListener(const AudioListener* listener) {
    if (listener_.get() == listener) listener_.reset();
}

// Once a command waits in the backlog, later ones line up behind it even if the queue has room;
// otherwise a Play could overtake the Stop that freed its voice. sent_ counts waiting commands
// too, so it gives each command its number in the stream.
void Audio::send(const MixCommand& c) {
    ++sent_;
    if (backlog_.empty() && mixer_->push(c)) return;
    if (!warnedFull_) {
        Log::error("audio: mixer queue full; commands wait for the next frame");
        warnedFull_ = true;
    }
    backlog_.push_back(c);
}

// Pushes from the front until the queue refuses: with 5 waiting and room for 3, the first 3 go and
// the other 2 keep their order.
void Audio::flushBacklog() {
    size_t i = 0;
    while (i < backlog_.size() && mixer_->push(backlog_[i]))
        ++i;
    backlog_.erase(backlog_.begin(), backlog_.begin() + std::ptrdiff_t(i));
}

bool Audio::startVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, double seconds,
                       float volumeScale, bool loop, bool oneShot) {
    if (!clip || clip->frames() == 0) return false;
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
    if (it == voices_.end()) {
        Log::error("audio: all ", Mixer::kMaxVoices, " voices busy; '", clip->name(),
                   "' not played");
        return false;
    }
    Voice& v = *it;
    v = Voice{};
    v.used = true;
    v.oneShot = oneShot;
    v.loop = loop;
    v.source = &source;
    v.clip = std::move(clip);
    // Reads the length through v.clip because clip has been moved from. A start at 7 s in a 5 s
    // clip becomes 5 s, which the next update treats as the end.
    v.position = std::clamp(seconds, 0.0, double(v.clip->length()));
    v.volumeScale = volumeScale;
    const Gains g = gainsFor(source, volumeScale);
    // What Play carries is recorded as sent, so refresh stays quiet until a value changes.
    v.sentLeft = g.left;
    v.sentRight = g.right;
    v.sentPitch = std::max(0.0f, source.pitch);
    v.sentPaused = paused_ || source.isPaused();
    MixCommand c;
    c.type = MixCommand::Type::Play;
    c.voice = uint16_t(it - voices_.begin());
    c.clip = v.clip.get();
    c.seconds = v.position;
    c.gainLeft = g.left;
    c.gainRight = g.right;
    c.pitch = v.sentPitch;
    c.loop = loop;
    c.paused = v.sentPaused;
    send(c);
    return true;
}

// Stop is sent before the clip is retired, so that sent_ is the number of that very command: if it
// is the 12th, the clip is kept until the mixer has consumed 12.
void Audio::release(int voice) {
    Voice& v = voices_[size_t(voice)];
    if (!v.used) return;
    MixCommand c;
    c.type = MixCommand::Type::Stop;
    c.voice = uint16_t(voice);
    send(c);
    // The mixer may read the clip until it has applied the stop.
    retired_.push_back({std::move(v.clip), sent_});
    // The slot is free at once; a new Play for it comes later in the stream than the Stop.
    v = Voice{};
}

int Audio::mainVoice(const AudioSource& source) const {
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (v.used && !v.oneShot && v.source.handle() == source.handle()) return int(i);
    }
    return -1;
}

void Audio::stopVoicesOf(const AudioSource& source, bool oneShotsToo) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (v.used && v.source.handle() == source.handle() && (oneShotsToo || !v.oneShot))
            release(int(i));
    }
}

// One-shots count as well, and so do paused voices, since they keep their slot.
bool Audio::sourcePlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.used && v.source.handle() == source.handle();
    });
}

double Audio::mainVoiceTime(const AudioSource& source) const {
    const int i = mainVoice(source);
    return i < 0 ? -1.0 : voices_[size_t(i)].position;
}

bool Audio::seekMainVoice(const AudioSource& source, double seconds) {
    const int i = mainVoice(source);
    if (i < 0) return false;
    // The game-side position changes at once, so mainVoiceTime gives the new value before the
    // mixer has applied the seek.
    voices_[size_t(i)].position = seconds;
    MixCommand c;
    c.type = MixCommand::Type::Seek;
    c.voice = uint16_t(i);
    c.seconds = seconds;
    send(c);
    return true;
}

Audio::Gains Audio::gainsFor(const AudioSource& source, float volumeScale) const {
    if (source.mute) return {0, 0};
    float gain = std::clamp(source.volume, 0.0f, 1.0f) * volumeScale * listenerVolume_;
    float pan = 0;
    const AudioListener* listener = listener_.get();
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (listener && blend > 0) {
        const Vec3 offset = source.transform().position() - listener->transform().position();
        const float distance = glm::length(offset);
        // near stays above zero and far is at least near, which keeps the division and the clamp
        // below valid.
        const float near = std::max(1e-3f, source.minDistance);
        const float far = std::max(near, source.maxDistance);
        // Full level up to near, then falling as near / distance, and constant beyond far: with
        // near 1 and far 10, a distance of 4 gives 0.25 and 50 gives 0.1.
        const float attenuation = near / std::clamp(distance, near, far);
        // Mixes the flat and the distance-based level: blend 0.5 with attenuation 0.25 gives
        // 0.625.
        gain *= 1.0f - blend + blend * attenuation;
        if (distance > 1e-4f)
            pan = blend * glm::dot(offset / distance, listener->transform().right());
    }
    // Balance: the far side fades, the near side never rises above the gain.
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

// Compares with the values last sent, so a voice whose source and listener stay put costs no
// command. Global and per-source pause are merged into one flag.
void Audio::refresh(int voice, Voice& v, const AudioSource& source) {
    const Gains g = gainsFor(source, v.volumeScale);
    const float pitch = std::max(0.0f, source.pitch);
    const bool paused = paused_ || source.isPaused();
    if (g.left == v.sentLeft && g.right == v.sentRight && pitch == v.sentPitch &&
        paused == v.sentPaused)
        return;
    v.sentLeft = g.left;
    v.sentRight = g.right;
    v.sentPitch = pitch;
    v.sentPaused = paused;
    MixCommand c;
    c.type = MixCommand::Type::Update;
    c.voice = uint16_t(voice);
    c.gainLeft = g.left;
    c.gainRight = g.right;
    c.pitch = pitch;
    c.paused = paused;
    send(c);
}

void Audio::releaseRetired() {
    const uint64_t done = mixer_->consumed();
    // With 10 commands consumed, a clip retired after command 10 goes and one retired after 11
    // stays.
    std::erase_if(retired_, [done](const Retired& r) { return r.afterCommand <= done; });
}

void Audio::update() {
    // Waiting commands go first, which makes room for this frame's commands to be pushed directly.
    flushBacklog();
    const float dt = Time::unscaledDeltaTime();
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.used) continue;
        const AudioSource* source = v.source.get();
        // The source no longer exists, so nothing can steer its voice, and even a looping one ends
        // here.
        if (!source) {
            release(int(i));
            continue;
        }
        // A paused voice keeps its position but still reaches refresh, which tells the mixer about
        // the pause.
        if (!paused_ && !source->isPaused())
            v.position += double(dt) * std::max(0.0f, source->pitch);
        const double length = v.clip->length();
        if (v.position >= length) {
            if (!v.loop) {
                release(int(i));
                continue;
            }
            // Keeps the overshoot, so a 2 s loop at 2.1 s goes on from 0.1 s.
            v.position = std::fmod(v.position, length);
        }
        refresh(int(i), v, *source);
    }
    // Runs after the loop so that the mixer gets this frame's commands in the same frame; clips
    // whose Stop it has just consumed can then be dropped below.
    if (backend_ == AudioBackend::Silent) renderSilent(dt);
    releaseRetired();
}

void Audio::renderSilent(float seconds) {
    // Mixed and dropped, in step with real time, so both backends behave alike.
    silentFrames_ += double(seconds) * mixer_->sampleRate();
    // The fraction is carried to the next call so that timing does not drift: at 48000 Hz, 0.00003
    // s is 1.44 frames, so 1 is rendered and 0.44 kept.
    size_t frames = size_t(silentFrames_);
    silentFrames_ -= double(frames);
    // Commands are applied even on a frame too short for one sample.
    float* out = silentMixing_ ? scratch_.data() : nullptr;
    if (frames == 0) mixer_->render(out, 0);
    while (frames > 0) {
        // scratch_ holds one chunk of stereo frames, so a long frame is split: 2500 frames become
        // 1024, 1024 and 452.
        const size_t n = std::min(frames, kChunkFrames);
        mixer_->render(out, n);
        frames -= n;
    }
}

}  // namespace vantage
